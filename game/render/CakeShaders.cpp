/*
 * Keeps the cake shader's GLSL as two strings and registers them under one name. The vertex stage
 * hands over world position, normal and shadow coordinate; the fragment stage picks a texture,
 * then lights it. Names beginning with a_ or u_, and o_Color, are used without being declared
 * here, so the engine has to provide them, while the v_ names must match between the strings.
 */
#include "game/render/CakeShaders.h"

#include <string>

#include "engine/render/Shader.h"

namespace Tavi {
namespace {

// The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
// _ShadowMatrix must already map into 0..1, because the fragment stage tests and samples that
// range without rescaling.
constexpr const char* kCakeVertex = R"(
uniform mat4 _ShadowMatrix;
out vec2 v_UV;
out vec3 v_Normal;
out vec3 v_World;
out vec4 v_ShadowCoord;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Normal = normalize(mat3(transpose(u_WorldToObject)) * a_Normal);
    v_World = world.xyz;
    // Looking up a little off the surface keeps it from shadowing itself at grazing light.
    v_ShadowCoord = _ShadowMatrix * (world + vec4(v_Normal * 0.03, 0.0));
    gl_Position = u_MatrixVP * world;
}
)";

// Anything outside the shadow map counts as lit. Inside, each of four samples around the point
// adds a quarter: three lit samples with _OneMinusShadowStrength at 0.4 give 0.85. The factor dims
// the direct light and the sheen but not the ambient part.
constexpr const char* kCakeFragment = R"(
uniform sampler2D _CakeTex;
uniform sampler2D _ToppingTex;
uniform vec4 _CakeTex_ST;
uniform vec4 _ToppingTex_ST;
uniform vec4 _CakeColor;
uniform vec4 _ToppingColor;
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
    vec2 texel = 1.0 / vec2(textureSize(_ShadowTex, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = (vec2(float(i % 2), float(i / 2)) - 0.5) * texel;
        lit += coord.z - _ShadowBias > texture(_ShadowTex, coord.xy + offset).r ? 0.0 : 1.0;
    }
    return mix(_OneMinusShadowStrength, 1.0, lit * 0.25);
}

void main() {
    vec4 albedo;
    if (v_UV.y < 1.5) {
        albedo = texture(_CakeTex, v_UV * _CakeTex_ST.xy + _CakeTex_ST.zw) * _CakeColor;
    } else {
        vec2 uv = v_UV - vec2(0.0, 2.0);
        albedo = texture(_ToppingTex, uv * _ToppingTex_ST.xy + _ToppingTex_ST.zw) * _ToppingColor;
    }
    vec3 n = normalize(v_Normal);
    vec3 l = normalize(u_LightDirection);
    vec3 v = normalize(u_CameraPosition - v_World);
    // Wrapped diffuse: frosting scatters light, so the unlit side does not go flat.
    float diffuse = pow(clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0), 1.5);
    float sheen = pow(max(dot(n, normalize(l + v)), 0.0), 16.0) * 0.12;
    float shade = ShadowFactor();
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse * shade;
    o_Color = vec4(albedo.rgb * light + u_LightColor.rgb * sheen * shade, 1.0);
}
)";

}  // namespace

void CakeShaders::Register() {
    // A static local is initialised once, on the first call, so later calls skip the lambda.
    static const bool registered = [] {
        Engine::ShaderSource cake;
        cake.vertex = kCakeVertex;
        cake.fragment = kCakeFragment;
        cake.tags = {{"RenderType", "Opaque"}};
        // These defaults are neutral: white leaves the textures unchanged, and a strength value of
        // 1 makes the shadow factor 1 whatever the samples say.
        cake.defaults.SetColor("_CakeColor", Engine::Color::White());
        cake.defaults.SetColor("_ToppingColor", Engine::Color::White());
        cake.defaults.SetFloat("_OneMinusShadowStrength", 1);
        Engine::Shader::Register("Tavi/Cake", std::move(cake));
        return true;
    }();
    (void)registered;
}

}  // namespace Tavi
