// The cake texture and the topping texture, each with its own colour and tiling, lit and in
// the casters' shadow. The mesh's v chooses the texture: below 1.5 cake (v in 0..1), above
// it topping (v - 2 in 0..1).
#include "Tavi/Shadow.glsl"
uniform sampler2D _CakeTex;
uniform sampler2D _ToppingTex;
uniform vec4 _CakeTex_ST;
uniform vec4 _ToppingTex_ST;
uniform vec4 _CakeColor;
uniform vec4 _ToppingColor;
in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_World;
in vec4 v_ShadowCoord;

void main() {
    vec4 albedo;
    if (v_UV.y < 1.5) {
        albedo = texture(_CakeTex, v_UV * _CakeTex_ST.xy + _CakeTex_ST.zw) * _CakeColor;
    } else {
        vec2 uv = v_UV - vec2(0.0, 2.0);
        albedo = texture(_ToppingTex, uv * _ToppingTex_ST.xy + _ToppingTex_ST.zw) * _ToppingColor;
    }
    vec3 n = normalize(v_Normal);
    vec3 l = normalize(u_LightDirection);
    vec3 v = normalize(u_CameraPosition - v_World);
    // Wrapped diffuse: frosting scatters light, so the unlit side does not go flat.
    float diffuse = pow(clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0), 1.5);
    float sheen = pow(max(dot(n, normalize(l + v)), 0.0), 16.0) * 0.12;
    float shade = ShadowFactor(v_ShadowCoord);
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse * shade;
    o_Color = vec4(albedo.rgb * light + u_LightColor.rgb * sheen * shade, 1.0);
}
