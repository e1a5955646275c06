#pragma once
// Where each frame's CPU time on our side went, for the state dump's "performance" section:
// logic (input, fixed steps, updates, routines, tweens, late updates, end of frame), physics,
// rendering and UI, each without the time inside driver calls; per level; the main thread's
// part of each save; and the start-up marks. Laps read CpuClock; nothing allocates per frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DurationHistogram.h"

namespace Engine {

class World;

enum class FrameSection { Logic, Physics, Render, Ui };

class FrameStats {
public:
    static constexpr std::size_t SECTION_COUNT = 4;

    static constexpr std::int64_t SLOW_FRAME_NS = 16'000'000;

    struct Level {
        int level = 0;
        std::string templateName;
        DurationHistogram logic;
        DurationHistogram frame;
        std::uint64_t slowFrames = 0;  // over SLOW_FRAME_NS
        // The slowest frame, by section: where a spike comes from.
        std::uint64_t worstFrame = 0;
        std::array<std::int64_t, SECTION_COUNT> worstSections{};
        // The highest resident size seen while it played, and where it was.
        std::uint64_t peakResidentBytes = 0;
        std::uint64_t peakResidentFrame = 0;
    };

    struct Startup {
        std::optional<double> toMainMs;
        std::optional<double> toFirstFrameMs;
        std::optional<double> toHomeFrameMs;
        // CPU time of the whole process to the same moments: a busy machine stretches the wall
        // clock, not these.
        std::optional<double> cpuToFirstFrameMs;
        std::optional<double> cpuToHomeFrameMs;
    };

    static FrameStats& Of(World& world);

    /// frame: the world's frame count, to name the slowest frames.
    void BeginFrame(std::uint64_t frame = 0);
    /// Charges the CPU time since the last lap, less the driver's share, to `section`.
    void Lap(FrameSection section);
    /// The rest of the frame goes to logic.
    void EndFrame();

    /// Frames from here on belong to this level, until the next one begins.
    void BeginLevel(int level, std::string templateName);
    /// Names the template of the level begun last, once it is known.
    void NameLevel(std::string templateName);
    /// The main thread's part of one save: its CPU time, and the wall time it took.
    void RecordSave(std::int64_t mainThreadCpuNs, std::int64_t mainThreadWallNs);
    /// A repeatable run waiting for the writer at the frame a save's outcome is taken in.
    void RecordSaveWait(std::int64_t wallNs);
    /// The process's resident size after a frame: which level raises the peak, and whether
    /// repeats stay flat.
    void RecordResident(std::uint64_t bytes);

    Startup& StartupMarks() { return startup_; }
    /// The home screen came up this frame; the front end notes when it has been drawn.
    void NoteHomeShown() { homeShown_ = true; }
    bool HomeShown() const { return homeShown_; }

    const DurationHistogram& Section(FrameSection section) const;
    const DurationHistogram& Frame() const { return frame_; }
    const DurationHistogram& Saves() const { return saves_; }
    const std::vector<Level>& Levels() const { return levels_; }

    nlohmann::ordered_json Dump() const;

private:
    std::array<DurationHistogram, SECTION_COUNT> sections_{};
    DurationHistogram frame_;
    DurationHistogram saves_;
    DurationHistogram savesWall_;
    DurationHistogram saveWaits_;
    std::vector<Level> levels_;
    std::uint64_t peakResidentBytes_ = 0;
    std::array<std::int64_t, SECTION_COUNT> current_{};
    std::int64_t lapCpu_ = 0;
    std::int64_t lapDriver_ = 0;
    std::uint64_t frameNumber_ = 0;
    bool inFrame_ = false;
    bool homeShown_ = false;
    Startup startup_;
};

}  // namespace Engine
