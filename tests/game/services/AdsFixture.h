#pragma once
// Ads started the way the game starts them (the configuration's fetch ends, then Init),
// over the local test network, with a boot scene's loading and banner shields. The world's
// frames are the clock: Wait moves it on in steps of at most a quarter second.

#include <algorithm>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/platform/ToastService.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/framework/GameManager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"
#include "game/services/Ads.h"
#include "game/services/Config.h"

class AdsFixture : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
        Tavi::GameManager::SetRemoteServicesOK(true);
        Engine::SceneObject* boot = Engine::SceneObject::Create("Boot");
        manager = boot->AddComponent<Tavi::SceneManager>();
        loadingShield = Engine::SceneObject::Create("Loading", &boot->GetTransform());
        loadingShield->SetActive(false);
        manager->loadingShield = loadingShield->AddComponent<Tavi::LoadingShield>();
        bannerShield = Engine::SceneObject::Create("Banner", &boot->GetTransform());
        bannerShield->SetActive(false);
        manager->bannerShield = bannerShield;
    }

    /// The test network; by default loads take half a second and always fill.
    Sdk::LocalAds& UseNetwork(Sdk::LocalAds::Settings settings = {.loadDelaySeconds = 0.5}) {
        Sdk::Services::Get().ads =
            std::make_unique<Sdk::LocalAds>(settings, Sdk::LocalAds::Overrides{});
        return Network();
    }
    Sdk::LocalAds& Network() { return *Sdk::Services::Get().ads; }

    /// The configuration fetches `remote` (a JSON document); its end starts the ads.
    Tavi::Ads& Start(const std::string& remote = "{}") {
        UseRemoteSource(WriteFile("remote.json", remote).string());
        Tavi::Config::Instance()->Init();
        Sdk::Services::Get().remoteConfig->WaitForFetch();
        Frames(2);
        Tavi::Ads& ads = *Tavi::Ads::Instance();
        EXPECT_TRUE(ads.Initialized());
        ads.SetInterstitialAllowed(true);
        return ads;
    }

    void Wait(double seconds) {
        while (seconds > 1e-6) {
            const double step = std::min(seconds, 0.25);
            world.Tick(static_cast<float>(step));
            seconds -= step;
        }
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& r : Sdk::Services::Get().analytics->Journal().Records())
            names.push_back(r["event"]);
        return names;
    }
    bool Logged(const std::string& name) const {
        const auto names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::string PlaceOf(const std::string& name) const {
        for (const auto& r : Sdk::Services::Get().analytics->Journal().Records()) {
            if (r["event"] == name)
                return r["params"].value("place", "");
        }
        return "(not logged)";
    }
    int ToastCount() {
        const auto& history = Engine::ToastService::Current().History();
        return static_cast<int>(std::count(history.begin(), history.end(),
                                           std::string(Tavi::Ads::VIDEO_NOT_AVAILABLE_MESSAGE)));
    }
    /// Ad events of the state dump with this name.
    int Recorded(const std::string& event) const {
        const auto dump = Tavi::Ads::Instance()->DumpState();
        return static_cast<int>(std::count_if(dump["events"].begin(), dump["events"].end(),
                                              [&](const auto& e) { return e["event"] == event; }));
    }

    Tavi::SceneManager* manager = nullptr;
    Engine::SceneObject* loadingShield = nullptr;
    Engine::SceneObject* bannerShield = nullptr;
};
