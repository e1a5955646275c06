/*
 * Boots the game from Awake: it starts the configuration, asks for the remote services check,
 * starts the social service and any bots, then requests the gameplay scene. The check finishes on
 * its own time and the scene request does not wait for it. Success is recorded in a flag kept with
 * the world, which RemoteServicesOK reads.
 */
#include "game/framework/GameManager.h"

#include <atomic>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "game/framework/Autoplay.h"
#include "game/framework/ConfigPort.h"
#include "game/framework/SceneManager.h"
#include "sdk/Services.h"

namespace Tavi {
namespace {
// Atomic, so the flag can be read from a thread other than the one that sets it.
struct RemoteFlag {
    std::atomic<bool> ok{false};
};
}  // namespace

bool GameManager::RemoteServicesOK() {
    // Asking without a current world is allowed and answers false, whereas setting the flag uses
    // the current world directly.
    Engine::World* world = Engine::World::CurrentOrNull();
    return world && world->StateOf<RemoteFlag>().ok.load();
}

void GameManager::SetRemoteServicesOK(bool ok) {
    Engine::World::Current().StateOf<RemoteFlag>().ok = ok;
}

void GameManager::Init() {
    Engine::World& world = GetSceneObject().GetWorld();
    world.Clock().targetFrameRate = 60;
    // The check completes on a worker thread; what it starts runs on the main thread, where
    // the configuration and the analytics service live.
    ConfigPort::Current().Start();
    auto dispatcher = Engine::MainThreadDispatcher::Of(world);
    Engine::Ref<GameManager> self = this;
    Sdk::Services::Get().dependencies->CheckAndFixDependenciesAsync(
        [dispatcher, self](Sdk::DependencyStatus status) {
            if (status != Sdk::DependencyStatus::Available)
                return;
            // The Ref is tested again on the main thread because this component may be gone by the
            // time the posted call runs.
            dispatcher->Post([self] {
                if (self)
                    self->OnRemoteServicesAvailable();
            });
        });
    Sdk::Services::Get().social->Init();
    Autoplay::Start();
    StartGame();
}

void GameManager::OnRemoteServicesAvailable() {
    ConfigPort::Current().Init();
    Sdk::AnalyticsService& analytics = *Sdk::Services::Get().analytics;
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty("sign_up_method", "Google");
    analytics.SetUserId(Engine::DeviceIdentifier::LoadOrCreate(Engine::DataFolder::Path()));
    // Set last, so whoever sees the flag finds the configuration initialised and the analytics
    // user already set.
    SetRemoteServicesOK(true);
}

void GameManager::StartGame() {
    StartRoutine(LoadGame());
}

Engine::Routine GameManager::LoadGame() {
    // Init runs inside Awake; waiting a frame puts the scene request after it. Without a
    // SceneManager by then, no scene is requested.
    co_await Engine::NextFrame{};
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    }
}

}  // namespace Tavi
