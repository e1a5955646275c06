/*
 * Keeps the tree of scene objects and drives the frame: Tick advances the clock, then runs hooks
 * and behaviours in a fixed order. A behaviour goes through Awake, OnEnable, Start, the updates,
 * OnDisable and OnDestroy, and the flags awoken_, live_ and started_ record how far it has come.
 * Enable puts it into live_, which ForEachLive walks, and into pendingStart_, which RunStarts
 * drains. Callbacks may create, destroy or load things themselves, so deferred destroys and scene
 * requests wait in queues that Tick empties at set points.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
std::atomic<World*> currentWorld{nullptr};
}  // namespace

// Returns a snapshot, so a caller may reparent or destroy roots while walking the result.
std::vector<SceneObject*> EngineScene::GetRootObjects() const {
    std::vector<SceneObject*> objects;
    objects.reserve(roots.size());
    for (Transform* root : roots)
        objects.push_back(&root->GetSceneObject());
    return objects;
}

World::World() {
    activeScene_ = &NewScene("Main");
    activeScene_->isLoaded = true;
    keepAliveScene_ = &NewScene("KeepAlive");
    keepAliveScene_->isLoaded = true;
    // Worlds stack: the one that was current is remembered here and put back by the destructor.
    previous_ = currentWorld.exchange(this);
}

World::~World() {
    // Tear down as a quitting application would: disable, then destroy, everything.
    for (auto& scene : scenes_) {
        // OnDisable can change the root list, so a copy is walked. Every tree is disabled before
        // the first OnDestroy runs.
        const auto roots = scene->roots;
        for (Transform* root : roots)
            DisableTree(root->GetSceneObject());
    }
    for (auto& scene : scenes_) {
        const auto roots = scene->roots;
        for (Transform* root : roots)
            NotifyDestroyTree(root->GetSceneObject());
    }
    objects_.clear();
    World* self = this;
    // Restores the previous world only if this one is still current; a newer world stays in place.
    currentWorld.compare_exchange_strong(self, previous_);
}

World& World::Current() {
    World* world = currentWorld.load();
    assert(world && "no engine world exists");
    return *world;
}

World* World::CurrentOrNull() {
    return currentWorld.load();
}

// Scenes are held by pointer, so the returned reference stays valid when scenes_ grows.
EngineScene& World::NewScene(std::string name) {
    auto scene = std::make_unique<EngineScene>();
    scene->handle = nextSceneHandle_++;
    scene->name = std::move(name);
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

// ---------------------------------------------------------------- frames

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
    const int id = nextHookId_++;
    hooks_.push_back({id, phase, order, std::move(hook)});
    // The sort must be stable: hooks of equal order keep the order they were added in. Orders 0,
    // 10, 0 run as first, third, second.
    std::stable_sort(hooks_.begin(), hooks_.end(),
                     [](const PhaseHook& a, const PhaseHook& b) { return a.order < b.order; });
    return id;
}

void World::RemovePhaseHook(int id) {
    std::erase_if(hooks_, [id](const PhaseHook& h) { return h.id == id; });
}

void World::RunPhase(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> due;
    for (const PhaseHook& h : hooks_) {
        if (h.phase == phase)
            due.push_back(h.hook);
    }
    // A hook removed by an earlier one still runs in this pass, and one added now waits for the
    // next run of its phase.
    for (auto& hook : due)
        hook();
}

void World::Tick(float unscaledDelta) {
    FrameClock& c = clock_;
    if (frameTimeSource_)
        unscaledDelta = frameTimeSource_(unscaledDelta);
    unscaledDelta = std::max(0.0f, unscaledDelta);
    c.unscaledDeltaTime = unscaledDelta;
    // The cap comes before the scale and touches scaled time only. With the defaults a 0.5 s frame
    // gives deltaTime 0.333 while unscaledDeltaTime stays 0.5; at timeScale 2 deltaTime would be
    // 0.667.
    c.deltaTime = std::min(unscaledDelta, c.maximumDeltaTime) * c.timeScale;
    // Moving average seeded by the first frame, so it doesn't climb from zero. A smooth value of
    // 0.020 and a new delta of 0.030 give 0.022.
    c.smoothDeltaTime =
        c.frameCount == 0 ? c.deltaTime : c.smoothDeltaTime * 0.8f + c.deltaTime * 0.2f;
    c.time += c.deltaTime;
    c.unscaledTime += unscaledDelta;
    c.realtime += unscaledDelta;
    ++c.frameCount;
    routines_.SetClock(c.frameCount, c.time, c.realtime);

    FrameStats& stats = FrameStats::Of(*this);
    stats.BeginFrame(c.frameCount);
    RunPhase(FramePhase::Input);
    // Scenes are built before the starts below, so behaviours that wake in them get Start and
    // Update in this same frame.
    ProcessSceneRequests();
    RunFixedSteps();
    // Needed even after the fixed steps: a short frame may run none of them, and FixedUpdate may
    // have enabled new behaviours.
    RunStarts();
    ForEachLive(&Behaviour::Update);
    routines_.ResumeFrameWaits(c.frameCount, c.time, c.realtime);
    RunPhase(FramePhase::Tweens);
    ForEachLive(&Behaviour::LateUpdate);
    stats.Lap(FrameSection::Logic);
    RunPhase(FramePhase::Render);
    stats.Lap(FrameSection::Render);
    routines_.ResumeEndOfFrame();
    RunPhase(FramePhase::FrameEnd);
    ProcessDestroyQueue();
    stats.EndFrame();
}

void World::RunFixedSteps() {
    FrameClock& c = clock_;
    const float savedDelta = c.deltaTime;
    c.inFixedStep = true;
    FrameStats& stats = FrameStats::Of(*this);
    // The small tolerance keeps rounding in the summed clocks from pushing a step that is due into
    // the next frame.
    while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-9) {
        c.fixedTime += c.fixedDeltaTime;
        // Code in a fixed step reads the step length as deltaTime; the frame's own value is put
        // back after the loop.
        c.deltaTime = c.fixedDeltaTime;
        RunStarts();
        ForEachLive(&Behaviour::FixedUpdate);
        stats.Lap(FrameSection::Logic);
        RunPhase(FramePhase::FixedStep);
        stats.Lap(FrameSection::Physics);
    }
    c.inFixedStep = false;
    c.deltaTime = savedDelta;
}

void World::RunStarts() {
    // Start may enable further behaviours, which land in the emptied pendingStart_. Looping until
    // it stays empty gives them their Start before the coming update.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Ref<Behaviour>& ref : batch) {
            Behaviour* b = ref.Get();
            // An entry can be stale: its behaviour may be gone or disabled, or queued twice by
            // being disabled and enabled again before its Start. A disabled one is dropped here,
            // and Enable queues it again later.
            if (b && b->live_ && !b->started_) {
                b->started_ = true;
                b->Start();
            }
        }
    }
}

// Calls the method on the behaviours that were in live_ at the start. Enable may append and
// Disable may leave null slots meanwhile, but iterating_ blocks compaction, so indices below count
// stay valid. A behaviour first enabled during Update has not started yet, so it also misses this
// frame's LateUpdate.
void World::ForEachLive(void (Behaviour::*method)()) {
    ++iterating_;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each time, because an append in a callback can reallocate live_.
        Behaviour* b = live_[i];
        if (b && b->started_ && b->live_)
            (b->*method)();
    }
    --iterating_;
    CompactLive();
}

void World::CompactLive() {
    if (iterating_ > 0 || liveHoles_ == 0)
        return;
    // Erasing keeps the update order. Each liveIndex_ must then be rewritten, as Disable finds its
    // slot by it: [A, null, C] becomes [A, C] and C moves from 2 to 1.
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = static_cast<std::int32_t>(i);
    liveHoles_ = 0;
}

void World::SetPaused(bool paused) {
    for (Behaviour* b : std::vector<Behaviour*>(live_)) {
        if (b && b->live_)
            b->OnApplicationPause(paused);
    }
}

void World::Quit() {
    if (quitting_)
        return;
    for (Behaviour* b : std::vector<Behaviour*>(live_)) {
        if (b && b->live_)
            b->OnApplicationQuit();
    }
    // Set after the callbacks, so IsQuitting still reads false inside OnApplicationQuit.
    quitting_ = true;
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    // The object's own slot in objects_, so RemoveTree can find it without a search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    raw->AttachComponent(std::make_unique<Transform>());
    EngineScene* scene = parent ? parent->GetSceneObject().scene_ : activeScene_;
    raw->scene_ = scene;
    if (parent) {
        parent->InsertChild(raw->transform_, parent->ChildCount());
        raw->transform_->parent_ = parent;
        // Taken over from the parent, so behaviours attached under an inactive object don't wake
        // yet.
        raw->activeInHierarchy_ = parent->GetSceneObject().activeInHierarchy_;
    } else {
        scene->roots.push_back(raw->transform_);
    }
    raw->transform_->MarkDirty();
    if (lifecycleBatch_ > 0)
        batchedObjects_.emplace_back(raw);
    return raw;
}

// Wakes a behaviour as soon as it is attached, unless a batch is open or the object is inactive.
// In those cases awoken_ stays false and Wake does the work later.
void World::OnComponentAttached(SceneObject& object, Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour)
        return;
    if (lifecycleBatch_ > 0) {
        // Objects made before the batch wake with it too when they gain a behaviour in it.
        batchedObjects_.emplace_back(&object);
        return;
    }
    if (!object.activeInHierarchy_)
        return;
    behaviour->awoken_ = true;
    behaviour->Awake();
    if (behaviour->enabled_ && !behaviour->live_ && Object::IsAlive(behaviour->InstanceId())) {
        Enable(*behaviour);
    }
}

void World::BeginLifecycleBatch() {
    ++lifecycleBatch_;
}

void World::EndLifecycleBatch() {
    // Batches nest, and only the outermost close wakes anything.
    if (--lifecycleBatch_ > 0)
        return;
    // Moved out first, because waking code may open and close a batch of its own. An object listed
    // twice does no harm: Wake skips what is already awoken and live.
    auto objects = std::move(batchedObjects_);
    batchedObjects_.clear();
    // Everything is built and wired; now it wakes, parents before children.
    for (Ref<SceneObject>& ref : objects) {
        if (SceneObject* object = ref.Get(); object && object->activeInHierarchy_)
            Wake(*object);
    }
}

void World::Wake(SceneObject& object) {
    // The size is read on every pass, since Awake or OnEnable may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!b)
            continue;
        // Taken before Awake, which may destroy the behaviour; after that only the id can be
        // checked without touching it.
        const ObjectId id = b->InstanceId();
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        if (Object::IsAlive(id) && b->enabled_ && !b->live_ && object.activeInHierarchy_)
            Enable(*b);
    }
}

// All bookkeeping is done before OnEnable, so a behaviour that disables itself there is found in
// live_ and removed properly. One that has already started is not queued again, so Start runs once
// however often it is enabled.
void World::Enable(Behaviour& b) {
    b.live_ = true;
    b.liveIndex_ = static_cast<std::int32_t>(live_.size());
    live_.push_back(&b);
    if (!b.started_)
        pendingStart_.emplace_back(&b);
    b.OnEnable();
}

void World::Disable(Behaviour& b) {
    if (!b.live_)
        return;
    b.live_ = false;
    if (b.liveIndex_ >= 0 && static_cast<std::size_t>(b.liveIndex_) < live_.size() &&
        live_[b.liveIndex_] == &b) {
        // The slot is emptied rather than erased, which keeps the positions that a running
        // ForEachLive depends on.
        live_[b.liveIndex_] = nullptr;
        ++liveHoles_;
    }
    b.liveIndex_ = -1;
    b.OnDisable();
    // Compacting on every disable made destroying n objects cost n^2; the frame compacts
    // anyway, so only compact here once holes are the majority.
    if (liveHoles_ * 2 > live_.size())
        CompactLive();
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled)
        return;
    // Stored even when the object is inactive, so Wake later finds the state that was asked for.
    b.enabled_ = enabled;
    SceneObject* owner = b.Owner();
    if (!owner || lifecycleBatch_ > 0 || !owner->activeInHierarchy_)
        return;
    if (enabled) {
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        if (!b.live_)
            Enable(b);
    } else {
        Disable(b);
    }
}

void World::SetObjectActive(SceneObject& object, bool active) {
    if (object.activeSelf_ == active)
        return;
    object.activeSelf_ = active;
    Transform* parent = object.transform_->Parent();
    UpdateActive(object, parent ? parent->GetSceneObject().activeInHierarchy_ : true);
}

// An object is active in the hierarchy only if it and all its ancestors are active themselves.
// When the result doesn't change, nothing below can change either, so the walk stops: a child
// switched off on its own stays off when its parent comes back.
void World::UpdateActive(SceneObject& object, bool parentActive) {
    const bool now = parentActive && object.activeSelf_;
    if (now == object.activeInHierarchy_)
        return;
    object.activeInHierarchy_ = now;
    if (lifecycleBatch_ == 0) {
        if (now) {
            Wake(object);
        } else {
            for (auto& c : object.components_) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) {
                    // Routines end when the object goes inactive, but not when one behaviour is
                    // disabled: SetBehaviourEnabled calls Disable alone.
                    routines_.StopAllOwnedBy(b);
                    Disable(*b);
                }
            }
        }
    }
    const auto children = object.transform_->Children();
    for (Transform* child : children)
        UpdateActive(child->GetSceneObject(), now);
}

// Keeps the rule that an object is listed either among its parent's children or in its scene's
// roots, never both. It joins at the end, takes over the new parent's scene with its whole tree,
// and stays in its current scene when it becomes a root. The active state is worked out last, once
// the links are right, as that can run callbacks.
void World::Reparent(SceneObject& object, SceneObject* newParent) {
    Transform* t = object.transform_;
    if (t->parent_) {
        t->parent_->RemoveChild(t);
    } else if (object.scene_) {
        std::erase(object.scene_->roots, t);
    }
    t->parent_ = newParent ? newParent->transform_ : nullptr;
    if (newParent) {
        newParent->transform_->InsertChild(t, newParent->transform_->ChildCount());
        SetSceneOfTree(object, newParent->scene_);
    } else if (object.scene_) {
        object.scene_->roots.push_back(t);
    }
    UpdateActive(object, newParent ? newParent->activeInHierarchy_ : true);
}

void World::SetSceneOfTree(SceneObject& object, EngineScene* scene) {
    object.scene_ = scene;
    for (Transform* child : object.transform_->Children())
        SetSceneOfTree(child->GetSceneObject(), scene);
}

// The object must be a root already, since it is inserted whether or not it was in the list.
void World::MoveRoot(SceneObject& object, int index) {
    if (!object.scene_)
        return;
    auto& roots = object.scene_->roots;
    std::erase(roots, object.transform_);
    // Clamped to the list without the object. Moving A to 2 in [A, B, C] leaves [B, C] and gives
    // [B, C, A]; index 9 ends the same way, and a negative one goes to the front.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, object.transform_);
}

void World::KeepAlive(SceneObject& object) {
    if (object.transform_->Parent()) {
        Log::Warning("KeepAlive only works for root objects: " + object.Name());
        return;
    }
    if (object.scene_ == keepAliveScene_)
        return;
    std::erase(object.scene_->roots, object.transform_);
    keepAliveScene_->roots.push_back(object.transform_);
    SetSceneOfTree(object, keepAliveScene_);
}

void World::Destroy(Object* target, float delaySeconds) {
    if (!target)
        return;
    if (delaySeconds > 0.0f) {
        // Counted in scaled time, so the wait stands still while timeScale is 0. At time 10 a
        // delay of 2 falls due at the end of the first frame that reaches 12.
        delayedDestroys_.push_back({target->InstanceId(), clock_.time + delaySeconds});
        return;
    }
    if (auto* object = dynamic_cast<SceneObject*>(target))
        object->destroying_ = true;
    // Queued by id, not pointer: a target queued twice, or destroyed before its turn, is simply
    // not found.
    destroyQueue_.push_back(target->InstanceId());
}

void World::ProcessDestroyQueue() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (clock_.time >= it->at) {
            destroyQueue_.push_back(it->id);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDisable and OnDestroy may queue more targets; these go in the same frame, as the loop runs
    // until the queue stays empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : queue) {
            if (Object* target = Object::Find(id))
                DestroyImmediate(target);
        }
    }
}

void World::DestroyImmediate(Object* target) {
    if (!target)
        return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        // Other methods here use an object's transform_ without checking it, so an object must
        // keep its transform for life.
        if (dynamic_cast<Transform*>(component)) {
            Log::Warning("Destroying a transform is not allowed; destroy its object instead");
            return;
        }
        DestroyComponentNow(*component);
    }
}

void World::DisableTree(SceneObject& object) {
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_)
            Disable(*b);
    }
    for (Transform* child : std::vector<Transform*>(object.transform_->Children())) {
        DisableTree(child->GetSceneObject());
    }
}

void World::NotifyDestroyTree(SceneObject& object) {
    object.destroying_ = true;
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            routines_.StopAllOwnedBy(b);
            // Only a behaviour that had its Awake gets OnDestroy. The flag is cleared before the
            // call, so a nested destroy can't send it twice.
            if (b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
        }
    }
    for (Transform* child : std::vector<Transform*>(object.transform_->Children())) {
        NotifyDestroyTree(child->GetSceneObject());
    }
}

// Works in passes over the whole tree: disable, send OnDestroy, unlink the top, then free.
// OnDestroy can therefore still reach parents and children.
void World::DestroyObjectNow(SceneObject& object) {
    const ObjectId id = object.InstanceId();
    DisableTree(object);
    if (!Object::IsAlive(id))
        return;
    NotifyDestroyTree(object);
    if (!Object::IsAlive(id))
        return;
    Transform* t = object.transform_;
    if (t->parent_) {
        t->parent_->RemoveChild(t);
        t->parent_ = nullptr;
    } else if (object.scene_) {
        // A root is there once: stop at it rather than scan every root of the scene.
        auto& roots = object.scene_->roots;
        if (const auto it = std::find(roots.begin(), roots.end(), t); it != roots.end())
            roots.erase(it);
    }
    RemoveTree(object);
}

// Frees children first, then fills the freed slot with the last object instead of shifting the
// rest. Removing B from [A, B, C, D] gives [A, D, C] with D's worldIndex_ set to 1, so objects_
// doesn't keep creation order.
void World::RemoveTree(SceneObject& object) {
    for (Transform* child : std::vector<Transform*>(object.transform_->Children())) {
        RemoveTree(child->GetSceneObject());
    }
    const std::size_t index = object.worldIndex_;
    assert(index < objects_.size() && objects_[index].get() == &object);
    // Held here so that the object is destroyed on return, after objects_ and the indices are
    // consistent again.
    std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
    // The recursion has already freed the children, so these pointers must go before the transform
    // does.
    doomed->transform_->children_.clear();
}

void World::DestroyComponentNow(Component& component) {
    // Read now, because the callbacks below may destroy the component. If they do, the owner may
    // be gone as well and isn't touched.
    SceneObject* owner = component.Owner();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        const ObjectId id = b->InstanceId();
        routines_.StopAllOwnedBy(b);
        Disable(*b);
        if (Object::IsAlive(id) && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
        if (!Object::IsAlive(id))
            return;
    }
    if (!owner)
        return;
    std::erase_if(owner->components_,
                  [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// Visits parents before children, scene by scene in creation order, and stops once visit returns
// true. The root lists are walked in place, so visit must not add or remove roots.
void World::VisitSceneOrder(bool includeInactive,
                            const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(Transform*)> walk = [&](Transform* t) {
        SceneObject& object = t->GetSceneObject();
        // Nothing below an inactive object can be active, so its whole subtree is skipped.
        if (!includeInactive && !object.activeInHierarchy_)
            return false;
        if (visit(object))
            return true;
        for (Transform* child : t->Children()) {
            if (walk(child))
                return true;
        }
        return false;
    };
    for (const auto& scene : scenes_) {
        if (!scene->isLoaded && !scene->building)
            continue;
        for (Transform* root : scene->roots) {
            if (walk(root))
                return;
        }
    }
}

// ---------------------------------------------------------------- engine scenes

int World::LoadSceneAsync(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Warning("Scene '" + name + "' couldn't be loaded: it is not in the assets");
        return 0;
    }
    // The empty scene is registered at once, so its handle already works with GetScene, while
    // isLoaded stays false until it is built. A request from an Input hook is served in the same
    // Tick, a later one in the next.
    EngineScene& scene = NewScene(name);
    pendingLoads_.push_back(scene.handle);
    return scene.handle;
}

// Null means only that no builder is set; if the build itself fails, the scene is still returned.
EngineScene* World::LoadSceneNow(const std::string& name) {
    if (!sceneSource_.build)
        return nullptr;
    EngineScene& scene = NewScene(name);
    BuildScene(scene);
    return &scene;
}

void World::BuildScene(EngineScene& scene) {
    // While it is built its objects are already searchable: what wakes in it finds the rest.
    EngineScene* previousActive = activeScene_;
    // Objects created without a parent go into the active scene, so it points at the new one
    // during the build. The restore afterwards also overrides a SetActiveScene made meanwhile.
    activeScene_ = &scene;
    scene.building = true;
    const bool built = sceneSource_.build && sceneSource_.build(scene.name, scene);
    scene.building = false;
    activeScene_ = previousActive;
    // Set even when the build fails, so whatever was made is still listed and searchable.
    scene.isLoaded = true;
    if (!built)
        Log::Warning("Scene '" + scene.name + "' failed to build");
}

void World::UnloadSceneAsync(int handle) {
    if (GetScene(handle) && GetScene(handle) != keepAliveScene_)
        pendingUnloads_.push_back(handle);
}

void World::ProcessSceneRequests() {
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (int handle : unloads) {
        EngineScene* scene = GetScene(handle);
        if (!scene)
            continue;
        // DestroyObjectNow erases each root from scene->roots, so the loop needs its own copy.
        for (Transform* root : std::vector<Transform*>(scene->roots)) {
            DestroyObjectNow(root->GetSceneObject());
        }
        if (activeScene_ == scene)
            activeScene_ = scenes_.front().get();
        std::erase_if(scenes_, [scene](const auto& s) { return s.get() == scene; });
    }

    // Taken after the unloads, so a load requested by an OnDestroy above is still built now; one
    // requested during a build waits for the next Tick.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (int handle : loads) {
        EngineScene* scene = GetScene(handle);
        // Unloading a scene before its turn cancels its load: the handle is no longer found.
        if (!scene)
            continue;
        BuildScene(*scene);
        // Copied because a listener may add or remove listeners; one removed by an earlier
        // listener still gets this call.
        auto listeners = sceneLoadedListeners_;
        for (auto& [id, listener] : listeners) {
            if (GetScene(handle))
                listener(*scene);
        }
    }
}

// Handles count up from 1, so the 0 that LoadSceneAsync returns for an unknown scene finds
// nothing.
EngineScene* World::GetScene(int handle) const {
    for (const auto& scene : scenes_) {
        if (scene->handle == handle)
            return scene.get();
    }
    return nullptr;
}

// Names need not be unique. The earliest created match wins, even if it is still waiting to be
// built.
EngineScene* World::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_) {
        if (scene->name == name)
            return scene.get();
    }
    return nullptr;
}

std::vector<EngineScene*> World::LoadedScenes() const {
    std::vector<EngineScene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene->isLoaded && scene.get() != keepAliveScene_)
            loaded.push_back(scene.get());
    }
    return loaded;
}

int World::AddSceneLoadedListener(std::function<void(EngineScene&)> listener) {
    // Function objects can't be compared, so the id is what removal goes by.
    const int id = nextListenerId_++;
    sceneLoadedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Engine
