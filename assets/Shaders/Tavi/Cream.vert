#include "Tavi/Shadow.glsl"
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec3 v_Normal;
out vec3 v_World;
out vec4 v_ShadowCoord;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    v_World = world.xyz;
    v_ShadowCoord = ShadowCoord(world, v_Normal);
    gl_Position = u_MatrixVP * world;
}
