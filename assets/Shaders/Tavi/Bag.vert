out vec3 v_Normal;
out vec3 v_World;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    v_World = world.xyz;
    gl_Position = u_MatrixVP * world;
}
