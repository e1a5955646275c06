#pragma once
// The screen stack: full screens and popups loaded additively on request, moved under the
// manager's nodes, and animated in and out one request at a time.

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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

    struct Action {
        explicit Action(ActionType t) : type(t) {}
        virtual ~Action() = default;
        ActionType type;
    };
    struct SceneAction : Action {
        SceneAction(ActionType t, SceneID id) : Action(t), sceneId(id) {}
        SceneID sceneId;
    };
    struct SceneOpenAction : SceneAction {
        SceneOpenAction(SceneID id, std::any d, SceneOpenType open)
            : SceneAction(ActionType::OpenScene, id), openType(open), data(std::move(d)) {}
        SceneOpenType openType;
        std::any data;
    };
    struct SceneReloadAction : SceneAction {
        SceneReloadAction(SceneID id, std::any d)
            : SceneAction(ActionType::ReloadScene, id), data(std::move(d)) {}
        std::any data;
        int index = 0;
    };
    struct PopupOpenAction : Action {
        PopupOpenAction(SceneID id, std::any d)
            : Action(ActionType::OpenPopup), sceneId(id), data(std::move(d)) {}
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
    void Enqueue(std::unique_ptr<Action> request);
    void Execute();
    void EndRequest() { action.reset(); }
    void LoadScene(SceneID sceneId);
    void OnEngineSceneLoaded(Engine::EngineScene& scene);
    bool IsWaitingFor(const std::string& name) const;
    void OnSceneLoaded(SceneBase* scene);
    void Reload(SceneReloadAction& reload);
    void ConsumeScene(SceneBase* scene);
    void DismissShownScenes();
    void CloseTopPopup();
    void AdoptLoadedScreens();
    void SizeBannerStrip();
    void Hold(const std::string& name, SceneBase* scene);
    void Release(SceneBase* scene);
    void HandleBackKey();
    static void MoveUnder(SceneBase* scene, Engine::Transform* node);

    Engine::Ref<Engine::Transform> sceneNode, popupNode, poolNode;
    std::unique_ptr<Action> action;
    std::vector<Engine::Ref<SceneBase>> visibleScenes;
    std::vector<Engine::Ref<Popup>> visiblePopups;
    std::deque<std::unique_ptr<Action>> actions;
    std::map<std::string, Engine::Ref<SceneBase>> scenes;
    int sceneLoadedListener = 0;
    int dumpId = 0;
};

}  // namespace Tavi
