#pragma once
// A template ("prefab"): a tree of objects with their components and authored fields, read
// from a JSON file below assets/ and copied into the world by Instantiate. The format is
// described in engine/serialize/README.md.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Resource.h"

namespace Engine {

struct ResourceFile;

class Template : public Resource {
public:
    /// Takes a parsed root record; `source` names the file in warnings.
    Template(std::unique_ptr<nlohmann::ordered_json> root, std::string source);
    ~Template() override;

    /// A template from JSON text, or null and one warning naming `source` when the text is
    /// not one (syntax error, not a record).
    static std::shared_ptr<Template> Parse(std::string_view text, std::string source);
    /// The loader Resources uses.
    static std::shared_ptr<Resource> LoadFile(const ResourceFile& file);

    /// The root object's name (the file's name when the root has none).
    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    const nlohmann::ordered_json& Root() const { return *root_; }

    /// True the first time only: problems of a template are reported by its first copy,
    /// later copies stay quiet.
    bool ClaimReport() const;

private:
    std::unique_ptr<nlohmann::ordered_json> root_;
    std::string source_;
    std::string name_;
    mutable bool reported_ = false;
};

}  // namespace Engine
