// How a lit surface receives the shadow casters' shadows; every lit shader includes it in
// both of its stages. The vertex stage finds the point in the caster's map, the fragment
// stage reads the map there: the depth map of the shadow caster or the darkened colour
// texture of the simple one.
#ifdef VERTEX_STAGE
uniform mat4 _ShadowMatrix;

// Looking up a little off the surface keeps it from shadowing itself at grazing light.
vec4 ShadowCoord(vec4 world, vec3 normal) {
    return _ShadowMatrix * (world + vec4(normal * 0.03, 0.0));
}
#endif

#ifdef FRAGMENT_STAGE
uniform sampler2D _ShadowTex;
uniform float _ShadowBias;
uniform float _OneMinusShadowStrength;
uniform float _ShadowStrength;

bool InShadowMap(vec3 coord) {
    return all(greaterThanEqual(coord, vec3(0.0))) && all(lessThanEqual(coord, vec3(1.0)));
}

// 1 in light, _OneMinusShadowStrength in full shadow; four taps soften the edge of the map's
// texels.
float ShadowFactor(vec4 shadowCoord) {
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (!InShadowMap(coord))
        return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(_ShadowTex, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = (vec2(float(i % 2), float(i / 2)) - 0.5) * texel;
        float depth = texture(_ShadowTex, coord.xy + offset).r;
        lit += coord.z - _ShadowBias > depth ? 0.0 : 1.0;
    }
    return mix(_OneMinusShadowStrength, 1.0, lit * 0.25);
}

// Occluders darkened the simple caster's white texture; _ShadowStrength of that darkness.
float SimpleShadowFactor(vec4 shadowCoord) {
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (!InShadowMap(coord))
        return 1.0;
    return 1.0 - _ShadowStrength * (1.0 - texture(_ShadowTex, coord.xy).r);
}
#endif
