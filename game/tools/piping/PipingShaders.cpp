/*
 * Holds the GLSL text of three shaders and registers each with its render state and default
 * values. Names such as u_MatrixVP, a_Position and o_Color are used without being declared here,
 * so the engine has to supply them. A uniform renamed in the GLSL must also be renamed in the
 * defaults set by Register.
 */
#include "game/tools/piping/PipingShaders.h"

#include "engine/render/Shader.h"

namespace Tavi {
namespace {

// Normals go through the transposed inverse of the object matrix, which keeps them perpendicular
// to the surface under uneven scaling. The shadow lookup point is moved 0.02 along the normal, so
// that a surface is less apt to shadow itself.
constexpr const char* kCreamVertex = R"(
uniform vec4 _MainTex_ST;
uniform mat4 _ShadowMatrix;
out vec2 v_UV;
out vec3 v_Normal;
out vec3 v_World;
out vec4 v_ShadowCoord;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    v_World = world.xyz;
    v_ShadowCoord = _ShadowMatrix * (world + vec4(v_Normal * 0.02, 0.0));
    gl_Position = u_MatrixVP * world;
}
)";

// A point outside the 0 to 1 shadow box on any axis counts as lit. Light wraps around the form:
// facing the light gives 1, side-on gives 0.5 squared, so 0.25, and facing away gives 0. Shadow
// scales the diffuse light and the highlight but leaves the ambient light and the rim untouched.
constexpr const char* kCreamFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Gloss;
uniform sampler2D _ShadowTex;
uniform float _ShadowBias;
uniform float _OneMinusShadowStrength;
in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_World;
in vec4 v_ShadowCoord;

float ShadowFactor() {
    vec3 coord = v_ShadowCoord.xyz / v_ShadowCoord.w;
    bool inside = all(greaterThanEqual(coord, vec3(0.0))) && all(lessThanEqual(coord, vec3(1.0)));
    if (!inside)
        return 1.0;
    float depth = texture(_ShadowTex, coord.xy).r;
    return coord.z - _ShadowBias > depth ? _OneMinusShadowStrength : 1.0;
}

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
    float shade = ShadowFactor();
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 28.0) * _Gloss;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 light = u_AmbientColor.rgb * 1.1 + u_LightColor.rgb * diffuse * shade;
    vec3 colour = albedo.rgb * light + u_LightColor.rgb * (highlight * shade + rim);
    o_Color = vec4(colour, albedo.a);
}
)";

constexpr const char* kGuideVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_UV;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = u_MatrixMVP * vec4(a_Position, 1.0);
}
)";

constexpr const char* kGuideFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_UV;
void main() { o_Color = texture(_MainTex, v_UV) * _Color; }
)";

// The bag: a see-through sleeve tinted with its cream, lit, with a bright edge.
constexpr const char* kBagVertex = R"(
out vec3 v_Normal;
out vec3 v_World;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    v_World = world.xyz;
    gl_Position = u_MatrixVP * world;
}
)";

// The normal is turned toward the camera, so both walls of the sleeve are lit. Opacity grows at
// the silhouette: with the default alpha of 0.5, a wall seen edge-on has 0.5 + 0.35 = 0.85 before
// the highlight is added, and the clamp keeps the sum at 1 or less.
constexpr const char* kBagFragment = R"(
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
)";

}  // namespace

void PipingShaders::Register() {
    static const bool registered = [] {
        Engine::ShaderSource cream;
        cream.vertex = kCreamVertex;
        cream.fragment = kCreamFragment;
        // Back faces have to be drawn, or the normal flip in the fragment stage would never run.
        cream.cull = Engine::CullMode::Off;
        cream.tags = {{"RenderType", "Opaque"}};
        cream.defaults.SetColor("_Color", Engine::Color::White());
        cream.defaults.SetFloat("_Gloss", 0.35f);
        // At 1 a shadowed point is as bright as a lit one; shadows show only where a lower value
        // is set.
        cream.defaults.SetFloat("_OneMinusShadowStrength", 1);
        Engine::Shader::Register("Tavi/Cream", std::move(cream));

        Engine::ShaderSource guide;
        guide.vertex = kGuideVertex;
        guide.fragment = kGuideFragment;
        guide.blend = Engine::BlendMode::Alpha;
        guide.zWrite = false;
        guide.cull = Engine::CullMode::Off;
        guide.renderQueue = Engine::RenderQueue::Transparent;
        guide.tags = {{"RenderType", "Transparent"}};
        guide.defaults.SetColor("_Color", Engine::Color::White());
        Engine::Shader::Register("Tavi/Guideline", std::move(guide));

        Engine::ShaderSource bag;
        bag.vertex = kBagVertex;
        bag.fragment = kBagFragment;
        bag.blend = Engine::BlendMode::Alpha;
        // Without depth writes the near and far walls of the sleeve blend instead of one hiding
        // the other.
        bag.zWrite = false;
        bag.cull = Engine::CullMode::Off;
        bag.renderQueue = Engine::RenderQueue::Transparent;
        bag.tags = {{"RenderType", "Transparent"}};
        bag.defaults.SetColor("_Color", {1, 1, 1, 0.5f});
        Engine::Shader::Register("Tavi/Bag", std::move(bag));
        return true;
    }();
    (void)registered;
}

}  // namespace Tavi
