// Piped cream: the baked colour bands of _MainTex (wrapping along u, the path length) times
// _Color, lit like a soft, slightly translucent paste: light wraps round the tube and warms
// where it would scatter, a broad satin highlight instead of a hard spot, and a faint grain
// that breaks the normal up so a swollen tube does not read as smooth rubber.
#include "Tavi/Shadow.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Gloss;
uniform float _Grain;
in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_World;
in vec4 v_ShadowCoord;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// A small tilt of the normal from two octaves of noise laid along the stroke (u in path
// units, v round the tube).
vec3 Grain(vec3 n, vec2 uv) {
    vec2 p = vec2(uv.x * 38.0, uv.y * 9.0);
    float a = ValueNoise(p) + 0.5 * ValueNoise(p * 2.3 + 7.0);
    float b = ValueNoise(p + 19.0) + 0.5 * ValueNoise(p * 2.3 + 31.0);
    vec3 t = normalize(cross(n, abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 s = cross(n, t);
    return normalize(n + (t * (a - 0.75) + s * (b - 0.75)) * _Grain);
}

void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    vec3 n = normalize(v_Normal);
    // Cream is lit from both sides of its tube; the camera may see the inside of a cap.
    if (!gl_FrontFacing)
        n = -n;
    n = Grain(n, v_UV);
    vec3 l = normalize(u_LightDirection);
    vec3 v = normalize(u_CameraPosition - v_World);
    float ndl = dot(n, l);
    float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = wrap * wrap;
    // Where the light only grazes, a little of it comes back through the cream, warmer.
    float scatter = (1.0 - abs(ndl)) * 0.12;
    float shade = ShadowFactor(v_ShadowCoord);
    vec3 h = normalize(l + v);
    float satin = pow(max(dot(n, h), 0.0), 10.0) * 0.55 + pow(max(dot(n, h), 0.0), 48.0) * 0.45;
    float highlight = satin * _Gloss;
    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 3.0) * 0.12;
    // Crevices between the bands and the far side of the tube take a little less light.
    float occlusion = mix(0.86, 1.0, smoothstep(0.0, 0.45, facing));
    vec3 light = (u_AmbientColor.rgb * 1.1 + u_LightColor.rgb * diffuse * shade) * occlusion;
    vec3 colour = albedo.rgb * light + albedo.rgb * vec3(1.0, 0.9, 0.85) * scatter * shade +
                  u_LightColor.rgb * (highlight * shade + rim);
    o_Color = vec4(colour, albedo.a);
}
