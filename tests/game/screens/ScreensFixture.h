/*
 * Runs game screens without scene files. A test registers a builder under a scene's name; when the
 * scene manager asks the world for that scene, the source set in SetUp counts the build and runs
 * the builder on a fresh canvas. Time moves only through Frames and Seconds, and FakeGameplay
 * stands in for the level. Much of the state is global, so a derived fixture must call this SetUp
 * before using the manager, and TearDown detaches what was set.
 */
#pragma once
// A 1080x1920 world with fresh services, a private data folder and a small catalogue, the
// screen stack, and engine scenes that tests build in code by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "game/economy/ShopManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"
#include "game/screens/GameplayPort.h"
#include "sdk/Services.h"
#include "tests/game/economy/PlacedShop.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// Records what the screens ask of the level and answers as the test says.
class FakeGameplay : public Tavi::GameplayPort {
public:
    // The answers the fake gives; a test sets them before the screen asks.
    bool exists = true;
    float match = 1.0f;
    bool boxFilled = false;
    /// The level just won has a recording.
    bool recorded = false;
    // Holds commands in the order they came. The const queries Exists, Match and CanWatchReplay
    // leave no entry, so screens may ask them freely without upsetting a check.
    std::vector<std::string> calls;

    bool Exists() const override { return exists; }
    void Play() override { calls.push_back("Play"); }
    void HideBoxProgress() override { calls.push_back("HideBoxProgress"); }
    void HideUI() override { calls.push_back("HideUI"); }
    void HideCompleteButton() override { calls.push_back("HideCompleteButton"); }
    // The call is recorded whatever the answer, so a test can also see an attempt that was
    // refused. AskForReplay works the same way.
    bool PutCakeInBox() override {
        calls.push_back("PutCakeInBox");
        return boxFilled;
    }
    float Match() const override { return match; }
    bool CanWatchReplay() const override { return recorded; }
    bool AskForReplay() override {
        calls.push_back("AskForReplay");
        return recorded;
    }
    void GetTextureForResult() override { calls.push_back("GetTextureForResult"); }
    void DestroySprinklesOffCake() override { calls.push_back("DestroySprinklesOffCake"); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr const char* CATALOGUE = R"({"characterSkins":[
        {"id":"skin1","image":"Characters/one","name":"One"},
        {"id":"berry","image":"Characters/berry","name":"Berry"}]})";
    using Builder = std::function<void(Engine::SceneObject& root)>;

    void SetUp() override {
        Engine::RegisterUIComponents();  // copies of authored objects keep their widgets
        Engine::Screen::SetSurface({.width = 1080, .height = 1920, .dpi = 160, .framebuffer = 0});
        // Set before the services, the shop and the manager are made, so that whatever they keep
        // in the data folder lands in this test's temporary one.
        Engine::DataFolder::SetPath(temp / "data");
        Sdk::Services::Reset();
        Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
        Tavi::GameManager::SetRemoteServicesOK(true);
        Testing::PlaceShop(Catalogue());
        // The port gets a plain pointer to a member of this fixture, which is why TearDown has to
        // clear it.
        Tavi::GameplayPort::Use(&gameplay);
        // The first function tells whether a scene exists, the second builds it. A name without a
        // builder is reported as unknown.
        world.SetSceneSource({
            [this](const std::string& name) { return builders.count(name) > 0; },
            [this](const std::string& name, Engine::EngineScene&) {
                // Lets a test tell a scene built afresh from one that was kept and merely shown
                // again.
                ++builds[name];
                // As a scene file: components wake once every field is set.
                world.BeginLifecycleBatch();
                // The root carries the scene's name, so element paths below it begin with that
                // name.
                Engine::SceneObject* root = Engine::SceneObject::Create(name);
                root->AddComponent<Engine::RectTransform>();
                root->AddComponent<Engine::Canvas>();
                builders[name](*root);
                world.EndLifecycleBatch();
                return true;
            },
        });
        Engine::SceneObject* boot = Engine::SceneObject::Create("SceneManager");
        manager = boot->AddComponent<Tavi::SceneManager>();
        Engine::SceneObject* loading =
            Engine::SceneObject::Create("Loading", &boot->GetTransform());
        // Both shields are switched off before their component is added, so neither covers the
        // screen when a test begins.
        loading->SetActive(false);
        manager->loadingShield = loading->AddComponent<Tavi::LoadingShield>();
        Engine::SceneObject* shield = Engine::SceneObject::Create("Shield", &boot->GetTransform());
        shield->SetActive(false);
        manager->popupShield = shield->AddComponent<Tavi::SceneShield>();
    }

    /// The character catalogue the world's shop serves.
    virtual std::string Catalogue() const { return CATALOGUE; }

    void TearDown() override {
        // Input is global, so a key or touch still held when a test stops early would otherwise
        // reach the next one.
        Engine::Input::ReleaseAll();
        Tavi::GameplayPort::Use(nullptr);
        Sdk::Services::Reset();
        Engine::DataFolder::ResetPath();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Tick(FRAME);
    }
    // Rounds to the nearest whole frame: 0.2 seconds become 12 ticks, and anything under half a
    // frame becomes none.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

    // Gives the names in the order they were logged, without their parameters. The list is a copy,
    // so it does not grow with later events.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& record : Sdk::Services::Get().analytics->Journal().Records())
            names.push_back(record["event"]);
        return names;
    }

    /// Opens a screen through the stack and lets it come in.
    template <class T>
    T* Open(Tavi::SceneID id, bool popup = false) {
        if (popup)
            manager->OpenPopup(id);
        else
            manager->OpenScene(id);
        // Sixty ticks leave time for the screen to load and finish its entrance before the caller
        // touches it.
        Seconds(1.0f);
        // Null when the loaded scene is of another type, so callers should check the result before
        // using it.
        return dynamic_cast<T*>(manager->GetLoadedScene(id));
    }

    // Returns the rectangle rather than the object, so callers can set anchors on it directly and
    // reach the object through GetSceneObject to add widgets.
    static Engine::RectTransform* Child(Engine::SceneObject& parent, const std::string& name,
                                        Engine::Vector2 size = {100, 100},
                                        Engine::Vector2 position = {0, 0}) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &parent.GetTransform());
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // Press and release fall in separate ticks, so the interface sees the finger down for a frame
    // before it lifts.
    void Tap(Engine::Vector2 position) {
        Engine::Input::InjectTouch(0, Engine::TouchPhase::Began, position);
        Frames();
        Engine::Input::InjectTouch(0, Engine::TouchPhase::Ended, position);
        Frames();
    }

    // Declared first and therefore destroyed last: the folder outlives the world and everything in
    // it.
    TempFolder temp;
    Engine::World world;
    FakeGameplay gameplay;
    std::map<std::string, Builder> builders;
    std::map<std::string, int> builds;
    Tavi::SceneManager* manager = nullptr;
};

}  // namespace Testing
