/*
 * Copies live objects by writing them to an in-memory JSON record and building a new tree from it,
 * and copies templates by building from the record they already hold. Both paths create the
 * objects first, fill the fields next, and then settle placement and name. A lifecycle batch stays
 * open around all of this, so components wake on a finished copy. The component variants run the
 * same paths and then pick the matching component out of the copy.
 */
#include "engine/serialize/Instantiate.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialize/LifecycleBatch.h"
#include "engine/serialize/LoadReport.h"
#include "engine/serialize/Template.h"
#include "engine/serialize/TreeBuilder.h"
#include "engine/serialize/TreeWriter.h"

namespace Engine {

namespace {

constexpr std::string_view CLONE_SUFFIX = "(Clone)";
constexpr std::string_view NULL_ORIGINAL = "The object you want to instantiate is null.";

/// Which component of the copy answers for `wanted` of the original: same object, same
/// type name, same position among components of that type.
Component* Counterpart(const Component& wanted, const SceneObject& copyOwner) {
    const SceneObject& owner = *wanted.Owner();
    int index = 0;
    for (const auto& c : owner.Components()) {
        if (c.get() == &wanted)
            break;
        if (c->TypeName() == wanted.TypeName())
            ++index;
    }
    for (const auto& c : copyOwner.Components()) {
        // The index drops only on components of the wanted type, as && tests the name first. For
        // the second of its type, index is 1: the first match lowers it to 0 and the next one is
        // returned.
        if (c->TypeName() == wanted.TypeName() && index-- == 0)
            return c.get();
    }
    return nullptr;
}

SceneObject* CloneTree(SceneObject& original, Transform* parent, bool worldPositionStays,
                       const Component* wanted, Component** found) {
    // The writer outlives the build because it supplies the assets the record shares with the
    // original and, further down, the id that leads from the original's owner to its copy.
    TreeWriter writer(TreeWriter::Links::Clone);
    writer.Add(original);
    nlohmann::ordered_json record;
    writer.Write(original, record);

    World& world = original.GetWorld();
    LoadReport report("Instantiate '" + original.Name() + "'");
    // Must be open before the builder creates anything and stays open until return, so pose,
    // parent and name are in place when the components wake.
    LifecycleBatch batch(world);
    TreeBuilder builder(world, report, TreeBuilder::Links::Clone, writer.SharedAssets());
    // Only this case can be built straight under the parent, where the recorded local values are
    // already right. Otherwise the copy starts without a parent and gets its world pose below.
    const bool keepLocal = parent && !worldPositionStays;
    SceneObject* copy = builder.Build(record, keepLocal ? parent : nullptr, original.Name());
    builder.FillFields();
    if (!keepLocal) {
        const Transform& from = original.GetTransform();
        Transform& to = copy->GetTransform();
        // The copy has no parent here, so its local values are its world values. Attaching it
        // first would make the parent's transform apply on top of them.
        to.SetLocalScale(from.LossyScale());
        to.SetLocalRotation(from.Rotation());
        to.SetLocalPosition(from.Position());
        if (parent)
            to.SetParent(parent, true);
    }
    copy->SetName(original.Name() + std::string(CLONE_SUFFIX));
    if (wanted && found) {
        // The wanted component may sit on an object whose copy is found only through its id, since
        // names need not be unique.
        const SceneObject* owner = builder.FindById(writer.IdOf(*wanted->Owner()));
        *found = owner ? Counterpart(*wanted, *owner) : nullptr;
    }
    return copy;
}

// Opens no lifecycle batch itself, so the caller must hold one across the call. With the root at
// (1,0,0) and an unrotated, unscaled parent at (5,0,0), the copy ends at world x = 6, or at x = 1
// when worldPositionStays, because it is then built without a parent and attached with its world
// pose kept.
SceneObject* BuildTemplate(const Template& original, Transform* parent, bool worldPositionStays,
                           World& world) {
    LoadReport report(original.Source(), !original.ClaimReport());
    TreeBuilder builder(world, report, TreeBuilder::Links::File);
    SceneObject* copy =
        builder.Build(original.Root(), worldPositionStays ? nullptr : parent, original.Name());
    builder.FillFields();
    if (!copy)
        return nullptr;
    if (worldPositionStays && parent)
        copy->GetTransform().SetParent(parent, true);
    copy->SetName(copy->Name() + std::string(CLONE_SUFFIX));
    return copy;
}

// A parent decides the world, because the copy has to live where its parent does.
World& WorldFor(Transform* parent) {
    return parent ? parent->GetSceneObject().GetWorld() : World::Current();
}

}  // namespace

SceneObject* Instantiate(SceneObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Warning(NULL_ORIGINAL);
        return nullptr;
    }
    return CloneTree(*original, parent, worldPositionStays, nullptr, nullptr);
}

Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays) {
    // A component without an owner counts as null: the copy is made from the whole object, and
    // here there is none.
    if (!original || !original->Owner()) {
        Log::Warning(NULL_ORIGINAL);
        return nullptr;
    }
    Component* found = nullptr;
    CloneTree(*original->Owner(), parent, worldPositionStays, original, &found);
    return found;
}

SceneObject* Instantiate(const Template* original, Transform* parent, bool worldPositionStays) {
    if (!original)
        return nullptr;  // the load that gave null has said why
    World& world = WorldFor(parent);
    LifecycleBatch batch(world);
    return BuildTemplate(*original, parent, worldPositionStays, world);
}

SceneObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent,
                         bool worldPositionStays) {
    return Instantiate(original.get(), parent, worldPositionStays);
}

Component* InstantiateRootComponent(const Template* original, Transform* parent,
                                    bool worldPositionStays, const RefTarget& type) {
    if (!original)
        return nullptr;
    World& world = WorldFor(parent);
    // Covers the check below as well as the build, so a copy without the wanted component can be
    // destroyed before its Awake runs.
    LifecycleBatch batch(world);
    SceneObject* copy = BuildTemplate(*original, parent, worldPositionStays, world);
    if (!copy)
        return nullptr;
    // Searches the root only, not its children. The first accepted component wins, and as the
    // typed overload tests with dynamic_cast, a class derived from T also matches.
    for (const auto& component : copy->Components()) {
        if (type.accepts(component.get()))
            return component.get();
    }
    Log::Warning(original->Source() + ": the root object has no " + std::string(type.typeName) +
                 "; no copy made");
    // Nothing has woken yet, so the copy goes without a trace.
    world.DestroyImmediate(copy);
    return nullptr;
}

}  // namespace Engine
