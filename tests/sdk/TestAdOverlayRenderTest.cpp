// The test ads drawn for real on the headless context: over whatever the game's cameras drew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"
#include "tests/engine/render/RenderTestContext.h"

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
// What the camera clears to, and so what a pixel shows wherever no ad covers it.
const Engine::Color GAME = Engine::Color::FromBytes(30, 160, 60);

// Each test starts with an interstitial, a banner and a rewarded video loaded but not shown, over
// a camera that fills the screen with GAME.
class TestAdOverlayRenderTest : public testing::Test {
protected:
    void SetUp() override {
        Sdk::Services::Reset();
        Engine::Testing::UseHeadlessScreen(WIDTH, HEIGHT);
        Engine::RenderSystem::Install(world);
        auto* camera = Engine::SceneObject::Create("camera")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(GAME);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        // With no load delay, the single tick at the end of SetUp is enough to finish the loads.
        ads = std::make_unique<Sdk::LocalAds>(Sdk::LocalAds::Settings{.loadDelaySeconds = 0.0},
                                              Sdk::LocalAds::Overrides{});
        ads->Init("key");
        ads->LoadInterstitial();
        ads->LoadBanner(Sdk::BannerSize::Smart, Sdk::BannerPosition::Bottom);
        world.Tick(0.02f);
    }
    void TearDown() override { Sdk::Services::Reset(); }

    // Runs one more frame, so that a show or close just asked for is drawn, then reads the screen
    // back. With the environment variable set, each picture is also saved under the test's name
    // and a running number, as in AFullScreenAdHidesTheGame2.png for the second.
    std::shared_ptr<Engine::Texture2D> Draw() {
        world.Tick(0.02f);
        auto screen = Engine::RenderSystem::CaptureScreen();
        if (const char* folder = std::getenv("FROSTING_TEST_PICTURES"))
            screen->SavePng(std::string(folder) + "/" +
                            testing::UnitTest::GetInstance()->current_test_info()->name() +
                            std::to_string(++drawn) + ".png");
        return screen;
    }
    // Allows 0.03 per channel, about 7 steps of 255, for rounding in drawing and reading back.
    // Alpha is not compared.
    static bool Near(const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f &&
               std::abs(a.b - b.b) < 0.03f;
    }

    Engine::World world;
    std::unique_ptr<Sdk::LocalAds> ads;
    int drawn = 0;
};

TEST_F(TestAdOverlayRenderTest, TheBannerCoversTheBottomStripOnly) {
    ads->DisplayBanner();
    const auto screen = Draw();
    // 50 density-independent pixels at the headless screen's density.
    EXPECT_FALSE(Near(screen->GetPixel(WIDTH / 2, 2), GAME));
    // Sampled in the corner of the strip to meet its plain background. Rows count from the bottom,
    // so HEIGHT - 2 below is at the top of the screen.
    EXPECT_TRUE(Near(screen->GetPixel(5, 5), Engine::Color{0.2f, 0.45f, 0.85f}));
    EXPECT_TRUE(Near(screen->GetPixel(WIDTH / 2, HEIGHT / 2), GAME));
    EXPECT_TRUE(Near(screen->GetPixel(WIDTH / 2, HEIGHT - 2), GAME));
}

TEST_F(TestAdOverlayRenderTest, AFullScreenAdHidesTheGame) {
    ads->ShowInterstitial("FS60");
    const auto screen = Draw();
    // Samples near the bottom left corner, the centre, the right edge and the top, so an ad that
    // leaves a margin on those sides is noticed.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{WIDTH / 2, HEIGHT / 2},
                               std::pair{WIDTH - 3, HEIGHT / 2}, std::pair{WIDTH / 2, HEIGHT - 3}})
        EXPECT_FALSE(Near(screen->GetPixel(x, y), GAME)) << x << "," << y;
    ads->CloseAd();
    const auto after = Draw();
    EXPECT_TRUE(Near(after->GetPixel(WIDTH / 2, HEIGHT / 2), GAME));
}

TEST_F(TestAdOverlayRenderTest, ARewardedVideosCountdownBarFillsAsTimePasses) {
    ads->ShowRewardedVideo("Shop");
    for (int i = 0; i < 125; ++i)  // 2.5 of the 5 seconds
        world.Tick(0.02f);
    // Draw adds a tick, so the picture shows 2.52 of 5 seconds, a bar about half full. The samples
    // at 29% and 71% of the width fall at x = 78 and 191, well to either side of its end.
    const auto screen = Draw();
    const int y = static_cast<int>(0.16f * HEIGHT);
    const Engine::Color bar = screen->GetPixel(static_cast<int>(WIDTH * 0.29f), y);
    const Engine::Color rest = screen->GetPixel(static_cast<int>(WIDTH * 0.71f), y);
    EXPECT_TRUE(Near(bar, Engine::Color{0.35f, 0.8f, 0.45f}));
    EXPECT_FALSE(Near(rest, Engine::Color{0.35f, 0.8f, 0.45f}));
}

}  // namespace
