// Occluders darken the simple caster's white-cleared colour texture.
void main() { o_Color = vec4(0.0, 0.0, 0.0, 1.0); }
