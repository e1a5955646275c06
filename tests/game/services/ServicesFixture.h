#pragma once
// A world with fresh SDK stand-ins and a private data folder, its framework and services
// linked to the configuration and the player's record as the game links them.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "game/economy/PlayerLink.h"
#include "game/economy/Profile.h"
#include "game/services/ConfigLink.h"
#include "sdk/Services.h"
#include "tests/support/TempFolder.h"

class ServicesFixture : public testing::Test {
protected:
    void SetUp() override {
        Engine::DataFolder::SetPath(folder);
        Sdk::Services::Reset();
        Tavi::ConfigLink::Install();
        Tavi::PlayerLink::Install();
    }
    void TearDown() override {
        // The profile's writer may still be writing into the folder about to be removed.
        if (Tavi::Profile* profile = Tavi::Profile::Existing())
            profile->Flush();
        Sdk::Services::Reset();
        Engine::DataFolder::ResetPath();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(0.016f);
    }
    void UseRemoteSource(const std::string& source, bool network = true) {
        Sdk::Services::Get().remoteConfig = std::make_unique<Sdk::LocalRemoteConfig>(
            Sdk::LocalRemoteConfig::Settings{.source = source, .networkEnabled = network});
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        const auto path = folder / name;
        std::ofstream(path) << text;
        return path;
    }

    // A fresh folder per test: parameterised tests' names hold a '/', which made a
    // name-based folder nest and outlive the test.
    Testing::TempFolder scratch;
    std::filesystem::path folder = scratch.Path();
    Engine::World world;
};
