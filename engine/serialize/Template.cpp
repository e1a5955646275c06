/*
 * Turns JSON text into a template that owns its parsed root record and a name settled at
 * construction. The file loader reads the whole file and passes it to the parser, which gives null
 * for text that does not parse or whose top level is not a record.
 */
#include "engine/serialize/Template.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serialize/JsonText.h"
#include "engine/serialize/ResourceFile.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {

// "Levels/L01.json" gives "L01" and "a.b.json" gives "a.b"; a dot in first place does not count as
// an extension, so ".json" stays as it is.
std::string FileStem(std::string_view source) {
    const std::size_t slash = source.rfind('/');
    if (slash != std::string_view::npos)
        source.remove_prefix(slash + 1);
    const std::size_t dot = source.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        source = source.substr(0, dot);
    return std::string(source);
}

}  // namespace

Template::Template(std::unique_ptr<Json> root, std::string source)
    : root_(std::move(root)), source_(std::move(source)) {
    // Root() dereferences the pointer, so a null root is replaced by an empty record.
    if (!root_)
        root_ = std::make_unique<Json>(Json::object());
    // The stem comes from the member source_, because the parameter has been moved from by now. A
    // name that is not a string counts as missing.
    const auto name = root_->find("name");
    name_ =
        name != root_->end() && name->is_string() ? name->get<std::string>() : FileStem(source_);
}

Template::~Template() = default;

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string source) {
    auto root = JsonText::Parse(text, source);
    if (!root)
        return nullptr;
    if (!root->is_object()) {
        Log::Warning(source + ": a template must be one object record {...}, found " +
                     std::string(root->type_name()));
        return nullptr;
    }
    return std::make_shared<Template>(std::make_unique<Json>(std::move(*root)), std::move(source));
}

std::shared_ptr<Resource> Template::LoadFile(const ResourceFile& file) {
    std::optional<std::string> text = file.ReadAll();
    if (!text) {
        Log::Warning(file.displayName + ": the file could not be read");
        return nullptr;
    }
    return Parse(*text, file.displayName);
}

bool Template::ClaimReport() const {
    const bool first = !reported_;
    reported_ = true;
    return first;
}

}  // namespace Engine
