#pragma once
// GLSL ES 3.00 shaders, registered and found by name, and the global shader values.
//
// Sources omit the version line: the engine puts in front of each stage
//   vertex:   in vec3 a_Position; in vec3 a_Normal; in vec2 a_UV; in vec4 a_Color;
//   both:     uniform mat4 u_ObjectToWorld, u_WorldToObject, u_MatrixV, u_MatrixP, u_MatrixVP,
//             u_MatrixMVP; uniform vec3 u_CameraPosition, u_LightDirection (towards the
//             light); uniform vec4 u_LightColor, u_AmbientColor, u_Time (t/20, t, 2t, 3t),
//             u_ScreenParams (width, height, 1 + 1/width, 1 + 1/height);
//   fragment: out vec4 o_Color;
// and defines VERTEX_STAGE or FRAGMENT_STAGE, so a shared chunk can hold parts of both.
// Any other uniform is a named property: looked up on the draw's overrides, the material,
// the shader's defaults, then the global values. A vec4 "<tex>_ST" is the scale (xy) and
// offset (zw) of texture "<tex>". Missing textures sample opaque white.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Resource.h"
#include "engine/render/ShaderProperties.h"

namespace Engine {

class ShaderProgram;
class Texture;

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };
enum class CullMode { Off, Front, Back };
enum class CompareFunction {
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
/// Queues from here on are drawn back to front after the opaque ones.
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
inline constexpr int FirstTransparent = 2501;
}  // namespace RenderQueue

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    bool colorWrite = true;
    int renderQueue = RenderQueue::Geometry;
    /// e.g. {"RenderType", "Opaque"}; replacement shaders pick objects by a tag.
    std::map<std::string, std::string, std::less<>> tags;
    ShaderProperties defaults;
    /// Optional sources drawing many copies of one mesh in one call; empty when the shader has
    /// none. Besides the usual inputs the vertex stage reads, per copy, `a_InstanceMVP`
    /// (location 4), `a_InstanceWorldToObject` (8) and `a_InstanceColor` (12, the copy's
    /// "_Color"); they must work out exactly what the plain sources do, so both draw the same
    /// pixels.
    std::string instancedVertex;
    std::string instancedFragment;
    /// Why the sources could not be put together (a missing file); such a shader draws in
    /// the error colour.
    std::string problem;
};

class Shader : public Resource {
public:
    Shader(std::string name, ShaderSource source);
    ~Shader() override;

    /// The shader registered under the name, else the shader file of that name below
    /// Shaders/ (see ShaderLoader); null and a warning when there is neither.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Registers (or replaces) a shader; compiled on first use.
    static std::shared_ptr<Shader> Register(std::string name, ShaderSource source);

    // Global values of the current world, seen by every shader that declares them.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static float GetGlobalFloat(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static ShaderProperties& Globals();

    const std::string& Name() const { return name_; }
    const ShaderSource& Source() const { return source_; }
    int RenderQueue() const { return source_.renderQueue; }
    /// Empty when the tag is not set.
    std::string_view Tag(std::string_view key) const;
    /// Compiles when needed; false when the sources do not compile (a warning is logged).
    bool IsSupported();
    /// The compiled program; the engine's error shader when this one does not compile.
    ShaderProgram& Program();
    /// The compiled instanced program; null when the shader has none or it does not compile.
    ShaderProgram* InstancedProgram();

private:
    std::string name_;
    ShaderSource source_;
    std::unique_ptr<ShaderProgram> program_;
    bool compileTried_ = false;
    std::unique_ptr<ShaderProgram> instancedProgram_;
    bool instancedCompileTried_ = false;
};

}  // namespace Engine
