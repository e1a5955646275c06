/*
 * Holds the GLSL text of two caster shaders and two receiver shaders and registers them by name.
 * Both receivers join one vertex shader and one common fragment part to a tail that supplies
 * ShadowFactor, so lighting is written once and just the shadow lookup differs. The lookup depends
 * on the globals that the shadow casters set after their cameras render.
 */
#include "game/render/RenderShaders.h"

#include "engine/render/Shader.h"

namespace Tavi {
using namespace Engine;
namespace {
constexpr const char* kShadowVertex = R"(
void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }
)";

// gl_FragCoord.z runs from 0 to 1, the same range the receiver's biased coordinate uses, so the
// two can be compared directly.
constexpr const char* kDepthFragment = R"(
void main() { o_Color = vec4(gl_FragCoord.z); }
)";

// Occluders darken the caster's white-cleared colour texture.
constexpr const char* kSimpleShadowFragment = R"(
void main() { o_Color = vec4(0.0, 0.0, 0.0, 1.0); }
)";

// The transposed inverse matrix keeps normals perpendicular to the surface under uneven scaling.
// The normal offset is added with w = 0, so it moves the point without changing its w.
constexpr const char* kReceiverVertex = R"(
uniform vec4 _MainTex_ST;
uniform mat4 _ShadowMatrix;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Normal;
out vec4 v_ShadowCoord;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    // Looking up a little off the surface keeps it from shadowing itself at grazing light.
    v_ShadowCoord = _ShadowMatrix * (world + vec4(v_Normal * 0.03, 0.0));
    gl_Position = u_MatrixVP * world;
}
)";

// ShadowFactor is only declared here; a tail must follow that defines it, and that tail relies on
// the _ShadowTex declared above it. Points outside the map count as fully lit. The shade
// multiplies ambient light too, so shadows also darken unlit sides.
constexpr const char* kReceiverCommon = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _ShadowTex;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
in vec4 v_ShadowCoord;

float ShadowFactor(vec3 coord);

void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    float diffuse = max(dot(normalize(v_Normal), normalize(u_LightDirection)), 0.0);
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse;
    vec3 coord = v_ShadowCoord.xyz / v_ShadowCoord.w;
    bool inside = all(greaterThanEqual(coord, vec3(0.0))) && all(lessThanEqual(coord, vec3(1.0)));
    float shade = inside ? ShadowFactor(coord) : 1.0;
    o_Color = vec4(albedo.rgb * light * shade, albedo.a);
}
)";

// Four taps soften the edge of the map's texels.
constexpr const char* kDepthReceiverFragment = R"(
uniform float _ShadowBias;
uniform float _OneMinusShadowStrength;
float ShadowFactor(vec3 coord) {
    vec2 texel = 1.0 / vec2(textureSize(_ShadowTex, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = (vec2(float(i % 2), float(i / 2)) - 0.5) * texel;
        float depth = texture(_ShadowTex, coord.xy + offset).r;
        lit += coord.z - _ShadowBias > depth ? 0.0 : 1.0;
    }
    return mix(_OneMinusShadowStrength, 1.0, lit * 0.25);
}
)";

// A black texel gives 1 - strength and a white one gives 1. With _ShadowStrength at 0.25, full
// shadow leaves 0.75 of the light.
constexpr const char* kSimpleReceiverFragment = R"(
uniform float _ShadowStrength;
float ShadowFactor(vec3 coord) {
    return 1.0 - _ShadowStrength * (1.0 - texture(_ShadowTex, coord.xy).r);
}
)";

// White is the neutral value for _Color, so a material that sets none shows its texture unchanged.
ShaderSource Source(std::string vertex, std::string fragment) {
    ShaderSource source;
    source.vertex = std::move(vertex);
    source.fragment = std::move(fragment);
    source.tags = {{"RenderType", "Opaque"}};
    source.defaults.SetColor("_Color", Color::White());
    return source;
}
}  // namespace

void RenderShaders::Register() {
    // The static's initialiser runs on the first call only, which makes repeated calls harmless.
    static const bool registered = [] {
        Shader::Register("Tavi/ShadowDepth", Source(kShadowVertex, kDepthFragment));
        Shader::Register("Tavi/SimpleShadow", Source(kShadowVertex, kSimpleShadowFragment));
        Shader::Register("Tavi/LitShadowed", Source(kReceiverVertex, std::string(kReceiverCommon) +
                                                                         kDepthReceiverFragment));
        Shader::Register(
            "Tavi/LitSimpleShadowed",
            Source(kReceiverVertex, std::string(kReceiverCommon) + kSimpleReceiverFragment));
        return true;
    }();
    (void)registered;
}

}  // namespace Tavi
