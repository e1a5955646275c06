// Lit, in the simple shadow caster's colour texture.
#include "Tavi/LitReceiver.glsl"
float Shade(vec4 shadowCoord) { return SimpleShadowFactor(shadowCoord); }
