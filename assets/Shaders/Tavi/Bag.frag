// The pastry bag: a see-through sleeve tinted with its cream (_Color with its alpha), lit,
// with a bright edge.
uniform vec4 _Color;
in vec3 v_Normal;
in vec3 v_World;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPosition - v_World);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(u_LightDirection);
    float diffuse = clamp(dot(n, l) * 0.5 + 0.5, 0.0, 1.0);
    float edge = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.6;
    vec3 colour = _Color.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * diffuse) + highlight;
    o_Color = vec4(colour, clamp(_Color.a + edge * 0.35 + highlight, 0.0, 1.0));
}
