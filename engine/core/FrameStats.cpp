/*
 * Splits each frame's CPU time into sections, gathers the results in histograms for the whole run
 * and for the current level, and turns them into ordered JSON. A frame is BeginFrame, then laps,
 * then EndFrame; Lap and EndFrame do nothing outside a frame. A lap charges the time since the
 * previous one, so the sections cover the frame without gaps. The last entry of levels_ is the
 * current level, and frames before the first BeginLevel count in the run's totals alone.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/CpuClock.h"
#include "engine/core/DriverTime.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Indexed by FrameSection, so the order must follow the enum. The names are also keys in the dump.
constexpr std::array<const char*, FrameStats::SECTION_COUNT> SECTION_NAMES = {"logic", "physics",
                                                                              "renderCpu", "ui"};

// Microsecond precision keeps the dump readable.
double Rounded(double ms) {
    return std::round(ms * 1000.0) / 1000.0;
}

nlohmann::ordered_json Summary(const DurationHistogram& h) {
    // Because each inner list is a string followed by a value, the library builds an object here,
    // not an array.
    return {{"mean", Rounded(h.MeanMs())},
            {"p95", Rounded(h.QuantileMs(0.95))},
            {"p99", Rounded(h.QuantileMs(0.99))},
            {"max", Rounded(h.MaxMs())}};
}

double Megabytes(std::uint64_t bytes) {
    // Decimal megabytes with one place: 123'456'789 bytes / 1e5 is about 1234.6, which rounds to
    // 1235 and gives 123.5.
    return std::round(static_cast<double>(bytes) / 1e5) / 10.0;
}

nlohmann::ordered_json Optional(const std::optional<double>& ms) {
    // A mark that was not set becomes null, so its key still appears in the dump.
    return ms ? nlohmann::ordered_json(Rounded(*ms)) : nlohmann::ordered_json();
}

nlohmann::ordered_json WorstFrame(const FrameStats::Level& level) {
    nlohmann::ordered_json worst = {{"frame", level.worstFrame}};
    for (std::size_t s = 0; s < FrameStats::SECTION_COUNT; ++s)
        worst[SECTION_NAMES[s]] = Rounded(static_cast<double>(level.worstSections[s]) / 1e6);
    return worst;
}

}  // namespace

FrameStats& FrameStats::Of(World& world) {
    return world.StateOf<FrameStats>();
}

void FrameStats::BeginFrame(std::uint64_t frame) {
    frameNumber_ = frame;
    current_.fill(0);
    // Both readings are taken together, since Lap subtracts the driver's share over the same
    // stretch of time.
    lapCpu_ = CpuClock::Now();
    lapDriver_ = DriverTime::Total();
    inFrame_ = true;
}

void FrameStats::Lap(FrameSection section) {
    if (!inFrame_)
        return;
    const std::int64_t cpu = CpuClock::Now();
    const std::int64_t driver = DriverTime::Total();
    // If 5 ms passed since the last lap and 2 ms of them were inside driver calls, the section is
    // charged 3 ms. Adding lets a section be lapped several times in one frame.
    current_[static_cast<std::size_t>(section)] += (cpu - lapCpu_) - (driver - lapDriver_);
    lapCpu_ = cpu;
    lapDriver_ = driver;
}

void FrameStats::EndFrame() {
    if (!inFrame_)
        return;
    // Has to come before inFrame_ is cleared, or Lap would return at once and the frame's tail
    // would be lost.
    Lap(FrameSection::Logic);
    inFrame_ = false;
    std::int64_t total = 0;
    for (std::size_t s = 0; s < SECTION_COUNT; ++s) {
        sections_[s].Add(current_[s]);
        total += current_[s];
    }
    frame_.Add(total);
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    // The worst frame's total is not stored; it is the sum of its sections.
    const std::int64_t worst =
        std::accumulate(level.worstSections.begin(), level.worstSections.end(), std::int64_t{0});
    // Worked out before level.frame.Add below, while a count of zero still marks the level's first
    // frame. That frame is taken even if its total is 0; on a later tie the earlier frame stays.
    const bool slowest = level.frame.Count() == 0 || total > worst;
    level.logic.Add(current_[static_cast<std::size_t>(FrameSection::Logic)]);
    level.frame.Add(total);
    level.slowFrames += total > SLOW_FRAME_NS ? 1 : 0;
    if (slowest) {
        level.worstFrame = frameNumber_;
        std::copy(current_.begin(), current_.end(), level.worstSections.begin());
    }
}

void FrameStats::BeginLevel(int level, std::string templateName) {
    // Growing the vector may move its entries, so references taken from Levels() do not survive a
    // new level. A level number begun twice gets two entries.
    Level& entry = levels_.emplace_back();
    entry.level = level;
    entry.templateName = std::move(templateName);
}

void FrameStats::NameLevel(std::string templateName) {
    if (!levels_.empty())
        levels_.back().templateName = std::move(templateName);
}

void FrameStats::RecordSave(std::int64_t mainThreadCpuNs, std::int64_t mainThreadWallNs) {
    // Both histograms get one sample per save, so the dump can give one count for the two.
    saves_.Add(mainThreadCpuNs);
    savesWall_.Add(mainThreadWallNs);
}

void FrameStats::RecordSaveWait(std::int64_t wallNs) {
    saveWaits_.Add(wallNs);
}

void FrameStats::RecordResident(std::uint64_t bytes) {
    peakResidentBytes_ = std::max(peakResidentBytes_, bytes);
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    // Strictly greater, so peakResidentFrame names the first frame that reached the peak.
    // frameNumber_ keeps its value after EndFrame, so a reading taken then is still put down to
    // the frame just finished.
    if (bytes > level.peakResidentBytes) {
        level.peakResidentBytes = bytes;
        level.peakResidentFrame = frameNumber_;
    }
}

const DurationHistogram& FrameStats::Section(FrameSection section) const {
    return sections_[static_cast<std::size_t>(section)];
}

nlohmann::ordered_json FrameStats::Dump() const {
    // Ordered JSON keeps insertion order, so the order of these statements is the order of the
    // keys in the output.
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    dump["startupMs"] = {{"toMain", Optional(startup_.toMainMs)},
                         {"toFirstFrame", Optional(startup_.toFirstFrameMs)},
                         {"toHomeFrame", Optional(startup_.toHomeFrameMs)}};
    dump["startupCpuMs"] = {{"toFirstFrame", Optional(startup_.cpuToFirstFrameMs)},
                            {"toHomeFrame", Optional(startup_.cpuToHomeFrameMs)}};
    dump["frames"] = frame_.Count();
    dump["peakResidentMb"] = Megabytes(peakResidentBytes_);
    nlohmann::ordered_json phases = nlohmann::ordered_json::object();
    for (std::size_t s = 0; s < SECTION_COUNT; ++s)
        phases[SECTION_NAMES[s]] = Summary(sections_[s]);
    phases["frame"] = Summary(frame_);
    dump["phasesMs"] = std::move(phases);
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& entry : levels_) {
        levels.push_back({{"level", entry.level},
                          {"template", entry.templateName},
                          {"frames", entry.frame.Count()},
                          {"logicP99Ms", Rounded(entry.logic.QuantileMs(0.99))},
                          {"logicMaxMs", Rounded(entry.logic.MaxMs())},
                          {"frameP99Ms", Rounded(entry.frame.QuantileMs(0.99))},
                          {"frameMaxMs", Rounded(entry.frame.MaxMs())},
                          {"framesOver16Ms", entry.slowFrames},
                          {"slowestFrame", WorstFrame(entry)},
                          {"peakResidentMb", Megabytes(entry.peakResidentBytes)},
                          {"peakResidentFrame", entry.peakResidentFrame}});
    }
    dump["perLevel"] = std::move(levels);
    dump["saves"] = {
        {"count", saves_.Count()},
        {"mainThreadMs",
         {{"p99", Rounded(saves_.QuantileMs(0.99))}, {"max", Rounded(saves_.MaxMs())}}},
        {"mainThreadWallMs",
         {{"p99", Rounded(savesWall_.QuantileMs(0.99))}, {"max", Rounded(savesWall_.MaxMs())}}},
        {"takeInWaitWallMs",
         {{"count", saveWaits_.Count()},
          {"p99", Rounded(saveWaits_.QuantileMs(0.99))},
          {"max", Rounded(saveWaits_.MaxMs())}}}};
    return dump;
}

}  // namespace Engine
