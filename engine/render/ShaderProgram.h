#pragma once
// A linked GL program and the table of its uniforms, each tied to where its value comes from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlObject.h"

namespace Engine {

class ShaderProperties;
class Texture;

/// Values the engine sets on every draw.
struct FrameUniforms {
    Matrix4x4 view{1};
    Matrix4x4 projection{1};
    Matrix4x4 viewProjection{1};
    Vector3 cameraPosition{0};
    Vector4 time{0};
    Vector3 lightDirection{0, 1, 0};
    Vector4 lightColor{0};
    Vector4 ambientColor{0};
    Vector4 screenParams{1};
};

/// Where named values come from, in lookup order.
struct PropertySources {
    const ShaderProperties* overrides = nullptr;
    const ShaderProperties* material = nullptr;
    const ShaderProperties* defaults = nullptr;
    const ShaderProperties* globals = nullptr;
};

class ShaderProgram {
public:
    /// Empty (IsValid false) when compiling or linking fails; `log` gets the reason.
    static std::unique_ptr<ShaderProgram> Build(const std::string& vertex,
                                                const std::string& fragment, std::string& log);
    ~ShaderProgram();

    bool IsValid() const { return static_cast<bool>(program_); }
    void Use() const;
    void Apply(const FrameUniforms& frame, const Matrix4x4& model,
               const PropertySources& sources) const;

private:
    enum class Source {
        ObjectToWorld,
        WorldToObject,
        MatrixV,
        MatrixP,
        MatrixVP,
        MatrixMVP,
        CameraPosition,
        Time,
        LightDirection,
        LightColor,
        AmbientColor,
        ScreenParams,
        Property,
        TextureTransform,
        Sampler,
    };
    struct Uniform {
        std::string name;  // property name ("_MainTex" for "_MainTex_ST")
        std::int32_t location;
        std::uint32_t type;
        Source source;
        int unit = 0;
    };

    ShaderProgram() = default;
    void ReadUniforms();
    void ApplyProperty(const Uniform& u, const PropertySources& sources) const;
    void ApplySampler(const Uniform& u, const PropertySources& sources) const;
    void ApplyTextureTransform(const Uniform& u, const PropertySources& sources) const;

    GlObject program_;
    std::vector<Uniform> uniforms_;
};

}  // namespace Engine
