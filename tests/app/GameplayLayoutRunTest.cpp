// The game as a player starts it, at the screen shapes players have, with the home screen up
// over the first level and while the bot pipes the first ring: nothing the player reads or presses
// covers another or leaves the screen, and a picture of each run is kept beside the test binary.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct WindowSize {
    int width;
    int height;
};

std::string Name(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

/// A moment of the first level's run: the frames run and whether the bot is piping by then.
struct Moment {
    const char* name;
    int frames;
    bool piping;
};

class GameplayLayoutRun : public ::testing::TestWithParam<std::tuple<WindowSize, Moment>> {};

TEST_P(GameplayLayoutRun, NothingOverlapsOrLeavesTheScreen) {
    const auto [size, moment] = GetParam();
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    const std::filesystem::path shots =
        std::filesystem::path(FROSTING_TEST_BINARY_DIR) / "screenshots" / "layout";
    std::filesystem::create_directories(shots);
    const auto picture = shots / (std::string(moment.name) + "-" + Name(size) + ".png");
    ASSERT_EQ(
        Testing::GameProcess(
            FROSTING_BINARY,
            {"--headless", "--fixed-dt", "0.016667", "--seed", "7", "--frames",
             std::to_string(moment.frames), "--autoplay", "perfect", "--width",
             std::to_string(size.width), "--height", std::to_string(size.height), "--data-dir",
             data.Path().string(), "--dump-state", dump.string(), "--screenshot", picture.string()},
            data / "log.txt")
            .Wait(),
        0);
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    const auto& ui = state["ui"];
    const float w = ui["screen"][0].get<float>(), h = ui["screen"][1].get<float>();
    EXPECT_LE(w, static_cast<float>(size.width));
    EXPECT_EQ(h, static_cast<float>(size.height));
    bool optionShown = false;
    for (const auto& e : ui["elements"])
        optionShown =
            optionShown || e["path"].get<std::string>().find("OptionHub") != std::string::npos;
    if (moment.piping) {
        EXPECT_TRUE(optionShown) << "the colour buttons are up";
    }
    for (const auto& pair : ui["overlaps"])
        ADD_FAILURE() << pair[0].get<std::string>() << " overlaps " << pair[1].get<std::string>();
    for (const auto& path : ui["offScreen"])
        ADD_FAILURE() << path.get<std::string>() << " leaves the " << w << "x" << h << " screen";
    EXPECT_TRUE(std::filesystem::exists(picture));
}

// At frame 30 the home screen is still waiting for the first tap; by frame 170 the bot holds
// the colour and the bag is halfway round the ring.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GameplayLayoutRun,
    ::testing::Combine(::testing::Values(WindowSize{540, 960}, WindowSize{1080, 2400},
                                         WindowSize{1536, 2048}, WindowSize{1920, 1080}),
                       ::testing::Values(Moment{"home", 30, false}, Moment{"piping", 170, true})),
    [](const auto& info) {
        return std::string(std::get<1>(info.param).name) + "_" + Name(std::get<0>(info.param));
    });

}  // namespace
