#pragma once
// Builds scene objects from the JSON records of templates, scenes and clones, in two passes:
// Build creates every object and component, FillFields then reads the fields, so references
// may point at objects described later in the file. The caller holds a lifecycle batch
// around both, so nothing wakes before all fields are set.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/serialize/LinkDecoder.h"

namespace Engine {

class Component;
class LoadReport;
class Resource;
class SceneObject;
class Transform;
class World;

class TreeBuilder final : private LinkDecoder {
public:
    /// File links resolve ids of the same file and resource paths; clone links also accept
    /// live objects by instance id and shared resources by index into `sharedAssets`.
    enum class Links { File, Clone };

    TreeBuilder(World& world, LoadReport& report, Links links,
                std::span<const std::shared_ptr<Resource>> sharedAssets = {});
    ~TreeBuilder() override;
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    /// The object `node` describes, with its subtree, under `parent`; null when `node` is no
    /// object record. `defaultName` names an object whose record has no name.
    SceneObject* Build(const nlohmann::ordered_json& node, Transform* parent,
                       std::string_view defaultName);
    /// Reads the fields of everything built so far.
    void FillFields();

    /// Every object built, parents before children.
    const std::vector<SceneObject*>& Created() const { return created_; }
    SceneObject* FindById(std::int64_t id) const;

private:
    struct Pending {
        Component* component;
        const nlohmann::ordered_json* fields;
    };

    SceneObject* BuildObject(const nlohmann::ordered_json& node, Transform* parent,
                             std::string_view defaultName, int depth);
    void ReadId(const nlohmann::ordered_json& node, SceneObject& object);
    void ReadLayerAndActive(const nlohmann::ordered_json& node, SceneObject& object);
    void ReadTransform(const nlohmann::ordered_json& node, SceneObject& object);
    void ReadComponents(const nlohmann::ordered_json& node, SceneObject& object);
    void ReadComponent(const nlohmann::ordered_json& entry, std::size_t index, SceneObject& object);
    void ReadChildren(const nlohmann::ordered_json& node, SceneObject& object, int depth);
    void ReportUnknownKeys(const nlohmann::ordered_json& node, SceneObject* object,
                           std::span<const std::string_view> known, std::string_view what);

    bool DecodeRef(const nlohmann::ordered_json& value, const RefTarget& type, Object*& target,
                   std::string& problem) override;
    bool DecodeAsset(const nlohmann::ordered_json& value, const std::type_info& type,
                     std::shared_ptr<Resource>& asset, std::string& problem) override;
    bool ResolveTarget(SceneObject& object, const nlohmann::ordered_json& value,
                       const RefTarget& type, Object*& target, std::string& problem) const;

    std::string PathOf(const SceneObject& object) const;
    std::string Where(const SceneObject* object) const;

    World& world_;
    LoadReport& report_;
    Links links_;
    std::span<const std::shared_ptr<Resource>> sharedAssets_;
    std::vector<SceneObject*> created_;
    std::vector<const SceneObject*> roots_;
    std::unordered_map<std::int64_t, SceneObject*> ids_;
    std::vector<Pending> pending_;
};

}  // namespace Engine
