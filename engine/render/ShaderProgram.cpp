/*
 * Builds GL programs from a shader's two sources and feeds them their uniforms. Build puts the
 * engine's preamble before each source, takes the linked program from the cache or compiles and
 * links it, then lists its active uniforms once, each with the place its value comes from. For a
 * draw, Use must come before Apply, since GL writes uniforms to the current program; Apply then
 * walks that list, taking engine values from the frame and model and the rest from the property
 * bags. All of it needs a current GL context.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/DriverTime.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {
// Declared in both stages. Those a shader does not use are normally dropped by the driver and then
// cost nothing in Apply.
constexpr const char* kCommonUniforms = R"(
uniform mat4 u_ObjectToWorld;
uniform mat4 u_WorldToObject;
uniform mat4 u_MatrixV;
uniform mat4 u_MatrixP;
uniform mat4 u_MatrixVP;
uniform mat4 u_MatrixMVP;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;
uniform vec4 u_Time;
uniform vec4 u_ScreenParams;
)";

// The text starts right at #version because GLSL ES accepts nothing but blanks and comments before
// it. Attribute locations are fixed, so one vertex layout fits each program; the per-copy inputs
// of instanced shaders start at 4, after these.
constexpr const char* kVertexPreamble = R"(#version 300 es
#define VERTEX_STAGE 1
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
)";

// Float precision must be stated here: GLSL ES gives fragment shaders no default for it.
constexpr const char* kFragmentPreamble = R"(#version 300 es
#define FRAGMENT_STAGE 1
precision highp float;
precision highp int;
precision highp sampler2D;
layout(location = 0) out vec4 o_Color;
)";

/// The text the driver compiles: our preamble and uniforms, then the shader's own source.
std::string FullSource(GLenum stage, const std::string& source) {
    return std::string(stage == GL_VERTEX_SHADER ? kVertexPreamble : kFragmentPreamble) +
           kCommonUniforms + "#line 1\n" + source;
}

// Returns an empty object on failure and appends the driver's message to `log` under the stage's
// name, cut at 2047 characters.
GlObject Compile(GLenum stage, const std::string& full, std::string& log) {
    GlObject shader(GlKind::Shader, glCreateShader(stage));
    const char* text = full.c_str();
    glShaderSource(shader.Id(), 1, &text, nullptr);
    {
        const DriverTime::Scope driver;
        glCompileShader(shader.Id());
    }
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader.Id(), sizeof buffer, nullptr, buffer);
        log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buffer);
        return {};
    }
    return shader;
}

// Stands in for missing textures: multiplying by white leaves the shader's other colours as they
// are. One pixel is enough, since any coordinate samples the same colour.
const std::shared_ptr<Texture2D>& WhiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto texture = std::make_shared<Texture2D>(1, 1);
        texture->Fill(Color::White());
        texture->Apply();
        return texture;
    }();
    return white;
}

// The text must be longer than the suffix, so a uniform called just "_ST" does not match and
// ReadUniforms cannot cut a name down to nothing.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Asks the bags in order of precedence and stops at the first one whose lookup gives a pointer;
// absent bags are skipped. With _Color in both the material and the defaults, the material's is
// used. The pointer leads into the bag, so it is read at once and not kept.
template <class T, class Lookup>
const T* FindIn(const PropertySources& s, Lookup lookup) {
    for (const ShaderProperties* bag : {s.overrides, s.material, s.defaults, s.globals}) {
        if (bag) {
            if (const T* found = lookup(*bag))
                return found;
        }
    }
    return nullptr;
}
}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& vertex,
                                                    const std::string& fragment, std::string& log) {
    // The cache receives the full text, preamble included, the same text the compiler would get.
    const std::string fullVertex = FullSource(GL_VERTEX_SHADER, vertex);
    const std::string fullFragment = FullSource(GL_FRAGMENT_SHADER, fragment);
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    ProgramCache* cache = ProgramCache::Current();
    if (cache) {
        program->program_ = cache->Load(fullVertex, fullFragment);
        if (program->program_) {
            // Needed for a cached program as well: loading a binary resets its uniforms, so
            // sampler units have to be assigned again.
            program->ReadUniforms();
            return program;
        }
    }
    GlObject vs = Compile(GL_VERTEX_SHADER, fullVertex, log);
    GlObject fs = Compile(GL_FRAGMENT_SHADER, fullFragment, log);
    // Tested after both stages are compiled, so the log holds the errors of both.
    if (!vs || !fs)
        return nullptr;
    program->program_ = GlObject::Create(GlKind::Program);
    const GLuint id = program->program_.Id();
    glAttachShader(id, vs.Id());
    glAttachShader(id, fs.Id());
    if (cache)
        glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    GLint ok = GL_FALSE;
    {
        // Mesa links on first query: both belong to the driver.
        const DriverTime::Scope driver;
        glLinkProgram(id);
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
    }
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
        log += "link: " + std::string(buffer);
        return nullptr;
    }
    // Reached only after a successful link, so failed programs are not stored.
    if (cache)
        cache->Store(fullVertex, fullFragment, id);
    program->ReadUniforms();
    return program;
}

ShaderProgram::~ShaderProgram() = default;

// Sorts each active uniform into an engine value, a sampler, a texture's scale and offset, or a
// named property, so Apply needs no name comparisons to tell them apart. It leaves this program
// current; a caller that builds one while drawing must call Use again for the program it wants.
void ShaderProgram::ReadUniforms() {
    static const std::pair<std::string_view, Source> kBuiltins[] = {
        {"u_ObjectToWorld", Source::ObjectToWorld},
        {"u_WorldToObject", Source::WorldToObject},
        {"u_MatrixV", Source::MatrixV},
        {"u_MatrixP", Source::MatrixP},
        {"u_MatrixVP", Source::MatrixVP},
        {"u_MatrixMVP", Source::MatrixMVP},
        {"u_CameraPosition", Source::CameraPosition},
        {"u_Time", Source::Time},
        {"u_LightDirection", Source::LightDirection},
        {"u_LightColor", Source::LightColor},
        {"u_AmbientColor", Source::AmbientColor},
        {"u_ScreenParams", Source::ScreenParams},
    };
    const GLuint id = program_.Id();
    // glUniform1i below writes to the current program.
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuffer[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof nameBuffer, nullptr, &size, &type,
                           nameBuffer);
        Uniform u{nameBuffer, glGetUniformLocation(id, nameBuffer), type, Source::Property};
        if (u.location < 0)
            continue;  // in a uniform block
        // Engine names are matched first, so a material property called "u_Time" has no effect on
        // the uniform.
        for (const auto& [builtin, source] : kBuiltins) {
            if (u.name == builtin)
                u.source = source;
        }
        if (u.source == Source::Property) {
            if (type == GL_SAMPLER_2D) {
                u.source = Source::Sampler;
                // Units are handed out in the order GL lists the samplers: the first gets 0, the
                // second 1. The assignment is stored in the program, so drawing only has to bind
                // textures to those units.
                u.unit = nextUnit++;
                glUniform1i(u.location, u.unit);
            } else if (type == GL_FLOAT_VEC4 && EndsWith(u.name, "_ST")) {
                u.source = Source::TextureTransform;
                // Cuts the suffix, so "_MainTex_ST" is kept as "_MainTex", the name its texture
                // slot is looked up by.
                u.name.resize(u.name.size() - 3);
            }
        }
        uniforms_.push_back(std::move(u));
    }
}

void ShaderProgram::Use() const {
    glUseProgram(program_.Id());
}

// Writes every listed uniform on each call, with nothing remembered from the draw before. The
// program must be current.
void ShaderProgram::Apply(const FrameUniforms& frame, const Matrix4x4& model,
                          const PropertySources& sources) const {
    for (const Uniform& u : uniforms_) {
        switch (u.source) {
            case Source::ObjectToWorld:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(model));
                break;
            case Source::WorldToObject: {
                // Worked out only for shaders that use it, because other programs have no such
                // entry in the list.
                const Matrix4x4 inverse = glm::inverse(model);
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(inverse));
                break;
            }
            case Source::MatrixV:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(frame.view));
                break;
            case Source::MatrixP:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(frame.projection));
                break;
            case Source::MatrixVP:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
                break;
            case Source::MatrixMVP: {
                // Vectors are columns, so the model matrix on the right is applied first, then
                // view and projection.
                const Matrix4x4 mvp = frame.viewProjection * model;
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(mvp));
                break;
            }
            case Source::CameraPosition:
                glUniform3fv(u.location, 1, glm::value_ptr(frame.cameraPosition));
                break;
            case Source::Time:
                glUniform4fv(u.location, 1, glm::value_ptr(frame.time));
                break;
            case Source::LightDirection:
                glUniform3fv(u.location, 1, glm::value_ptr(frame.lightDirection));
                break;
            case Source::LightColor:
                glUniform4fv(u.location, 1, glm::value_ptr(frame.lightColor));
                break;
            case Source::AmbientColor:
                glUniform4fv(u.location, 1, glm::value_ptr(frame.ambientColor));
                break;
            case Source::ScreenParams:
                glUniform4fv(u.location, 1, glm::value_ptr(frame.screenParams));
                break;
            case Source::Property:
                ApplyProperty(u, sources);
                break;
            case Source::TextureTransform:
                ApplyTextureTransform(u, sources);
                break;
            case Source::Sampler:
                ApplySampler(u, sources);
                break;
        }
    }
}

// Looks the value up by name and uploads it in the uniform's own type. A property found nowhere is
// still written, as zero or as the identity matrix, because a program keeps its uniform values
// between draws and would otherwise show those of the previous object.
void ShaderProgram::ApplyProperty(const Uniform& u, const PropertySources& sources) const {
    switch (u.type) {
        case GL_FLOAT: {
            const float* v = FindIn<float>(
                sources, [&](const ShaderProperties& p) { return p.FindFloat(u.name); });
            glUniform1f(u.location, v ? *v : 0.0f);
            break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
            // Vectors of each size are stored as four components; a vec2 takes x and y, a vec3
            // leaves out w.
            const Vector4* v = FindIn<Vector4>(
                sources, [&](const ShaderProperties& p) { return p.FindVector(u.name); });
            const Vector4 value = v ? *v : Vector4(0);
            if (u.type == GL_FLOAT_VEC2)
                glUniform2f(u.location, value.x, value.y);
            else if (u.type == GL_FLOAT_VEC3)
                glUniform3f(u.location, value.x, value.y, value.z);
            else
                glUniform4fv(u.location, 1, glm::value_ptr(value));
            break;
        }
        case GL_FLOAT_MAT4: {
            const Matrix4x4* m = FindIn<Matrix4x4>(
                sources, [&](const ShaderProperties& p) { return p.FindMatrix(u.name); });
            const Matrix4x4 value = m ? *m : Matrix4x4(1);
            glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
            break;
        }
        case GL_INT:
        case GL_BOOL: {
            const float* v = FindIn<float>(
                sources, [&](const ShaderProperties& p) { return p.FindFloat(u.name); });
            // Integers and booleans are stored as floats and cut towards zero: 2.9 uploads 2, and
            // 0.5 uploads 0, which a bool reads as false.
            glUniform1i(u.location, v ? static_cast<GLint>(*v) : 0);
            break;
        }
        default:
            break;
    }
}

void ShaderProgram::ApplySampler(const Uniform& u, const PropertySources& sources) const {
    const TextureProperty* slot = FindIn<TextureProperty>(sources, [&](const ShaderProperties& p) {
        const TextureProperty* t = p.FindTexture(u.name);
        // A slot without a texture counts as not found, so an override that sets only scale or
        // offset does not hide the material's texture.
        return t && t->texture ? t : nullptr;
    });
    // Selects the unit first, since a texture is bound to whichever unit is active. The unit stays
    // active afterwards.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
    if (slot)
        slot->texture->Bind();
    else
        WhiteTexture()->Bind();
}

// Unlike ApplySampler, this takes the first slot of that name even if it holds no texture, so the
// two can come from different bags: an override with scale (2, 2) and no texture tiles the
// material's texture twice each way.
void ShaderProgram::ApplyTextureTransform(const Uniform& u, const PropertySources& sources) const {
    const TextureProperty* slot = FindIn<TextureProperty>(
        sources, [&](const ShaderProperties& p) { return p.FindTexture(u.name); });
    if (slot)
        glUniform4f(u.location, slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y);
    else
        glUniform4f(u.location, 1, 1, 0, 0);
}

}  // namespace Engine
