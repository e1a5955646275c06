/*
 * Turns a shader description file into a Shader: the JSON is read into a plain record, its names
 * are parsed into render state, and the two GLSL files are assembled with their includes. A file
 * that only names another shader is answered through Shader::Find instead. Unreadable JSON gives
 * null, while trouble with the GLSL still gives a shader, one that carries the reason in `problem`
 * and so draws with the error program. Nothing is compiled or registered here; both are left to
 * Shader.
 */
#include "engine/render/ShaderLoader.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/NamedValue.h"
#include "engine/render/Shader.h"
#include "engine/serialize/JsonRecord.h"
#include "engine/serialize/ResourceFile.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {

// The JSON layout of a shader file. The initial values equal the defaults in ShaderSource, so a
// field left at its initial value gives the default state without a warning.
struct ShaderFileRecord {
    /// Set instead of the rest when the file only names another shader.
    std::string shader;
    // Paths below the shader folder, extension included, not GLSL text.
    std::string vertex;
    std::string fragment;
    // Blend, zTest and cull stay text here and become enum values in SourceOf, where an unknown
    // name can be reported with the file it came from.
    std::string blend = "Opaque";
    bool zWrite = true;
    std::string zTest = "LessEqual";
    std::string cull = "Back";
    bool colorWrite = true;
    int renderQueue = RenderQueue::Geometry;
    std::vector<NamedValue<std::string>> tags;
    std::vector<NamedValue<Color>> colors;
    std::vector<NamedValue<float>> floats;

    void Reflect(Reflector& r) {
        r.Field("shader", shader);
        r.Field("vertex", vertex);
        r.Field("fragment", fragment);
        r.Field("blend", blend);
        r.Field("zWrite", zWrite);
        r.Field("zTest", zTest);
        r.Field("cull", cull);
        r.Field("colorWrite", colorWrite);
        r.Field("renderQueue", renderQueue);
        r.Field("tags", tags);
        r.Field("colors", colors);
        r.Field("floats", floats);
    }
};

// Copying such a list copies no elements. The tables below have static storage, so the arrays
// behind them last as long as the program.
template <class E>
using Names = std::initializer_list<std::pair<std::string_view, E>>;

const Names<BlendMode> BLEND_NAMES = {{"Opaque", BlendMode::Opaque},
                                      {"Alpha", BlendMode::Alpha},
                                      {"Premultiplied", BlendMode::Premultiplied},
                                      {"Additive", BlendMode::Additive}};
const Names<CullMode> CULL_NAMES = {
    {"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}};
const Names<CompareFunction> COMPARE_NAMES = {{"Never", CompareFunction::Never},
                                              {"Less", CompareFunction::Less},
                                              {"Equal", CompareFunction::Equal},
                                              {"LessEqual", CompareFunction::LessEqual},
                                              {"Greater", CompareFunction::Greater},
                                              {"NotEqual", CompareFunction::NotEqual},
                                              {"GreaterEqual", CompareFunction::GreaterEqual},
                                              {"Always", CompareFunction::Always}};

/// The value named `text`; an unknown name keeps `fallback` with a warning.
template <class E>
E Parse(const std::string& text, Names<E> names, E fallback, const ResourceFile& file,
        std::string_view field) {
    // The match is exact, so "alpha" does not select "Alpha" and ends in the warning.
    for (const auto& [name, value] : names) {
        if (name == text)
            return value;
    }
    Log::Warning(file.displayName + ": " + std::string(field) + " \"" + text +
                 "\" is not known; the default is used");
    return fallback;
}

/// The path in `#include "path"`; nothing when the line is no include, an empty path when the
/// include is malformed.
std::optional<std::string_view> IncludedPath(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    constexpr std::string_view DIRECTIVE = "#include";
    // Only blanks may stand before the directive. A line such as `// #include "a.glsl"` starts
    // with a slash and is therefore passed on as ordinary text.
    if (start == std::string_view::npos || line.substr(start, DIRECTIVE.size()) != DIRECTIVE)
        return std::nullopt;
    const std::size_t open = line.find('"', start + DIRECTIVE.size());
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::string_view{};
    // For `#include "Water/Waves.glsl"` the quotes are at 9 and 26, giving 26 - 9 - 1 = 16
    // characters from 10. The view points into the line, so the file's text must stay alive while
    // it is used.
    return line.substr(open + 1, close - open - 1);
}

/// Puts GLSL files together, each file once, refusing cycles.
class GlslAssembler {
public:
    // Appends one file and, through AppendLines, whatever it includes, depth first, so a chunk
    // lands exactly where its include line stood. After a failure `out` may hold part of the text
    // and must be dropped.
    bool Append(std::string_view path, std::string& out) {
        const std::string name(path);
        // Checked before `done_`, because a file still being read is already in `done_` and a
        // cycle would otherwise pass as a repeated include. If A includes B and B includes A,
        // `open_` is {A, B} when A comes up again.
        if (std::find(open_.begin(), open_.end(), name) != open_.end()) {
            problem = "\"" + name + "\" is part of an include cycle";
            return false;
        }
        // A file that was put in earlier counts as success and adds nothing, so two chunks can
        // both include a third without defining its functions twice.
        if (!done_.insert(name).second)
            return true;
        const std::optional<std::string> text = Read(path);
        if (!text)
            return false;
        open_.push_back(name);
        const bool ok = AppendLines(*text, out);
        // Popped on failure too, so `open_` holds just the chain of files from the first one to
        // the current one.
        open_.pop_back();
        return ok;
    }

    std::string problem;

private:
    // Looks the file up by stem and extension: "Water/Calm.vert" becomes "Shaders/Water/Calm" with
    // "vert".
    std::optional<std::string> Read(std::string_view path) {
        const std::size_t dot = path.rfind('.');
        const std::size_t slash = path.rfind('/');
        std::optional<ResourceFile> file;
        // The dot must come after the last slash; in "v1.2/Calm" it belongs to the folder. Such a
        // path has no extension and is reported as not found.
        if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
            file = Resources::FindFile(
                std::string(ShaderLoader::FOLDER) + std::string(path.substr(0, dot)),
                {std::string(path.substr(dot + 1))});
        }
        std::optional<std::string> text = file ? file->ReadAll() : std::nullopt;
        if (!text)
            problem = "\"" + std::string(path) + "\" is not in the " +
                      std::string(ShaderLoader::FOLDER) + " folder";
        return text;
    }

    bool AppendLines(const std::string& text, std::string& out) {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string_view line(text.data() + begin, end - begin);
            // Moves past the newline. For a last line without one this gives size + 1, which also
            // ends the loop.
            begin = end + 1;
            const std::optional<std::string_view> included = IncludedPath(line);
            if (!included) {
                out.append(line);
                // Each line gets a newline, even the last one of a file, so the end of a chunk
                // cannot run into the line after its include.
                out += '\n';
                continue;
            }
            if (included->empty()) {
                // Nested files are popped by now, so the back of `open_` is the file this line
                // belongs to.
                problem = "\"" + open_.back() + "\" has a malformed include: " + std::string(line);
                return false;
            }
            if (!Append(*included, out))
                return false;
        }
        return true;
    }

    // Files being read, outermost first.
    std::vector<std::string> open_;
    // Files already started, whether finished or still open.
    std::set<std::string, std::less<>> done_;
};

// "Shaders/Water/Calm" gives "Water/Calm"; a path outside the folder is kept whole.
std::string NameOf(const ResourceFile& file) {
    const std::string_view path = file.path;
    return std::string(
        path.starts_with(ShaderLoader::FOLDER) ? path.substr(ShaderLoader::FOLDER.size()) : path);
}

// Fills in the render state, tags and default properties. The stage sources are left for Load, and
// the instanced ones stay empty, so shaders from files have no instanced program.
ShaderSource SourceOf(const ShaderFileRecord& record, const ResourceFile& file) {
    ShaderSource source;
    source.blend = Parse(record.blend, BLEND_NAMES, source.blend, file, "blend");
    source.zWrite = record.zWrite;
    source.zTest = Parse(record.zTest, COMPARE_NAMES, source.zTest, file, "zTest");
    source.cull = Parse(record.cull, CULL_NAMES, source.cull, file, "cull");
    source.colorWrite = record.colorWrite;
    source.renderQueue = record.renderQueue;
    for (const NamedValue<std::string>& tag : record.tags)
        source.tags[tag.name] = tag.value;
    for (const NamedValue<Color>& color : record.colors)
        source.defaults.SetColor(color.name, color.value);
    for (const NamedValue<float>& value : record.floats)
        source.defaults.SetFloat(value.name, value.value);
    return source;
}

}  // namespace

std::optional<std::string> ShaderLoader::ReadGlsl(std::string_view path, std::string& problem) {
    // A new assembler for each call, so a chunk shared by both stages goes once into each of them.
    GlslAssembler assembler;
    std::string out;
    if (!assembler.Append(path, out)) {
        problem = std::move(assembler.problem);
        return std::nullopt;
    }
    return out;
}

std::shared_ptr<Shader> ShaderLoader::Load(const ResourceFile& file) {
    const std::optional<std::string> text = file.ReadAll();
    ShaderFileRecord record;
    if (!text || !JsonRecord::Read(*text, file.displayName, record))
        return nullptr;
    // The other fields are ignored in this case. The result is the very shader found under that
    // name, so its Name() is the target's, not this file's.
    if (!record.shader.empty())
        return Shader::Find(record.shader);
    const std::string name = NameOf(file);
    ShaderSource source = SourceOf(record, file);
    std::string problem;
    if (record.vertex.empty() || record.fragment.empty()) {
        problem = "names no vertex or no fragment file";
    } else {
        std::optional<std::string> vertex = ReadGlsl(record.vertex, problem);
        // Skipped when the vertex file failed, so `problem` keeps the first reason.
        std::optional<std::string> fragment =
            vertex ? ReadGlsl(record.fragment, problem) : std::nullopt;
        if (vertex && fragment) {
            source.vertex = std::move(*vertex);
            source.fragment = std::move(*fragment);
        }
    }
    if (!problem.empty()) {
        Log::Warning("Shader: \"" + name + "\" (" + file.displayName + "): " + problem +
                     "; drawn in the error colour");
        // A non-empty problem makes IsSupported false before any compiling, which leads Program to
        // the error shader.
        source.problem = std::move(problem);
    }
    return std::make_shared<Shader>(name, std::move(source));
}

}  // namespace Engine
