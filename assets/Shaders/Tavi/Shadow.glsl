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

// 1 well inside the map, falling to 0 over its outer few texels, so a shadow that reaches the
// border fades out instead of ending in a straight cut.
float MapEdgeFade(vec2 coord, vec2 texel) {
    vec2 margin = min(coord, 1.0 - coord) / (texel * 12.0);
    return clamp(min(margin.x, margin.y), 0.0, 1.0);
}

float LitAt(ivec2 texelIndex, ivec2 size, float depth) {
    float stored = texelFetch(_ShadowTex, clamp(texelIndex, ivec2(0), size - 1), 0).r;
    return depth - _ShadowBias > stored ? 0.0 : 1.0;
}

// 1 in light, _OneMinusShadowStrength in full shadow. A 3 x 3 box of bilinear depth tests,
// read as one 4 x 4 block of texels with tent weights, gives a soft edge about three texels
// wide instead of the map's square texels.
float ShadowFactor(vec4 shadowCoord) {
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (!InShadowMap(coord))
        return 1.0;
    ivec2 size = textureSize(_ShadowTex, 0);
    vec2 position = coord.xy * vec2(size) - 0.5;
    ivec2 base = ivec2(floor(position)) - 1;
    vec2 f = fract(position);
    vec4 wx = vec4(1.0 - f.x, 1.0, 1.0, f.x);
    vec4 wy = vec4(1.0 - f.y, 1.0, 1.0, f.y);
    float lit = 0.0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            lit += wx[x] * wy[y] * LitAt(base + ivec2(x, y), size, coord.z);
    }
    lit /= 9.0;
    float shadow = (1.0 - lit) * MapEdgeFade(coord.xy, 1.0 / vec2(size));
    return mix(1.0, _OneMinusShadowStrength, shadow);
}

// Occluders darkened the simple caster's white texture; _ShadowStrength of that darkness.
float SimpleShadowFactor(vec4 shadowCoord) {
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (!InShadowMap(coord))
        return 1.0;
    float fade = MapEdgeFade(coord.xy, 1.0 / vec2(textureSize(_ShadowTex, 0)));
    return 1.0 - _ShadowStrength * fade * (1.0 - texture(_ShadowTex, coord.xy).r);
}
#endif
