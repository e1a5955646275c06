/*
 * Checks how the player's record is loaded, repaired, changed and saved. A setter changes the
 * record in memory and marks it modified, the next Frame hands one write to a writer, and Stored
 * waits for that writer before it reads the file. Restart ends the world, so the next
 * Profile::Instance loads from disk again. A test that plants a file with StoreRecord therefore
 * does so before the first Instance call, or calls Initialize afterwards.
 */
#include "game/economy/Profile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalClock.h"
#include "game/economy/SaveFile.h"
#include "game/economy/Security.h"
#include "game/framework/EventManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

using Engine::LogLevel;
using Tavi::EventType;
using Tavi::Profile;
using Tavi::UserData;

// Adds to the economy fixture a record of the sound keys the profile asks for, and ways to read
// and plant the file on disk.
class ProfileTest : public Testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Profile::SetSoundEffectPlayer([this](std::string_view key) { sounds.emplace_back(key); });
    }
    void TearDown() override {
        // The player set in SetUp holds a pointer to this fixture, so it is taken out before the
        // fixture goes.
        Profile::SetSoundEffectPlayer({});
        EconomyFixture::TearDown();
    }

    // What is on disk once the writer has finished, read the way the next start reads it.
    std::optional<UserData> Stored() const {
        // There may be no profile yet, and then there is no write to wait for.
        if (Profile* profile = Profile::Existing())
            profile->WaitForSaves();
        return Tavi::SaveFile::Load(Profile::SavePath(), Profile::PASSPHASE).data;
    }
    // Written over the profile's own writes, once they are done.
    void StoreRecord(const std::string& json) const {
        // Without the wait an earlier write could land after this one and replace the planted
        // record.
        if (Profile* profile = Profile::Existing())
            profile->WaitForSaves();
        // A test may plant its record before the profile has written anything, when the folder
        // need not exist yet.
        std::filesystem::create_directories(Profile::SavePath().parent_path());
        ASSERT_TRUE(Engine::Files::WriteAtomically(
            Profile::SavePath(), Tavi::Security::Encrypt(json, Profile::PASSPHASE).value()));
    }
    // Events waiting on the bus, by kind.
    std::size_t Queued(EventType type) {
        std::size_t count = 0;
        auto* bus = Tavi::EventManager::Instance();
        bus->Subscribe(type, Tavi::EventAction::Of(this, static_cast<int>(type),
                                                   [&](const std::any&) { ++count; }));
        // The number of calls is taken from the queue before the first one. Events of other kinds
        // are sent out along the way without being counted, so a later call finds only what was
        // queued since.
        for (std::size_t i = bus->QueuedCount(); i > 0; --i) {
            bus->Dispatch();
        }
        return count;
    }

    std::vector<std::string> sounds;
};

TEST_F(ProfileTest, FirstStartMakesAFreshRecordAndWritesItAfterOneFrame) {
    Engine::LogCapture log;
    // Taken before the profile is made, so the first open time of a fresh record cannot lie before
    // it.
    const auto before = Engine::LocalClock::Now();
    Profile* profile = Profile::Instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Level(), 1);
    EXPECT_EQ(profile->CoinAmount(), 0);
    EXPECT_EQ(profile->KeyAmount(), 0);
    EXPECT_TRUE(profile->FirstShowButtonShop());
    EXPECT_EQ(profile->CharacterSkinName(), "skin1");
    EXPECT_EQ(profile->CharacterSkinAmount(), 1);
    ASSERT_NE(profile->CharacterSkin(), nullptr);
    EXPECT_EQ(profile->CharacterSkin()->id, "skin1");
    EXPECT_GE(profile->FirstOpenTime(), before);
    // A missing file is the normal first start: it is logged as information, not as a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "no save file"), 1u);

    EXPECT_FALSE(std::filesystem::exists(Profile::SavePath()));
    Frame();
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->characterSkins, std::vector<std::string>{"skin1"});
    EXPECT_EQ(profile->SaveCount(), 1u);
    Frame();
    // A fresh record counts as a change and is written once; a second frame without a change
    // writes nothing.
    EXPECT_EQ(profile->SaveCount(), 1u);
}

TEST_F(ProfileTest, RestartReadsTheRecordBackWithTheMinimumOpenTime) {
    Profile::Instance()->SetLevel(7);
    Profile::Instance()->AddCharacterSkin("berry");
    Frame();
    Restart();
    Profile* profile = Profile::Instance();
    EXPECT_EQ(profile->Level(), 7);
    EXPECT_EQ(profile->CharacterSkinAmount(), 2);
    // The first open time does not survive the save: only a record made in this run holds the real
    // time, a loaded one holds the minimum.
    EXPECT_EQ(profile->FirstOpenTime(), UserData::MIN_DATE_TIME);
    Frame();
    EXPECT_EQ(profile->SaveCount(), 0u);  // loading changed nothing
}

TEST_F(ProfileTest, UnreadableFileGivesAFreshRecordThatReplacesItNextFrame) {
    const std::string wrongPass = Tavi::Security::Encrypt(R"({"level":30})", "Other123").value();
    // Three ways to be unreadable: encrypted with another pass phrase, the same text cut off after
    // 100 characters, and no encrypted text at all.
    for (const std::string& contents :
         {wrongPass, wrongPass.substr(0, 100), std::string("garbage")}) {
        // Restart comes before the file is planted, because a profile that ends may still write
        // its own record over it.
        Restart();
        std::filesystem::create_directories(Profile::SavePath().parent_path());
        // The unnamed stream closes at the end of this statement, so the contents are in the file
        // before the profile loads it.
        std::ofstream(Profile::SavePath()) << contents;
        Engine::LogCapture log;
        Profile* profile = Profile::Instance();
        EXPECT_EQ(profile->Level(), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        Frame();
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->level, 1);
        // The unreadable file is kept beside the new one, and each round finds its own contents
        // there, so a later copy replaces the earlier.
        EXPECT_EQ(Engine::Files::ReadWholeFile(Profile::SavePath().string() + ".bad").contents,
                  contents);
    }
}

// A repair is made in memory and warned about once, but it alone causes no write: the file keeps
// its old values until something else changes the record.
TEST_F(ProfileTest, RepairsOnLoadDoNotMarkDirty) {
    struct Case {
        const char* json;
        std::function<void(const Profile&)> check;
    };
    const Case cases[] = {
        {R"({"level":-3,"characterSkins":["skin1"],"characterSkin":"skin1"})",
         [](const Profile& p) { EXPECT_EQ(p.Level(), 0); }},
        {R"({"level":4,"tutorialActived":[true,true,true,true],"characterSkins":["skin1"],"characterSkin":"skin1"})",
         [](const Profile& p) {
             EXPECT_EQ(p.Level(), 4);
             // Four flags where six are expected are not filled up but dropped, leaving six times
             // false, while the level beside them is kept.
             EXPECT_EQ(p.Data()->tutorialActived, (std::array<bool, 6>{}));
         }},
    };
    for (const Case& c : cases) {
        Restart();
        StoreRecord(c.json);
        Engine::LogCapture log;
        Profile* profile = Profile::Instance();
        c.check(*profile);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.json;
        Frame();
        EXPECT_EQ(profile->SaveCount(), 0u) << c.json;
    }
}

// A selected name missing from the catalogue is kept as a name and resolves to skin1. An empty
// selection takes the first owned skin. An empty list of owned skins becomes skin1 but leaves the
// selection "berry" alone, so the selected skin need not be owned.
TEST_F(ProfileTest, SelectionFallsBackAsTheCatalogueAllows) {
    struct Case {
        const char* json;
        const char* selected;  // CharacterSkinName after loading
        const char* resolved;  // CharacterSkin()->id
        std::vector<std::string> owned;
    };
    const Case cases[] = {
        {R"({"characterSkins":["berry"],"characterSkin":"gone"})", "gone", "skin1", {"berry"}},
        {R"({"characterSkins":["berry","skin12"],"characterSkin":""})",
         "berry",
         "berry",
         {"berry", "skin12"}},
        {R"({"characterSkins":[],"characterSkin":"berry"})", "berry", "berry", {"skin1"}},
        {R"({"level":2})", "skin1", "skin1", {"skin1"}},
    };
    for (const Case& c : cases) {
        Restart();
        StoreRecord(c.json);
        const Profile* profile = Profile::Instance();
        EXPECT_EQ(profile->CharacterSkinName(), c.selected) << c.json;
        ASSERT_NE(profile->CharacterSkin(), nullptr);
        EXPECT_EQ(profile->CharacterSkin()->id, c.resolved) << c.json;
        EXPECT_EQ(profile->Data()->characterSkins, c.owned) << c.json;
    }
}

// With nothing in the catalogue the selection has to be an owned skin: "skin12" is not owned and
// gives way to "berry". There is no entry to resolve it to, so CharacterSkin() is null and callers
// must expect that.
TEST_F(ProfileTest, EmptyCatalogueLeavesTheSelectionToTheOwnedSkins) {
    UseCatalogue(R"({"characterSkins":[]})");
    StoreRecord(R"({"characterSkins":["berry"],"characterSkin":"skin12"})");
    const Profile* profile = Profile::Instance();
    EXPECT_EQ(profile->CharacterSkinName(), "berry");
    EXPECT_EQ(profile->CharacterSkin(), nullptr);
}

TEST_F(ProfileTest, TwoCoinChangesInOneFrameGiveOneWriteOfTheLastValue) {
    Profile* profile = Profile::Instance();
    // Gets the write of the fresh record out of the way, so that the count below covers the coin
    // changes alone.
    Frame();
    const std::uint64_t saves = profile->SaveCount();
    profile->SetCoinAmount(30);
    profile->SetCoinAmount(45);
    Frame();
    EXPECT_EQ(profile->SaveCount(), saves + 1);
    EXPECT_EQ(Stored()->nCoins, 45);
    Frame();
    EXPECT_EQ(profile->SaveCount(), saves + 1);
}

// The sound compares with the amount before, the event does not: 0 to 10, 10 to 10 and 10 to 4
// give three events and one sound.
TEST_F(ProfileTest, CoinsAnnounceEverySetAndSoundOnlyWhenRising) {
    Profile* profile = Profile::Instance();
    profile->SetCoinAmount(10);  // up: sound
    profile->SetCoinAmount(10);  // same: no sound, still announced
    profile->SetCoinAmount(4);   // down: no sound
    EXPECT_EQ(sounds, std::vector<std::string>{"coin_collect"});
    EXPECT_EQ(Queued(EventType::CoinAmountChanged), 3u);

    profile->SetKeyAmount(2);
    profile->SetKeyAmount(1);
    // Keys sound by the same rule, 0 to 2 but not 2 to 1, which makes two sounds in all; unlike
    // coins they announce no event.
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(Queued(EventType::KeyAmountChanged), 0u);
    EXPECT_EQ(Queued(EventType::CoinAmountChanged), 0u);
}

TEST_F(ProfileTest, SkinNameAndVipAnnounceTheirEvents) {
    Profile* profile = Profile::Instance();
    Frame();
    // The setter does not ask for ownership: this fresh record owns skin1 only, and "berry" is
    // still taken and resolved.
    profile->SetCharacterSkinName("berry");
    EXPECT_EQ(profile->CharacterSkin()->id, "berry");
    EXPECT_EQ(Queued(EventType::CharacterSkinChanged), 1u);
    EXPECT_TRUE(profile->Modified());
    Frame();

    profile->SetVIP(true);
    profile->SetVIP(true);
    // Setting the same value again announces nothing here, unlike with coins.
    EXPECT_EQ(Queued(EventType::VipChanged), 1u);
    EXPECT_FALSE(profile->Modified());  // VIP is never saved
}

// The price is 500 and 500 more for each purchase, capped at 3000: four purchases give 500 + 4 *
// 500 = 2500, five reach the cap. A negative count is priced like zero.
TEST_F(ProfileTest, CharacterPriceFollowsThePurchaseCount) {
    Profile* profile = Profile::Instance();
    const std::pair<int, int> prices[] = {{0, 500},  {1, 1000}, {4, 2500},    {5, 3000},
                                          {6, 3000}, {7, 3000}, {1000, 3000}, {-4, 500}};
    for (const auto& [bought, price] : prices) {
        profile->SetBuyCharCount(bought);
        EXPECT_EQ(profile->CharacterPrice(), price) << bought;
    }
}

// An id counts as owned when it is part of an owned id. Owning "skin12" therefore covers "skin1",
// "kin" and the empty text, but not the longer "skin123". Adding "skin1" changes nothing for that
// reason, and of the three in the catalogue only "berry" is left to be had.
TEST_F(ProfileTest, OwnershipIsASubstringTest) {
    StoreRecord(R"({"characterSkins":["skin12"],"characterSkin":"skin12"})");
    Profile* profile = Profile::Instance();
    for (const char* id : {"skin12", "skin1", "kin", ""}) {
        EXPECT_TRUE(profile->CharacterSkinOwned(id)) << id;
    }
    EXPECT_FALSE(profile->CharacterSkinOwned("skin123"));
    EXPECT_FALSE(profile->CharacterSkinOwned("berry"));

    profile->AddCharacterSkin("skin1");
    EXPECT_EQ(profile->CharacterSkinAmount(), 1);
    EXPECT_FALSE(profile->Modified());
    const std::vector<Tavi::CharacterSkin> available = profile->GetAvailableSkins();
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].id, "berry");

    profile->AddCharacterSkin("berry");
    EXPECT_EQ(profile->Data()->characterSkins, (std::vector<std::string>{"skin12", "berry"}));
    EXPECT_TRUE(profile->Modified());
}

TEST_F(ProfileTest, RandomRewardedSkinIsUnownedAndMarksDirty) {
    Profile* profile = Profile::Instance();  // owns skin1 only
    Frame();
    // The draw is random, so it is repeated. It marks the record modified but does not hand over
    // the skin; the caller has to add it, as is done after the loop.
    for (int draw = 0; draw < 20; ++draw) {
        const std::optional<Tavi::CharacterSkin> skin = profile->RandomizeRewardedSkin();
        ASSERT_TRUE(skin);
        EXPECT_TRUE(skin->id == "skin12" || skin->id == "berry") << skin->id;
        EXPECT_TRUE(profile->Modified());
        Frame();
    }
    profile->AddCharacterSkin("skin12");
    profile->AddCharacterSkin("berry");
    Frame();
    // With the whole catalogue owned there is nothing to draw, and the record stays unmodified.
    EXPECT_FALSE(profile->RandomizeRewardedSkin());
    EXPECT_FALSE(profile->Modified());
}

TEST_F(ProfileTest, BoxesAreAppendedAndUpgraded) {
    Profile* profile = Profile::Instance();
    Frame();
    profile->UnlockBox("BoxPink");
    // The result refers to the entry inside the record, which is how UpgradeBox below changes the
    // second box and not the first. It holds only until another box is added, since the vector may
    // then move its entries.
    Tavi::BoxItem& second = profile->UnlockBox("BoxPink");  // no duplicate check
    EXPECT_TRUE(profile->Modified());
    Frame();
    profile->UpgradeBox(second);
    EXPECT_TRUE(profile->Modified());
    Frame();
    EXPECT_EQ(Stored()->boxes, (std::vector<Tavi::BoxItem>{{"BoxPink", false}, {"BoxPink", true}}));
    // The same address: callers get the record's own list, not a copy.
    EXPECT_EQ(&profile->OwnedBoxes(), &profile->Data()->boxes);
}

// The flags are handed out by reference, so the profile cannot notice a change to them. Without
// RequestSave it would not be written until something else marks the record.
TEST_F(ProfileTest, TutorialFlagsChangedInPlaceAreSavedOnRequest) {
    Profile* profile = Profile::Instance();
    Frame();
    profile->TutorialActived()[3] = true;
    EXPECT_FALSE(profile->Modified());
    profile->RequestSave();
    Frame();
    EXPECT_TRUE(Stored()->tutorialActived[3]);
}

TEST_F(ProfileTest, AFailedWriteIsTriedAgainWithoutAChangeUntilItSucceeds) {
    // A directory with something in it stands where the file belongs, so the write cannot put its
    // file there.
    std::filesystem::create_directories(Profile::SavePath() / "in the way");
    Profile* profile = Profile::Instance();
    // Opened after the profile has loaded, so that only warnings about writing are counted.
    Engine::LogCapture log;
    // Each frame's write ends within its frame, as on a quick disk.
    auto frame = [&] {
        Frame();
        profile->WaitForSaves();
    };
    frame();
    EXPECT_EQ(profile->SaveCount(), 1u);
    EXPECT_TRUE(profile->Modified()) << "the record on disk is behind";
    for (int k = 0; k < 40; ++k)
        frame();
    // 41 frames bring three to seven attempts, so a failure is tried again, but not on each frame.
    EXPECT_GT(profile->SaveCount(), 2u);
    EXPECT_LT(profile->SaveCount(), 8u) << "attempts grow further apart";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one warning for the whole spell";

    std::filesystem::remove_all(Profile::SavePath());
    profile->SetLevel(3);
    // The wait before the next attempt may have grown long by now, so the loop allows up to 300
    // frames, five seconds at 60 a second.
    for (int k = 0; k < 300 && profile->Modified(); ++k)
        frame();
    EXPECT_FALSE(profile->Modified());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->level, 3);
}

// Ending the world has to finish the write of 5 and then write 9, in that order; otherwise the
// older amount would stay on disk.
TEST_F(ProfileTest, WhatIsBehindIsWrittenWhenTheWorldEnds) {
    Profile* profile = Profile::Instance();
    Frame();
    profile->SetCoinAmount(5);
    Frame();                    // handed to the writer, perhaps not yet written
    profile->SetCoinAmount(9);  // not even handed over
    Restart();
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->nCoins, 9);
    EXPECT_EQ(Profile::Instance()->CoinAmount(), 9);
}

// When the clock is deterministic, the frames that save depend on a fixed count and not on how
// quickly the disk answers. With a change on each frame, saves fall on frame 1, then 1 +
// SETTLE_FRAMES, then 1 + 2 * SETTLE_FRAMES, and so on.
TEST_F(ProfileTest, ARepeatableRunSavesOnTheSameFramesWhateverTheDisk) {
    world->Clock().deterministic = true;
    Profile* profile = Profile::Instance();
    constexpr int FRAMES = 20;
    std::vector<std::uint64_t> saveFrames;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        profile->SetCoinAmount(frame);  // a change every frame
        const std::uint64_t before = profile->SaveCount();
        Frame();
        if (profile->SaveCount() != before)
            saveFrames.push_back(world->Clock().frameCount);
    }
    // One record at a time, its outcome taken in a set number of frames later.
    std::vector<std::uint64_t> expected;
    for (std::uint64_t frame = 1; frame <= FRAMES; frame += Profile::SETTLE_FRAMES)
        expected.push_back(frame);
    EXPECT_EQ(saveFrames, expected);
    // The amount set on each frame is the frame's number, so the last record written holds the
    // number of the last saving frame.
    EXPECT_EQ(Stored()->nCoins, static_cast<int>(expected.back()));
}

// Initialize loads again without a restart. An unreadable file leaves the loaded record in place
// here, whereas at the first load it gives a fresh one.
TEST_F(ProfileTest, InitializeReadsTheFileAgainAndKeepsTheRecordWhenItCannot) {
    Profile* profile = Profile::Instance();
    Frame();
    StoreRecord(R"({"level":12,"characterSkins":["skin1"]})");
    profile->Initialize();
    EXPECT_EQ(profile->Level(), 12);
    std::ofstream(Profile::SavePath()) << "broken";
    profile->Initialize();
    EXPECT_EQ(profile->Level(), 12);  // the previous record stays
}

TEST_F(ProfileTest, StateDumpHoldsTheRecord) {
    Profile* profile = Profile::Instance();
    profile->SetCoinAmount(77);
    // No frame has passed since the coins were set, so the dump shows the record in memory, still
    // dirty and not yet on disk.
    const nlohmann::ordered_json dump = Engine::StateDump::Collect();
    ASSERT_TRUE(dump.contains("profile"));
    EXPECT_EQ(dump["profile"]["record"]["nCoins"], 77);
    EXPECT_EQ(dump["profile"]["characterSkin"], "skin1");
    EXPECT_EQ(dump["profile"]["dirty"], true);
}

TEST_F(ProfileTest, PassPhraseIsTheBuildSetting) {
    EXPECT_EQ(Profile::PASSPHASE.size(), 8u);
    Profile::Instance();
    Frame();
    Profile::Instance()->WaitForSaves();
    const std::string text = Engine::Files::ReadWholeFile(Profile::SavePath()).contents;
    // The file's whole contents are the encrypted text, with nothing before or after it to strip.
    EXPECT_TRUE(Tavi::Security::Decrypt(text, Profile::PASSPHASE).text);
}

}  // namespace
