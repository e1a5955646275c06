/*
 * Tests the result screen after a level: turning the match into coins, a percentage and praise,
 * then the timed show of stars, bursts and buttons, and finally the ways out. The fixture opens a
 * Gameplay scene, builds the result screen by hand and sets the match before opening it. Tests
 * drive the screen by frames, act on it through its click handlers, and judge by the profile, the
 * open scenes and the number of builds. A closed result screen is destroyed unless a test says
 * otherwise, so its pointer must not be used after it has gone.
 */
#include "game/screens/UIResult.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "ScreensFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/BurstAnimation.h"
#include "engine/core/Log.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/platform/ToastService.h"
#include "engine/render/Camera.h"
#include "engine/render/Color32.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/screens/KeptPicture.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "sdk/LocalAds.h"

namespace {

using Tavi::SceneID;
using Tavi::UIResult;

// Counts how often its object is shown.
class ShowCounter : public Engine::Behaviour {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

class UIResultTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["Result"] = [this](Engine::SceneObject& root) { BuildResult(root); };
        builders["Gameplay"] = [](Engine::SceneObject& root) {
            // Not kept after closing, so going to a level builds the scene anew and the build
            // count tells how many times it was loaded. The opening at the end of SetUp() makes
            // that count 1 before a test starts.
            root.AddComponent<Tavi::Scene>()->SetAliveAfterClose(false);
        };
        builders["ChestRoom"] = [](Engine::SceneObject& root) { root.AddComponent<Tavi::Scene>(); };
        builders["GlobalUI"] = [](Engine::SceneObject& root) {
            auto* overlay = root.AddComponent<Tavi::UIGlobal>();
            overlay->coinText = Child(root, "count")->GetSceneObject().AddComponent<Engine::Text>();
        };
        manager->OpenScene(SceneID::Gameplay);
        Seconds(0.2f);
        profile = Tavi::Profile::Instance();
    }

    void BuildResult(Engine::SceneObject& root) {
        auto* result = root.AddComponent<UIResult>();
        // Makes Result() return null once the screen has closed, which the tests use as the sign
        // that it moved on.
        result->SetAliveAfterClose(false);
        result->canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        result->camera = Engine::SceneObject::Create("Camera", &root.GetTransform())
                             ->AddComponent<Engine::Camera>();
        result->complementText =
            Child(root, "praise")->GetSceneObject().AddComponent<Engine::Text>();
        Engine::RectTransform* panel = Child(root, "reward");
        result->coinText =
            Child(panel->GetSceneObject(), "amount")->GetSceneObject().AddComponent<Engine::Text>();
        result->xcoinButton = &Child(root, "double")->GetSceneObject();
        result->xCoinText =
            Child(*result->xcoinButton, "amount")->GetSceneObject().AddComponent<Engine::Text>();
        result->nextButton = &Child(root, "next")->GetSceneObject();
        result->restartButton = &Child(root, "restart")->GetSceneObject();
        result->keepButton = &Child(root, "keep")->GetSceneObject();
        result->watchButton = &Child(root, "watch")->GetSceneObject();
        result->dark = &Child(root, "dark")->GetSceneObject();
        result->dark->SetActive(false);
        result->gemReward = Child(root, "gems", {10, 10});
        // The flying coins become children of this scaled rect, so the 0.5 unit diamond comes out
        // 100 units wide.
        result->gemReward->SetLocalScale(Engine::Vector3(200));
        Engine::RectTransform* diamond = Child(root, "diamond", {0.5f, 0.5f});
        diamond->GetSceneObject().AddComponent<Engine::Image>();
        diamond->GetSceneObject().SetActive(false);
        result->diamondPrefab = &diamond->GetSceneObject();
        result->coinTarget = Child(root, "target", {10, 10}, {-110, 900});
        Engine::RectTransform* progress = Child(root, "boxProgress");
        result->boxProgress = progress->GetSceneObject().AddComponent<Engine::CanvasGroup>();
        for (int i = 0; i < 6; ++i) {
            Engine::RectTransform* dot =
                Child(progress->GetSceneObject(), "dot" + std::to_string(i));
            // The order matters: the dot test reads child 0 as empty, 1 as filled and 2 as the
            // marker.
            for (const char* part : {"empty", "filled", "marker"})
                Child(dot->GetSceneObject(), part);
            result->boxProgressDots.push_back(dot);
        }
        result->leftImage =
            Child(root, "design")->GetSceneObject().AddComponent<Engine::RawImage>();
        result->rightImage = Child(root, "cake")->GetSceneObject().AddComponent<Engine::RawImage>();
        Engine::RectTransform* row = Child(root, "stars");
        for (int i = 0; i < 3; ++i) {
            auto* star = Child(row->GetSceneObject(), "star" + std::to_string(i))
                             ->GetSceneObject()
                             .AddComponent<Engine::Image>();
            star->SetType(Engine::Image::Type::Filled);
            result->stars.push_back(star);
        }
        result->skeLight = Burst(row->GetSceneObject(), "light");
        for (int i = 0; i < 3; ++i)
            result->skeStars.push_back(Burst(row->GetSceneObject(), "burst" + std::to_string(i)));
    }

    Engine::BurstAnimation* Burst(Engine::SceneObject& parent, const std::string& name) {
        Engine::SceneObject& object = Child(parent, name)->GetSceneObject();
        // Switched off before the components are added, so that building the screen does not count
        // as a showing.
        object.SetActive(false);
        auto* burst = object.AddComponent<Engine::BurstAnimation>();
        burst->SetClip(burstClip);
        // Replaced on each build, so the map points into the newest screen and may be read only
        // while that screen exists.
        counters[name] = object.AddComponent<ShowCounter>();
        return burst;
    }

    UIResult* OpenResult(float match) {
        // Set before the screen opens, since the screen works out its coins from the match on
        // opening.
        gameplay.match = match;
        manager->OpenScene(SceneID::Result, true);
        // Gives the load up to 30 frames and returns null if the screen has not come by then.
        for (int i = 0; i < 30 && !manager->GetLoadedScene(SceneID::Result); ++i)
            Frames();
        return dynamic_cast<UIResult*>(manager->GetLoadedScene(SceneID::Result));
    }
    UIResult* Result() const {
        return dynamic_cast<UIResult*>(manager->GetLoadedScene(SceneID::Result));
    }
    /// Opens the screen and lets it show every button.
    UIResult* OpenAndWait(float match) {
        UIResult* result = OpenResult(match);
        // The limit of 600 frames stops a sequence that never ends from hanging the test. A null
        // screen skips the loop and is returned for the caller to check.
        for (int i = 0; i < 600 && result && !result->SequenceDone(); ++i)
            Frames();
        Seconds(0.3f);
        return result;
    }
    bool Shown(const std::string& burst) const { return counters.at(burst)->shown > 0; }
    int Shows(const std::string& burst) const { return counters.at(burst)->shown; }
    std::vector<SceneID> Scenes() const {
        std::vector<SceneID> ids;
        for (Tavi::SceneBase* scene : manager->VisibleScenes()) {
            // The coin overlay stays open beside the other scenes and would spoil the comparisons.
            if (scene->Id() != SceneID::GlobalUI)
                ids.push_back(scene->Id());
        }
        return ids;
    }

    std::shared_ptr<Engine::AnimationClip> burstClip = [] {
        auto clip = std::make_shared<Engine::AnimationClip>();
        Engine::AnimationTrack track;
        track.property = Engine::AnimatedProperty::LocalScale;
        track.keys = {{0.0f, Engine::Vector3(0)}, {0.3f, Engine::Vector3(1)}};
        clip->tracks = {track};
        return clip;
    }();
    std::map<std::string, ShowCounter*> counters;
    Tavi::Profile* profile = nullptr;
};

TEST_F(UIResultTest, CoinsComeFromTheMatchWithAFloorOfFive) {
    struct Case {
        float match;
        int coins;
    };
    // Twenty times the match with the fraction dropped, never under 5: 0.3 gives 6 and 0.99 gives
    // 19 from 19.8, while 0.1 would give 2 and is raised. Negative and NaN inputs land on the
    // floor too.
    for (Case c : {Case{0.0f, 5}, Case{0.1f, 5}, Case{0.25f, 5}, Case{0.3f, 6}, Case{0.5f, 10},
                   Case{0.99f, 19}, Case{1.0f, 20}, Case{-1.0f, 5}, Case{NAN, 5}}) {
        EXPECT_EQ(UIResult::CoinsForMatch(c.match), c.coins) << c.match;
    }
}

TEST_F(UIResultTest, PercentPicksThePraiseList) {
    struct Case {
        float match;
        int percent;
        const char* line;  // one member of the list
    };
    // 34 and 35, and 67 and 68, stand on either side of a change of list. A match below 0 is held
    // at 0, while 1.5 becomes 101 rather than 100.
    for (Case c :
         {Case{0.0f, 0, "TRY HARDER"}, Case{0.34f, 34, "TRY BETTER"}, Case{0.35f, 35, "COOL"},
          Case{0.67f, 67, "THAT WAS GOOD"}, Case{0.68f, 68, "MARVELOUS"},
          Case{1.0f, 100, "PERFECT"}, Case{1.5f, 101, "AWESOME"}, Case{-0.2f, 0, "TRY HARDER"}}) {
        SCOPED_TRACE(c.match);
        const int percent = UIResult::PercentOfMatch(c.match);
        EXPECT_EQ(percent, c.percent);
        const auto& lines = UIResult::ComplementTexts(percent);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    }
    std::set<std::string> drawn;
    // If the three lines are equally likely, the chance that 200 draws miss one is about 3 *
    // (2/3)^200, so the comparison of whole sets is steady.
    for (int i = 0; i < 200; ++i)
        drawn.insert(UIResult::GetComplementText(90));
    EXPECT_EQ(drawn, (std::set<std::string>{"AWESOME", "PERFECT", "MARVELOUS"}));
}

TEST_F(UIResultTest, OpeningShowsThePicturesAndHidesWhatComesLater) {
    profile->SetLevel(2);
    UIResult* result = OpenResult(0.1f);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->BonusCoin(), 5);
    // Match 0.1 earns the minimum of 5, so the doubled offer reads 10, while the reward label
    // waits at 0 for its count up.
    EXPECT_EQ(result->xCoinText->GetText(), "10");
    EXPECT_EQ(result->coinText->GetText(), "0");
    EXPECT_FALSE(result->coinText->GetTransform().Parent()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(result->nextButton->ActiveSelf() || result->restartButton->ActiveSelf() ||
                 result->xcoinButton->ActiveSelf() || result->keepButton->ActiveSelf());
    EXPECT_FALSE(result->stars[0]->GetTransform().Parent()->GetSceneObject().ActiveSelf());
    for (const auto& star : result->stars)
        EXPECT_EQ(star->FillAmount(), 0.0f);
    EXPECT_EQ(gameplay.Count("GetTextureForResult"), 1);
    EXPECT_EQ(gameplay.Count("HideUI"), 1);
    EXPECT_TRUE(Tavi::UIGlobal::CoinInfoWished());
    // The pictures sway between 10 and -20 degrees.
    Seconds(1.5f);
    const float z = result->leftImage->GetTransform().LocalEulerAngles().z;
    // Angles read back from 0 to 360, so -20 appears as 340. The two accepted ranges are 0 to 10
    // and 340 to 360, each with half a degree of slack.
    EXPECT_TRUE(z < 10.5f || z > 339.5f) << z;
}

TEST_F(UIResultTest, TheNewestDotIsTheLevelJustWon) {
    // The profile already holds the next level, hence won + 1. Thirteen wins go round the six dots
    // twice: level 6 lights dot 5, level 7 starts again at dot 0, and so does level 13.
    for (int won = 1; won <= 13; ++won) {
        SCOPED_TRACE(won);
        profile->SetLevel(won + 1);
        UIResult* result = OpenResult(1.0f);
        ASSERT_NE(result, nullptr);
        const int newest = (won - 1) % 6;
        for (int i = 0; i < 6; ++i) {
            Engine::Transform& dot = *result->boxProgressDots[static_cast<std::size_t>(i)];
            EXPECT_EQ(dot.GetChild(0)->GetSceneObject().ActiveSelf(), i > newest) << "dot " << i;
            EXPECT_EQ(dot.GetChild(1)->GetSceneObject().ActiveSelf(), i <= newest) << "dot " << i;
            EXPECT_EQ(dot.GetChild(2)->GetSceneObject().ActiveSelf(), i == newest) << "dot " << i;
        }
        EXPECT_TRUE(result->boxProgress->GetSceneObject().ActiveSelf());
        EXPECT_EQ(result->boxProgress->Alpha(), 0.0f) << "it fades in after 0.4 s";
        manager->CloseScene(SceneID::Result);
        Seconds(0.5f);
    }
}

TEST_F(UIResultTest, HalfAMatchFillsOneStarAndAHalf) {
    // The match is spread over three stars: 0.5 * 3 = 1.5 fills the first, half of the second and
    // none of the third. With the second short of the 0.8 that starts a burst, burst0 is the one
    // star burst shown.
    UIResult* result = OpenAndWait(0.5f);
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(result->stars[0]->FillAmount(), 1.0f);
    EXPECT_NEAR(result->stars[1]->FillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(result->stars[2]->FillAmount(), 0.0f);
    EXPECT_EQ(Shows("light"), 1);
    EXPECT_EQ(Shows("burst0"), 1);
    EXPECT_FALSE(Shown("burst1"));
    EXPECT_FALSE(Shown("burst2"));
    EXPECT_FALSE(result->skeStars[0]->GetSceneObject().ActiveSelf()) << "hidden when it ends";
    const auto& middle = UIResult::ComplementTexts(50);
    EXPECT_NE(std::find(middle.begin(), middle.end(), result->complementText->GetText()),
              middle.end());
    EXPECT_EQ(result->complementText->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(result->coinText->GetText(), "10");
}

TEST_F(UIResultTest, TheThirdBurstStartsAsTheThirdStarPassesFourFifths) {
    UIResult* result = OpenResult(1.0f);
    ASSERT_NE(result, nullptr);
    float before = 0.0f;
    // Keeps the fill from before each frame, so that when the burst shows up the crossing of 0.8
    // is known to lie within that one frame.
    for (int i = 0; i < 300 && !Shown("burst2"); ++i) {
        before = result->stars[2]->FillAmount();
        Frames();
    }
    ASSERT_TRUE(Shown("burst2"));
    EXPECT_LE(before, 0.8f);
    EXPECT_GT(result->stars[2]->FillAmount(), 0.8f);
    EXPECT_TRUE(Shown("burst0") && Shown("burst1"));
    Seconds(6.0f);
    for (const auto& star : result->stars)
        EXPECT_FLOAT_EQ(star->FillAmount(), 1.0f);
    // Six seconds later the count must still be 1: a star that stays past 0.8 does not start its
    // burst again.
    for (const char* burst : {"burst0", "burst1", "burst2"})
        EXPECT_EQ(Shows(burst), 1) << burst;
    EXPECT_EQ(result->coinText->GetText(), "20");
    EXPECT_EQ(result->xCoinText->GetText(), "40");
}

TEST_F(UIResultTest, TheButtonsComeOneAfterAnother) {
    UIResult* result = OpenResult(1.0f);
    // Waits for the doubling button, which comes first, and takes its appearance as the start for
    // timing the others.
    for (int i = 0; i < 300 && !result->xcoinButton->ActiveSelf(); ++i)
        Frames();
    EXPECT_FALSE(result->nextButton->ActiveSelf());
    Seconds(0.25f);
    EXPECT_TRUE(result->nextButton->ActiveSelf() && result->restartButton->ActiveSelf());
    // Active does not yet mean visible: these two are switched on at scale 0 and grow later, so
    // both the flag and the scale are checked.
    EXPECT_EQ(result->nextButton->GetTransform().LocalScale().x, 0.0f);
    Seconds(2.8f);
    EXPECT_EQ(result->nextButton->GetTransform().LocalScale().x, 0.0f) << "three seconds at 0";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(result->nextButton->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(result->restartButton->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(result->xcoinButton->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(result->keepButton->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(UIResultTest, NextFliesTwentyCoinsCountingUpAndCreditsOnce) {
    profile->SetLevel(3);
    profile->SetCoinAmount(100);
    UIResult* result = OpenAndWait(1.0f);
    Tavi::UIGlobal* overlay = Tavi::UIGlobal::Current();
    ASSERT_NE(overlay, nullptr);
    // Only the first click counts. A second payment would end at 140, and a replay would bring the
    // level down to 2.
    result->OnClickNext();
    result->OnClickNext();
    result->Replay();
    EXPECT_FALSE(result->CanClick());
    EXPECT_TRUE(result->dark->ActiveSelf());
    Frames(2);
    EXPECT_EQ(result->gemReward->ChildCount(), UIResult::REWARD_OBJECTS);
    std::vector<int> counted;
    // Ends when the screen has closed itself, after which result must not be read. Several coins
    // can land in one frame, so fewer than 20 values may be seen; the test asks for at least ten,
    // in rising order.
    for (int i = 0; i < 200 && Result(); ++i) {
        Frames();
        const int shown = std::stoi(overlay->coinText->GetText());
        if (counted.empty() || counted.back() != shown)
            counted.push_back(shown);
    }
    EXPECT_EQ(profile->CoinAmount(), 120);
    EXPECT_EQ(profile->Level(), 3) << "the replay after next was ignored";
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back(), 120);
    // One coin per arrival, 101 up to 120.
    EXPECT_GE(counted.size(), 10u);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
}

TEST_F(UIResultTest, AScreenKeptForReuseComesBackWithoutTheLastRewardsDimmingOrCoins) {
    profile->SetLevel(3);
    profile->SetCoinAmount(100);
    UIResult* first = OpenAndWait(1.0f);
    ASSERT_NE(first, nullptr);
    // Overrides the builder's choice, so closing switches the screen off instead of destroying it.
    // That is why the wait that follows looks at ActiveSelf() and not at Result().
    first->SetAliveAfterClose(true);
    first->OnClickNext();
    for (int i = 0; i < 300 && first->GetSceneObject().ActiveSelf(); ++i)
        Frames();
    ASSERT_FALSE(first->GetSceneObject().ActiveSelf()) << "closed and kept";
    ASSERT_EQ(profile->CoinAmount(), 120);

    UIResult* again = OpenAndWait(1.0f);
    ASSERT_EQ(again, first) << "the kept screen is shown again";
    EXPECT_FALSE(again->dark->ActiveSelf());
    EXPECT_FALSE(again->gemReward->GetSceneObject().ActiveSelf());
    EXPECT_EQ(again->gemReward->ChildCount(), 0);
    // A second reward has to work on the reused screen, with a full set of coins flying and 20
    // more credited: 100, 120, 140.
    again->OnClickNext();
    Frames(2);
    EXPECT_EQ(again->gemReward->ChildCount(), UIResult::REWARD_OBJECTS);
    for (int i = 0; i < 300 && again->GetSceneObject().ActiveSelf(); ++i)
        Frames();
    EXPECT_EQ(profile->CoinAmount(), 140);
}

TEST_F(UIResultTest, WhereNextGoesByTheBoxAndTheKeys) {
    struct Case {
        const char* what;
        int levelAfterWin;
        int keys;
        bool boxFilled;
        std::vector<SceneID> scenes;
        int gameplayBuilds;
    };
    // A gameplayBuilds of 1 means no new level was built, and 2 that a fresh one was loaded. The
    // order of choice is the filled box, then three keys, then the next level; the second row has
    // both box and keys to prove it.
    const Case cases[] = {
        {"a sixth level fills a box", 7, 0, true, {SceneID::Gameplay}, 1},
        {"the box wins over the keys", 13, 3, true, {SceneID::Gameplay}, 1},
        {"three keys open the chest room", 6, 3, false, {SceneID::ChestRoom}, 1},
        {"otherwise the next level", 6, 2, false, {SceneID::Gameplay}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        builds.clear();
        // Each row starts from an open Gameplay and no chest room, whatever the last row left
        // behind.
        manager->CloseScene(SceneID::ChestRoom);
        manager->OpenScene(SceneID::Gameplay);
        Seconds(0.5f);
        builds.clear();
        // Stands for the level that is open now, so a later load takes the count to 2 in whichever
        // row it happens.
        builds["Gameplay"] = 1;
        profile->SetLevel(c.levelAfterWin);
        profile->SetKeyAmount(c.keys);
        gameplay.boxFilled = c.boxFilled;
        UIResult* result = OpenAndWait(0.8f);
        ASSERT_NE(result, nullptr);
        result->OnClickNext();
        Seconds(4.0f);
        EXPECT_EQ(Result(), nullptr) << "the result screen has closed";
        EXPECT_EQ(Scenes(), c.scenes);
        EXPECT_EQ(builds["Gameplay"], c.gameplayBuilds);
    }
}

TEST_F(UIResultTest, TheNextLevelWaitsForAnInterstitialBehindTheShield) {
    profile->SetLevel(6);
    profile->SetKeyAmount(2);
    Tavi::Ads::Instance()->Init("test-key");
    UIResult* result = OpenAndWait(1.0f);
    // Next() is called directly, without the coin flight that OnClickNext() starts. Two keys are
    // too few for the chest room, so the way leads to the next level.
    result->Next();
    const auto events = Tavi::Ads::Instance()->DumpState()["events"];
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "interstitial_request");
    Seconds(1.0f);
    EXPECT_EQ(builds["Gameplay"], 2);
}

TEST_F(UIResultTest, ReplayGoesBackALevelWithoutCoinsAndOnlyOnce) {
    profile->SetLevel(5);
    profile->SetCoinAmount(30);
    UIResult* result = OpenAndWait(1.0f);
    // The profile goes from 5 back to 4 once. A second step would give 3, and the late next click
    // would add 20 coins to the 30.
    result->Replay();
    result->Replay();
    result->OnClickNext();
    Seconds(2.0f);
    EXPECT_EQ(profile->Level(), 4);
    EXPECT_EQ(profile->CoinAmount(), 30);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(builds["Gameplay"], 2);
    EXPECT_EQ(gameplay.Count("HideCompleteButton"), 1);
}

TEST_F(UIResultTest, KeepSavesBothPicturesAndSaysWhereOrThatItFailed) {
    profile->SetLevel(4);  // level 3 was won
    UIResult* result = OpenAndWait(1.0f);
    // One flat colour per picture means the centre pixel of each place tells which picture was
    // drawn there.
    auto solid = [](const Engine::Color& color) {
        auto texture = std::make_shared<Engine::Texture2D>(Tavi::KeptPicture::CAKE_SIZE,
                                                           Tavi::KeptPicture::CAKE_SIZE);
        texture->Fill(color);
        return texture;
    };
    result->leftImage->SetTexture(solid({1, 0, 0, 1}));
    result->rightImage->SetTexture(solid({0, 0, 1, 1}));
    const Engine::ToastService& toasts = Engine::ToastService::Of(world);
    // The picture is written off the main thread; its outcome arrives in a later frame.
    auto keep = [&] {
        result->OnClickKeep();
        EXPECT_TRUE(result->KeepingPicture());
        for (int frame = 0; frame < 10000 && result->KeepingPicture(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames();
        }
        EXPECT_FALSE(result->KeepingPicture());
    };

    // A file where the folder should be: the write fails, the player is told, nothing moves.
    { std::ofstream(temp / "blocked") << "a file"; }
    Engine::PicturesFolder::SetPath(temp / "blocked");
    const std::size_t warnings = Engine::Log::WarningCount();
    keep();
    EXPECT_TRUE(result->KeptPicturePath().empty());
    EXPECT_GT(Engine::Log::WarningCount(), warnings);
    ASSERT_FALSE(toasts.History().empty());
    EXPECT_EQ(toasts.History().back(), "Could not save the picture");
    EXPECT_TRUE(result->CanClick()) << "the way on stays open";

    Engine::PicturesFolder::SetPath(temp / "pictures");
    keep();
    const std::filesystem::path kept = result->KeptPicturePath();
    // The name uses the level just won, one below the profile's 4.
    ASSERT_EQ(kept, temp / "pictures" / "frosting-level-3.png");
    EXPECT_EQ(toasts.History().back(), "Picture saved to " + kept.string());
    const std::optional<Engine::ImageData> image = Engine::ImageFile::Load(kept.string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, Tavi::KeptPicture::WIDTH);
    EXPECT_EQ(image->height, Tavi::KeptPicture::HEIGHT);
    auto at = [&](Tavi::KeptPicture::Place place) {
        // The place is a corner, so half the cake size reaches the middle of the picture, and y *
        // width + x finds it in the row-by-row pixel array.
        const int x = place.x + Tavi::KeptPicture::CAKE_SIZE / 2;
        const int y = place.y + Tavi::KeptPicture::CAKE_SIZE / 2;
        return image->pixels[static_cast<std::size_t>(y) * image->width + x];
    };
    EXPECT_EQ(at(Tavi::KeptPicture::DESIGN_PLACE), Engine::Color32(255, 0, 0));
    EXPECT_EQ(at(Tavi::KeptPicture::CAKE_PLACE), Engine::Color32(0, 0, 255));

    // Keeping it again adds a picture beside the first one.
    keep();
    EXPECT_EQ(result->KeptPicturePath(), temp / "pictures" / "frosting-level-3-2.png");
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The folder was set by a static call and is not tied to the fixture, so the test puts it back
    // itself.
    Engine::PicturesFolder::ResetPath();
}

TEST_F(UIResultTest, WatchingTheReplayReloadsTheLevelWithoutCoinsOrProgressOnlyWithARecording) {
    struct Case {
        bool recorded;
        bool shown;
        int gameplayBuilds;
    };
    // Watching keeps level 5, where a replay would go back to 4. In the second row the button is
    // hidden and the handler is called all the same, to show that it does nothing without a
    // recording.
    for (const Case c : {Case{true, true, 2}, Case{false, false, 1}}) {
        SCOPED_TRACE(c.recorded ? "recorded" : "not recorded");
        gameplay.recorded = c.recorded;
        profile->SetLevel(5);
        profile->SetCoinAmount(30);
        // Set back to 1 for the one level open at the start of a row, as the first row ends with
        // 2.
        builds["Gameplay"] = 1;
        UIResult* result = OpenAndWait(1.0f);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->watchButton->ActiveSelf(), c.shown);
        result->OnClickWatch();
        result->OnClickWatch();
        Seconds(2.0f);
        EXPECT_EQ(profile->Level(), 5);
        EXPECT_EQ(profile->CoinAmount(), 30);
        EXPECT_EQ(builds["Gameplay"], c.gameplayBuilds);
        if (c.recorded) {
            EXPECT_EQ(Result(), nullptr);
        } else {
            // Nothing to watch: the screen stays and still moves on.
            ASSERT_EQ(Result(), result);
            EXPECT_TRUE(result->CanClick());
            manager->CloseScene(SceneID::Result);
            Seconds(1.0f);
        }
    }
}

class UIResultAdsTest : public UIResultTest {
protected:
    void SetUp() override {
        UIResultTest::SetUp();
        // The local ad service must be in place before Init(), and its load delay of 0.2 s is well
        // within the second that follows, so a rewarded video is ready when a test begins.
        Sdk::Services::Get().ads = std::make_unique<Sdk::LocalAds>(
            Sdk::LocalAds::Settings{.loadDelaySeconds = 0.2}, Sdk::LocalAds::Overrides{});
        Tavi::Ads::Instance()->Init("test-key");
        Seconds(1.0f);
        ASSERT_TRUE(Tavi::Ads::Instance()->RewardedVideoReady());
    }
    Sdk::LocalAds& Network() { return *Sdk::Services::Get().ads; }
    void WatchTo(double seconds) {
        // Steps of a quarter second, rounded up: 5.2 s takes 21 ticks and lasts 5.25 s, so the
        // time asked for is reached.
        for (double t = 0; t < seconds; t += 0.25)
            world.Tick(0.25f);
    }
};

TEST_F(UIResultAdsTest, AWatchedVideoDoublesTheReward) {
    profile->SetLevel(4);
    profile->SetCoinAmount(10);
    UIResult* result = OpenAndWait(1.0f);
    result->OnClickAds();
    Frames(2);
    ASSERT_EQ(Network().Showing(), Sdk::LocalAds::View::RewardedVideo);
    EXPECT_EQ(Network().ShowingPlacement(), "gameplay_skip");
    // Goes just past the full length, so the closing that follows counts as a watched video.
    WatchTo(Network().ActiveSettings().rewardedSeconds + 0.2);
    Network().CloseAd();
    Frames(2);
    EXPECT_TRUE(result->XCoinClamed());
    EXPECT_TRUE(result->RewardFlightRunning());
    EXPECT_TRUE(result->CanClick()) << "the doubled reward does not use up the next button";
    Seconds(4.0f);
    // 10 coins plus twice the 20 of a full match.
    EXPECT_EQ(profile->CoinAmount(), 50);
    EXPECT_EQ(Result(), nullptr) << "the flight ends by moving on";
}

TEST_F(UIResultAdsTest, AVideoLeftEarlyLeavesTheScreenWaiting) {
    profile->SetCoinAmount(10);
    UIResult* result = OpenAndWait(1.0f);
    result->OnClickAds();
    Frames(2);
    // Past the point where the ad may be closed but not to its end, so no reward is earned and the
    // player still has the next button.
    WatchTo(Network().ActiveSettings().rewardedCloseAfterSeconds + 0.2);
    Network().CloseAd();
    Seconds(3.0f);
    ASSERT_EQ(Result(), result);
    EXPECT_FALSE(result->XCoinClamed());
    EXPECT_FALSE(result->RewardFlightRunning());
    EXPECT_EQ(profile->CoinAmount(), 10);
    EXPECT_TRUE(result->nextButton->ActiveSelf());
    EXPECT_TRUE(result->CanClick());
}

}  // namespace
