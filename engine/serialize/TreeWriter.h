#pragma once
// Writes scene-object trees as the JSON records TreeBuilder reads: for state dumps and, with
// clone links, as the first half of Instantiate. References into the written trees become
// file-local ids; references out of them name the live object.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/serialize/LinkEncoder.h"

namespace Engine {

class Resource;
class SceneObject;

class TreeWriter final : private LinkEncoder {
public:
    /// Clone links keep resources by index into SharedAssets(); dump links write their paths.
    enum class Links { Clone, Dump };

    explicit TreeWriter(Links links);
    ~TreeWriter() override;
    TreeWriter(const TreeWriter&) = delete;
    TreeWriter& operator=(const TreeWriter&) = delete;

    /// Numbers the objects of a tree. Add every tree before writing any, so references
    /// between them become ids.
    void Add(SceneObject& root);
    /// The record of a tree (usually one added before).
    void Write(SceneObject& root, nlohmann::ordered_json& out);

    /// The id written for an added object, 0 for others.
    std::int64_t IdOf(const SceneObject& object) const;
    const std::vector<std::shared_ptr<Resource>>& SharedAssets() const { return shared_; }

private:
    void EncodeRef(const Object* target, nlohmann::ordered_json& out) override;
    void EncodeAsset(const std::shared_ptr<Resource>& asset, nlohmann::ordered_json& out) override;

    Links links_;
    std::unordered_map<const SceneObject*, std::int64_t> ids_;
    std::int64_t nextId_ = 1;
    std::vector<std::shared_ptr<Resource>> shared_;
    std::unordered_map<const Resource*, std::size_t> sharedIndex_;
};

}  // namespace Engine
