// A lit, textured surface (_MainTex, _Color) in a shadow; the including shader says which
// shadow with Shade.
#include "Tavi/Shadow.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
in vec4 v_ShadowCoord;

float Shade(vec4 shadowCoord);

void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    float diffuse = max(dot(normalize(v_Normal), normalize(u_LightDirection)), 0.0);
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse;
    o_Color = vec4(albedo.rgb * light * Shade(v_ShadowCoord), albedo.a);
}
