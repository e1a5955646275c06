#include "game/framework/SceneManager.h"

#include <algorithm>

#include "engine/core/EngineScene.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/framework/Popup.h"
#include "game/framework/SceneShield.h"
#include "game/services/Config.h"

namespace Tavi {
namespace {
struct ManagerFlags {
    bool initialized = false;
};
}  // namespace

bool SceneManager::Initialized() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world && world->StateOf<ManagerFlags>().initialized;
}

void SceneManager::Reflect(Engine::Reflector& r) {
    r.Field("loadingScreen", loadingScreen);
    r.Field("popupShield", popupShield);
    r.Field("loadingShield", loadingShield);
    r.Field("bannerShield", bannerShield);
}

// ---------------------------------------------------------------- start-up

void SceneManager::Awake() {
    Engine::World& world = GetSceneObject().GetWorld();
    world.StateOf<ManagerFlags>().initialized = true;
    sceneLoadedListener = world.AddSceneLoadedListener(
        [this](Engine::EngineScene& scene) { OnEngineSceneLoaded(scene); });
    Engine::Transform& self = GetTransform();
    poolNode = &Engine::SceneObject::Create("pool", &self)->GetTransform();
    sceneNode = &Engine::SceneObject::Create("scenes", &self)->GetTransform();
    popupNode = &Engine::SceneObject::Create("popups", &self)->GetTransform();
    SizeBannerStrip();
    AdoptLoadedScreens();
    Engine::Ref<SceneManager> manager = this;
    dumpId = Engine::StateDump::Register("screens", [manager] {
        return manager ? manager->DumpState() : nlohmann::ordered_json::object();
    });
}

SceneManager::~SceneManager() {
    if (dumpId != 0)
        Engine::StateDump::Remove(dumpId);
}

nlohmann::ordered_json SceneManager::DumpState() const {
    const auto names = [](const std::vector<SceneBase*>& screens) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const SceneBase* screen : screens) {
            const bool named = screen->Id() != SceneID::END;
            list.push_back(named ? SceneNames::GetSceneName(screen->Id())
                                 : screen->GetSceneObject().Name());
        }
        return list;
    };
    return {{"scenes", names(VisibleScenes())},
            {"popups", names(VisiblePopups())},
            {"pendingRequests", actions.size()},
            {"busy", IsBusy()}};
}

void SceneManager::OnDisable() {
    if (sceneLoadedListener != 0)
        GetSceneObject().GetWorld().RemoveSceneLoadedListener(sceneLoadedListener);
    sceneLoadedListener = 0;
}

void SceneManager::SizeBannerStrip() {
    if (!bannerShield || bannerShield->GetTransform().ChildCount() == 0)
        return;
    Config* config = Config::Instance();
    if (!config || !config->BannerEnabled())
        return;
    Engine::Transform* strip = bannerShield->GetTransform().GetChild(0);
    auto* rect = dynamic_cast<Engine::RectTransform*>(strip);
    if (!rect)
        return;
    // The strip is sized in screen pixels; its canvas scales every unit to pixels.
    const Engine::Canvas* canvas = rect->GetComponentInParent<Engine::Canvas>();
    const float pixelsPerUnit =
        canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const Engine::Vector2 pixels{static_cast<float>(Engine::Screen::Width()),
                                 Engine::Screen::Dpi() / 160.0f * 50.0f};
    rect->SetSizeDelta(pixels / pixelsPerUnit);
}

void SceneManager::AdoptLoadedScreens() {
    Engine::World& world = GetSceneObject().GetWorld();
    for (Engine::EngineScene* scene : world.LoadedScenes()) {
        if (scene == GetSceneObject().Scene())
            continue;  // never unload the boot scene
        SceneBase* screen = GetScene(*scene);
        if (!screen)
            continue;
        screen->SetId(GetSceneID(scene->name));
        Hold(scene->name, screen);
        if (auto* popup = dynamic_cast<Popup*>(screen)) {
            visiblePopups.emplace_back(popup);
            MoveUnder(screen, popupNode.Get());
        } else {
            visibleScenes.emplace_back(screen);
            MoveUnder(screen, sceneNode.Get());
        }
        world.UnloadSceneAsync(scene->handle);
        if (popupShield)
            popupShield->GetTransform().SetSiblingIndex(sceneNode->GetSiblingIndex());
    }
}

// ---------------------------------------------------------------- requests

void SceneManager::Enqueue(std::unique_ptr<Action> request) {
    actions.push_back(std::move(request));
}

void SceneManager::OpenScene(SceneID sceneId, std::any data, SceneOpenType openType) {
    Enqueue(std::make_unique<SceneOpenAction>(sceneId, std::move(data), openType));
}
void SceneManager::CloseScene(SceneID sceneId) {
    Enqueue(std::make_unique<SceneAction>(ActionType::CloseScene, sceneId));
}
void SceneManager::CloseScene() {
    CloseScene(SceneID::END);
}
void SceneManager::CloseScenes() {
    Enqueue(std::make_unique<Action>(ActionType::CloseScenes));
}
void SceneManager::PreloadScene(SceneID sceneId) {
    Enqueue(std::make_unique<SceneAction>(ActionType::PreloadScene, sceneId));
}
void SceneManager::ReloadScene(SceneID sceneId, std::any data) {
    Enqueue(std::make_unique<SceneReloadAction>(sceneId, std::move(data)));
}
void SceneManager::ReloadScenes() {
    Enqueue(std::make_unique<Action>(ActionType::ReloadScenes));
}
void SceneManager::OpenPopup(SceneID sceneId, std::any data) {
    Enqueue(std::make_unique<PopupOpenAction>(sceneId, std::move(data)));
}
void SceneManager::ClosePopup() {
    Enqueue(std::make_unique<Action>(ActionType::ClosePopup));
}
void SceneManager::ClosePopups() {
    Enqueue(std::make_unique<Action>(ActionType::ClosePopups));
}

// ---------------------------------------------------------------- per frame

void SceneManager::Update() {
    HandleBackKey();
    if (action || actions.empty())
        return;
    action = std::move(actions.front());
    actions.pop_front();
    Execute();
}

void SceneManager::HandleBackKey() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        return;
    if (!visiblePopups.empty()) {
        if (Popup* top = visiblePopups.back().Get())
            top->OnBackButtonPressed();
    } else if (!visibleScenes.empty()) {
        if (SceneBase* top = visibleScenes.back().Get())
            top->OnBackButtonPressed();
    }
}

void SceneManager::Execute() {
    switch (action->type) {
        case ActionType::OpenScene:
        case ActionType::PreloadScene:
            LoadScene(static_cast<SceneAction&>(*action).sceneId);
            break;
        case ActionType::CloseScene: {
            const SceneID id = static_cast<SceneAction&>(*action).sceneId;
            SceneBase* closing = nullptr;
            if (id == SceneID::END) {
                if (!visibleScenes.empty())
                    closing = visibleScenes.back().Get();
            } else if (SceneBase* held = GetLoadedScene(id); held && held->GetComponent<Scene>()) {
                closing = held;
            }
            if (!closing) {
                EndRequest();
                break;
            }
            std::erase(visibleScenes, Engine::Ref<SceneBase>(closing));
            closing->AnimateOut();
            break;
        }
        case ActionType::CloseScenes: {
            auto shown = std::move(visibleScenes);
            visibleScenes.clear();
            for (auto& scene : shown)
                ConsumeScene(scene.Get());
            EndRequest();
            break;
        }
        case ActionType::ReloadScene:
            Reload(static_cast<SceneReloadAction&>(*action));
            break;
        case ActionType::ReloadScenes: {
            auto shown = std::move(visibleScenes);
            visibleScenes.clear();
            for (auto& scene : shown) {
                if (!scene)
                    continue;
                OpenScene(scene->Id(), {}, SceneOpenType::Additive);
                ConsumeScene(scene.Get());
            }
            EndRequest();
            break;
        }
        case ActionType::OpenPopup: {
            const SceneID id = static_cast<PopupOpenAction&>(*action).sceneId;
            SceneBase* held = GetLoadedScene(id);
            if (held && held->GetSceneObject().ActiveInHierarchy()) {
                EndRequest();
            } else if (visiblePopups.empty()) {
                ShowPopupShield();
                LoadScene(id);
            } else {
                visiblePopups.back()->AnimateOut();
            }
            break;
        }
        case ActionType::ClosePopup:
        case ActionType::ClosePopups:
            CloseTopPopup();
            break;
    }
}

void SceneManager::CloseTopPopup() {
    if (visiblePopups.empty()) {
        EndRequest();
        return;
    }
    Engine::Ref<Popup> top = visiblePopups.back();
    visiblePopups.pop_back();
    const bool wasLast = visiblePopups.empty();
    if (top)
        top->AnimateOut();
    if (wasLast)
        HidePopupShield();
}

void SceneManager::LoadScene(SceneID sceneId) {
    const std::string name = SceneNames::GetSceneName(sceneId);
    const auto held = scenes.find(name);
    if (held == scenes.end() || !held->second) {
        // A screen that is not in the assets ends the request at once; whoever faded the
        // screen out for it will never fade it back in, so the shield goes too.
        if (GetSceneObject().GetWorld().LoadSceneAsync(name) == 0) {
            if (loadingShield && loadingShield->GetSceneObject().ActiveSelf())
                HideLoading();
            EndRequest();
        }
        return;
    }
    SceneBase* screen = held->second.Get();
    if (screen->GetSceneObject().ActiveSelf() && screen->GetSceneObject().ActiveInHierarchy()) {
        EndRequest();
        return;
    }
    screen->GetSceneObject().SetActive(true);
    OnSceneLoaded(screen);
}

void SceneManager::OnEngineSceneLoaded(Engine::EngineScene& scene) {
    SceneBase* screen = GetScene(scene);
    if (!screen) {
        // Left alone; but a request waiting for exactly this screen would wait for ever.
        if (IsWaitingFor(scene.name)) {
            Engine::Log::Warning("Scene '" + scene.name +
                                 "' has no screen component; request dropped");
            EndRequest();
        }
        return;
    }
    screen->GetSceneObject().SetName(scene.name);
    Hold(scene.name, screen);
    OnSceneLoaded(screen);
    GetSceneObject().GetWorld().UnloadSceneAsync(scene.handle);
}

bool SceneManager::IsWaitingFor(const std::string& name) const {
    if (!action)
        return false;
    switch (action->type) {
        case ActionType::OpenScene:
        case ActionType::PreloadScene:
        case ActionType::ReloadScene:
            return SceneNames::GetSceneName(static_cast<const SceneAction&>(*action).sceneId) ==
                   name;
        case ActionType::OpenPopup:
            return SceneNames::GetSceneName(static_cast<const PopupOpenAction&>(*action).sceneId) ==
                   name;
        default:
            return false;
    }
}

void SceneManager::OnSceneLoaded(SceneBase* screen) {
    if (!action || !screen)
        return;
    // Init or AnimateIn may end the request, which frees it: copy what is needed first.
    std::any data;
    switch (action->type) {
        case ActionType::OpenScene: {
            auto& open = static_cast<SceneOpenAction&>(*action);
            if (open.openType == SceneOpenType::Single)
                DismissShownScenes();
            data = open.data;
            MoveUnder(screen, sceneNode.Get());
            screen->SetId(open.sceneId);
            visibleScenes.emplace_back(screen);
            break;
        }
        case ActionType::PreloadScene:
            MoveUnder(screen, poolNode.Get());
            screen->GetSceneObject().SetActive(false);
            screen->SetId(static_cast<SceneAction&>(*action).sceneId);
            EndRequest();
            return;
        case ActionType::ReloadScene: {
            auto& reload = static_cast<SceneReloadAction&>(*action);
            data = reload.data;
            MoveUnder(screen, sceneNode.Get());
            screen->SetId(reload.sceneId);
            const auto at = std::min<std::size_t>(std::max(reload.index, 0), visibleScenes.size());
            visibleScenes.insert(visibleScenes.begin() + static_cast<std::ptrdiff_t>(at),
                                 Engine::Ref<SceneBase>(screen));
            screen->GetTransform().SetSiblingIndex(reload.index);
            break;
        }
        case ActionType::OpenPopup: {
            auto& open = static_cast<PopupOpenAction&>(*action);
            data = open.data;
            MoveUnder(screen, popupNode.Get());
            screen->SetId(open.sceneId);
            if (auto* popup = dynamic_cast<Popup*>(screen))
                visiblePopups.emplace_back(popup);
            break;
        }
        default:
            return;
    }
    const Engine::Ref<SceneBase> shown = screen;
    shown->Init(data);
    if (shown)
        shown->AnimateIn();
}

void SceneManager::Reload(SceneReloadAction& reload) {
    const std::string name = SceneNames::GetSceneName(reload.sceneId);
    SceneBase* held = GetLoadedScene(reload.sceneId);
    if (!held || !held->GetSceneObject().ActiveInHierarchy()) {
        EndRequest();
        return;
    }
    if (held->AliveAfterClose()) {
        const std::any data = reload.data;
        EndRequest();
        held->Init(data);
        return;
    }
    reload.index = held->GetTransform().GetSiblingIndex();
    std::erase(visibleScenes, Engine::Ref<SceneBase>(held));
    scenes.erase(name);
    Engine::Destroy(&held->GetSceneObject());
    if (GetSceneObject().GetWorld().LoadSceneAsync(name) == 0)
        EndRequest();
}

void SceneManager::ConsumeScene(SceneBase* screen) {
    if (!screen)
        return;
    if (screen->AliveAfterClose()) {
        screen->GetSceneObject().SetActive(false);
        MoveUnder(screen, poolNode.Get());
    } else {
        Release(screen);
        Engine::Destroy(&screen->GetSceneObject());
    }
}

void SceneManager::DismissShownScenes() {
    auto shown = std::move(visibleScenes);
    visibleScenes.clear();
    for (auto& scene : shown)
        ConsumeScene(scene.Get());
}

// ---------------------------------------------------------------- completion reports

void SceneManager::OnSceneAnimatedIn(SceneBase*) {
    EndRequest();
}

void SceneManager::OnSceneAnimatedOut(SceneBase* screen) {
    if (!action)
        return;
    switch (action->type) {
        case ActionType::CloseScene:
            ConsumeScene(screen);
            EndRequest();
            break;
        case ActionType::OpenPopup:
            if (screen)
                screen->GetSceneObject().SetActive(false);
            LoadScene(static_cast<PopupOpenAction&>(*action).sceneId);
            break;
        case ActionType::ClosePopup:
            ConsumeScene(screen);
            if (!visiblePopups.empty() && visiblePopups.back()) {
                Popup* top = visiblePopups.back().Get();
                top->GetSceneObject().SetActive(true);
                top->AnimateIn();
            } else {
                EndRequest();
            }
            break;
        case ActionType::ClosePopups: {
            ConsumeScene(screen);
            auto listed = std::move(visiblePopups);
            visiblePopups.clear();
            for (auto& popup : listed)
                ConsumeScene(popup.Get());
            if (SceneManager* manager = Instance())
                manager->HidePopupShield();
            EndRequest();
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- immediate operations

void SceneManager::ShowLoading(bool loadingAnimationEnabled, float opacity,
                               std::function<void()> onComplete) {
    if (loadingShield) {
        loadingShield->Show(loadingAnimationEnabled, opacity, std::move(onComplete));
        return;
    }
    // Without a shield there is nothing to wait for; the caller's next step must still come.
    if (onComplete)
        onComplete();
}
void SceneManager::HideLoading() {
    if (loadingShield)
        loadingShield->Hide();
}
void SceneManager::ShowPopupShield() {
    if (popupShield)
        popupShield->Show();
}
void SceneManager::HidePopupShield() {
    if (popupShield)
        popupShield->Hide();
}
void SceneManager::ShowBannerShield() {
    if (bannerShield)
        bannerShield->SetActive(true);
}
void SceneManager::HideBannerShield() {
    if (bannerShield)
        bannerShield->SetActive(false);
}

void SceneManager::HideSplash() {
    if (!loadingScreen)
        return;
    Engine::Transform* parent = loadingScreen->GetTransform().Parent();
    if (!parent || !parent->GetSceneObject().ActiveInHierarchy())
        return;
    Engine::Ref<Engine::SceneObject> splashRoot = parent->Owner();
    Engine::Tweens::Fade(*loadingScreen, 0.0f, 0.2f).OnComplete([splashRoot] {
        if (splashRoot)
            splashRoot->SetActive(false);
    });
}

SceneBase* SceneManager::GetLoadedScene(SceneID sceneId) const {
    const auto held = scenes.find(SceneNames::GetSceneName(sceneId));
    return held == scenes.end() ? nullptr : held->second.Get();
}

SceneID SceneManager::GetSceneID(const std::string& name) {
    for (std::size_t i = 0; i < SceneNames::ScenesNameArray.size(); ++i) {
        if (SceneNames::ScenesNameArray[i] == name)
            return static_cast<SceneID>(i);
    }
    return SceneID::END;
}

SceneBase* SceneManager::GetScene(const Engine::EngineScene& scene) {
    for (Engine::Transform* root : scene.roots) {
        if (auto* found = root->GetSceneObject().GetComponentInChildren<SceneBase>())
            return found;
    }
    return nullptr;
}

std::vector<SceneBase*> SceneManager::VisibleScenes() const {
    std::vector<SceneBase*> shown;
    for (const auto& scene : visibleScenes) {
        if (scene)
            shown.push_back(scene.Get());
    }
    return shown;
}

std::vector<SceneBase*> SceneManager::VisiblePopups() const {
    std::vector<SceneBase*> shown;
    for (const auto& popup : visiblePopups) {
        if (popup)
            shown.push_back(popup.Get());
    }
    return shown;
}

void SceneManager::Hold(const std::string& name, SceneBase* screen) {
    scenes[name] = screen;
}

void SceneManager::Release(SceneBase* screen) {
    std::erase_if(scenes, [screen](const auto& entry) { return entry.second.Get() == screen; });
}

void SceneManager::MoveUnder(SceneBase* screen, Engine::Transform* node) {
    if (screen && node)
        screen->GetTransform().SetParent(node, false);
}

}  // namespace Tavi
