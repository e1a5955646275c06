/*
 * Builds object trees from JSON records in two passes. Build creates the objects with their
 * components and children, depth first, and notes ids, roots and the field records still to be
 * read. FillFields then lets each component read its record through a reader, which is given this
 * builder to decode references and assets. Build every root before FillFields, so that all ids are
 * known, and keep the JSON alive until it is done, since only pointers to it are kept. A bad part
 * costs a warning and is left out, and the rest goes on.
 */
#include "engine/serialize/TreeBuilder.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/JsonReader.h"
#include "engine/serialize/JsonValues.h"
#include "engine/serialize/LoadReport.h"
#include "engine/serialize/Resources.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {

// Keys outside these lists are reported as unknown, so a key that a reader starts to accept has to
// be added here too.
constexpr std::string_view OBJECT_KEYS[] = {"id",        "name",          "layer",      "active",
                                            "transform", "transformType", "components", "children"};
constexpr std::string_view COMPONENT_KEYS[] = {"type", "enabled", "fields"};
// The warning in ReadLayerAndActive spells out the highest layer as 31, so the two change
// together.
constexpr int LAYER_COUNT = 32;
// Far beyond any authored hierarchy; keeps a hostile file from exhausting the stack.
constexpr int MAX_DEPTH = 128;

// Gives null both for a missing key and for a node that is no record, so callers can ask any node.
// A key whose value is a JSON null still gives a pointer and does not count as missing.
const Json* Member(const Json& node, std::string_view key) {
    if (!node.is_object())
        return nullptr;
    for (const auto& [name, value] : node.get_ref<const Json::object_t&>()) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append("'").append(text).append("'");
    return quoted;
}

}  // namespace

// sharedAssets is a view of the caller's list, which must stay in place until FillFields is done.
TreeBuilder::TreeBuilder(World& world, LoadReport& report, Links links,
                         std::span<const std::shared_ptr<Resource>> sharedAssets)
    : world_(world), report_(report), links_(links), sharedAssets_(sharedAssets) {}

TreeBuilder::~TreeBuilder() = default;

SceneObject* TreeBuilder::Build(const Json& node, Transform* parent, std::string_view defaultName) {
    return BuildObject(node, parent, defaultName, 0);
}

SceneObject* TreeBuilder::BuildObject(const Json& node, Transform* parent,
                                      std::string_view defaultName, int depth) {
    // A bad node has no object of its own yet, so its warning names the parent, or the file when
    // there is none.
    const SceneObject* owner = parent ? parent->Owner() : nullptr;
    if (!node.is_object()) {
        report_.Warn(Where(owner) + ": expected an object record {...}, found " +
                     JsonValues::Describe(node) + "; skipped");
        return nullptr;
    }
    std::string name(defaultName.empty() ? std::string_view("New Object") : defaultName);
    const Json* nameNode = Member(node, "name");
    // A missing name is fine. The warning for a wrong one waits until the object exists and is
    // listed in roots_, because Where needs both to give its path.
    const bool nameIsText = !nameNode || JsonValues::Read(*nameNode, name);
    SceneObject* object = world_.CreateObject(std::move(name), parent);
    created_.push_back(object);
    if (depth == 0)
        roots_.push_back(object);  // warnings name paths from here
    if (!nameIsText) {
        report_.Warn(Where(object) + " field 'name': expected a string, found " +
                     JsonValues::Describe(*nameNode) + "; keeping the default");
    }
    ReadId(node, *object);
    ReadLayerAndActive(node, *object);
    // The transform is settled before components and children are read: ReadChildren attaches the
    // children to whatever GetTransform() returns by then.
    ReadTransform(node, *object);
    ReadComponents(node, *object);
    ReadChildren(node, *object, depth);
    ReportUnknownKeys(node, object, OBJECT_KEYS, "object");
    return object;
}

void TreeBuilder::ReadId(const Json& node, SceneObject& object) {
    const Json* idNode = Member(node, "id");
    if (!idNode)
        return;
    std::int64_t id = 0;
    if (!JsonValues::Read(*idNode, id)) {
        report_.Warn(Where(&object) + " field 'id': expected a whole number, found " +
                     JsonValues::Describe(*idNode) + "; references to it will fail");
        return;
    }
    // The first object with an id keeps it, since emplace does not overwrite. The second object is
    // still built, but references to that id lead to the first.
    if (!ids_.emplace(id, &object).second) {
        report_.Warn(Where(&object) + " field 'id': id " + std::to_string(id) +
                     " is already used by object " + Quoted(PathOf(*ids_[id])) + "; ignored");
    }
}

void TreeBuilder::ReadLayerAndActive(const Json& node, SceneObject& object) {
    if (const Json* layerNode = Member(node, "layer")) {
        int layer = 0;
        // The layer is set only when all three tests pass: 31 is accepted, while -1 and 32 give
        // the warning and leave the object's layer alone.
        if (JsonValues::Read(*layerNode, layer) && layer >= 0 && layer < LAYER_COUNT) {
            object.SetLayer(layer);
        } else {
            report_.Warn(Where(&object) + " field 'layer': expected a layer from 0 to 31, found " +
                         JsonValues::Describe(*layerNode) + "; keeping the default");
        }
    }
    if (const Json* activeNode = Member(node, "active")) {
        bool active = true;
        if (JsonValues::Read(*activeNode, active)) {
            object.SetActive(active);
        } else {
            report_.Warn(Where(&object) + " field 'active': expected true or false, found " +
                         JsonValues::Describe(*activeNode) + "; keeping the default");
        }
    }
}

// The type is applied at once, while the record of values waits in pending_ for FillFields. A
// wrong type is only reported, and the values are still read into the transform the object has.
void TreeBuilder::ReadTransform(const Json& node, SceneObject& object) {
    if (const Json* typeNode = Member(node, "transformType")) {
        std::string type;
        const ComponentRegistry& registry = ComponentRegistry::Instance();
        if (!JsonValues::Read(*typeNode, type)) {
            report_.Warn(Where(&object) + " field 'transformType': expected a type name, found " +
                         JsonValues::Describe(*typeNode) + "; keeping Engine.Transform");
        } else if (!registry.IsTransform(type)) {
            report_.Warn(Where(&object) + " field 'transformType': " +
                         (registry.Contains(type) ? Quoted(type) + " is not a transform type"
                                                  : "unknown transform type " + Quoted(type)) +
                         "; keeping Engine.Transform");
        } else {
            registry.Add(type, object);
        }
    }
    const Json* fields = Member(node, "transform");
    if (!fields)
        return;
    if (!fields->is_object()) {
        report_.Warn(Where(&object) + " field 'transform': expected a record {...}, found " +
                     JsonValues::Describe(*fields) + "; keeping the default");
        return;
    }
    // GetTransform() is asked only after a transformType has been applied, so the stored pointer
    // is to the transform the object ends up with.
    pending_.push_back({&object.GetTransform(), fields});
}

void TreeBuilder::ReadComponents(const Json& node, SceneObject& object) {
    const Json* list = Member(node, "components");
    if (!list)
        return;
    if (!list->is_array()) {
        report_.Warn(Where(&object) + " field 'components': expected a list [...], found " +
                     JsonValues::Describe(*list) + "; no components added");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
        ReadComponent((*list)[i], i, object);
}

void TreeBuilder::ReadComponent(const Json& entry, std::size_t index, SceneObject& object) {
    // The closing quote is left off so that each warning can extend the path first: index 2 gives
    // "field 'components[2]'" or "field 'components[2].type'".
    const std::string field = " field 'components[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        report_.Warn(Where(&object) + field + "': expected a record {\"type\": ...}, found " +
                     JsonValues::Describe(entry) + "; skipped");
        return;
    }
    std::string type;
    const Json* typeNode = Member(entry, "type");
    if (!typeNode || !JsonValues::Read(*typeNode, type)) {
        report_.Warn(Where(&object) + field + ".type': expected a component type name, found " +
                     (typeNode ? JsonValues::Describe(*typeNode) : std::string("nothing")) +
                     "; skipped");
        return;
    }
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // An object's transform is chosen by transformType alone, so a transform type in this list is
    // refused before anything is added.
    if (registry.IsTransform(type)) {
        report_.Warn(Where(&object) + field + "': " + Quoted(type) +
                     " is a transform; name it in 'transformType' instead; skipped");
        return;
    }
    Component* component = registry.Add(type, object);
    if (!component) {
        report_.Warn(
            Where(&object) + field + "': unknown component type " + Quoted(type) +
            (links_ == Links::Clone ? " (not registered); the copy goes without it" : "; skipped"));
        return;
    }
    if (const Json* enabledNode = Member(entry, "enabled")) {
        bool enabled = true;
        // Only a Behaviour has an enabled state. For other components the key is ignored with a
        // warning, even when its value is a proper true or false.
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!behaviour) {
            report_.Warn(Where(&object) + field + ".enabled': " + Quoted(type) +
                         " cannot be disabled; ignored");
        } else if (JsonValues::Read(*enabledNode, enabled)) {
            behaviour->SetEnabled(enabled);
        } else {
            report_.Warn(Where(&object) + field + ".enabled': expected true or false, found " +
                         JsonValues::Describe(*enabledNode) + "; keeping the default");
        }
    }
    // A component without a fields record is not queued, so FillFields does not call its Reflect.
    if (const Json* fields = Member(entry, "fields")) {
        if (fields->is_object()) {
            pending_.push_back({component, fields});
        } else {
            report_.Warn(Where(&object) + field + ".fields': expected a record {...}, found " +
                         JsonValues::Describe(*fields) + "; keeping the defaults");
        }
    }
    // substr(1) drops the leading space, because ReportUnknownKeys puts in its own, and the quote
    // left open above is closed here.
    ReportUnknownKeys(entry, &object, COMPONENT_KEYS, field.substr(1) + "'");
}

void TreeBuilder::ReadChildren(const Json& node, SceneObject& object, int depth) {
    const Json* list = Member(node, "children");
    if (!list)
        return;
    // Roots have depth 0, so an object at depth 126 may still have children, while one at 127 may
    // not: 127 + 1 reaches 128. This test comes before a look at the list, so even an empty one is
    // reported there.
    if (depth + 1 >= MAX_DEPTH) {
        report_.Warn(Where(&object) + " field 'children': objects nested deeper than " +
                     std::to_string(MAX_DEPTH) + " levels; skipped");
        return;
    }
    if (!list->is_array()) {
        report_.Warn(Where(&object) + " field 'children': expected a list [...], found " +
                     JsonValues::Describe(*list) + "; no children added");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& child = (*list)[i];
        // BuildObject would refuse this node as well, but only here is the position in the list
        // known for the warning.
        if (!child.is_object()) {
            report_.Warn(Where(&object) + " field 'children[" + std::to_string(i) +
                         "]': expected an object record {...}, found " +
                         JsonValues::Describe(child) + "; skipped");
            continue;
        }
        // The empty default name makes a child without a name a "New Object".
        BuildObject(child, &object.GetTransform(), {}, depth + 1);
    }
}

// Gathers all unknown keys of a record into one warning, such as "unknown keys 'colour', 'size';
// ignored". The node must be a record, since get_ref throws on another kind; both callers have
// checked that. For "object" nothing is added to the place, as Where has already named the object.
void TreeBuilder::ReportUnknownKeys(const Json& node, SceneObject* object,
                                    std::span<const std::string_view> known,
                                    std::string_view what) {
    std::string unknown;
    std::size_t count = 0;
    for (const auto& [name, value] : node.get_ref<const Json::object_t&>()) {
        if (std::find(known.begin(), known.end(), name) != known.end())
            continue;
        // The count is still 0 for the first key, so the comma comes only before later ones.
        unknown += count++ ? ", " : "";
        unknown += Quoted(name);
    }
    if (count > 0) {
        report_.Warn(Where(object) + (what == "object" ? "" : " " + std::string(what)) +
                     (count == 1 ? ": unknown key " : ": unknown keys ") + unknown + "; ignored");
    }
}

void TreeBuilder::FillFields() {
    // The list is taken out before the loop, so a second call does not fill the same fields again,
    // and a record queued meanwhile cannot upset the iteration.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const Pending& item : pending) {
        Component* component = item.component;
        // The reader gets a function instead of a finished text, so the walk up the tree for the
        // path happens only when the reader asks for it.
        JsonReader reader(*item.fields, report_, *this, [this, component] {
            return Where(component->Owner()) + ", " + std::string(component->TypeName());
        });
        component->Reflect(reader);
        reader.Finish();
    }
}

SceneObject* TreeBuilder::FindById(std::int64_t id) const {
    const auto found = ids_.find(id);
    return found == ids_.end() ? nullptr : found->second;
}

// Accepts null, a bare id such as 7, a record such as {"object": 7, "component": "Door"} and, in a
// copy, {"instance": n} for a live object. When it returns false, target is left as it was and
// problem holds the reason.
bool TreeBuilder::DecodeRef(const Json& value, const RefTarget& type, Object*& target,
                            std::string& problem) {
    if (value.is_null()) {
        target = nullptr;
        return true;
    }
    std::int64_t id = 0;
    // A record without "object" leaves idNode null and goes on to the "instance" form, as does an
    // id that cannot be read.
    const Json* idNode = value.is_object() ? Member(value, "object") : &value;
    if (idNode && JsonValues::Read(*idNode, id)) {
        SceneObject* object = FindById(id);
        if (!object) {
            problem = "no object with id " + std::to_string(id) + " in this file";
            return false;
        }
        return ResolveTarget(*object, value, type, target, problem);
    }
    if (const Json* instance = Member(value, "instance")) {
        // An instance number names an object of the running process, so it has a meaning only for
        // a copy made there.
        if (links_ != Links::Clone || !instance->is_number_unsigned()) {
            problem = "a file cannot refer to a live object";
            return false;
        }
        // If Find returns null, the reference becomes null and counts as decoded, without a
        // problem text.
        Object* live = Object::Find(instance->get<ObjectId>());
        if (live && !type.accepts(live)) {
            problem = "the object is a " + std::string(live->TypeName()) + ", not a " +
                      std::string(type.typeName);
            return false;
        }
        target = live;
        return true;
    }
    problem = "expected null, an object id or {\"object\": id, \"component\": type}, found " +
              JsonValues::Describe(value);
    return false;
}

// Finds what a reference means within an object that has already been found. Without "component"
// the wanted type decides; with it the type name and "index" pick one component, which must then
// fit the wanted type.
bool TreeBuilder::ResolveTarget(SceneObject& object, const Json& value, const RefTarget& type,
                                Object*& target, std::string& problem) const {
    const Json* componentNode = Member(value, "component");
    const std::string label = "object " + Quoted(PathOf(object));
    if (!componentNode) {
        // A bare id means the object itself or its first component of the wanted type.
        if (type.accepts(&object)) {
            target = &object;
            return true;
        }
        for (const auto& component : object.Components()) {
            if (type.accepts(component.get())) {
                target = component.get();
                return true;
            }
        }
        problem = label + " has no " + std::string(type.typeName);
        return false;
    }
    std::string typeName;
    int wanted = 0;
    const Json* indexNode = Member(value, "index");
    // A missing index leaves wanted at 0, the first component of that name; a negative one is
    // refused.
    if (!JsonValues::Read(*componentNode, typeName) ||
        (indexNode && (!JsonValues::Read(*indexNode, wanted) || wanted < 0))) {
        problem = "expected {\"object\": id, \"component\": type name, \"index\": n}, found " +
                  JsonValues::Describe(value);
        return false;
    }
    int seen = 0;
    for (const auto& component : object.Components()) {
        // seen grows only when the name matches, because || stops at the first true test. With
        // components A, B, A and index 1, the first A compares 0 with 1 and is passed over, B is
        // not counted, and the second A is taken.
        if (component->TypeName() != typeName || seen++ != wanted)
            continue;
        // The name has to match exactly, but the type check may still refuse the component. The
        // search ends there and does not try a later one of the same name.
        if (!type.accepts(component.get())) {
            problem = Quoted(typeName) + " is not a " + std::string(type.typeName);
            return false;
        }
        target = component.get();
        return true;
    }
    problem = label + " has no " + Quoted(typeName) +
              (wanted > 0 ? " number " + std::to_string(wanted) : std::string());
    return false;
}

bool TreeBuilder::DecodeAsset(const Json& value, const std::type_info& type,
                              std::shared_ptr<Resource>& asset, std::string& problem) {
    if (value.is_null()) {
        asset = nullptr;
        return true;
    }
    if (value.is_string()) {
        const std::string& path = value.get_ref<const std::string&>();
        // An empty path means no asset on purpose, just like null, so it succeeds and nothing is
        // loaded.
        if (path.empty()) {
            asset = nullptr;
            return true;
        }
        std::string why;
        // TryLoad is silent, so its reason is passed on in problem, with a general text in case it
        // gave none.
        asset = Resources::TryLoad(path, type, &why);
        if (!asset)
            problem = why.empty() ? "resource " + Quoted(path) + " could not be loaded" : why;
        return asset != nullptr;
    }
    // A copy refers to assets by their place in sharedAssets_. With two entries, 0 and 1 are
    // accepted, while 2, a negative number or an unreadable value ends in the problem below.
    if (const Json* shared = Member(value, "shared"); shared && links_ == Links::Clone) {
        std::int64_t index = -1;
        if (JsonValues::Read(*shared, index) && index >= 0 &&
            static_cast<std::size_t>(index) < sharedAssets_.size()) {
            asset = sharedAssets_[static_cast<std::size_t>(index)];
            return true;
        }
    }
    problem =
        "expected a resource path such as \"Sprites/coin\", found " + JsonValues::Describe(value);
    return false;
}

// Names an object from the root of its build, not from the top of the world: a tree "Window" built
// below "Canvas" gives "Window/Button". An object outside the built trees is followed up to its
// topmost parent.
std::string TreeBuilder::PathOf(const SceneObject& object) const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &object; at;) {
        chain.push_back(at);
        if (std::find(roots_.begin(), roots_.end(), at) != roots_.end())
            break;
        const Transform* parent = at->GetTransform().Parent();
        at = parent ? parent->Owner() : nullptr;
    }
    std::string path;
    // The chain was gathered from the object upwards, so it is read backwards to put the root
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->Name();
    }
    return path;
}

// Null stands for a place outside any object, such as a bad root that was given no parent.
std::string TreeBuilder::Where(const SceneObject* object) const {
    return object ? "object " + Quoted(PathOf(*object)) : std::string("the file");
}

}  // namespace Engine
