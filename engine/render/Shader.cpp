/*
 * Keeps the process-wide table of shaders by name and turns their sources into GL programs when
 * they are first needed. A lookup goes to the table, then to a shader file, whose result joins the
 * table. Compiling is separate from lookup: IsSupported builds the plain program, and both Program
 * and InstancedProgram go through it. A mutex guards the table, but a shader's compile state has
 * no lock, so compile on the thread that holds the GL context.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/RenderResources.h"
#include "engine/render/ShaderLoader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {
struct GlobalShaderValues {
    ShaderProperties values;
};

struct ShaderRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    bool builtinsAdded = false;
};

ShaderRegistry& Registry() {
    static ShaderRegistry registry;
    return registry;
}

// Runs at the start of each lookup but does its work once. Registration happens after the lock is
// released because Shader::Register takes the same non-recursive mutex and would deadlock.
void EnsureBuiltins() {
    ShaderRegistry& registry = Registry();
    {
        std::lock_guard lock(registry.mutex);
        if (registry.builtinsAdded)
            return;
        // Set before the work starts, so a Find made during registration returns above instead of
        // starting it again.
        registry.builtinsAdded = true;
    }
    BuiltinShaders::RegisterAll();
    RenderResources::RegisterLoaders();
}

std::shared_ptr<Shader> Registered(std::string_view name) {
    ShaderRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.shaders.find(std::string(name));
    return it == registry.shaders.end() ? nullptr : it->second;
}

// Draws solid magenta (1, 0, 1). It is built on first use and shared by the shaders whose own
// program is unavailable.
ShaderProgram& ErrorProgram() {
    static std::unique_ptr<ShaderProgram> program = [] {
        std::string log;
        auto built = ShaderProgram::Build(
            "void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }",
            "void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }", log);
        if (!built)
            Log::Error("Shader: the error shader does not compile: " + log);
        return built;
    }();
    return *program;
}
}  // namespace

Shader::Shader(std::string name, ShaderSource source)
    : name_(std::move(name)), source_(std::move(source)) {}

Shader::~Shader() = default;

// A failed lookup is not remembered: asking for the same name again tries the file again and
// repeats the warning.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    EnsureBuiltins();
    if (auto shader = Registered(name))
        return shader;
    // Loaded outside the registry's lock: a file may name another shader.
    auto loaded = std::dynamic_pointer_cast<Shader>(
        Resources::TryLoad(std::string(ShaderLoader::FOLDER) + std::string(name), typeid(Shader)));
    if (!loaded) {
        Log::Warning("Shader: no shader named \"" + std::string(name) + "\"");
        return nullptr;
    }
    ShaderRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Another thread may have loaded it meanwhile; the first one stays.
    return registry.shaders.try_emplace(std::string(name), std::move(loaded)).first->second;
}

// Replacing changes the table entry only; whoever holds the earlier shader keeps drawing with it
// until they look the name up again.
std::shared_ptr<Shader> Shader::Register(std::string name, ShaderSource source) {
    // The name is copied here because it is still needed as the key below.
    auto shader = std::make_shared<Shader>(name, std::move(source));
    ShaderRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.shaders[std::move(name)] = shader;
    return shader;
}

// Without a current world the values go to one static set, which is not carried over into a world
// that becomes current later.
ShaderProperties& Shader::Globals() {
    static ShaderProperties withoutWorld;
    World* world = World::CurrentOrNull();
    return world ? world->StateOf<GlobalShaderValues>().values : withoutWorld;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals().SetFloat(name, value);
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    Globals().SetVector(name, value);
}
void Shader::SetGlobalColor(std::string_view name, const Color& value) {
    Globals().SetColor(name, value);
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    Globals().SetMatrix(name, value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Globals().SetTexture(name, std::move(texture));
}

float Shader::GetGlobalFloat(std::string_view name) {
    const float* value = Globals().FindFloat(name);
    return value ? *value : 0.0f;
}

Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
    const Matrix4x4* value = Globals().FindMatrix(name);
    // An unset matrix reads as identity, the same fallback ShaderProgram uses for mat4 properties.
    return value ? *value : Matrix4x4(1);
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
    const TextureProperty* slot = Globals().FindTexture(name);
    return slot ? slot->texture : nullptr;
}

// The returned view points into this shader's tags, so it must not outlive the shader.
std::string_view Shader::Tag(std::string_view key) const {
    auto it = source_.tags.find(key);
    return it == source_.tags.end() ? std::string_view{} : std::string_view(it->second);
}

bool Shader::IsSupported() {
    if (!source_.problem.empty())
        return false;
    // The flag records the attempt, not its success, so broken sources are compiled and warned
    // about once rather than on each draw.
    if (!compileTried_) {
        compileTried_ = true;
        std::string log;
        program_ = ShaderProgram::Build(source_.vertex, source_.fragment, log);
        if (!program_)
            Log::Warning("Shader: \"" + name_ + "\" does not compile: " + log);
    }
    return program_ != nullptr;
}

ShaderProgram& Shader::Program() {
    return IsSupported() ? *program_ : ErrorProgram();
}

// Null also when the plain program fails, even if the instanced sources would compile. A caller
// that falls back to Program then gets the error shader.
ShaderProgram* Shader::InstancedProgram() {
    if (source_.instancedVertex.empty() || !IsSupported())
        return nullptr;
    if (!instancedCompileTried_) {
        instancedCompileTried_ = true;
        std::string log;
        instancedProgram_ =
            ShaderProgram::Build(source_.instancedVertex, source_.instancedFragment, log);
        if (!instancedProgram_)
            Log::Warning("Shader: instanced \"" + name_ + "\" does not compile: " + log);
    }
    return instancedProgram_.get();
}

}  // namespace Engine
