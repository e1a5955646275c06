/*
 * Gives a test a complete running game without a window: a world with rendering and scene files
 * installed, a scene manager with its loading shield, and a fake gameplay behind the port.
 * Component types are registered once per suite, while the world, services and data folder are new
 * for each test. A test opens a screen by id, lets time pass in fixed frames, taps by object path
 * and reads the outcome from the analytics journal, the popup stack or the fake. Tear-down unhooks
 * the global state before the members it points to are destroyed.
 */
#pragma once
// The screens as the game loads them: scene files under assets/Scenes, built by the
// serializer, opened through the screen stack, drawn by the real renderer.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/BurstAnimation.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/framework/FrameworkComponents.h"
#include "game/framework/GameManager.h"
#include "game/framework/Localization.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"
#include "game/framework/UILocalization.h"
#include "game/geometry/BezierPath.h"
#include "game/render/CakeComponents.h"
#include "game/screens/BoxCollection.h"
#include "game/screens/GiftScene.h"
#include "game/screens/ScreensBot.h"
#include "game/screens/ScreensComponents.h"
#include "game/screens/ShopItemView.h"
#include "game/screens/UIGlobal.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIRate.h"
#include "game/screens/UIResult.h"
#include "game/screens/UISettings.h"
#include "game/screens/UIShop.h"
#include "game/services/Ads.h"
#include "game/services/ServicesComponents.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/TempFolder.h"

namespace Testing {

class AuthoredScreensFixture : public ::testing::Test {
protected:
    // Scene files name their components, and the serializer can build only types it knows, so
    // registration comes before a screen is opened. A screen that gains a new kind of component
    // needs its registration added here.
    static void SetUpTestSuite() {
        Engine::RegisterRenderContent();
        Engine::RegisterAnimationComponents();
        Engine::RegisterUIComponents();
        // The shop's preview bag and its skins have bodies.
        Engine::RegisterPhysicsComponents();
        // The screens and the bag play their sounds as the game does.
        Engine::RegisterAudioComponents();
        Tavi::RegisterSoundComponents();
        Tavi::RegisterFrameworkComponents();
        Tavi::RegisterServicesComponents();
        Tavi::RegisterEconomyComponents();
        Tavi::RegisterScreensComponents();
        // The cake-box templates: their lids are cake surfaces piped along guide paths.
        Tavi::RegisterCakeComponents();
        Tavi::RegisterPipingComponents();
        Engine::ComponentRegistry::Instance().Register<Tavi::BezierPath>();
    }

    void SetUp() override {
        Engine::Testing::UseHeadlessScreen(1080, 1920);
        // The data path moves into the temporary folder before the services and the profile are
        // used, so what a test saves stays out of the real data folder and does not reach the next
        // test.
        Engine::DataFolder::SetPath(temp / "data");
        Sdk::Services::Reset();
        // The journal read by Events depends on collection being switched on after the reset.
        Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
        Tavi::GameManager::SetRemoteServicesOK(true);
        // The port keeps the address of a member of this fixture, so TearDown has to clear it
        // again.
        Tavi::GameplayPort::Use(&gameplay);
        Engine::RenderSystem::Install(world);
        Engine::InstallSceneFiles(world);
        Engine::SceneObject* boot = Engine::SceneObject::Create("SceneManager");
        manager = boot->AddComponent<Tavi::SceneManager>();
        Engine::SceneObject* loading =
            Engine::SceneObject::Create("Loading", &boot->GetTransform());
        // The object is inactive before the shield is added, so the shield does not run until the
        // manager shows it.
        loading->SetActive(false);
        manager->loadingShield = loading->AddComponent<Tavi::LoadingShield>();
        // The gameplay scene's camera stands behind every screen.
        auto* camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(Engine::Color::FromBytes(241, 225, 142));
    }
    // Input, the gameplay port, the services and the data path are global and would leak into the
    // next test. The port is cleared here because gameplay is declared after world and is
    // therefore destroyed first, while the world's objects still exist.
    void TearDown() override {
        Engine::Input::ReleaseAll();
        Tavi::GameplayPort::Use(nullptr);
        Sdk::Services::Reset();
        Engine::DataFolder::ResetPath();
    }

    // Steps the world at 60 frames a second. Adding 0.5 rounds to the nearest frame, so a product
    // just under a whole number loses none: 0.2 seconds is 12 ticks and 1/60 is one.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            world.Tick(1.0f / 60.0f);
    }
    // Opens a screen or popup and waits 60 frames for it to load and settle. The result is null if
    // the screen is not loaded or is of another type, so callers check it before use.
    template <class T>
    T* Open(Tavi::SceneID id, bool popup = false) {
        if (popup)
            manager->OpenPopup(id);
        else
            manager->OpenScene(id);
        Seconds(1.0f);
        return dynamic_cast<T*>(manager->GetLoadedScene(id));
    }
    /// Where a named object of a screen is on the screen.
    static Engine::Vector2 CentreOf(Tavi::SceneBase& screen, const std::string& path) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(screen.GetTransform().Find(path));
        EXPECT_NE(rect, nullptr) << path;
        // A missing object has already failed the test above; the fallback point merely lets the
        // test run on without following a null pointer.
        return rect ? rect->ScreenRect().Center() : Engine::Vector2(-1);
    }
    // Press and release fall in separate frames, so the interface sees a touch begin and then end.
    // Just two frames pass, so a caller waits for transitions itself.
    void Tap(Engine::Vector2 at) {
        Engine::Input::InjectTouch(0, Engine::TouchPhase::Began, at);
        world.Tick(1.0f / 60.0f);
        Engine::Input::InjectTouch(0, Engine::TouchPhase::Ended, at);
        world.Tick(1.0f / 60.0f);
    }
    /// Keeps a picture of the screen next to the test binary, to look at.
    static void KeepScreenshot(const std::string& name) {
        const std::filesystem::path folder =
            std::filesystem::path(FROSTING_TEST_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(Engine::RenderSystem::SaveScreenshot((folder / (name + ".png")).string()));
    }
    // Names come in the order of the journal, so back() is the latest event.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& record : Sdk::Services::Get().analytics->Journal().Records())
            names.push_back(record["event"]);
        return names;
    }
    // The last visible popup is the top one, and SceneID::END stands for no popup at all.
    Tavi::SceneID TopPopup() const {
        auto popups = manager->VisiblePopups();
        return popups.empty() ? Tavi::SceneID::END : popups.back()->Id();
    }

    // Members are destroyed in reverse order, so the temporary folder, declared first, outlives
    // the world.
    Testing::TempFolder temp;
    Engine::World world;
    Testing::FakeGameplay gameplay;
    Tavi::SceneManager* manager = nullptr;
};

}  // namespace Testing
