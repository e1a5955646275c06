/*
 * Checks the coin overlay through UIGlobal's static calls, on a small scene built by hand. The
 * fixture registers a builder, and the overlay appears some frames after a wish to show or hide
 * the coin panel, so the tests run frames before they read through UIGlobal::Current(), which the
 * helpers use without a null check. From then on they follow the slides by the panel's anchored
 * position, and read the two labels to see amounts written directly or passed on from the profile.
 */
#include "game/screens/UIGlobal.h"

#include "ScreensFixture.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/framework/Preference.h"

namespace {

using Tavi::UIGlobal;

class UIGlobalTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["GlobalUI"] = [this](Engine::SceneObject& root) {
            auto* overlay = root.AddComponent<UIGlobal>();
            Engine::RectTransform* panel = Child(root, "coins", {400, 120});
            // Anchor and pivot both sit at the top centre, so an anchored position of (0, 0) puts
            // the panel flush with the top edge and a positive y lifts it off the screen. The
            // checks on HIDDEN_Y and on the slide rest on this.
            panel->SetAnchors({0.5f, 1}, {0.5f, 1});
            panel->SetPivot({0.5f, 1});
            overlay->coinTransform = panel;
            overlay->coinText = Child(panel->GetSceneObject(), "count")
                                    ->GetSceneObject()
                                    .AddComponent<Engine::Text>();
            overlay->coinTextShadow = Child(panel->GetSceneObject(), "shadow")
                                          ->GetSceneObject()
                                          .AddComponent<Engine::Text>();
            overlay->coinAnimTarget =
                Child(panel->GetSceneObject(), "target", {10, 10}, {-150, -60});
        };
    }

    Engine::Vector2 PanelPosition() const {
        return UIGlobal::Current()->coinTransform->AnchoredPosition();
    }
    std::string Label() const { return UIGlobal::Current()->coinText->GetText(); }
    std::string Shadow() const { return UIGlobal::Current()->coinTextShadow->GetText(); }
};

TEST_F(UIGlobalTest, TheFirstWishOpensTheOverlayOnceWithThePanelHidden) {
    EXPECT_EQ(UIGlobal::Current(), nullptr);
    // No frame runs between these calls, and the wish turns from hidden to shown before the
    // overlay is looked at. One build has to serve them, with the last wish deciding where the
    // panel goes.
    UIGlobal::HideCoinInfo();
    UIGlobal::ShowCoinInfo();
    UIGlobal::s();
    Frames(3);
    EXPECT_EQ(builds["GlobalUI"], 1);
    ASSERT_NE(UIGlobal::Current(), nullptr);
    EXPECT_EQ(manager->VisibleScenes().size(), 1u);
    // It starts hidden and slides down towards the wish.
    EXPECT_GT(PanelPosition().y, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(PanelPosition(), Engine::Vector2(0, 0));
    EXPECT_TRUE(UIGlobal::Current()->CoinInfoVisible());
    UIGlobal::Hide();
    Seconds(0.5f);
    EXPECT_EQ(PanelPosition(), Engine::Vector2(0, UIGlobal::HIDDEN_Y));
    EXPECT_EQ(builds["GlobalUI"], 1);
}

TEST_F(UIGlobalTest, AWishChangedDuringASlideIsTakenUpAfterIt) {
    UIGlobal::ShowCoinInfo();
    Frames(3);
    ASSERT_TRUE(UIGlobal::Current()->AnimatingCoinInfo());
    UIGlobal::HideCoinInfo();  // show, then hide within one slide
    int frames = 0;
    // The loop ends at the first frame on which the flag reads false, which has to be the gap
    // between the two slides. If the flag never dropped, the cap would leave frames at 61 and the
    // limit of 18 would fail.
    while (UIGlobal::Current()->AnimatingCoinInfo() && frames++ < 60)
        Frames(1);
    EXPECT_EQ(PanelPosition().y, 0.0f) << "the first slide runs to its end";
    EXPECT_LE(frames, 18);
    Seconds(0.5f);
    EXPECT_EQ(PanelPosition().y, UIGlobal::HIDDEN_Y);
    EXPECT_FALSE(UIGlobal::Current()->CoinInfoVisible());
    EXPECT_FALSE(UIGlobal::Current()->AnimatingCoinInfo());
}

TEST_F(UIGlobalTest, CoinAmountWithoutAnOverlayDoesNothing) {
    Engine::Vibrator::Current().ClearRequests();
    UIGlobal::ShowCoinAmount(42);
    Frames(2);
    EXPECT_EQ(UIGlobal::Current(), nullptr);
    EXPECT_EQ(builds["GlobalUI"], 0);
    EXPECT_EQ(Engine::Vibrator::Current().RequestCount(), 0u);
}

TEST_F(UIGlobalTest, CoinAmountWritesBothLabelsWithAFlashVibration) {
    UIGlobal::ShowCoinInfo();
    Frames(3);
    Engine::Vibrator::Current().ClearRequests();
    UIGlobal::ShowCoinAmount(42);
    EXPECT_EQ(Label(), "42");
    EXPECT_EQ(Shadow(), "42");
    ASSERT_EQ(Engine::Vibrator::Current().Requests().size(), 1u);
    EXPECT_EQ(Engine::Vibrator::Current().Requests()[0].durationMs, 10);
    EXPECT_EQ(Engine::Vibrator::Current().Requests()[0].amplitude, 40);

    // With vibration off the label still changes, but the request count stays at the 1 left by the
    // first call.
    Tavi::Preference::Instance()->SetVibrationOn(false);
    UIGlobal::ShowCoinAmount(43);
    EXPECT_EQ(Label(), "43");
    EXPECT_EQ(Engine::Vibrator::Current().Requests().size(), 1u);
}

TEST_F(UIGlobalTest, TheLabelsFollowTheProfileBalance) {
    Tavi::Profile::Instance()->SetCoinAmount(7);
    UIGlobal::ShowCoinInfo();
    Frames(3);
    EXPECT_EQ(Label(), "7");
    Tavi::Profile::Instance()->SetCoinAmount(250);
    Frames(1);  // delivered by this frame's event dispatch
    EXPECT_EQ(Label(), "250");
    EXPECT_EQ(Shadow(), "250");
}

TEST_F(UIGlobalTest, FlyingCoinsAimInReferenceUnits) {
    UIGlobal::ShowCoinInfo();
    // The target is a child of the sliding panel, so the slide must be over before its position is
    // compared.
    Seconds(0.5f);
    UIGlobal* overlay = UIGlobal::Current();
    const float scale = overlay->GetTransform().LossyScale().x;
    const Engine::Vector3 target = UIGlobal::CoinAnimationTarget();
    const Engine::Vector3 world = overlay->coinAnimTarget->Position();
    EXPECT_NEAR(target.x, world.x / scale, 1e-3f);
    EXPECT_NEAR(target.y, world.y / scale, 1e-3f);

    // Dividing by the canvas scale cancels the surface size: x 390 at scale 1 and x 195 at scale
    // 0.5 both give 390.
    Engine::Screen::SetSurface({.width = 540, .height = 960, .dpi = 160, .framebuffer = 0});
    Seconds(0.1f);
    const Engine::Vector3 half = UIGlobal::CoinAnimationTarget();
    EXPECT_NEAR(half.x, target.x, 0.5f) << "the same point on a smaller screen";
    EXPECT_NEAR(half.y, target.y, 0.5f);
}

}  // namespace
