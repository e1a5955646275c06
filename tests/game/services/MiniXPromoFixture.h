#pragma once
// Starts of the game as far as the cross-promotion goes: each start is a fresh world over the
// same data folder, whose remote configuration enables the widget and names the list's address
// and version; the configuration's completion starts the manager.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "XPromoServer.h"
#include "engine/platform/Files.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WebClient.h"
#include "engine/video/FfmpegSupport.h"
#include "engine/video/VideoComponents.h"
#include "game/services/Config.h"
#include "game/services/MiniXPromoManager.h"
#include "game/services/ServicesComponents.h"

struct MiniXPromoStart {
    int startHour = 0;
    bool network = true;
};

class MiniXPromoFixture : public ServicesFixture {
protected:
    using Manager = Tavi::MiniXPromoManager;

    void SetUp() override {
        ServicesFixture::SetUp();
        // FFmpeg opens at the first clip, which on a busy machine can take longer than the
        // two seconds a video has to get ready: the tests time the clip, not the library.
        std::string error;
        EXPECT_TRUE(Engine::Ffmpeg::Ready(error)) << error;
        Engine::RegisterVideoComponents();
        Tavi::RegisterServicesComponents();
    }
    void TearDown() override {
        run.reset();
        Engine::InstalledApps::Set({});
        ServicesFixture::TearDown();
    }

    static Tavi::MiniXPromoLimits FastLimits() {
        return {.configTimeoutSeconds = 1.0,
                .configMaxBytes = 16384,
                .videoTimeoutSeconds = 1.0,
                .videoMaxBytes = 8192};
    }

    // One start of the game up to the end of the first search through the list.
    Manager& Start(const std::string& url, int version, MiniXPromoStart options = {}) {
        run.reset();
        run = std::make_unique<Engine::World>();
        Engine::WebClient::Of(*run).SetNetworkEnabled(options.network);
        const nlohmann::json remote = {{"mini_xpromo_start_hour", options.startHour},
                                       {"mini_xpromo_config_url", url},
                                       {"mini_xpromo_config_version", version}};
        UseRemoteSource(WriteFile("remote.json", remote.dump()).string());
        Manager& manager = *Manager::Instance();
        manager.SetLimits(FastLimits());
        Tavi::Config::Instance()->Init();
        Sdk::Services::Get().remoteConfig->WaitForFetch();
        Tick(2);
        Settle([&] { return !manager.Busy(); });
        return manager;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            run->Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Frames until `done`, bounded in real time so a broken download cannot hang the run.
    template <class Done>
    bool Settle(Done done, double seconds = 8.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            Tick();
        return done();
    }

    std::filesystem::path Cache() const { return folder / "MiniXPromo"; }

    static std::string Read(const std::filesystem::path& file) {
        return Engine::Files::ReadWholeFile(file).contents;
    }

    static bool HasStoredVersion() {
        return Engine::KeyValueStore::Shared().HasKey(Manager::MINI_XPROMO_CONFIG_VERSION);
    }
    static int StoredVersion() {
        return Engine::KeyValueStore::Shared().GetInt(Manager::MINI_XPROMO_CONFIG_VERSION, -1);
    }

    static nlohmann::json Item(const std::string& id, const std::string& file,
                               const std::string& videoUrl, int version = 1,
                               const std::string& packageName = "") {
        return {{"id", id},
                {"packageName", packageName.empty() ? "com.example." + id : packageName},
                {"storeUrl", "market://details?id=com.example." + id},
                {"file", file},
                {"videoUrl", videoUrl},
                {"title", "Title " + id},
                {"incentiveText", "Play " + id},
                {"version", version}};
    }
    static std::string List(const nlohmann::json& items) {
        return nlohmann::json{{"items", items}}.dump();
    }
    static std::string List(std::initializer_list<nlohmann::json> items) {
        nlohmann::json array = nlohmann::json::array();
        for (const nlohmann::json& item : items)
            array.push_back(item);
        return List(array);
    }

    static std::vector<std::string> Ids(const Manager& manager) {
        std::vector<std::string> ids;
        if (const Tavi::MiniXPromoList* list = manager.List())
            for (const auto& item : list->items)
                ids.push_back(item->id);
        return ids;
    }
    static std::string ShowableId(const Manager& manager) {
        const Tavi::MiniXPromoItem* item = manager.ShowableOne();
        return item ? item->id : std::string();
    }

    // What an earlier run left: the cached list, its version and cached videos.
    void LeaveCache(const std::string& list, int version) {
        std::filesystem::create_directories(Cache());
        WriteCacheFile("Config.json", list);
        Engine::KeyValueStore::Shared().SetInt(Manager::MINI_XPROMO_CONFIG_VERSION, version);
    }
    void WriteCacheFile(const std::string& name, const std::string& contents) {
        std::filesystem::create_directories(Cache());
        ASSERT_TRUE(Engine::Files::WriteAtomically(Cache() / name, contents).ok);
    }

    const std::vector<std::string> EMBEDDED_IDS{"cake_tower", "cupcake_swirl"};
    XPromoServer server;
    std::unique_ptr<Engine::World> run;
};
