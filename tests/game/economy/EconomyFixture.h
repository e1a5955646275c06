#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/serialize/TextAsset.h"
#include "game/economy/ShopManager.h"
#include "tests/game/economy/PlacedShop.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A world with its own data folder and a small catalogue whose ids overlap as substrings.
class EconomyFixture : public ::testing::Test {
protected:
    static constexpr const char* CATALOGUE = R"({"characterSkins":[
        {"id":"skin1","image":"Characters/one","name":"One","color":"#FF0000"},
        {"id":"skin12","image":"Characters/twelve","name":"Twelve"},
        {"id":"berry","image":"Characters/berry","name":"Berry","color":[0,0.5,1]}]})";

    void SetUp() override {
        Engine::DataFolder::SetPath(temp / "data");
        shop = PlaceShop(catalogue);
    }
    void TearDown() override {
        world.reset();
        Engine::DataFolder::ResetPath();
    }

    // Before the profile loads: the catalogue file of the placed shop holds `json`.
    void UseCatalogue(const std::string& json) {
        catalogue = json;
        if (shop)
            shop->Data()->catalogue = std::make_shared<Engine::TextAsset>(json);
    }
    // The app ends and starts again: every service is created anew, the shop placed again.
    void Restart() {
        world.reset();
        world = std::make_unique<Engine::World>();
        shop = PlaceShop(catalogue);
    }
    void Frame() { world->Tick(1.0f / 60.0f); }

    TempFolder temp;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    std::string catalogue = CATALOGUE;
    Engine::Ref<Tavi::ShopManager> shop;
};

}  // namespace Testing
