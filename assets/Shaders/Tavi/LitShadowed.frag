// Lit, in the shadow caster's depth map.
#include "Tavi/LitReceiver.glsl"
float Shade(vec4 shadowCoord) { return ShadowFactor(shadowCoord); }
