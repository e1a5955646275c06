/*
 * Checks how frame times are split into sections, summed up in histograms and written out as a
 * dump. Time comes from a fake clock that moves only when a test or a Busy callback adds to
 * fakeNow, so the expected figures are exact. In a frame, each Lap charges the time since the
 * previous mark to a section, and EndFrame charges what is left to logic. The same statistics are
 * kept overall and for the level last begun. FrameStatsTest resets and installs the clock, and
 * removes it afterwards.
 */
#include "engine/core/FrameStats.h"

#include <gtest/gtest.h>

#include "engine/core/CpuClock.h"
#include "engine/core/DriverTime.h"
#include "engine/core/DurationHistogram.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

using Engine::DurationHistogram;
using Engine::FrameSection;
using Engine::FrameStats;

// One millisecond in the clock's unit, the nanosecond.
constexpr std::int64_t MS = 1'000'000;

// The clock the statistics read, moved by hand.
std::int64_t fakeNow = 0;
// Installed as a plain function, which cannot capture anything, so the time it returns lives in a
// variable at namespace scope.
std::int64_t FakeClock() {
    return fakeNow;
}

class FrameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 0;
        Engine::CpuClock::Install(&FakeClock);
    }
    void TearDown() override { Engine::CpuClock::Install(nullptr); }
};

// Gives n samples of one length followed by m of another, for cases about a few slow frames among
// many.
std::vector<double> Repeat(int n, double ms, int m, double otherMs) {
    std::vector<double> samples(static_cast<std::size_t>(n), ms);
    samples.insert(samples.end(), static_cast<std::size_t>(m), otherMs);
    return samples;
}

struct QuantileCase {
    const char* name;
    std::vector<double> samplesMs;
    double q;
    double expectedMs;  // the upper edge of the sample's bin, never above the largest
};

TEST(DurationHistogramTest, QuantilesAreTheUpperEdgeOfTheRankedSamplesBin) {
    // The expected values follow from a rank of q times the count, rounded up. For p99 of 100
    // samples that is rank 99, which one slow sample does not reach but two do; for 20 samples it
    // is 19.8, so rank 20, the slowest. A single 1.234 ms sample lies in the bin ending at 1.24
    // but is reported as 1.234, since the result is held down to the largest sample.
    const std::vector<QuantileCase> cases = {
        {"no samples", {}, 0.99, 0.0},
        {"one sample is every quantile", {1.234}, 0.5, 1.234},
        {"fine bins are 10 us wide", {0.101, 0.2, 0.3, 0.4}, 0.25, 0.11},
        {"p99 of a hundred leaves out the slowest one", Repeat(99, 1.0, 1, 5.0), 0.99, 1.0},
        {"but not the slowest two", Repeat(98, 1.0, 2, 5.0), 0.99, 5.0},
        {"of twenty samples p99 is the slowest", Repeat(19, 1.0, 1, 50.0), 0.99, 50.0},
        {"coarse bins above 10 ms are 1 ms wide", {12.3, 12.3, 30.0}, 0.5, 13.0},
        {"beyond a second the largest sample is reported", {2500.0, 4000.0}, 0.5, 4000.0},
        {"max", {0.5, 7.77, 3.0}, 1.0, 7.77},
    };
    for (const QuantileCase& c : cases) {
        SCOPED_TRACE(c.name);
        DurationHistogram h;
        for (double ms : c.samplesMs)
            h.Add(static_cast<std::int64_t>(ms * MS));
        EXPECT_NEAR(h.QuantileMs(c.q), c.expectedMs, 1e-9);
        EXPECT_LE(h.QuantileMs(c.q), h.MaxMs() + 1e-12);
    }
}

TEST(DurationHistogramTest, MeanAndMaxAreExactAndNegativeDurationsCountAsZero) {
    DurationHistogram h;
    h.Add(1 * MS);
    h.Add(4 * MS);
    // Counted as a third sample of zero length, so the mean is (1 + 4 + 0) / 3 and not 2 / 3.
    h.Add(-3 * MS);
    EXPECT_EQ(h.Count(), 3u);
    EXPECT_DOUBLE_EQ(h.MeanMs(), 5.0 / 3.0);
    EXPECT_DOUBLE_EQ(h.MaxMs(), 4.0);
    EXPECT_DOUBLE_EQ(h.QuantileMs(0.0), 0.01) << "the zero went into the first bin, (0, 10 us]";
}

TEST_F(FrameStatsTest, LapsChargeTheirSectionWithoutTheDriversShare) {
    FrameStats stats;
    stats.BeginFrame();
    fakeNow += 1 * MS;
    stats.Lap(FrameSection::Logic);
    fakeNow += 1 * MS;
    {
        // The scope has to close before the next Lap, so that its 3 ms are known as the driver's
        // and taken off. Rendering keeps 1 of the 4 ms that passed.
        const Engine::DriverTime::Scope driver;
        fakeNow += 3 * MS;
    }
    stats.Lap(FrameSection::Render);
    fakeNow += 2 * MS;
    stats.Lap(FrameSection::Ui);
    fakeNow += MS / 2;
    stats.EndFrame();  // the rest is logic

    // 1 ms up to the first lap and the 0.5 ms left at the end. The whole frame is 1.5 + 1 + 2 =
    // 4.5 ms, again without the driver's 3.
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Logic).MaxMs(), 1.5);
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Render).MaxMs(), 1.0);
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Ui).MaxMs(), 2.0);
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Physics).MaxMs(), 0.0);
    EXPECT_DOUBLE_EQ(stats.Frame().MaxMs(), 4.5);
    EXPECT_EQ(stats.Frame().Count(), 1u);

    // Laps outside a frame are not charged to the next one.
    fakeNow += 100 * MS;
    stats.Lap(FrameSection::Ui);
    stats.BeginFrame();
    stats.EndFrame();
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Ui).MaxMs(), 2.0);
    // The second frame took no time but still counts.
    EXPECT_EQ(stats.Frame().Count(), 2u);
}

// Each piece of the frame takes a known time on the fake clock.
class Busy : public Engine::Behaviour {
public:
    // The steps here and in the hooks below take 1 to 6 ms, all different, so a step charged to
    // the wrong section changes the sums.
    void FixedUpdate() override { fakeNow += 1 * MS; }
    void Update() override { fakeNow += 2 * MS; }
    void LateUpdate() override { fakeNow += 3 * MS; }
};

TEST_F(FrameStatsTest, TheWorldsFrameSplitsIntoLogicPhysicsAndRendering) {
    Engine::World world;
    Engine::SceneObject::Create("busy")->AddComponent<Busy>();
    world.AddPhaseHook(Engine::FramePhase::FixedStep, [] { fakeNow += 4 * MS; });
    world.AddPhaseHook(Engine::FramePhase::Render, [] { fakeNow += 5 * MS; });
    // Tweens have no section of their own; their 6 ms belong to logic.
    world.AddPhaseHook(Engine::FramePhase::Tweens, [] { fakeNow += 6 * MS; });
    world.Tick(0.02f);  // starts the behaviour
    world.Tick(0.02f);  // one fixed step
    const FrameStats& stats = FrameStats::Of(world);
    // The maximum picks out the second tick, in which each piece ran once: 1 + 2 + 3 + 4 + 5 + 6 =
    // 21 ms.
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Physics).MaxMs(), 4.0);
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Render).MaxMs(), 5.0);
    EXPECT_DOUBLE_EQ(stats.Section(FrameSection::Logic).MaxMs(), 1.0 + 2.0 + 3.0 + 6.0);
    EXPECT_DOUBLE_EQ(stats.Frame().MaxMs(), 21.0);
}

TEST_F(FrameStatsTest, DumpHasEverySectionLevelAndSave) {
    FrameStats stats;
    stats.StartupMarks().toMainMs = 40.0;
    stats.StartupMarks().cpuToFirstFrameMs = 120.0;
    stats.BeginFrame();
    fakeNow += 9 * MS;
    stats.EndFrame();  // before any level: counted overall only
    stats.BeginLevel(3, "Daisy");
    for (int frame = 0; frame < 100; ++frame) {
        // Frames are numbered from 10, so the slow one, at index 5, must be reported as frame 15.
        stats.BeginFrame(static_cast<std::uint64_t>(frame + 10));
        fakeNow += (frame == 5 ? 20 : 1) * MS;
        // Takes in the frame's whole time, so logic is left with nothing in this level.
        stats.Lap(FrameSection::Ui);
        stats.EndFrame();
    }
    stats.BeginLevel(4, "Ring");
    // The first figure is what the dump lists as mainThreadMs, the second as mainThreadWallMs.
    stats.RecordSave(MS / 2, 3 * MS);
    stats.RecordSaveWait(7 * MS);

    const nlohmann::ordered_json dump = stats.Dump();
    EXPECT_EQ(dump["startupMs"]["toMain"], 40.0);
    EXPECT_TRUE(dump["startupMs"]["toHomeFrame"].is_null()) << "not reached";
    EXPECT_EQ(dump["startupCpuMs"]["toFirstFrame"], 120.0);
    EXPECT_TRUE(dump["startupCpuMs"]["toHomeFrame"].is_null()) << "not reached";
    // The 100 frames of the level and the one before it.
    EXPECT_EQ(dump["frames"], 101);
    for (const char* phase : {"logic", "physics", "renderCpu", "ui", "frame"}) {
        SCOPED_TRACE(phase);
        for (const char* figure : {"mean", "p95", "p99", "max"})
            EXPECT_TRUE(dump["phasesMs"][phase][figure].is_number()) << figure;
    }
    // Comes from the frame before any level, which was never lapped and so went to logic whole.
    EXPECT_EQ(dump["phasesMs"]["logic"]["max"], 9.0);
    EXPECT_EQ(dump["phasesMs"]["ui"]["max"], 20.0);
    ASSERT_EQ(dump["perLevel"].size(), 2u);
    const nlohmann::ordered_json& daisy = dump["perLevel"][0];
    EXPECT_EQ(daisy["level"], 3);
    EXPECT_EQ(daisy["template"], "Daisy");
    EXPECT_EQ(daisy["frames"], 100);
    // Exactly zero and not the first bin's edge of 0.01, because a quantile never exceeds the
    // largest sample.
    EXPECT_EQ(daisy["logicP99Ms"], 0.0);
    EXPECT_EQ(daisy["frameP99Ms"], 1.0) << "one slow frame in a hundred is above p99";
    EXPECT_EQ(daisy["frameMaxMs"], 20.0);
    EXPECT_EQ(daisy["framesOver16Ms"], 1);
    EXPECT_EQ(daisy["slowestFrame"]["frame"], 15);
    EXPECT_EQ(daisy["slowestFrame"]["ui"], 20.0);
    EXPECT_EQ(daisy["slowestFrame"]["logic"], 0.0);
    // A level without frames is still listed.
    EXPECT_EQ(dump["perLevel"][1]["frames"], 0);
    EXPECT_EQ(dump["saves"]["count"], 1);
    EXPECT_EQ(dump["saves"]["mainThreadMs"]["max"], 0.5);
    EXPECT_EQ(dump["saves"]["mainThreadWallMs"]["max"], 3.0);
    EXPECT_EQ(dump["saves"]["takeInWaitWallMs"]["max"], 7.0);
}

TEST_F(FrameStatsTest, ResidentPeaksAreKeptPerLevelWithTheirFrame) {
    constexpr std::uint64_t MB = 1'000'000;
    FrameStats stats;
    // The memory figure is recorded after the frame has ended and must still be credited to that
    // frame's number.
    const auto frame = [&stats](std::uint64_t number, std::uint64_t residentBytes) {
        stats.BeginFrame(number);
        stats.EndFrame();
        stats.RecordResident(residentBytes);
    };
    frame(1, 300 * MB);  // the boot, before any level: only the overall peak
    stats.BeginLevel(1, "Ring");
    frame(2, 120 * MB);
    // The peak lies in the middle of the level, so neither the first nor the last reading would
    // pass for it.
    frame(3, 180 * MB);
    frame(4, 150 * MB);
    stats.BeginLevel(2, "Daisy");
    frame(5, 160 * MB);
    // An equal reading must not replace the earlier one, so the peak stays with frame 5.
    frame(6, 160 * MB);

    const nlohmann::ordered_json dump = stats.Dump();
    EXPECT_EQ(dump["peakResidentMb"], 300.0);
    ASSERT_EQ(dump["perLevel"].size(), 2u);
    EXPECT_EQ(dump["perLevel"][0]["peakResidentMb"], 180.0);
    EXPECT_EQ(dump["perLevel"][0]["peakResidentFrame"], 3);
    EXPECT_EQ(dump["perLevel"][1]["peakResidentMb"], 160.0) << "not the earlier level's peak";
    EXPECT_EQ(dump["perLevel"][1]["peakResidentFrame"], 5) << "the first frame at the peak";
}

}  // namespace
