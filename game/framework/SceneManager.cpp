/*
 * Runs the screen stack as a queue of requests worked off one at a time. OpenScene and its
 * siblings append an Action; Update starts the front one when none is running, and it loads or
 * re-activates a screen through LoadScene, which comes back through OnSceneLoaded to the action's
 * Arrived. Show then calls Init and AnimateIn, and the screen's animation report ends the request.
 * The visible lists hold the stack bottom to top, while the scenes map also holds pooled screens
 * by name for reuse. A running action must reach EndRequest, or the queue stands still.
 */
#include "game/framework/SceneManager.h"

#include <algorithm>

#include "engine/core/EngineScene.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/framework/ConfigPort.h"
#include "game/framework/Popup.h"
#include "game/framework/SceneShield.h"

namespace Tavi {
namespace {
// Lives in the world's state instead of in the manager, so Initialized can answer without an
// instance: no world, or a world in which no manager has run Awake, gives false.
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
            // A screen whose scene name is not in SceneNames keeps the id END and is listed under
            // its object's name instead.
            const bool named = screen->Id() != SceneID::END;
            list.push_back(named ? SceneNames::GetSceneName(screen->Id())
                                 : screen->GetSceneObject().Name());
        }
        return list;
    };
    // pendingRequests counts only the waiting requests; the running one shows as busy. One open in
    // progress with two requests behind it gives 2 and true.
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
    if (!ConfigPort::Current().BannerEnabled())
        return;
    Engine::Transform* strip = bannerShield->GetTransform().GetChild(0);
    auto* rect = dynamic_cast<Engine::RectTransform*>(strip);
    if (!rect)
        return;
    // The strip is sized in screen pixels; its canvas scales every unit to pixels.
    const Engine::Canvas* canvas = rect->GetComponentInParent<Engine::Canvas>();
    const float pixelsPerUnit =
        canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // The height follows the screen density: at 320 dpi it is 320 / 160 * 50 = 100 pixels, and
    // with a canvas scale of 2 the strip becomes 50 units high.
    const Engine::Vector2 pixels{static_cast<float>(Engine::Screen::Width()),
                                 Engine::Screen::Dpi() / 160.0f * 50.0f};
    rect->SetSizeDelta(pixels / pixelsPerUnit);
}

// Takes over the screens that were already loaded when the manager woke. They are held and listed
// as shown, but get no Init and no AnimateIn from here, since no request opened them. Each is
// moved under a manager node before its engine scene is unloaded.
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

// ---------------------------------------------------------------- the kinds of request

namespace {
bool IsSceneOf(SceneID id, const std::string& name) {
    return SceneNames::GetSceneName(id) == name;
}
}  // namespace

void SceneManager::SceneOpenAction::Start(SceneManager& manager) {
    manager.LoadScene(sceneId);
}

std::optional<std::any> SceneManager::SceneOpenAction::Arrived(SceneManager& manager,
                                                               SceneBase& screen) {
    // The old scenes go only now that the new one has arrived, so a Single open that fails to load
    // leaves them standing. They go before the new screen is listed, or it would be dismissed with
    // them.
    if (openType == SceneOpenType::Single)
        manager.DismissShownScenes();
    manager.Place(screen, sceneId, manager.sceneNode.Get());
    manager.visibleScenes.emplace_back(&screen);
    return data;
}

bool SceneManager::SceneOpenAction::WaitsFor(const std::string& name) const {
    return IsSceneOf(sceneId, name);
}

struct SceneManager::SceneCloseAction final : SceneAction {
    explicit SceneCloseAction(SceneID id) : SceneAction(ActionType::CloseScene, id) {}

    void Start(SceneManager& manager) override {
        SceneBase* closing = Closing(manager);
        // With nothing to close there will be no animation report, so the request has to end here.
        if (!closing) {
            manager.EndRequest();
            return;
        }
        // Noted and unlisted before AnimateOut, because the default AnimateOut reports within the
        // call and AnimatedOut may then destroy the screen. The screen's own id is noted, as
        // sceneId can be END; FailOpen needs the real one to bring the scene back.
        manager.NoteClosed(closing->Id(), batch);
        std::erase(manager.visibleScenes, Engine::Ref<SceneBase>(closing));
        closing->AnimateOut();
    }
    void AnimatedOut(SceneManager& manager, SceneBase* screen) override {
        manager.ConsumeScene(screen);
        manager.EndRequest();
    }
    bool ClosesScenes() const override { return true; }

private:
    // END means the top scene; only a held full screen can be closed by its id.
    SceneBase* Closing(const SceneManager& manager) const {
        if (sceneId == SceneID::END)
            return manager.visibleScenes.empty() ? nullptr : manager.visibleScenes.back().Get();
        SceneBase* held = manager.GetLoadedScene(sceneId);
        return held && held->GetComponent<Scene>() ? held : nullptr;
    }
};

struct SceneManager::ScenesCloseAction final : Action {
    ScenesCloseAction() : Action(ActionType::CloseScenes) {}

    void Start(SceneManager& manager) override {
        manager.DismissShownScenes();
        manager.EndRequest();
    }
    bool ClosesScenes() const override { return true; }
};

struct SceneManager::ScenePreloadAction final : SceneAction {
    explicit ScenePreloadAction(SceneID id) : SceneAction(ActionType::PreloadScene, id) {}

    void Start(SceneManager& manager) override { manager.LoadScene(sceneId); }
    // Returning nothing keeps OnSceneLoaded from calling Show, so the screen waits in the pool,
    // inactive and without Init. A later OpenScene finds it in the scenes map and only has to
    // re-activate it.
    std::optional<std::any> Arrived(SceneManager& manager, SceneBase& screen) override {
        manager.Place(screen, sceneId, manager.poolNode.Get());
        screen.GetSceneObject().SetActive(false);
        manager.EndRequest();
        return std::nullopt;
    }
    bool WaitsFor(const std::string& name) const override { return IsSceneOf(sceneId, name); }
};

// Refreshes a shown scene in one of two ways. A screen that stays alive after closing just gets
// Init again with the new data; another is destroyed and loaded anew, and Arrived puts it back in
// its old place. A scene that is not held or not active is left alone.
void SceneManager::SceneReloadAction::Start(SceneManager& manager) {
    const std::string name = SceneNames::GetSceneName(sceneId);
    SceneBase* held = manager.GetLoadedScene(sceneId);
    if (!held || !held->GetSceneObject().ActiveInHierarchy()) {
        manager.EndRequest();
        return;
    }
    if (held->AliveAfterClose()) {
        // Copied because EndRequest retires this request first; the local copy stays valid
        // whatever Init sets off.
        const std::any fresh = data;
        manager.EndRequest();
        held->Init(fresh);
        return;
    }
    // The sibling index has to be read while the old object still exists; Arrived uses it to
    // restore the order.
    index = held->GetTransform().GetSiblingIndex();
    std::erase(manager.visibleScenes, Engine::Ref<SceneBase>(held));
    manager.scenes.erase(name);
    Engine::Destroy(&held->GetSceneObject());
    if (manager.GetSceneObject().GetWorld().LoadSceneAsync(name) == 0)
        manager.EndRequest();
}

std::optional<std::any> SceneManager::SceneReloadAction::Arrived(SceneManager& manager,
                                                                 SceneBase& screen) {
    manager.Place(screen, sceneId, manager.sceneNode.Get());
    auto& shown = manager.visibleScenes;
    // The sibling index can lie outside the list, so it is clamped: index 3 with 2 scenes listed
    // inserts at 2, the end, and a negative index inserts at 0 instead of turning into a huge
    // unsigned value.
    const auto at = std::min<std::size_t>(std::max(index, 0), shown.size());
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), Engine::Ref<SceneBase>(&screen));
    screen.GetTransform().SetSiblingIndex(index);
    return data;
}

bool SceneManager::SceneReloadAction::WaitsFor(const std::string& name) const {
    return IsSceneOf(sceneId, name);
}

struct SceneManager::ScenesReloadAction final : Action {
    ScenesReloadAction() : Action(ActionType::ReloadScenes) {}

    // The re-opens run afterwards as ordinary requests.
    void Start(SceneManager& manager) override {
        auto shown = std::move(manager.visibleScenes);
        manager.visibleScenes.clear();
        for (auto& scene : shown) {
            if (!scene)
                continue;
            // Queued before ConsumeScene, which may destroy the screen whose id is read here. The
            // walk goes bottom to top, so scenes A and B are queued as A, then B, and stack up as
            // before. Each is opened with empty data.
            manager.OpenScene(scene->Id(), {}, SceneOpenType::Additive);
            manager.ConsumeScene(scene.Get());
        }
        manager.EndRequest();
    }
};

// Loads at once, with the shield up, when no popup is listed. Otherwise it first animates the top
// popup out, and AnimatedOut does the loading after that popup's report. A popup that is already
// active ends the request unchanged.
void SceneManager::PopupOpenAction::Start(SceneManager& manager) {
    SceneBase* held = manager.GetLoadedScene(sceneId);
    if (held && held->GetSceneObject().ActiveInHierarchy()) {
        manager.EndRequest();
    } else if (manager.visiblePopups.empty()) {
        manager.ShowPopupShield();
        manager.LoadScene(sceneId);
    } else {
        // The open goes on once the popup on top has animated out.
        manager.visiblePopups.back()->AnimateOut();
    }
}

std::optional<std::any> SceneManager::PopupOpenAction::Arrived(SceneManager& manager,
                                                               SceneBase& screen) {
    manager.Place(screen, sceneId, manager.popupNode.Get());
    if (auto* popup = dynamic_cast<Popup*>(&screen))
        manager.visiblePopups.emplace_back(popup);
    return data;
}

void SceneManager::PopupOpenAction::AnimatedOut(SceneManager& manager, SceneBase* covered) {
    // The covered popup stays listed under the new one.
    if (covered)
        covered->GetSceneObject().SetActive(false);
    manager.LoadScene(sceneId);
}

void SceneManager::PopupOpenAction::Failed(SceneManager& manager) {
    if (manager.visiblePopups.empty() || !manager.visiblePopups.back()) {
        manager.HidePopupShield();
        manager.EndRequest();
        return;
    }
    // The popup it covered comes back; the request ends when that one has animated in.
    Popup* covered = manager.visiblePopups.back().Get();
    covered->GetSceneObject().SetActive(true);
    covered->AnimateIn();
}

bool SceneManager::PopupOpenAction::WaitsFor(const std::string& name) const {
    return IsSceneOf(sceneId, name);
}

struct SceneManager::PopupCloseAction final : Action {
    PopupCloseAction() : Action(ActionType::ClosePopup) {}

    void Start(SceneManager& manager) override { manager.CloseTopPopup(); }
    void AnimatedOut(SceneManager& manager, SceneBase* screen) override {
        manager.ConsumeScene(screen);
        // CloseTopPopup has already taken the closed popup off the list, so the back of the list
        // is now the one it covered, which was deactivated but never unlisted.
        if (manager.visiblePopups.empty() || !manager.visiblePopups.back()) {
            manager.EndRequest();
            return;
        }
        // The request ends when the uncovered popup reports back.
        Popup* top = manager.visiblePopups.back().Get();
        top->GetSceneObject().SetActive(true);
        top->AnimateIn();
    }
};

struct SceneManager::PopupsCloseAction final : Action {
    PopupsCloseAction() : Action(ActionType::ClosePopups) {}

    void Start(SceneManager& manager) override { manager.CloseTopPopup(); }
    void AnimatedOut(SceneManager& manager, SceneBase* screen) override {
        manager.ConsumeScene(screen);
        // Only the top popup animates out; those beneath it are put away directly. The list is
        // moved out first, so the member is already empty while they are consumed.
        auto listed = std::move(manager.visiblePopups);
        manager.visiblePopups.clear();
        for (auto& popup : listed)
            manager.ConsumeScene(popup.Get());
        if (SceneManager* current = Instance())
            current->HidePopupShield();
        manager.EndRequest();
    }
};

// ---------------------------------------------------------------- requests

void SceneManager::Enqueue(std::unique_ptr<Action> request) {
    // The frame number groups requests: a CloseScene and an OpenScene called in frame 120 both
    // carry batch 120, and OpensMissingScreen and FailOpen treat them as one change.
    request->batch = Engine::Time::FrameCount();
    actions.push_back(std::move(request));
}

void SceneManager::OpenScene(SceneID sceneId, std::any data, SceneOpenType openType) {
    Enqueue(std::make_unique<SceneOpenAction>(sceneId, std::move(data), openType));
}
void SceneManager::CloseScene(SceneID sceneId) {
    Enqueue(std::make_unique<SceneCloseAction>(sceneId));
}
void SceneManager::CloseScene() {
    // END is resolved to the top scene only when the request starts, so two calls in a row close
    // the two topmost scenes.
    CloseScene(SceneID::END);
}
void SceneManager::CloseScenes() {
    Enqueue(std::make_unique<ScenesCloseAction>());
}
void SceneManager::PreloadScene(SceneID sceneId) {
    Enqueue(std::make_unique<ScenePreloadAction>(sceneId));
}
void SceneManager::ReloadScene(SceneID sceneId, std::any data) {
    Enqueue(std::make_unique<SceneReloadAction>(sceneId, std::move(data)));
}
void SceneManager::ReloadScenes() {
    Enqueue(std::make_unique<ScenesReloadAction>());
}
void SceneManager::OpenPopup(SceneID sceneId, std::any data) {
    Enqueue(std::make_unique<PopupOpenAction>(sceneId, std::move(data)));
}
void SceneManager::ClosePopup() {
    Enqueue(std::make_unique<PopupCloseAction>());
}
void SceneManager::ClosePopups() {
    Enqueue(std::make_unique<PopupsCloseAction>());
}

// ---------------------------------------------------------------- per frame

void SceneManager::Update() {
    HandleBackKey();
    retired.reset();
    // At most one request starts per Update, so even requests that end at once take a frame each.
    if (action || actions.empty())
        return;
    StartNext();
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

void SceneManager::StartNext() {
    // Popped before Start, since Start may itself add requests, as ScenesReloadAction does, and
    // the check below must see only those still waiting.
    action = std::move(actions.front());
    actions.pop_front();
    // Taking screens down for a screen that is not there would leave the player on nothing:
    // they stay, and the open itself fails with its warning.
    if (action->ClosesScenes() && OpensMissingScreen(action->batch)) {
        EndRequest();
        return;
    }
    action->Start(*this);
}

// Looks ahead at the waiting requests of the same batch. Say A is closed and B opened in frame
// 120: when the close reaches the front, the open still waits, and if B is neither held nor in the
// assets, the close is dropped and A stays. Requests that answer END from Opens do not count.
bool SceneManager::OpensMissingScreen(std::uint64_t batch) const {
    return std::any_of(actions.begin(), actions.end(), [&](const std::unique_ptr<Action>& next) {
        return next->batch == batch && next->Opens() != SceneID::END && !CanOpen(next->Opens());
    });
}

void SceneManager::NoteClosed(SceneID id, std::uint64_t batch) {
    // Entries of other batches are thrown away first, so a failed open cannot bring back scenes
    // from an earlier change.
    std::erase_if(closedInBatch, [batch](const ClosedScene& c) { return c.batch != batch; });
    closedInBatch.push_back({id, batch});
}

void SceneManager::FailOpen(SceneID id) {
    // Whoever faded the screen out for it will never fade it back in.
    if (loadingShield && loadingShield->GetSceneObject().ActiveSelf())
        HideLoading();
    if (!action)
        return;
    // What this change of screens already took down comes back (a screen shown already
    // ignores the open).
    const std::uint64_t batch = action->batch;
    // Collected, like batch, before Failed runs, because Failed may end the request and leave
    // action null. The failed id itself is left out.
    std::vector<SceneID> reopen;
    for (const ClosedScene& closed : closedInBatch) {
        if (closed.batch == batch && closed.id != id)
            reopen.push_back(closed.id);
    }
    closedInBatch.clear();
    action->Failed(*this);
    // Pushing to the front in reverse keeps the order of closing: with A closed before B, B goes
    // in first and A in front of it, so A opens first. Both run ahead of the requests already
    // waiting.
    for (auto it = reopen.rbegin(); it != reopen.rend(); ++it) {
        auto request = std::make_unique<SceneOpenAction>(*it, std::any{}, SceneOpenType::Additive);
        request->batch = batch;
        actions.push_front(std::move(request));
    }
}

// Brings a screen to the running request. A name not held is loaded and arrives later through
// OnEngineSceneLoaded; a held, inactive screen is switched on and arrives within this call; one
// already active ends the request without Init or animation. A 0 from LoadSceneAsync counts as
// failure.
void SceneManager::LoadScene(SceneID sceneId) {
    const std::string name = SceneNames::GetSceneName(sceneId);
    const auto held = scenes.find(name);
    if (held == scenes.end() || !held->second) {
        if (GetSceneObject().GetWorld().LoadSceneAsync(name) == 0)
            FailOpen(sceneId);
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
            FailOpen(GetSceneID(scene.name));
        }
        return;
    }
    screen->GetSceneObject().SetName(scene.name);
    // Held before the request is told, so that GetLoadedScene already finds the screen while its
    // Init runs.
    Hold(scene.name, screen);
    OnSceneLoaded(screen);
    GetSceneObject().GetWorld().UnloadSceneAsync(scene.handle);
}

bool SceneManager::IsWaitingFor(const std::string& name) const {
    return action && action->WaitsFor(name);
}

void SceneManager::OnSceneLoaded(SceneBase* screen) {
    // A screen that arrives while no request is running stays held but is not shown.
    if (!action || !screen)
        return;
    // Showing may end the request; the request has handed over all it had by then.
    if (const std::optional<std::any> data = action->Arrived(*this, *screen))
        Show(*screen, *data);
}

void SceneManager::Show(SceneBase& screen, const std::any& data) {
    // Init is the screen's own code and may lead to its destruction, so the Ref is tested again
    // before AnimateIn.
    const Engine::Ref<SceneBase> shown = &screen;
    shown->Init(data);
    if (shown)
        shown->AnimateIn();
}

void SceneManager::Place(SceneBase& screen, SceneID id, Engine::Transform* node) {
    MoveUnder(&screen, node);
    screen.SetId(id);
}

void SceneManager::CloseTopPopup() {
    if (visiblePopups.empty()) {
        EndRequest();
        return;
    }
    // The popup leaves the list before it animates, because a report made within AnimateOut
    // already looks at the back of the list for the popup beneath. wasLast is also taken
    // beforehand, since under ClosePopups that report empties the list.
    Engine::Ref<Popup> top = visiblePopups.back();
    visiblePopups.pop_back();
    const bool wasLast = visiblePopups.empty();
    if (top)
        top->AnimateOut();
    if (wasLast)
        HidePopupShield();
}

// Puts a closed screen away. One that stays alive goes to the pool and remains in the scenes map,
// so the next open re-activates it; another is dropped from the map before it is destroyed, so the
// next open loads it afresh.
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
    // This report ends the request alike for an opened screen, a popup uncovered by a close and a
    // popup brought back after a failed open.
    EndRequest();
}

void SceneManager::OnSceneAnimatedOut(SceneBase* screen) {
    // What the end of an out-animation means is up to the running request: a close puts the screen
    // away, while a popup open only hides it and goes on to load.
    if (action)
        action->AnimatedOut(*this, screen);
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
    // The image's parent is switched off only after the 0.2 second fade; it is tested first, as it
    // may be gone by then.
    Engine::Tweens::Fade(*loadingScreen, 0.0f, 0.2f).OnComplete([splashRoot] {
        if (splashRoot)
            splashRoot->SetActive(false);
    });
}

bool SceneManager::IsOpening(SceneID sceneId) const {
    // Opens is overridden only by SceneOpenAction, so preloads, reloads and popup opens do not
    // match a real id here.
    if (action && action->Opens() == sceneId)
        return true;
    return std::any_of(actions.begin(), actions.end(),
                       [sceneId](const auto& waiting) { return waiting->Opens() == sceneId; });
}

// Finds shown, covered and pooled screens alike, so a result does not mean that the screen is
// visible. An entry whose Ref tests null reads as not held.
SceneBase* SceneManager::GetLoadedScene(SceneID sceneId) const {
    const auto held = scenes.find(SceneNames::GetSceneName(sceneId));
    return held == scenes.end() ? nullptr : held->second.Get();
}

bool SceneManager::CanOpen(SceneID sceneId) const {
    return GetLoadedScene(sceneId) ||
           GetSceneObject().GetWorld().SceneExists(SceneNames::GetSceneName(sceneId));
}

SceneID SceneManager::GetSceneID(const std::string& name) {
    // The position in ScenesNameArray is the id, so its order has to match the SceneID enum: the
    // name at index 2 gives the SceneID with value 2. An unknown name gives END.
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

// Covered popups are included although they are inactive, since they stay listed beneath the top
// one.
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
    // Matches by screen, not by name, because ConsumeScene has only the screen at hand.
    std::erase_if(scenes, [screen](const auto& entry) { return entry.second.Get() == screen; });
}

void SceneManager::MoveUnder(SceneBase* screen, Engine::Transform* node) {
    if (screen && node)
        screen->GetTransform().SetParent(node, false);
}

}  // namespace Tavi
