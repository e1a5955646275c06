#pragma once
// The world owns every scene object of every loaded engine scene and runs the frame:
// input -> fixed steps (FixedUpdate, physics, contacts) -> Update -> routines -> tweens ->
// LateUpdate -> render -> end-of-frame routines -> destroyed objects removed.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineScene.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace Engine {

enum class FramePhase { Input, FixedStep, Tweens, Render, FrameEnd };

/// Builds the content of an engine scene by name (the serializer provides it).
struct SceneSource {
    std::function<bool(const std::string& name)> exists;
    std::function<bool(const std::string& name, EngineScene& scene)> build;
};

struct FrameClock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    /// Frames per second the platform paces to when it runs in real time (0: as fast as it can).
    int targetFrameRate = 0;
    /// The run repeats frame for frame (a fixed frame time): work on other threads is taken
    /// in at fixed points of the frame, waiting for it if need be, and clocks follow this one.
    bool deterministic = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The newest live world; most game code reaches the engine through it.
    static World& Current();
    static World* CurrentOrNull();

    // Frames.
    /// Runs one frame that lasted `unscaledDelta` seconds.
    void Tick(float unscaledDelta);
    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    /// Decides each frame's length from the measured one (a replay plays its recorded frame
    /// times); an empty function leaves the measured length.
    void SetFrameTimeSource(std::function<float(float measured)> source) {
        frameTimeSource_ = std::move(source);
    }
    /// Hooks of other engine layers (input, physics, tweens, rendering); lower order first.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemovePhaseHook(int id);

    // Objects.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Deferred to the end of the frame (or after `delaySeconds`).
    void Destroy(Object* target, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* target);
    /// Moves a root object into the scene that survives scene loads and unloads.
    void KeepAlive(SceneObject& object);
    std::size_t ObjectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSceneOrder(includeInactive, [&](SceneObject& object) {
            found = object.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSceneOrder(includeInactive, [&](SceneObject& object) {
            for (T* c : object.GetComponents<T>())
                found.push_back(c);
            return false;
        });
        return found;
    }

    // Engine scenes.
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    /// Whether an engine scene of that name can be loaded.
    bool SceneExists(const std::string& name) const {
        return sceneSource_.exists && sceneSource_.exists(name);
    }
    /// Starts an additive load; the content appears on a later frame, then the loaded
    /// callbacks run. Returns the new scene's handle, or 0 when no such scene exists.
    int LoadSceneAsync(const std::string& name);
    /// Removes the scene and everything in it on the next frame.
    void UnloadSceneAsync(int handle);
    EngineScene* GetScene(int handle) const;
    EngineScene* GetSceneByName(const std::string& name) const;
    /// Loaded scenes in load order (the keep-alive scene not included).
    std::vector<EngineScene*> LoadedScenes() const;
    EngineScene& ActiveScene() const { return *activeScene_; }
    void SetActiveScene(EngineScene& scene) { activeScene_ = &scene; }
    EngineScene& KeepAliveScene() const { return *keepAliveScene_; }
    int AddSceneLoadedListener(std::function<void(EngineScene&)> listener);
    void RemoveSceneLoadedListener(int id);
    /// Builds a scene by name right now, with no loaded notification (tests, boot).
    EngineScene* LoadSceneNow(const std::string& name);

    // Application.
    /// OnApplicationQuit on every live behaviour; singletons read IsQuitting afterwards.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    void SetPaused(bool paused);

    RoutineScheduler& Routines() { return routines_; }

    /// Per-world state of a type (singletons keep their flags here, so tests start clean).
    template <class T>
    T& StateOf() {
        std::lock_guard lock(stateMutex_);
        auto& slot = typeState_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Used by SceneObject and Transform.
    void Reparent(SceneObject& object, SceneObject* newParent);
    void MoveRoot(SceneObject& object, int index);
    void OnComponentAttached(SceneObject& object, Component& component);
    void SetObjectActive(SceneObject& object, bool active);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
    /// While a batch is open, new components wake only when it closes (templates).
    void BeginLifecycleBatch();
    void EndLifecycleBatch();

private:
    struct PhaseHook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> hook;
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };

    void RunPhase(FramePhase phase);
    void RunFixedSteps();
    void RunStarts();
    void ForEachLive(void (Behaviour::*method)());
    void CompactLive();
    void ProcessSceneRequests();
    void BuildScene(EngineScene& scene);
    void ProcessDestroyQueue();
    void UpdateActive(SceneObject& object, bool parentActive);
    void Wake(SceneObject& object);
    void Enable(Behaviour& behaviour);
    void Disable(Behaviour& behaviour);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DisableTree(SceneObject& object);
    void NotifyDestroyTree(SceneObject& object);
    void RemoveTree(SceneObject& object);
    void SetSceneOfTree(SceneObject& object, EngineScene* scene);
    EngineScene& NewScene(std::string name);
    void VisitSceneOrder(bool includeInactive,
                         const std::function<bool(SceneObject&)>& visit) const;

    FrameClock clock_;
    std::function<float(float)> frameTimeSource_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<EngineScene>> scenes_;
    EngineScene* activeScene_ = nullptr;
    EngineScene* keepAliveScene_ = nullptr;
    int nextSceneHandle_ = 1;
    SceneSource sceneSource_;
    std::vector<int> pendingLoads_;
    std::vector<int> pendingUnloads_;
    std::vector<std::pair<int, std::function<void(EngineScene&)>>> sceneLoadedListeners_;
    int nextListenerId_ = 1;

    std::vector<Behaviour*> live_;
    std::size_t liveHoles_ = 0;  // null slots left in live_ by Disable
    int iterating_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;

    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    int lifecycleBatch_ = 0;
    std::vector<Ref<SceneObject>> batchedObjects_;

    std::vector<PhaseHook> hooks_;
    int nextHookId_ = 1;
    RoutineScheduler routines_;
    bool quitting_ = false;
    World* previous_ = nullptr;

    std::mutex stateMutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> typeState_;
};

/// Free functions in the style game code reads best.
inline void Destroy(Object* target, float delaySeconds = 0.0f) {
    if (target)
        World::Current().Destroy(target, delaySeconds);
}
template <class T>
void Destroy(const Ref<T>& target, float delaySeconds = 0.0f) {
    Destroy(static_cast<Object*>(target.Get()), delaySeconds);
}
inline void DestroyImmediate(Object* target) {
    if (target)
        World::Current().DestroyImmediate(target);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
inline void KeepAlive(SceneObject& object) {
    World::Current().KeepAlive(object);
}

}  // namespace Engine
