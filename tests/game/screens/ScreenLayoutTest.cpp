// The authored screens at the shapes of screen players have: phones from 9:16 to 9:21,
// a 3:4 tablet and a landscape desktop window (where the game keeps a phone's shape in the
// middle). Nothing a player reads or presses may cover another or leave the screen.

#include <filesystem>
#include <sstream>

#include "engine/render/Pillarbox.h"
#include "engine/ui/LayoutProbe.h"
#include "tests/game/screens/AuthoredScreensFixture.h"

namespace {

using Tavi::SceneID;

struct WindowSize {
    int width;
    int height;
};

std::string Name(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

class ScreenLayoutTest : public Testing::AuthoredScreensFixture,
                         public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        AuthoredScreensFixture::SetUp();
        const WindowSize size = GetParam();
        Engine::Testing::UseHeadlessScreen(size.width, size.height);
        pillarbox.Prepare({size.width, size.height}, Engine::Screen::Dpi(),
                          Engine::Screen::Framebuffer());
    }

    /// Fails for each pair of elements that overlap and each that leaves the screen.
    void ExpectClean(const std::string& what) {
        SCOPED_TRACE(what + " at " + Name(GetParam()));
        const auto elements = Engine::LayoutProbe::Collect(world);
        EXPECT_FALSE(elements.empty());
        for (const auto& [a, b] : Engine::LayoutProbe::Overlaps(elements))
            ADD_FAILURE() << Describe(elements[a]) << " overlaps " << Describe(elements[b]);
        const auto w = static_cast<float>(Engine::Screen::Width());
        const auto h = static_cast<float>(Engine::Screen::Height());
        for (std::size_t i : Engine::LayoutProbe::OffScreen(elements, w, h))
            ADD_FAILURE() << Describe(elements[i]) << " leaves the " << w << "x" << h << " screen";
    }

    static std::string Describe(const Engine::LaidOutElement& e) {
        std::ostringstream out;
        out << Engine::LayoutProbe::KindName(e.kind) << " " << e.path << " [" << e.rect.x << ","
            << e.rect.y << " " << e.rect.width << "x" << e.rect.height << "]";
        return out.str();
    }

    /// The whole window as the player sees it, kept beside the test binary.
    void Shoot(const std::string& screen) {
        const std::filesystem::path folder =
            std::filesystem::path(FROSTING_TEST_BINARY_DIR) / "screenshots" / "layout";
        std::filesystem::create_directories(folder);
        pillarbox.Compose();
        const auto path = folder / (screen + "-" + Name(GetParam()) + ".png");
        EXPECT_TRUE(pillarbox.Active() ? pillarbox.SaveScreenshot(path.string())
                                       : Engine::RenderSystem::SaveScreenshot(path.string()));
    }

    Engine::Pillarbox pillarbox;
};

TEST_P(ScreenLayoutTest, TheHomeScreenAndTheSettingsPopup) {
    auto* home = Open<Tavi::UIHome>(SceneID::Home);
    ASSERT_NE(home, nullptr);
    ExpectClean("home");
    Shoot("home");
    manager->OpenPopup(SceneID::Settings);
    Seconds(1.0f);
    ASSERT_EQ(TopPopup(), SceneID::Settings);
    Shoot("settings");
    // The popup shield dims the home screen behind; only the popup's own elements count.
    const auto elements = Engine::LayoutProbe::Collect(world);
    std::size_t inPopup = 0;
    for (const auto& e : elements)
        inPopup += e.path.starts_with("Settings") ? 1 : 0;
    EXPECT_GT(inPopup, 0u);
    for (const auto& [a, b] : Engine::LayoutProbe::Overlaps(elements)) {
        if (elements[a].path.starts_with("Settings") && elements[b].path.starts_with("Settings"))
            ADD_FAILURE() << Describe(elements[a]) << " overlaps " << Describe(elements[b]);
    }
}

TEST_P(ScreenLayoutTest, TheResultScreenOnceEveryButtonIsShownAndDuringTheCoinFlight) {
    gameplay.match = 0.93f;
    gameplay.recorded = true;
    manager->OpenScene(SceneID::Result);
    Seconds(1.1f);
    Shoot("result-stars");
    auto* result = dynamic_cast<Tavi::UIResult*>(manager->GetLoadedScene(SceneID::Result));
    ASSERT_NE(result, nullptr);
    for (int i = 0; i < 600 && !result->SequenceDone(); ++i)
        Seconds(1.0f / 60.0f);
    Seconds(0.5f);
    ExpectClean("result");
    Shoot("result");
    Tap(CentreOf(*result, "Next"));
    Seconds(0.9f);
    Shoot("result-coins");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 2400},
                                           WindowSize{1536, 2048}, WindowSize{1920, 1080}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
