// The guide band: unlit, blended over the cake and drawn without writing depth, so the cream
// covers it.
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_UV;
void main() { o_Color = texture(_MainTex, v_UV) * _Color; }
