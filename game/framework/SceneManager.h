#pragma once
// The screen stack: full screens and popups loaded additively on request, moved under the
// manager's nodes, and animated in and out one request at a time.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "game/framework/SceneBase.h"
#include "game/framework/Singleton.h"

namespace Engine {
struct EngineScene;
class Image;
}  // namespace Engine

namespace Tavi {

class Popup;
class SceneShield;
class LoadingShield;

class SceneManager : public Singleton<SceneManager> {
public:
    enum class ActionType {
        OpenScene = 0,
        CloseScene = 1,
        CloseScenes = 2,
        PreloadScene = 3,
        ReloadScene = 4,
        ReloadScenes = 5,
        OpenPopup = 6,
        ClosePopup = 7,
        ClosePopups = 8,
    };

    // Requests. Each kind knows its own steps: how it starts when it reaches the head of the
    // queue, what it does with the screen it loaded, what an out-animation means to it, and
    // which engine scene it waits for. A request ends through EndRequest, after which the
    // manager no longer calls it.
    struct Action {
        explicit Action(ActionType t) : type(t) {}
        virtual ~Action() = default;
        virtual void Start(SceneManager& manager) = 0;
        /// The loaded (or re-activated) screen has arrived; returns the data to show it with,
        /// or nothing when it is not to be shown.
        virtual std::optional<std::any> Arrived(SceneManager&, SceneBase&) { return {}; }
        virtual void AnimatedOut(SceneManager&, SceneBase*) {}
        /// The screen it opens is not in the assets or has no screen in it.
        virtual void Failed(SceneManager& manager) { manager.EndRequest(); }
        virtual bool WaitsFor(const std::string&) const { return false; }
        /// The scene this request opens, else END.
        virtual SceneID Opens() const { return SceneID::END; }
        /// A request that takes a shown scene down.
        virtual bool ClosesScenes() const { return false; }
        ActionType type;
        /// Frame in which it was requested: the requests of one frame make one change of screens.
        std::uint64_t batch = 0;
    };
    struct SceneAction : Action {
        SceneAction(ActionType t, SceneID id) : Action(t), sceneId(id) {}
        SceneID sceneId;
    };
    struct SceneOpenAction : SceneAction {
        SceneOpenAction(SceneID id, std::any d, SceneOpenType open)
            : SceneAction(ActionType::OpenScene, id), openType(open), data(std::move(d)) {}
        void Start(SceneManager& manager) override;
        std::optional<std::any> Arrived(SceneManager& manager, SceneBase& screen) override;
        bool WaitsFor(const std::string& name) const override;
        SceneID Opens() const override { return sceneId; }
        SceneOpenType openType;
        std::any data;
    };
    struct SceneReloadAction : SceneAction {
        SceneReloadAction(SceneID id, std::any d)
            : SceneAction(ActionType::ReloadScene, id), data(std::move(d)) {}
        void Start(SceneManager& manager) override;
        std::optional<std::any> Arrived(SceneManager& manager, SceneBase& screen) override;
        bool WaitsFor(const std::string& name) const override;
        std::any data;
        int index = 0;
    };
    struct PopupOpenAction : Action {
        PopupOpenAction(SceneID id, std::any d)
            : Action(ActionType::OpenPopup), sceneId(id), data(std::move(d)) {}
        void Start(SceneManager& manager) override;
        std::optional<std::any> Arrived(SceneManager& manager, SceneBase& screen) override;
        void AnimatedOut(SceneManager& manager, SceneBase* covered) override;
        void Failed(SceneManager& manager) override;
        bool WaitsFor(const std::string& name) const override;
        SceneID sceneId;
        std::any data;
    };

    ~SceneManager() override;

    static bool Initialized();

    // Requests: each only enqueues.
    void OpenScene(SceneID sceneId, std::any data = {},
                   SceneOpenType openType = SceneOpenType::Additive);
    void CloseScene(SceneID sceneId);
    void CloseScene();
    void CloseScenes();
    void PreloadScene(SceneID sceneId);
    void ReloadScene(SceneID sceneId, std::any data = {});
    void ReloadScenes();
    void OpenPopup(SceneID sceneId, std::any data = {});
    void ClosePopup();
    void ClosePopups();

    // Immediate operations.
    void ShowLoading(bool loadingAnimationEnabled, float opacity,
                     std::function<void()> onComplete = {});
    void HideLoading();
    void ShowPopupShield();
    void HidePopupShield();
    void ShowBannerShield();
    void HideBannerShield();
    void HideSplash();
    SceneBase* GetLoadedScene(SceneID sceneId) const;
    /// Held already, or in the assets: a request to open it can succeed.
    bool CanOpen(SceneID sceneId) const;
    static SceneID GetSceneID(const std::string& name);
    /// The first root of the engine scene with a SceneBase on itself or below it.
    static SceneBase* GetScene(const Engine::EngineScene& scene);

    void OnSceneAnimatedIn(SceneBase* scene);
    void OnSceneAnimatedOut(SceneBase* scene);

    // Read-only views for tests and the state dump.
    std::vector<SceneBase*> VisibleScenes() const;
    std::vector<SceneBase*> VisiblePopups() const;
    bool IsBusy() const { return action != nullptr; }
    /// Shown scenes bottom to top, then the popups (the state dump's "screens").
    nlohmann::ordered_json DumpState() const;
    std::size_t PendingCount() const { return actions.size(); }
    /// A request running or waiting opens this screen.
    bool IsOpening(SceneID sceneId) const;
    Engine::Transform* SceneNode() const { return sceneNode.Get(); }
    Engine::Transform* PopupNode() const { return popupNode.Get(); }
    Engine::Transform* PoolNode() const { return poolNode.Get(); }

    void Reflect(Engine::Reflector& r) override;

    // Authored references of the boot scene.
    Engine::Ref<Engine::Image> loadingScreen;
    Engine::Ref<SceneShield> popupShield;
    Engine::Ref<LoadingShield> loadingShield;
    Engine::Ref<Engine::SceneObject> bannerShield;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    struct SceneCloseAction;
    struct ScenesCloseAction;
    struct ScenePreloadAction;
    struct ScenesReloadAction;
    struct PopupCloseAction;
    struct PopupsCloseAction;
    struct ClosedScene {
        SceneID id;
        std::uint64_t batch;
    };

    void Enqueue(std::unique_ptr<Action> request);
    void StartNext();
    /// The request stays alive until the next frame: it may be ending from inside itself.
    void EndRequest() { retired = std::move(action); }
    void LoadScene(SceneID sceneId);
    void OnEngineSceneLoaded(Engine::EngineScene& scene);
    bool IsWaitingFor(const std::string& name) const;
    void OnSceneLoaded(SceneBase* scene);
    static void Show(SceneBase& screen, const std::any& data);
    void Place(SceneBase& screen, SceneID id, Engine::Transform* node);
    void ConsumeScene(SceneBase* scene);
    void DismissShownScenes();
    void CloseTopPopup();
    // A change of screens whose new scene cannot be opened must not strand the player.
    bool OpensMissingScreen(std::uint64_t batch) const;
    void NoteClosed(SceneID id, std::uint64_t batch);
    void FailOpen(SceneID id);
    void AdoptLoadedScreens();
    void SizeBannerStrip();
    void Hold(const std::string& name, SceneBase* scene);
    void Release(SceneBase* scene);
    void HandleBackKey();
    static void MoveUnder(SceneBase* scene, Engine::Transform* node);

    Engine::Ref<Engine::Transform> sceneNode, popupNode, poolNode;
    std::unique_ptr<Action> action;
    std::unique_ptr<Action> retired;
    std::vector<ClosedScene> closedInBatch;
    std::vector<Engine::Ref<SceneBase>> visibleScenes;
    std::vector<Engine::Ref<Popup>> visiblePopups;
    std::deque<std::unique_ptr<Action>> actions;
    std::map<std::string, Engine::Ref<SceneBase>> scenes;
    int sceneLoadedListener = 0;
    int dumpId = 0;
};

}  // namespace Tavi
