/*
 * Opens the rating and exit popups through the screen stack and checks what each choice leaves
 * behind: logged events, requests to open a page, the popups still visible and whether the world
 * is quitting. The builders supply just the objects the two components need, and the waits are
 * counted in fixed frames, so the closing delay can be bracketed closely.
 */
#include "ScreensFixture.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/ui/Button.h"
#include "game/screens/AppLinks.h"
#include "game/screens/UIExit.h"
#include "game/screens/UIRate.h"

namespace {

using Tavi::SceneID;

class RateExitTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["Rate"] = [](Engine::SceneObject& root) {
            auto* rate = root.AddComponent<Tavi::UIRate>();
            rate->thankButton =
                Child(root, "thanks")->GetSceneObject().AddComponent<Engine::Button>();
            // The order matters: UIRate hides the first three entries together after a rating,
            // while the fourth, "close", stays.
            for (const char* name : {"title", "stars", "later", "close"})
                rate->buttons.push_back(&Child(root, name)->GetSceneObject());
        };
        builders["Exit"] = [](Engine::SceneObject& root) { root.AddComponent<Tavi::UIExit>(); };
    }
    bool ThanksShown(const Tavi::UIRate& rate) const {
        return rate.thankButton->GetSceneObject().ActiveSelf();
    }
    bool ControlsShown(const Tavi::UIRate& rate) const {
        return rate.buttons[0]->ActiveSelf() && rate.buttons[1]->ActiveSelf() &&
               rate.buttons[2]->ActiveSelf();
    }
};

TEST_F(RateExitTest, EveryRatingIsLoggedThankedAndClosedAfterASecond) {
    // All five ratings run in one world, so each round after the first also proves that a reopened
    // popup has put its controls back.
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        auto* rate = Open<Tavi::UIRate>(SceneID::Rate, true);
        ASSERT_NE(rate, nullptr);
        EXPECT_FALSE(ThanksShown(*rate));
        EXPECT_TRUE(ControlsShown(*rate)) << "reopened, it asks again";
        // Requests pile up over the rounds, so each round compares with the number present before
        // its rating.
        const std::size_t opened = Engine::UrlLauncher::Current().Requests().size();
        rate->Rate(stars);
        EXPECT_EQ(Events().back(), "rate_select_" + std::to_string(stars));
        EXPECT_TRUE(ThanksShown(*rate));
        EXPECT_FALSE(rate->buttons[0]->ActiveSelf() || rate->buttons[1]->ActiveSelf() ||
                     rate->buttons[2]->ActiveSelf());
        EXPECT_TRUE(rate->buttons[3]->ActiveSelf()) << "only the first three go together";
        const auto& requests = Engine::UrlLauncher::Current().Requests();
        // Only 4 and 5 stars lead to the store page; 1 to 3 must add no request.
        if (stars > 3) {
            ASSERT_EQ(requests.size(), opened + 1);
            EXPECT_EQ(requests.back().url, Tavi::AppLinks::StorePage());
        } else {
            EXPECT_EQ(requests.size(), opened);
        }
        // These are 54 frames, just short of the second, so the popup must still be there. The
        // next 0.2 seconds bring it to 66 frames, or 1.1 seconds, when it must be gone.
        Seconds(0.9f);
        EXPECT_EQ(manager->VisiblePopups().size(), 1u);
        Seconds(0.2f);
        EXPECT_TRUE(manager->VisiblePopups().empty());
    }
}

TEST_F(RateExitTest, TheStorePageIsThePrefixAndTheAppId) {
    EXPECT_EQ(Tavi::AppLinks::StorePage(), std::string(Tavi::AppLinks::StorePagePrefix()) +
                                               std::string(Tavi::AppLinks::ApplicationId()));
    EXPECT_TRUE(Engine::UrlLauncher::Current().IsAllowed(Tavi::AppLinks::StorePage()));
}

TEST_F(RateExitTest, TheBackKeyClosesEitherPopup) {
    for (SceneID id : {SceneID::Rate, SceneID::Exit}) {
        Open<Tavi::Popup>(id, true);
        ASSERT_EQ(manager->VisiblePopups().size(), 1u);
        // The key is held for one tick so the popup can see it, then released so the next round
        // starts with a fresh press.
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Frames(1);
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Seconds(0.5f);
        EXPECT_TRUE(manager->VisiblePopups().empty());
    }
    // Back on the exit popup only closes it; it must not be taken as agreeing to quit.
    EXPECT_FALSE(world.IsQuitting());
}

TEST_F(RateExitTest, ExitQuitsTheGameAndBackDoesNot) {
    auto* exit = Open<Tavi::UIExit>(SceneID::Exit, true);
    exit->Back();
    Seconds(0.5f);
    EXPECT_TRUE(manager->VisiblePopups().empty());
    EXPECT_FALSE(world.IsQuitting());
    // The first popup was closed by Back, so the screen is opened again and its pointer fetched
    // anew.
    exit = Open<Tavi::UIExit>(SceneID::Exit, true);
    exit->Exit();
    EXPECT_TRUE(world.IsQuitting());
}

}  // namespace
