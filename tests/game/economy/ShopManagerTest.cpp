/*
 * Tests how the shop manager finds its skin catalogue, looks entries up in it and decides which
 * characters can still be bought. The catalogue comes from a ShopData component or from
 * ShopData.json in the assets folder. Ownership, coins and purchase counts live in the profile, so
 * the tests change those and then question the shop. Tests that need a manager without placed data
 * build a fresh world over a private assets folder, and the resource root is put back on teardown.
 */
#include "game/economy/ShopManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/TextAsset.h"
#include "game/economy/Profile.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

using Tavi::CharacterSkin;
using Tavi::ShopManager;

class ShopManagerTest : public Testing::EconomyFixture {
protected:
    // The resource root outlives the test's world, so a root left at the temporary folder would be
    // seen by later tests.
    void TearDown() override {
        EconomyFixture::TearDown();
        Engine::Resources::SetRoot(previousRoot);
    }
    // A new run with no placed shop, whose assets folder holds `json` as the catalogue file
    // (none when empty).
    void RestartUnplacedWithAssets(const std::string& json) {
        // Resetting first destroys the old world before the new one is built; assigning the new
        // pointer alone would have both alive for a moment.
        world.reset();
        world = std::make_unique<Engine::World>();
        std::filesystem::create_directories(assets);
        std::filesystem::remove(assets / "ShopData.json");
        if (!json.empty())
            std::ofstream(assets / "ShopData.json") << json;
        Engine::Resources::SetRoot(assets);
    }

    const std::filesystem::path previousRoot = Engine::Resources::Root();
    const std::filesystem::path assets = temp / "assets";
};

TEST_F(ShopManagerTest, AManagerWithoutDataReadsTheCatalogueOfTheAssetsFolder) {
    RestartUnplacedWithAssets(CATALOGUE);
    Engine::LogCapture log;
    ShopManager* shop = ShopManager::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->CharacterSkins().size(), 3u);
    const CharacterSkin& first = shop->CharacterSkins()[0];
    EXPECT_EQ(first.id, "skin1");
    EXPECT_EQ(first.image, "Characters/one");
    EXPECT_EQ(first.name, "One");
    EXPECT_EQ(first.color.r, 1.0f);
    EXPECT_EQ(first.color.g, 0.0f);
    EXPECT_EQ(shop->CharacterSkins()[1].color.r,
              CharacterSkin::DEFAULT_COLOR.r);  // no colour given
    EXPECT_EQ(shop->CharacterSkins()[2].color.b, 1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

// In a scene the profile may wake before the manager: the authored catalogue must already be
// there, and so must the catalogue of a manager without authored data.
TEST_F(ShopManagerTest, AProfileWakingFirstFindsTheCatalogue) {
    struct Case {
        const char* name;
        bool authored;
    };
    // The authored case writes no ShopData.json, so its skins can come from the component alone;
    // the other case has the file and no component.
    for (const Case c : {Case{"authored data", true}, Case{"no authored data", false}}) {
        RestartUnplacedWithAssets(c.authored ? "" : CATALOGUE);
        Engine::LogCapture log;
        world->BeginLifecycleBatch();  // as a scene file: everything wakes once it is all there
        Engine::SceneObject* services = Engine::SceneObject::Create("Services");
        services->AddComponent<Tavi::Profile>();
        Engine::SceneObject* object = Engine::SceneObject::Create("ShopManager");
        ShopManager* shop = object->AddComponent<ShopManager>();
        if (c.authored) {
            auto* data = object->AddComponent<Tavi::ShopData>();
            data->catalogue = std::make_shared<Engine::TextAsset>(CATALOGUE);
            shop->data = data;
        }
        world->EndLifecycleBatch();
        const Tavi::Profile* profile = Tavi::Profile::Instance();
        ASSERT_EQ(profile, services->GetComponent<Tavi::Profile>()) << c.name;
        EXPECT_EQ(profile->Data()->characterSkins, std::vector<std::string>{"skin1"}) << c.name;
        EXPECT_EQ(profile->CharacterSkinName(), "skin1") << c.name;
        ASSERT_NE(profile->CharacterSkin(), nullptr) << c.name;
        EXPECT_EQ(profile->CharacterSkin()->name, "One") << c.name;
        EXPECT_EQ(ShopManager::Instance(), shop) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << c.name;
    }
}

// Near misses must not match: "skin" is a prefix of two ids, "skin123" extends one and "Skin12"
// differs in case. They all get the first entry, and HasCharacterSkin says true for them too, so
// it cannot tell whether an id is listed.
TEST_F(ShopManagerTest, LookupIsExactWithTheFirstEntryAsFallback) {
    ShopManager* shop = ShopManager::Instance();
    EXPECT_EQ(shop->GetCharacterSkin("skin12")->id, "skin12");
    EXPECT_EQ(shop->GetCharacterSkin("berry")->id, "berry");
    for (const char* other : {"", "skin", "Skin12", "skin123", "nothing"}) {
        EXPECT_EQ(shop->GetCharacterSkin(other)->id, "skin1") << other;
        EXPECT_TRUE(shop->HasCharacterSkin(other)) << other;
    }
}

// With no first entry there is nothing to fall back to, so the lookup gives null and callers must
// check for it.
TEST_F(ShopManagerTest, EmptyCatalogueAnswersNone) {
    UseCatalogue(R"({"characterSkins":[]})");
    ShopManager* shop = ShopManager::Instance();
    EXPECT_EQ(shop->GetCharacterSkin("skin1"), nullptr);
    EXPECT_FALSE(shop->HasCharacterSkin(""));
}

// The component sits on the manager's own object and is picked up without setting the manager's
// data field. The file in the assets folder starts with "skin1", so getting "inline" for the
// unknown id "x" shows which source was used.
TEST_F(ShopManagerTest, AShopDataOfItsOwnWinsOverTheAssetsFolder) {
    RestartUnplacedWithAssets(CATALOGUE);
    Engine::SceneObject* object = Engine::SceneObject::Create("Shop");
    auto* own = object->AddComponent<Tavi::ShopData>();
    CharacterSkin only;
    only.id = "inline";
    own->characterSkins.push_back(only);
    object->AddComponent<ShopManager>();
    EXPECT_EQ(ShopManager::Instance()->Data(), own);
    EXPECT_EQ(ShopManager::Instance()->GetCharacterSkin("x")->id, "inline");
    // A catalogue file given later replaces the inline entries when they are next asked for.
    own->catalogue = std::make_shared<Engine::TextAsset>(CATALOGUE);
    EXPECT_EQ(ShopManager::Instance()->GetCharacterSkin("x")->id, "skin1");
}

// A bad entry does not spoil the rest. In the third case the entry without an id and the bare 5
// are dropped, while "a" stays although its colour is malformed: one entry, three warnings.
TEST_F(ShopManagerTest, BrokenCataloguesWarnAndKeepWhatIsUsable) {
    struct Case {
        const char* json;
        std::size_t entries;
        std::size_t warnings;
    };
    for (const Case& c :
         {Case{"not json", 0, 1}, Case{R"({"skins":[]})", 0, 1},
          Case{R"({"characterSkins":[{"image":"x"},{"id":"a","color":"#12"}, 5]})", 1, 3}}) {
        Restart();
        UseCatalogue(c.json);
        Engine::LogCapture log;
        EXPECT_EQ(ShopManager::Instance()->CharacterSkins().size(), c.entries) << c.json;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnings) << c.json;
    }
    RestartUnplacedWithAssets("");
    Engine::LogCapture log;
    EXPECT_TRUE(ShopManager::Instance()->CharacterSkins().empty());
    EXPECT_TRUE(ShopManager::Instance()->CharacterSkins().empty());
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "'ShopData'"), 1u);
}

// The authored catalogue of the game itself.
TEST_F(ShopManagerTest, GameCatalogueIsWellFormed) {
    // The fixture's world goes, and with it any catalogue placed there; the new manager reads from
    // the root in force, which this test leaves alone.
    world.reset();
    world = std::make_unique<Engine::World>();
    Engine::LogCapture log;
    const std::vector<CharacterSkin>& skins = ShopManager::Instance()->CharacterSkins();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    // The sixth character is the first cake-box gift.
    ASSERT_GE(skins.size(), 8u);
    std::set<std::string> ids;
    for (const CharacterSkin& skin : skins) {
        EXPECT_FALSE(skin.id.empty());
        EXPECT_FALSE(skin.image.empty()) << skin.id;
        EXPECT_FALSE(skin.name.empty()) << skin.id;
        EXPECT_TRUE(ids.insert(skin.id).second) << "duplicate id " << skin.id;
        // Ownership is a substring test, so no id may hide inside another.
        for (const CharacterSkin& other : skins) {
            // Compared by address, not by id, so two entries with the same id still reach the
            // check below.
            if (&other != &skin) {
                EXPECT_EQ(other.id.find(skin.id), std::string::npos)
                    << skin.id << " in " << other.id;
            }
        }
    }
}

}  // namespace

namespace {

// Each price is tried at its exact value and one coin below: 500 for the first purchase, 1000 for
// the second and 3000 after nine. A steady rise of 500 would give 5000 by then, so the price does
// not climb that way to the end.
TEST_F(ShopManagerTest, AnOfferNeedsTheNextPriceInCoins) {
    struct Case {
        int coins;
        int bought;
        bool canUnlock;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{499, 0, false}, Case{500, 0, true}, Case{999, 1, false},
          Case{1000, 1, true}, Case{3000, 9, true}, Case{2999, 9, false}}) {
        Tavi::Profile* profile = Tavi::Profile::Instance();
        profile->SetCoinAmount(c.coins);
        profile->SetBuyCharCount(c.bought);
        EXPECT_EQ(ShopManager::Instance()->CanUnlock(), c.canUnlock)
            << c.coins << " coins after " << c.bought << " purchases";
    }
}

TEST_F(ShopManagerTest, AllUnlockedOnceEveryEntryIsOwned) {
    Tavi::Profile* profile = Tavi::Profile::Instance();
    ShopManager* shop = ShopManager::Instance();
    EXPECT_FALSE(shop->AllUnlocked());  // only the first character
    profile->AddCharacterSkin("berry");
    // Matching runs one way: "skin12" is not contained in the owned "skin1", so it is still
    // missing here.
    EXPECT_FALSE(shop->AllUnlocked());
    // Owning "skin12" owns "skin1" as well (ids are matched as substrings).
    profile->AddCharacterSkin("skin12");
    EXPECT_TRUE(shop->AllUnlocked());
}

TEST_F(ShopManagerTest, ARandomCharacterIsOneNotOwnedAndNeitherOfTheTwoIdsGiven) {
    // skin1 is owned from the start; the draws may only be the others the case leaves open.
    const struct {
        // An empty id excludes nothing, and an unknown or already owned one makes no difference
        // either.
        const char* notId;
        const char* notId1;
        std::set<std::string> offered;
    } cases[] = {
        {"", "", {"skin12", "berry"}},
        {"berry", "", {"skin12"}},
        {"skin12", "berry", {}},
        {"skin1", "nothing", {"skin12", "berry"}},
    };
    ShopManager* shop = ShopManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notId) + "/" + c.notId1);
        std::set<std::string> drawn;
        // If two open skins are equally likely, the chance that sixty draws miss one of them is
        // about 1 in 2^59.
        for (int i = 0; i < 60; ++i) {
            const CharacterSkin* skin = shop->RandomCharacterSkin(c.notId, c.notId1);
            if (!skin)
                break;
            drawn.insert(skin->id);
        }
        EXPECT_EQ(drawn, c.offered);
    }
    // Drawing does not hand over the skin: the last case still offered both, so they have to be
    // added by hand here.
    Tavi::Profile::Instance()->AddCharacterSkin("skin12");
    Tavi::Profile::Instance()->AddCharacterSkin("berry");
    EXPECT_EQ(shop->RandomCharacterSkin("", ""), nullptr) << "all owned";
}

}  // namespace
