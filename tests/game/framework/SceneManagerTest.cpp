#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/framework/Popup.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"

using namespace Engine;
using namespace Tavi;

namespace {

// Shared by the tests and by both kinds of probe, so SetUp has to clear it. The entries are in the
// order of the calls.
std::vector<std::string> journal;

// A screen whose animations end only when the test says so, unless `instant`.
class ProbeScreen : public Scene {
public:
    // When false, the test has to call OnSceneAnimatedIn and OnSceneAnimatedOut itself, which lets
    // it look at the manager in the middle of an animation.
    bool instant = true;
    int backPresses = 0;
    std::string lastData;
    void Init(const std::any& data) override {
        // The cast needs exactly a std::string: a test that passed a plain literal would store a
        // const char* and throw here. With no data the journal shows empty parentheses.
        lastData = data.has_value() ? std::any_cast<std::string>(data) : "";
        journal.push_back(GetSceneObject().Name() + ".Init(" + lastData + ")");
    }
    void AnimateIn() override {
        journal.push_back(GetSceneObject().Name() + ".In");
        // Reports from inside the manager's own call to AnimateIn, so the manager has to cope with
        // an animation that ends before the call returns.
        if (instant)
            SceneManager::Instance()->OnSceneAnimatedIn(this);
    }
    void AnimateOut() override {
        journal.push_back(GetSceneObject().Name() + ".Out");
        if (instant)
            SceneManager::Instance()->OnSceneAnimatedOut(this);
    }
    void OnBackButtonPressed() override { ++backPresses; }
};

class ProbePopup : public PopupTemplate {
public:
    int backPresses = 0;
    // Logs no data, so a popup's entry reads Settings.Init, while a screen's reads Home.Init().
    void Init(const std::any&) override { journal.push_back(GetSceneObject().Name() + ".Init"); }
    void AnimateIn() override {
        journal.push_back(GetSceneObject().Name() + ".In");
        // Names the version in Popup explicitly, so an override that PopupTemplate may have is not
        // run.
        Popup::AnimateIn();
    }
    void AnimateOut() override {
        journal.push_back(GetSceneObject().Name() + ".Out");
        Popup::AnimateOut();
    }
    void OnBackButtonPressed() override { ++backPresses; }
};

// Describes how the fixture builds one scene. A name without a recipe counts as not being in the
// assets.
struct ScreenRecipe {
    // The scene loads, but holds an object without a screen component.
    bool screenless = false;
    bool popup = false;
    // Decides whether a closed screen waits hidden in the pool and is used again, or is destroyed
    // and built anew at the next open.
    bool aliveAfterClose = true;
    // Used for screens only; popups run their base class's animation.
    bool instant = true;
};

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // Home, Gameplay and Settings are kept after closing; Shop, Result and Rate are not. The
        // tests rely on this split to tell reuse from rebuilding. Exit is left out on purpose, so
        // that it can serve as the missing screen.
        recipes["Home"] = {};
        recipes["Shop"] = {.aliveAfterClose = false};
        recipes["Result"] = {.aliveAfterClose = false};
        recipes["Gameplay"] = {};
        recipes["Settings"] = {.popup = true};
        recipes["Rate"] = {.popup = true, .aliveAfterClose = false};
        recipes["Gift"] = {.screenless = true};
        world.SetSceneSource({
            [this](const std::string& name) { return recipes.count(name) > 0; },
            [this](const std::string& name, EngineScene&) {
                // Rises only when a scene is really loaded, so a count of 1 after two opens proves
                // that the pooled copy was used.
                ++builds[name];
                // The object starts out as Home root, yet the journal and the stack read Home: the
                // manager gives the object the scene's name before it calls Init.
                SceneObject* root = SceneObject::Create(name + " root");
                const ScreenRecipe& recipe = recipes[name];
                if (recipe.screenless)
                    return true;
                SceneBase* screen;
                if (recipe.popup) {
                    screen = root->AddComponent<ProbePopup>();
                } else {
                    auto* probe = root->AddComponent<ProbeScreen>();
                    probe->instant = recipe.instant;
                    screen = probe;
                }
                screen->SetAliveAfterClose(recipe.aliveAfterClose);
                return true;
            },
        });
        // Created once the source is in place, since the manager gets its screens from this world.
        manager = SceneObject::Create("SceneManager")->AddComponent<SceneManager>();
    }

    // A request may take several frames to finish. The default is about a tenth of a second; tests
    // with several requests in the queue ask for more.
    void Frames(int n = 6) {
        for (int i = 0; i < n; ++i)
            world.Tick(0.016f);
    }

    // Scenes come first, from bottom to top, then the popups, also from bottom to top. The prefix
    // keeps the two apart when compared as one list.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (SceneBase* s : manager->VisibleScenes())
            names.push_back(s->GetSceneObject().Name());
        for (SceneBase* p : manager->VisiblePopups())
            names.push_back("popup:" + p->GetSceneObject().Name());
        return names;
    }

    /// Screens held hidden under the pool node.
    std::vector<std::string> Pooled() const {
        std::vector<std::string> names;
        Transform* pool = manager->PoolNode();
        for (int i = 0; i < pool->ChildCount(); ++i)
            names.push_back(pool->GetChild(i)->GetSceneObject().Name());
        return names;
    }

    World world;
    std::map<std::string, ScreenRecipe> recipes;
    std::map<std::string, int> builds;
    // Not owned here: the component belongs to the object made in SetUp.
    SceneManager* manager = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SceneManagerTest, SceneNamesAndIds) {
    // GameManager and END are ids without a screen of that name. END also serves as the answer for
    // an unknown name in the other direction, as Nowhere shows below.
    EXPECT_EQ(SceneNames::GetSceneName(SceneID::GameManager), "InvalidScene");
    EXPECT_EQ(SceneNames::GetSceneName(SceneID::END), "InvalidScene");
    EXPECT_EQ(SceneNames::GetSceneName(SceneID::Gift), "Gift");
    EXPECT_EQ(SceneManager::GetSceneID("ChestRoom"), SceneID::ChestRoom);
    EXPECT_EQ(SceneManager::GetSceneID("Nowhere"), SceneID::END);
    EXPECT_TRUE(SceneManager::Initialized());
}

TEST_F(SceneManagerTest, OpenedScreenMovesUnderTheManagerAndItsEngineSceneIsUnloaded) {
    manager->OpenScene(SceneID::Home, std::string("hello"));
    Frames();
    EXPECT_EQ(Stack(), Names{"Home"});
    SceneBase* home = manager->GetLoadedScene(SceneID::Home);
    ASSERT_NE(home, nullptr);
    // The object has to leave its engine scene before that is unloaded, or it would go with it.
    // The scene is therefore gone while the screen lives on under the manager.
    EXPECT_EQ(home->GetTransform().Parent(), manager->SceneNode());
    EXPECT_EQ(home->Id(), SceneID::Home);
    EXPECT_EQ(world.GetSceneByName("Home"), nullptr);
    EXPECT_EQ(journal, (Names{"Home.Init(hello)", "Home.In"}));
}

TEST_F(SceneManagerTest, TheStateDumpListsShownScenesBottomToTopThenPopups) {
    manager->OpenScene(SceneID::Gameplay);
    manager->OpenScene(SceneID::Home);
    manager->OpenPopup(SceneID::Settings);
    Frames(20);
    const auto screens = StateDump::Collect()["screens"];
    EXPECT_EQ(screens["scenes"], nlohmann::ordered_json({"Gameplay", "Home"}));
    EXPECT_EQ(screens["popups"], nlohmann::ordered_json({"Settings"}));
    // Twenty frames are enough for the three requests, so none may be left in the queue.
    EXPECT_EQ(screens["pendingRequests"], 0);
}

TEST_F(SceneManagerTest, CloseRequestedInTheSameFrameWaitsForTheInAnimation) {
    // Must be set before the open, because the builder copies it into the probe when the scene is
    // built.
    recipes["Home"].instant = false;
    manager->OpenScene(SceneID::Home);
    manager->CloseScene(SceneID::Home);
    Frames();
    EXPECT_EQ(journal, (Names{"Home.Init()", "Home.In"}));
    EXPECT_TRUE(manager->IsBusy());
    // The open is still running and does not count as pending; the one that waits is the close.
    EXPECT_EQ(manager->PendingCount(), 1u);
    auto* home = manager->GetLoadedScene(SceneID::Home);
    // Plays the part of the finished animation. Only now may the queue go on to the close.
    manager->OnSceneAnimatedIn(home);
    Frames(1);
    EXPECT_EQ(journal.back(), "Home.Out");
    manager->OnSceneAnimatedOut(home);
    // No frame has passed since the report: the screen leaves the stack and goes to the pool
    // inside OnSceneAnimatedOut.
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(home->GetSceneObject().ActiveSelf());  // pooled
    EXPECT_EQ(home->GetTransform().Parent(), manager->PoolNode());
}

TEST_F(SceneManagerTest, AnOpenIsKnownWhileItRunsAndWhileItWaits) {
    recipes["Home"].instant = false;
    manager->OpenScene(SceneID::Home);
    manager->OpenScene(SceneID::Shop);
    Frames();
    EXPECT_TRUE(manager->IsOpening(SceneID::Home)) << "running, waiting for its animation";
    EXPECT_TRUE(manager->IsOpening(SceneID::Shop)) << "queued behind it";
    EXPECT_FALSE(manager->IsOpening(SceneID::Result));
    // Only Home needs this. Shop's recipe is instant, so it opens by itself once the queue moves
    // on.
    manager->OnSceneAnimatedIn(manager->GetLoadedScene(SceneID::Home));
    Frames(20);
    EXPECT_FALSE(manager->IsOpening(SceneID::Home));
    EXPECT_FALSE(manager->IsOpening(SceneID::Shop)) << "shown by now";
}

// The six requests are queued within one frame and worked off in order. Home comes back from the
// pool, so it is built once but gets Init again with b. Shop is destroyed on closing, so the
// second open builds it a second time.
TEST_F(SceneManagerTest, PooledScreenIsReusedWithNewDataAndOthersAreRebuilt) {
    manager->OpenScene(SceneID::Home, std::string("a"));
    manager->CloseScene(SceneID::Home);
    manager->OpenScene(SceneID::Home, std::string("b"));
    manager->OpenScene(SceneID::Shop);
    manager->CloseScene(SceneID::Shop);
    manager->OpenScene(SceneID::Shop);
    Frames(20);
    EXPECT_EQ(builds["Home"], 1);
    EXPECT_EQ(static_cast<ProbeScreen*>(manager->GetLoadedScene(SceneID::Home))->lastData, "b");
    EXPECT_EQ(builds["Shop"], 2);
    EXPECT_EQ(Stack(), (Names{"Home", "Shop"}));
}

TEST_F(SceneManagerTest, OpeningAShownSceneIsDroppedWithoutInit) {
    manager->OpenScene(SceneID::Home, std::string("first"));
    manager->OpenScene(SceneID::Home, std::string("second"));
    Frames(10);
    // The second open is dropped together with its data, and it must not leave the queue waiting
    // for an animation that does not start.
    EXPECT_EQ(static_cast<ProbeScreen*>(manager->GetLoadedScene(SceneID::Home))->lastData, "first");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Home.In"), 1);
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, SingleOpenDismissesEveryShownSceneByItsOwnFlag) {
    manager->OpenScene(SceneID::Home);
    manager->OpenScene(SceneID::Shop);
    manager->OpenScene(SceneID::Result, {}, SceneOpenType::Single);
    Frames(20);
    EXPECT_EQ(Stack(), Names{"Result"});
    ASSERT_NE(manager->GetLoadedScene(SceneID::Home), nullptr);
    // Home is still held but hidden, as its recipe keeps it; Shop's does not, so the lookup below
    // finds nothing.
    EXPECT_FALSE(manager->GetLoadedScene(SceneID::Home)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(manager->GetLoadedScene(SceneID::Shop), nullptr);
}

TEST_F(SceneManagerTest, ReloadPutsTheFreshCopyWhereTheOldOneWas) {
    manager->OpenScene(SceneID::Home);
    manager->OpenScene(SceneID::Shop);
    manager->OpenScene(SceneID::Gameplay);
    Frames(20);
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    Ref<SceneBase> oldShop = manager->GetLoadedScene(SceneID::Shop);
    manager->ReloadScene(SceneID::Shop, std::string("again"));
    Frames(10);
    // Shop was in the middle and has to return there; opening it anew in the usual way would put
    // it on top of Gameplay.
    EXPECT_EQ(Stack(), (Names{"Home", "Shop", "Gameplay"}));
    EXPECT_FALSE(oldShop);
    EXPECT_EQ(builds["Shop"], 2);
    EXPECT_EQ(static_cast<ProbeScreen*>(manager->GetLoadedScene(SceneID::Shop))->lastData, "again");
}

TEST_F(SceneManagerTest, ReloadOfAPooledTypeCallsInitInPlace) {
    manager->OpenScene(SceneID::Home);
    Frames(10);
    manager->ReloadScene(SceneID::Home, std::string("fresh"));
    Frames(10);
    EXPECT_EQ(builds["Home"], 1);
    // Init is the last entry: a screen of a kept type gets its new data without being closed,
    // rebuilt or animated in again.
    EXPECT_EQ(journal.back(), "Home.Init(fresh)");
}

TEST_F(SceneManagerTest, SecondPopupCoversTheFirstAndClosingItBringsTheFirstBack) {
    manager->OpenPopup(SceneID::Settings);
    Frames(10);
    manager->OpenPopup(SceneID::Rate);
    Frames(10);
    EXPECT_EQ(Stack(), (Names{"popup:Settings", "popup:Rate"}));
    // The covered popup is switched off but keeps its place in the stack, so it can come back. It
    // has finished its Out animation before Rate gets its Init.
    EXPECT_FALSE(manager->GetLoadedScene(SceneID::Settings)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(journal,
              (Names{"Settings.Init", "Settings.In", "Settings.Out", "Rate.Init", "Rate.In"}));
    manager->ClosePopup();
    Frames(10);
    EXPECT_EQ(Stack(), Names{"popup:Settings"});
    EXPECT_TRUE(manager->GetLoadedScene(SceneID::Settings)->GetSceneObject().ActiveSelf());
    // Coming back plays the In animation without another Init, so the popup keeps the data it was
    // opened with.
    EXPECT_EQ(journal.back(), "Settings.In");
    EXPECT_EQ(manager->GetLoadedScene(SceneID::Rate), nullptr);  // not kept
    manager->ClosePopups();
    Frames(10);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(SceneManagerTest, BackKeyGoesOnlyToTheTopPopup) {
    manager->OpenScene(SceneID::Home);
    manager->OpenPopup(SceneID::Settings);
    Frames(10);
    Input::InjectKey(KeyCode::Escape, true);
    // The injected key press is handled in the next tick.
    Frames(1);
    EXPECT_EQ(static_cast<ProbePopup*>(manager->GetLoadedScene(SceneID::Settings))->backPresses, 1);
    EXPECT_EQ(static_cast<ProbeScreen*>(manager->GetLoadedScene(SceneID::Home))->backPresses, 0);
}

TEST_F(SceneManagerTest, ASceneWithoutAScreenIsLeftAloneWithoutStallingTheQueue) {
    Engine::LogCapture log;
    manager->OpenScene(SceneID::Gift);
    manager->OpenScene(SceneID::Home);
    Frames(8);
    EXPECT_EQ(Stack(), Names{"Home"});
    // With no screen to move under the manager, the loaded scene stays where it is. The queue
    // still goes on to Home.
    EXPECT_NE(world.GetSceneByName("Gift"), nullptr);  // not unloaded
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "has no screen component"), 1u);
}

TEST_F(SceneManagerTest, OpeningAMissingScreenBehindTheLoadingShieldHidesTheShield) {
    SceneObject* shieldObject = SceneObject::Create("LoadingShield");
    shieldObject->SetActive(false);
    manager->loadingShield = shieldObject->AddComponent<LoadingShield>();
    // The callback asks for a scene that cannot be opened, so no screen will ever animate in. The
    // shield must come down all the same, or it would cover the game for good.
    manager->ShowLoading(false, 1.0f,
                         [this] { manager->OpenScene(SceneID::Exit); });  // not in the assets
    Frames(40);
    EXPECT_FALSE(shieldObject->ActiveSelf());
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, RequestsForMissingScreensEndAtOnce) {
    manager->CloseScene(SceneID::Shop);
    manager->CloseScene();
    manager->ClosePopup();
    manager->ReloadScene(SceneID::Home);
    manager->OpenScene(SceneID::Exit);  // not in the assets
    manager->OpenScene(SceneID::Home);
    Frames(12);
    // Nothing was open or loaded when the first requests came. Home is last in the queue, so
    // seeing it proves that each request before it came to an end.
    EXPECT_EQ(Stack(), Names{"Home"});
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, PreloadKeepsTheScreenHiddenInThePool) {
    manager->PreloadScene(SceneID::Home);
    Frames(5);
    SceneBase* home = manager->GetLoadedScene(SceneID::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->GetSceneObject().ActiveSelf());
    // Preloading builds the screen but calls neither Init nor AnimateIn; both are left to the open
    // that follows, which uses the same copy.
    EXPECT_TRUE(journal.empty());
    manager->OpenScene(SceneID::Home);
    Frames(3);
    EXPECT_EQ(Stack(), Names{"Home"});
    EXPECT_EQ(builds["Home"], 1);
}

TEST_F(SceneManagerTest, ReloadScenesReopensEveryShownScene) {
    manager->OpenScene(SceneID::Home);
    manager->OpenScene(SceneID::Shop);
    Frames(10);
    manager->ReloadScenes();
    Frames(20);
    // The order is kept, though the screens are renewed in different ways: Shop is built again and
    // Home is reused.
    EXPECT_EQ(Stack(), (Names{"Home", "Shop"}));
    EXPECT_EQ(builds["Shop"], 2);
    EXPECT_EQ(builds["Home"], 1);
}

}  // namespace

namespace {

TEST_F(SceneManagerTest, ALoadingScreenWithoutAShieldStillContinues) {
    int continued = 0;
    manager->ShowLoading(false, 1.0f, [&continued] { ++continued; });
    // No frame has run: without a shield to wait for, the callback is called inside ShowLoading.
    EXPECT_EQ(continued, 1);
    // Here the callback is left out, and calling an empty std::function would throw.
    manager->ShowLoading(true, 0.7f);  // nothing to continue with
}

}  // namespace

namespace {

// Every kind of request, each from a settled stack: what is shown afterwards, what the
// screens were asked to do, which screens wait hidden in the pool, and a free queue.
struct RequestCase {
    const char* name;
    // Brings the stack to its starting state. Its calls are not part of the expected ones, as the
    // journal is cleared once it has settled.
    std::function<void(SceneManager&)> setup;
    std::function<void(SceneManager&)> request;
    Names stack;
    Names calls;
    // In the order of the pool node's children. It stays empty when a closed screen is destroyed
    // instead of kept.
    Names pooled;
};

void ShowHomeAndShop(SceneManager& m) {
    m.OpenScene(SceneID::Home);
    m.OpenScene(SceneID::Shop);
}
// Leaves Rate on top and Settings covered: hidden, but still in the popup stack and therefore not
// in the pool.
void ShowSettingsUnderRate(SceneManager& m) {
    m.OpenPopup(SceneID::Settings);
    m.OpenPopup(SceneID::Rate);
}

class RequestKinds : public SceneManagerTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(RequestKinds, DoTheirOwnSteps) {
    const RequestCase& c = GetParam();
    c.setup(*manager);
    // The setup must be finished before the request is made. Requests of the same frame belong
    // together and would not show what this one does alone.
    Frames(20);
    journal.clear();
    c.request(*manager);
    Frames(20);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(journal, c.calls);
    EXPECT_EQ(Pooled(), c.pooled);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(manager->PendingCount(), 0u);
}

// Some rows show that a screen can go without its Out animation: OpenSceneSingle and CloseScenes
// remove Home and Shop with no call to them, while CloseScene on a single screen plays it.
// ClosePopups animates only Rate, since Settings played its Out when it was covered. Home ends up
// in the pool where it is closed, but Shop and Rate do not, as their recipes do not keep them.
INSTANTIATE_TEST_SUITE_P(
    SceneManager, RequestKinds,
    testing::ValuesIn(std::vector<RequestCase>{
        {"OpenSceneAdditive",
         [](SceneManager& m) { m.OpenScene(SceneID::Home); },
         [](SceneManager& m) { m.OpenScene(SceneID::Shop, std::string("d")); },
         {"Home", "Shop"},
         {"Shop.Init(d)", "Shop.In"},
         {}},
        {"OpenSceneSingle",
         ShowHomeAndShop,
         [](SceneManager& m) { m.OpenScene(SceneID::Result, {}, SceneOpenType::Single); },
         {"Result"},
         {"Result.Init()", "Result.In"},
         {"Home"}},
        {"CloseSceneById",
         ShowHomeAndShop,
         [](SceneManager& m) { m.CloseScene(SceneID::Home); },
         {"Shop"},
         {"Home.Out"},
         {"Home"}},
        {"CloseSceneOnTop",
         ShowHomeAndShop,
         [](SceneManager& m) { m.CloseScene(); },
         {"Home"},
         {"Shop.Out"},
         {}},
        {"CloseScenes",
         ShowHomeAndShop,
         [](SceneManager& m) { m.CloseScenes(); },
         {},
         {},
         {"Home"}},
        {"PreloadScene",
         [](SceneManager&) {},
         [](SceneManager& m) { m.PreloadScene(SceneID::Home); },
         {},
         {},
         {"Home"}},
        {"ReloadScene",
         [](SceneManager& m) {
             ShowHomeAndShop(m);
             // Puts a third screen on top, so that Shop has to return to the middle and not just
             // to the end.
             m.OpenScene(SceneID::Gameplay);
         },
         [](SceneManager& m) { m.ReloadScene(SceneID::Shop, std::string("again")); },
         {"Home", "Shop", "Gameplay"},
         {"Shop.Init(again)", "Shop.In"},
         {}},
        {"ReloadScenes",
         ShowHomeAndShop,
         [](SceneManager& m) { m.ReloadScenes(); },
         {"Home", "Shop"},
         {"Home.Init()", "Home.In", "Shop.Init()", "Shop.In"},
         {}},
        {"OpenPopup",
         [](SceneManager& m) { m.OpenScene(SceneID::Home); },
         [](SceneManager& m) { m.OpenPopup(SceneID::Settings); },
         {"Home", "popup:Settings"},
         {"Settings.Init", "Settings.In"},
         {}},
        {"OpenPopupOverAnother",
         [](SceneManager& m) { m.OpenPopup(SceneID::Settings); },
         [](SceneManager& m) { m.OpenPopup(SceneID::Rate); },
         {"popup:Settings", "popup:Rate"},
         {"Settings.Out", "Rate.Init", "Rate.In"},
         {}},
        {"ClosePopup",
         ShowSettingsUnderRate,
         [](SceneManager& m) { m.ClosePopup(); },
         {"popup:Settings"},
         {"Rate.Out", "Settings.In"},
         {}},
        {"ClosePopups",
         ShowSettingsUnderRate,
         [](SceneManager& m) { m.ClosePopups(); },
         {},
         {"Rate.Out"},
         {"Settings"}},

    }),
    [](const auto& info) { return std::string(info.param.name); });

// A change of screens is the requests of one frame: closing the old screens, opening the new.
TEST_F(SceneManagerTest, AChangeToAScreenNotInTheAssetsLeavesTheOldScreensOpen) {
    manager->OpenScene(SceneID::Gameplay);
    manager->OpenScene(SceneID::Home);
    Frames(20);
    journal.clear();
    Engine::LogCapture log;
    // The two closes and the open come in one frame and form one change. Exit is known to be
    // missing before anything is closed, so the closes are dropped with it and no screen is asked
    // to animate out.
    manager->CloseScene(SceneID::Gameplay);
    manager->CloseScene(SceneID::Home);
    manager->OpenScene(SceneID::Exit);  // not in the assets
    Frames(20);
    EXPECT_EQ(Stack(), (Names{"Gameplay", "Home"}));
    EXPECT_TRUE(journal.empty());
    // One warning in total: the dropped closes do not add any of their own.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "not in the assets"), 1u);
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, AChangeToABrokenScreenBringsBackWhatItClosed) {
    // Home is normally kept in the pool. Without that, bringing it back means building it again,
    // which is the harder case and gives the build count of 2.
    recipes["Home"].aliveAfterClose = false;
    manager->OpenScene(SceneID::Gameplay);
    manager->OpenScene(SceneID::Home);
    Frames(20);
    journal.clear();
    Engine::LogCapture log;
    manager->CloseScene(SceneID::Home);
    // Unlike Exit, this scene exists, so the change starts and Home is closed. The failure shows
    // only after loading, when it is too late to drop the close, and Home has to be opened again.
    manager->OpenScene(SceneID::Gift);  // loads, but holds no screen
    Frames(20);
    EXPECT_EQ(Stack(), (Names{"Gameplay", "Home"}));
    // Home is reopened without data, so its Init shows empty parentheses.
    EXPECT_EQ(journal, (Names{"Home.Out", "Home.Init()", "Home.In"}));
    EXPECT_EQ(builds["Home"], 2);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "has no screen component"), 1u);
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, APopupNotInTheAssetsGivesBackThePopupItCoveredOrTheShield) {
    SceneObject* shieldObject = SceneObject::Create("PopupShield");
    shieldObject->AddComponent<Image>();
    manager->popupShield = shieldObject->AddComponent<SceneShield>();
    // Starts hidden, as there is no popup yet for it to stand behind.
    shieldObject->SetActive(false);
    manager->OpenPopup(SceneID::Exit);  // not in the assets
    Frames(60);
    EXPECT_TRUE(Stack().empty());
    // With no popup left to stand behind, a shield that stayed up would block input to the screens
    // below.
    EXPECT_FALSE(shieldObject->ActiveSelf()) << "nothing to block";
    EXPECT_FALSE(manager->IsBusy());

    manager->OpenPopup(SceneID::Settings);
    Frames(20);
    manager->OpenPopup(SceneID::Exit);
    Frames(20);
    EXPECT_EQ(Stack(), Names{"popup:Settings"});
    // Settings gave way to the popup that failed to open, so it has to be made active again. The
    // shield stays up this time, because a popup is shown.
    EXPECT_TRUE(manager->GetLoadedScene(SceneID::Settings)->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(shieldObject->ActiveSelf());
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SceneManagerTest, AScreenCanBeOpenedWhenHeldOrInTheAssets) {
    EXPECT_TRUE(manager->CanOpen(SceneID::Home));
    EXPECT_FALSE(manager->CanOpen(SceneID::Exit));
    manager->OpenScene(SceneID::Home);
    Frames(5);
    // The scene source now denies that Home exists, so only the copy the manager holds can make
    // the answer true.
    recipes.erase("Home");
    EXPECT_TRUE(manager->CanOpen(SceneID::Home)) << "held";
}

}  // namespace
