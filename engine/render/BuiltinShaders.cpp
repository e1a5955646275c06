/*
 * Holds the GLSL texts of the built-in shaders and registers them by name together with their
 * render state. Opaque and Transparent pair a vertex text with a fragment text, and RegisterAll
 * adjusts the few that need more. The texts use names they do not declare, such as a_Position,
 * u_MatrixMVP and o_Color, so those must be supplied before compiling. A pair must also agree on
 * its varyings.
 */
#include "engine/render/BuiltinShaders.h"

#include <string>

#include "engine/render/Shader.h"

namespace Engine {
namespace {
// _MainTex_ST holds the texture scale in xy and the offset in zw: a UV of (0.5, 0.5) with (2, 2,
// 0.25, 0) becomes (1.25, 1.0).
constexpr const char* kTexturedVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_MatrixMVP * vec4(a_Position, 1.0);
}
)";

// Takes v_Color from the shared vertex stage but ignores it; the tint is _Color alone.
constexpr const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color; }
)";

constexpr const char* kVertexColorFragment = R"(
uniform vec4 _Color;
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = v_Color * _Color; }
)";

// The tint comes from the vertices, so the _Color default set by Opaque has no effect here.
constexpr const char* kSpriteFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color; }
)";

// Reads only the texture's alpha, as coverage: 0.5 under a vertex alpha of 0.5 gives 0.25, and the
// texture's own rgb is ignored.
constexpr const char* kTextFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = vec4(v_Color.rgb, v_Color.a * texture(_MainTex, v_UV).a); }
)";

// SpriteMask turns colour writes off, so what counts is which fragments survive. At a cutoff of
// 0.2, an alpha of exactly 0.2 is discarded and 0.3 stays.
constexpr const char* kMaskFragment = R"(
uniform sampler2D _MainTex;
uniform float _Cutoff;
in vec2 v_UV;
in vec4 v_Color;
void main() {
    if (texture(_MainTex, v_UV).a <= _Cutoff) discard;
    o_Color = vec4(1.0);
}
)";

// One lit pair; with INSTANCED defined the draw's matrices and colour are read per copy, and
// the sums stay the same, so a copy drawn either way gets the same pixels.
constexpr const char* kLitVertex = R"(
#ifdef INSTANCED
layout(location = 4) in mat4 a_InstanceMVP;
layout(location = 8) in mat4 a_InstanceWorldToObject;
layout(location = 12) in vec4 a_InstanceColor;
flat out vec4 v_InstanceColor;
#define MATRIX_MVP a_InstanceMVP
#define WORLD_TO_OBJECT a_InstanceWorldToObject
#else
#define MATRIX_MVP u_MatrixMVP
#define WORLD_TO_OBJECT u_WorldToObject
#endif
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Normal;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
#ifdef INSTANCED
    v_InstanceColor = a_InstanceColor;
#endif
    v_Normal = normalize(mat3(transpose(WORLD_TO_OBJECT)) * a_Normal);
    gl_Position = MATRIX_MVP * vec4(a_Position, 1.0);
}
)";

// The normal is normalised again because interpolation shortens it. The clamp leaves faces turned
// away with ambient light only; ambient 0.2 plus light 0.8 at a cosine of 0.5 gives 0.6. Alpha is
// not lit.
constexpr const char* kLitFragment = R"(
#ifdef INSTANCED
flat in vec4 v_InstanceColor;
#define TINT v_InstanceColor
#else
uniform vec4 _Color;
#define TINT _Color
#endif
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * TINT * v_Color;
    float diffuse = max(dot(normalize(v_Normal), normalize(u_LightDirection)), 0.0);
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse;
    o_Color = vec4(albedo.rgb * light, albedo.a);
}
)";

// Must precede both lit stages: the fragment text alone would read a v_InstanceColor that the
// vertex stage never writes.
constexpr const char* kInstanced = "#define INSTANCED\n";

constexpr const char* kDepthVertex = R"(
void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }
)";

// Writes window-space depth to all four channels.
constexpr const char* kDepthFragment = R"(
void main() { o_Color = vec4(gl_FragCoord.z); }
)";

ShaderSource Opaque(const char* vertex, const char* fragment) {
    ShaderSource source;
    source.vertex = vertex;
    source.fragment = fragment;
    source.tags = {{"RenderType", "Opaque"}};
    source.defaults.SetColor("_Color", Color::White());
    return source;
}

// Starts from Opaque, keeping its white _Color, and replaces the tags outright so only one
// RenderType remains. Depth writes are off so a see-through surface does not hide what is drawn
// behind it later, and culling is off so mirrored quads still show.
ShaderSource Transparent(const char* vertex, const char* fragment, BlendMode blend) {
    ShaderSource source = Opaque(vertex, fragment);
    source.blend = blend;
    source.zWrite = false;
    source.cull = CullMode::Off;
    source.renderQueue = RenderQueue::Transparent;
    source.tags = {{"RenderType", "Transparent"}};
    return source;
}
}  // namespace

void BuiltinShaders::RegisterAll() {
    Shader::Register("Unlit", Opaque(kTexturedVertex, kUnlitFragment));
    Shader::Register("Unlit/Transparent",
                     Transparent(kTexturedVertex, kUnlitFragment, BlendMode::Alpha));
    Shader::Register("VertexColor", Opaque(kTexturedVertex, kVertexColorFragment));
    ShaderSource lit = Opaque(kLitVertex, kLitFragment);
    lit.instancedVertex = std::string(kInstanced) + kLitVertex;
    lit.instancedFragment = std::string(kInstanced) + kLitFragment;
    Shader::Register("Lit", std::move(lit));
    Shader::Register("Sprite", Transparent(kTexturedVertex, kSpriteFragment, BlendMode::Alpha));
    Shader::Register("Text", Transparent(kTexturedVertex, kTextFragment, BlendMode::Alpha));
    Shader::Register("Particle", Transparent(kTexturedVertex, kSpriteFragment, BlendMode::Alpha));
    Shader::Register("Particle/Additive",
                     Transparent(kTexturedVertex, kSpriteFragment, BlendMode::Additive));
    // Uses Transparent for its queue, culling and depth state, but with blending set to Opaque.
    ShaderSource mask = Transparent(kTexturedVertex, kMaskFragment, BlendMode::Opaque);
    mask.colorWrite = false;
    mask.defaults.SetFloat("_Cutoff", 0.2f);
    Shader::Register("SpriteMask", std::move(mask));
    Shader::Register("DepthOnly", Opaque(kDepthVertex, kDepthFragment));
}

}  // namespace Engine
