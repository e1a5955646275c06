// The game booted on a copy of its content whose level list starts with a level of free
// sprinkle pouring: the bot pours every expected kind and waits for the pieces to land before
// it completes the step, while random play pours the wrong kinds or too little.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

/// The arguments of a one-level run of `mode` on the content in `assets`.
std::vector<std::string> RunOn(const std::filesystem::path& data,
                               const std::filesystem::path& assets, const std::string& mode) {
    std::vector<std::string> args = Testing::OneLevelBotRun(data, (data / "none.json").string());
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--autoplay")
            args[i + 1] = mode;
    }
    args.insert(args.end(), {"--assets", assets.string()});
    return args;
}

TEST(SprinkleRun, TheBotPoursAFreeSprinkleLevelAndRandomPlayMatchesLess) {
    Testing::TempFolder scratch;
    const auto assets = scratch / "assets";
    std::filesystem::copy(FROSTING_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "LevelList.csv", std::ios::trunc) << "Number,Level\n1,ConfettiScatter\n";
    std::ofstream(assets / "NewLevelList.csv", std::ios::trunc)
        << "Level,Number\nConfettiScatter,1\n";
    Testing::TempFolder perfectData, randomData;
    std::ofstream(perfectData / "none.json") << "{}";
    std::ofstream(randomData / "none.json") << "{}";
    // Side by side.
    Testing::GameProcess perfect(FROSTING_BINARY, RunOn(perfectData.Path(), assets, "perfect"));
    Testing::GameProcess random(FROSTING_BINARY, RunOn(randomData.Path(), assets, "random"));
    ASSERT_EQ(perfect.Wait(), 0);
    ASSERT_EQ(random.Wait(), 0);

    float scores[2] = {0, 0};
    int run = 0;
    for (const auto* data : {&perfectData, &randomData}) {
        const nlohmann::json state = ReadJson(*data / "state.json");
        ASSERT_TRUE(state.is_object());
        ASSERT_EQ(state["levels"].size(), 1u);
        const nlohmann::json& level = state["levels"][0];
        EXPECT_EQ(level["template"], "ConfettiScatter");
        ASSERT_EQ(level["steps"].size(), 1u);
        EXPECT_EQ(level["steps"][0]["type"], "Tavi.SprinkleManual");
        scores[run++] = level["steps"][0]["score"].get<float>();
    }
    EXPECT_GE(scores[0], 0.95f) << "perfect";
    EXPECT_LT(scores[1], 0.7f) << "random";
}

}  // namespace
