// Piped cream: the baked colour bands of _MainTex (wrapping along u, the path length) times
// _Color, with soft wrapped light, a glossy highlight and the casters' shadow.
#include "Tavi/Shadow.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Gloss;
in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_World;
in vec4 v_ShadowCoord;

void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    vec3 n = normalize(v_Normal);
    // Cream is lit from both sides of its tube; the camera may see the inside of a cap.
    if (!gl_FrontFacing)
        n = -n;
    vec3 l = normalize(u_LightDirection);
    vec3 v = normalize(u_CameraPosition - v_World);
    float wrap = clamp(dot(n, l) * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = wrap * wrap;
    float shade = ShadowFactor(v_ShadowCoord);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 28.0) * _Gloss;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 light = u_AmbientColor.rgb * 1.1 + u_LightColor.rgb * diffuse * shade;
    vec3 colour = albedo.rgb * light + u_LightColor.rgb * (highlight * shade + rim);
    o_Color = vec4(colour, albedo.a);
}
