// The guide band: unlit, blended over the cake and drawn without writing depth, so the cream
// covers it. _Pastel blends the tint towards _PastelBase, so a pure tint reads as a soft
// sugar colour next to the cream instead of a bright marker.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _PastelBase;
uniform float _Pastel;
in vec2 v_UV;
void main() {
    vec4 tint = vec4(mix(_Color.rgb, _PastelBase.rgb, _Pastel), _Color.a);
    o_Color = texture(_MainTex, v_UV) * tint;
}
