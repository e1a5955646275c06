/*
 * Turns live object trees into JSON records in two steps: Add gives each object of a tree an id,
 * then Write recurses through the tree and lets each transform and component reflect its fields
 * into a JsonWriter. That writer is handed this object as its link encoder, and EncodeRef looks
 * targets up in the ids Add left behind. A target not yet added is written as a live instance
 * instead, so add all trees first.
 */
#include "engine/serialize/TreeWriter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Resource.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/JsonWriter.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {
constexpr std::string_view PLAIN_TRANSFORM = "Engine.Transform";
}  // namespace

TreeWriter::TreeWriter(Links links) : links_(links) {}

TreeWriter::~TreeWriter() = default;

// Ids run from 1, parents before children: a root gets 1, its first child 2, that child's child 3,
// the second child 4. Adding an object again keeps its id and uses up no number.
void TreeWriter::Add(SceneObject& root) {
    if (ids_.emplace(&root, nextId_).second)
        ++nextId_;
    for (Transform* child : root.GetTransform().Children())
        Add(child->GetSceneObject());
}

// 0 can stand for "not added" because numbering starts at 1.
std::int64_t TreeWriter::IdOf(const SceneObject& object) const {
    const auto found = ids_.find(&object);
    return found == ids_.end() ? 0 : found->second;
}

void TreeWriter::Write(SceneObject& object, Json& out) {
    out = Json::object();
    if (const std::int64_t id = IdOf(object))
        out["id"] = id;
    out["name"] = object.Name();
    if (object.Layer() != 0)
        out["layer"] = object.Layer();
    if (!object.ActiveSelf())
        out["active"] = false;
    Transform& transform = object.GetTransform();
    if (transform.TypeName() != PLAIN_TRANSFORM)
        out["transformType"] = std::string(transform.TypeName());
    {
        // The block ends the writer before `out` gains another key: ordered_json keeps members in
        // a vector, so a new key can move this value.
        JsonWriter fields(out["transform"], *this);
        transform.Reflect(fields);
    }
    const auto& components = object.Components();
    if (components.size() > 1) {
        Json& list = out["components"];
        list = Json::array();
        // Slot 0 stays out of the list, and "components" is missing when nothing follows it.
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component& component = *components[i];
            Json entry = Json::object();
            entry["type"] = std::string(component.TypeName());
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component))
                entry["enabled"] = behaviour->Enabled();
            {
                JsonWriter fields(entry["fields"], *this);
                component.Reflect(fields);
            }
            list.push_back(std::move(entry));
        }
    }
    const auto& children = transform.Children();
    if (!children.empty()) {
        Json& list = out["children"];
        list = Json::array();
        list.get_ref<Json::array_t&>().reserve(children.size());
        for (Transform* child : children) {
            list.push_back(nullptr);
            Write(child->GetSceneObject(), list.back());
        }
    }
}

void TreeWriter::EncodeRef(const Object* target, Json& out) {
    if (!target) {
        out = nullptr;
        return;
    }
    if (const auto* object = dynamic_cast<const SceneObject*>(target)) {
        if (const std::int64_t id = IdOf(*object)) {
            out = Json::object({{"object", id}});
            return;
        }
    } else if (const auto* component = dynamic_cast<const Component*>(target)) {
        const SceneObject* owner = component->Owner();
        if (const std::int64_t id = owner ? IdOf(*owner) : 0) {
            int index = 0;
            // The index counts earlier siblings of the same type name: the second of two equal
            // components gets 1, the first gets no "index" key.
            for (const auto& sibling : owner->Components()) {
                if (sibling.get() == component)
                    break;
                if (sibling->TypeName() == component->TypeName())
                    ++index;
            }
            out = Json::object({{"object", id}, {"component", std::string(component->TypeName())}});
            if (index > 0)
                out["index"] = index;
            return;
        }
    }
    // Outside the written trees: copies keep pointing at the same live object.
    out = Json::object({{"instance", target->InstanceId()}});
    if (links_ == Links::Dump) {
        const auto* component = dynamic_cast<const Component*>(target);
        out["name"] = component ? component->Name() : target->Name();
    }
}

void TreeWriter::EncodeAsset(const std::shared_ptr<Resource>& asset, Json& out) {
    if (!asset) {
        out = nullptr;
        return;
    }
    if (links_ == Links::Clone) {
        // The slot is the size before the push, so it matches the position in shared_: two assets
        // get 0 and 1, and the first one met again gets 0. shared_ also keeps the asset alive, so
        // its address stays a valid key.
        const auto [slot, added] = sharedIndex_.emplace(asset.get(), shared_.size());
        if (added)
            shared_.push_back(asset);
        out = Json::object({{"shared", slot->second}});
        return;
    }
    if (!asset->ResourcePath().empty()) {
        out = asset->ResourcePath();
    } else {
        const Resource& made = *asset;
        out = Json::object({{"runtime", DemangledTypeName(typeid(made))}});
    }
}

}  // namespace Engine
