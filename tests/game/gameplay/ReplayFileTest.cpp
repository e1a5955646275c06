// A level's recording on disk: written and read back unchanged to the bit, bad files refused
// with a warning, and only the newest recordings kept.

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/gameplay/Replay.h"
#include "tests/support/TempFolder.h"

namespace {

using Tavi::Replay;

// The values are chosen to be hard to store as text: integers above 2^53, which a double cannot
// hold exactly, a third, a very small score and decimals with many digits.
Replay Sample() {
    Replay replay;
    // The highest bit is set, so the seed fits only an unsigned 64-bit number and would be spoilt
    // by a signed one.
    replay.seed = 0xfedcba9876543210ull;
    replay.level = 37;
    replay.levelEntry = "HeartFill";
    replay.templateName = "HeartFill";
    // With zero here the length of each frame comes from the list of frame times.
    replay.fixedDt = 0.0;
    // A stalled machine's two-second frame is a frame like any other.
    replay.frameTimes = {0.016667f, 2.1282437f, 1.0f / 3.0f};
    replay.randomAtStart = {1, 0xffffffffffffffffull, 3, 4};
    replay.randomAtPlay = {5, 6, 7, 0x8000000000000000ull};
    replay.fixedLag = 0.010000998154282570;
    replay.smoothDeltaTime = 0.0166670009f;
    replay.playFrame = 60;
    replay.winFrame = 198;
    replay.match = 0.99947893619537354f;
    replay.steps = {{"Tavi.FillManual", 0.99947893619537354f}, {"Tavi.StrokeAuto", 1e-30f}};
    using K = Engine::InputEvent::Kind;
    // The first and last events sit exactly on the play frame 60 and the win frame 198, so both
    // limits are shown to be allowed.
    replay.events = {
        {60,
         {.kind = K::Touch, .id = 99, .phase = Engine::TouchPhase::Began, .position = {270.3f, 5}}},
        {61, {.kind = K::Key, .id = static_cast<int>(Engine::KeyCode::Alpha1), .down = true}},
        {198, {.kind = K::MouseMove, .position = {0.1f, 0.2f}}},
    };
    return replay;
}

// Comparing bits is stricter than comparing floats, for which 0 and -0 are equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

class ReplayFileTest : public ::testing::Test {
protected:
    // Recordings are saved below the data folder, so it points to a temporary folder during a
    // test. The path is shared by the whole program and is put back in TearDown.
    void SetUp() override { Engine::DataFolder::SetPath(temp.Path()); }
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    // Binary mode writes the text byte for byte, so line ends are not changed on any platform.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto path = temp / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    Testing::TempFolder temp;
};

// Everything is compared with what was written, and the floating-point values bit by bit, since
// even a tiny difference in a frame time could lead a replay down another path.
TEST_F(ReplayFileTest, ARecordingReadsBackToTheBit) {
    const Replay written = Sample();
    ASSERT_TRUE(written.Save());
    const auto path = temp / "replays" / "level-37.json";
    ASSERT_EQ(Replay::PathFor(37), path);
    const std::optional<Replay> read = Replay::Load(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->level, 37);
    EXPECT_EQ(read->levelEntry, "HeartFill");
    EXPECT_EQ(read->randomAtStart, written.randomAtStart);
    EXPECT_EQ(read->randomAtPlay, written.randomAtPlay);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read->fixedLag),
              std::bit_cast<std::uint64_t>(written.fixedLag));
    EXPECT_EQ(Bits(read->smoothDeltaTime), Bits(written.smoothDeltaTime));
    ASSERT_EQ(read->frameTimes.size(), written.frameTimes.size());
    for (std::size_t k = 0; k < written.frameTimes.size(); ++k)
        EXPECT_EQ(Bits(read->frameTimes[k]), Bits(written.frameTimes[k]));
    // Frames count from zero, so frame 1 is the long one. A frame beyond the list repeats the last
    // entry, here a third of a second.
    EXPECT_EQ(Bits(read->FrameTime(1)), Bits(2.1282437f));
    EXPECT_EQ(Bits(read->FrameTime(99)), Bits(1.0f / 3.0f)) << "past the end: the last frame";
    EXPECT_EQ(read->playFrame, 60u);
    EXPECT_EQ(read->winFrame, 198u);
    ASSERT_EQ(read->steps.size(), 2u);
    EXPECT_EQ(read->steps[0].type, "Tavi.FillManual");
    EXPECT_EQ(Bits(read->steps[0].score), Bits(written.steps[0].score));
    EXPECT_EQ(Bits(read->steps[1].score), Bits(1e-30f));
    ASSERT_EQ(read->events.size(), 3u);
    EXPECT_EQ(read->events[0].event.id, 99);
    EXPECT_EQ(Bits(read->events[0].event.position.x), Bits(270.3f));
    EXPECT_EQ(read->events[1].event.kind, Engine::InputEvent::Kind::Key);
    EXPECT_EQ(read->events[2].frame, 198u);
}

// With a fixed frame length the list may be empty. Every frame then has that length, rounded to
// float, however high its number.
TEST_F(ReplayFileTest, AFixedFrameNeedsNoFrameTimes) {
    Replay written = Sample();
    written.fixedDt = 0.016666999086737633;
    written.frameTimes.clear();
    ASSERT_TRUE(written.Save());
    const std::optional<Replay> read = Replay::Load(Replay::PathFor(37));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->FrameTime(0), static_cast<float>(written.fixedDt));
    EXPECT_EQ(read->FrameTime(1000), static_cast<float>(written.fixedDt));
}

// Three kinds of bad input are tried: sound JSON with one wrong entry, text that is not JSON, and
// paths that cannot be read as a file. Each must give no recording and a warning, never an
// exception.
TEST_F(ReplayFileTest, AnUnsoundFileIsWarnedAboutAndIgnored) {
    // The sample goes through text and back, so the cases start from the same kind of document
    // that a load from disk would see.
    const nlohmann::json good = nlohmann::json::parse(Sample().ToJson().dump());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    // Each case changes one thing against a sample that plays from frame 60 to frame 198. An event
    // at frame 3 is thus too early, one at 500 too late, and a win at frame 10 comes before play.
    const std::vector<Case> cases = {
        {"not an object", [](nlohmann::json& d) { d = nlohmann::json::array(); }},
        {"a future version", [](nlohmann::json& d) { d["version"] = 2; }},
        {"no level", [](nlohmann::json& d) { d.erase("level"); }},
        {"level zero", [](nlohmann::json& d) { d["level"] = 0; }},
        {"a level entry out of the folder", [](nlohmann::json& d) { d["levelEntry"] = "../x"; }},
        {"an empty template", [](nlohmann::json& d) { d["template"] = ""; }},
        {"no frame times", [](nlohmann::json& d) { d.erase("frameTimes"); }},
        {"a negative frame time", [](nlohmann::json& d) { d["frameTimes"][1] = -0.1; }},
        {"a frame of more than a minute", [](nlohmann::json& d) { d["frameTimes"][1] = 61; }},
        {"a frame time as text", [](nlohmann::json& d) { d["frameTimes"][0] = "0.1"; }},
        {"a random state of three words",
         [](nlohmann::json& d) {
             d["randomAtStart"] = {1, 2, 3};
         }},
        {"an all-zero random state",
         [](nlohmann::json& d) {
             // The count of four words is right, so the refusal comes from all of them being zero.
             d["randomAtPlay"] = {0, 0, 0, 0};
         }},
        {"a negative random word", [](nlohmann::json& d) { d["randomAtPlay"][0] = -1; }},
        {"the win before play", [](nlohmann::json& d) { d["winFrame"] = 10; }},
        {"a score as text", [](nlohmann::json& d) { d["steps"][0]["score"] = "1"; }},
        {"an unreadable event", [](nlohmann::json& d) { d["events"][1] = "61 jump 1 2"; }},
        {"two events in one line", [](nlohmann::json& d) { d["events"][1] = "61 tap 1 2"; }},
        {"a line break inside an event",
         [](nlohmann::json& d) { d["events"][1] = "61 hover 1 2\n62 hover 3 4"; }},
        {"an event before play", [](nlohmann::json& d) { d["events"][0] = "3 hover 1 2"; }},
        {"an event after the win", [](nlohmann::json& d) { d["events"][2] = "500 hover 1 2"; }},
        {"events that are not a list", [](nlohmann::json& d) { d["events"] = "60 hover 1 2"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy, so the fault of one case cannot be the reason the next
        // one is refused.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        // A new capture for each case starts counting at zero, so exactly one warning per file can
        // be demanded.
        Engine::LogCapture capture;
        EXPECT_FALSE(Replay::Load(Write("bad.json", spoilt.dump())));
        EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "not a recording"), 1u);
    }
    // An empty file, an unfinished object, control characters and a hundred nested open brackets
    // all fail before there is a document to check. Only the prefix of the warning is therefore
    // compared.
    for (const std::string& text :
         std::vector<std::string>{"", "{", "\x01\x02", std::string(100, '[')}) {
        Engine::LogCapture capture;
        EXPECT_FALSE(Replay::Load(Write("bad.json", text)));
        EXPECT_GE(capture.CountContaining(Engine::LogLevel::Warning, "Replay:"), 1u);
    }
    Engine::LogCapture capture;
    EXPECT_FALSE(Replay::Load(temp / "missing.json"));
    // A folder exists but cannot be read as a recording, so it gets the same warning as the
    // missing file and brings the count to two.
    EXPECT_FALSE(Replay::Load(temp.Path()));
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "cannot read the recording"), 2u);
}

// Of 34 recordings the levels 1, 2, 4 and 5 are the oldest and go, which leaves 30. Level 3 stays
// because age is judged by the time of writing and not by the level number.
TEST_F(ReplayFileTest, OnlyTheNewestRecordingsAreKept) {
    const auto folder = temp / "replays";
    std::filesystem::create_directories(folder);
    // The times begin an hour ago and reach at most 100 seconds further, so none lies in the
    // future.
    const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (int level = 1; level <= 34; ++level) {
        const auto path = folder / ("level-" + std::to_string(level) + ".json");
        std::ofstream(path) << "{}";
        // Level 3 was played last, after all the others.
        const int order = level == 3 ? 100 : level;
        // The files are all written within moments, so their times are set by hand. A whole second
        // between them keeps the order clear even where file times are coarse.
        std::filesystem::last_write_time(path, start + std::chrono::seconds(order));
    }
    // This file is newer than all the recordings but is not one. If it were counted among the 30,
    // level 6 would be removed as well and the check below would fail.
    std::ofstream(folder / "notes.txt") << "kept";
    Replay::Prune(folder, Replay::KEPT);
    for (int level = 1; level <= 34; ++level) {
        // Levels 6 to 34 are 29 files, and level 3 makes 30.
        const bool kept = level == 3 || level > 5;
        EXPECT_EQ(std::filesystem::exists(folder / ("level-" + std::to_string(level) + ".json")),
                  kept)
            << level;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

}  // namespace
