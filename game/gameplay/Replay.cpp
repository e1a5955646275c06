/*
 * Turns a recording into JSON and back, and keeps such files in the data folder. ToJson and
 * FromJson mirror each other, so a field added to one needs its partner in the other. Save writes
 * the text of ToJson and then prunes the folder; Load reads with a size limit, parses and hands
 * the document to FromJson. The Read helpers answer false for a missing, mistyped or out-of-range
 * value, and FromJson turns the first false into a short reason.
 */
#include "game/gameplay/Replay.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace Tavi {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* FILE_PREFIX = "level-";
constexpr const char* FILE_SUFFIX = ".json";
constexpr std::size_t MAX_NAME = 256;
constexpr std::size_t MAX_STEPS = 1000;
// A frame of a machine that stalled; the clock takes at most a third of a second of it.
constexpr float MAX_FRAME_SECONDS = 60.0f;

// Words are written in index order, the order ReadWords fills them in.
ordered_json WordsJson(const Engine::Random::Words& words) {
    ordered_json array = ordered_json::array();
    for (std::uint64_t word : words)
        array.push_back(word);
    return array;
}

// The count must match exactly and each word must be an unsigned integer, so a negative or
// fractional number is refused rather than converted.
bool ReadWords(const json& value, Engine::Random::Words& words) {
    if (!value.is_array() || value.size() != words.size())
        return false;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (!value[k].is_number_unsigned())
            return false;
        words[k] = value[k].get<std::uint64_t>();
    }
    // Words{} is what a Replay's states hold until they are set, so it counts as no state at all.
    return words != Engine::Random::Words{};
}

// Both ends of the range are allowed, and `out` keeps its old value on failure. Number is deduced
// from `out`, `min` and `max` together, so callers must pass limits of the field's own type, as in
// std::uint64_t{0}.
template <class Number>
bool ReadNumber(const json& document, const char* key, Number& out, Number min, Number max) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_number())
        return false;
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < static_cast<double>(min) ||
        value > static_cast<double>(max))
        return false;
    // Read again from the document instead of cast from `value`: a double holds whole numbers
    // exactly only up to 2^53, so a seed of 9007199254740993 would come back as 9007199254740992.
    out = it->get<Number>();
    return true;
}

// `out` is assigned before the checks, so after a false it may hold the refused text. The length
// is counted in bytes, and two dots in a row are refused wherever they stand, as in "a..b".
bool ReadName(const json& document, const char* key, std::string& out) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_string())
        return false;
    out = it->get<std::string>();
    return !out.empty() && out.size() <= MAX_NAME && out.find("..") == std::string::npos;
}

bool ReadFrameTimes(const json& value, std::vector<float>& out) {
    if (!value.is_array() || value.size() > Replay::MAX_FRAMES)
        return false;
    // The size was checked first, so this reserves room for at most 216,000 floats (60 * 60 * 60),
    // whatever the file says.
    out.reserve(value.size());
    for (const json& time : value) {
        if (!time.is_number())
            return false;
        const float seconds = time.get<float>();
        if (!std::isfinite(seconds) || seconds < 0.0f || seconds > MAX_FRAME_SECONDS)
            return false;
        out.push_back(seconds);
    }
    return true;
}

// An empty list passes. Records are appended as they are read, so a failure halfway leaves the
// earlier ones in `out`; FromJson then drops the whole replay.
bool ReadSteps(const json& value, std::vector<StepRecord>& out) {
    if (!value.is_array() || value.size() > MAX_STEPS)
        return false;
    for (const json& step : value) {
        StepRecord record;
        if (!step.is_object() || !ReadName(step, "type", record.type) ||
            !ReadNumber(step, "score", record.score, -1e6f, 1e6f))
            return false;
        out.push_back(std::move(record));
    }
    return true;
}

// Joins the entries into one script, a line each, and parses it in one go; the count of events is
// then compared with the count of entries.
bool ReadEvents(const json& value, std::vector<Engine::ScriptedEvent>& out) {
    if (!value.is_array() || value.size() > Replay::MAX_EVENTS)
        return false;
    std::string text;
    for (const json& line : value) {
        if (!line.is_string())
            return false;
        const std::string& event = line.get_ref<const std::string&>();
        // A line break inside an entry would make two script lines of it, and the extra event
        // could hide a skipped entry from the count below.
        if (event.find_first_of("\n#") != std::string::npos)
            return false;
        text += event;
        text += '\n';
    }
    // Every line is one event: a line the script reader skips makes the file unsound.
    out = Engine::InputScript::Parse(text, "replay").Events();
    return out.size() == value.size();
}

}  // namespace

float Replay::FrameTime(std::uint64_t frame) const {
    // A positive fixed length wins over the list. The check for an empty list also keeps size() -
    // 1 below from wrapping around; the answer is then `fixedDt` itself. With three times listed,
    // frame 7 gets the third.
    if (fixedDt > 0.0 || frameTimes.empty())
        return static_cast<float>(fixedDt);
    return frameTimes[std::min<std::size_t>(frame, frameTimes.size() - 1)];
}

ordered_json Replay::ToJson() const {
    ordered_json steps = ordered_json::array();
    for (const StepRecord& step : this->steps)
        steps.push_back({{"type", step.type}, {"score", step.score}});
    ordered_json lines = ordered_json::array();
    for (const Engine::ScriptedEvent& event : events) {
        std::string line = Engine::InputScript::Format(event);
        // ReadEvents wants one event from each entry, so an event that formats to nothing is left
        // out instead of written as an empty string.
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    ordered_json document{{"version", VERSION},       {"seed", seed},
                          {"level", level},           {"levelEntry", levelEntry},
                          {"template", templateName}, {"fixedDt", fixedDt}};
    // The same test as in FromJson: the list is written just when the reader will ask for it.
    if (fixedDt <= 0.0)
        document["frameTimes"] = frameTimes;
    document["randomAtStart"] = WordsJson(randomAtStart);
    document["randomAtPlay"] = WordsJson(randomAtPlay);
    document["fixedLag"] = fixedLag;
    document["smoothDeltaTime"] = smoothDeltaTime;
    document["timeScale"] = timeScale;
    document["playFrame"] = playFrame;
    document["winFrame"] = winFrame;
    document["match"] = match;
    document["steps"] = std::move(steps);
    document["events"] = std::move(lines);
    return document;
}

// Fills a local Replay, so a refused document never yields a half-read one. The order matters:
// `fixedDt` decides whether frame times are needed, `playFrame` is the lower limit of `winFrame`,
// and both bound the events.
std::optional<Replay> Replay::FromJson(const json& document, std::string& error) {
    const auto fail = [&error](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (!document.is_object())
        return fail("not a JSON object");
    int version = 0;
    // A version above VERSION is refused, not read as far as it goes.
    if (!ReadNumber(document, "version", version, 1, VERSION))
        return fail("no known version");
    Replay replay;
    if (!ReadNumber(document, "seed", replay.seed, std::uint64_t{0}, UINT64_MAX) ||
        !ReadNumber(document, "level", replay.level, 1, 1'000'000'000))
        return fail("no seed or level");
    if (!ReadName(document, "levelEntry", replay.levelEntry))
        return fail("no level entry");
    if (!ReadName(document, "template", replay.templateName))
        return fail("no template");
    if (!ReadNumber(document, "fixedDt", replay.fixedDt, 0.0, 1.0))
        return fail("no frame time");
    // The range above lets no negative through, so this means exactly 0. contains() comes before
    // each [] because reading a missing key of a const document is undefined. An empty list is
    // refused, as FrameTime would then give 0 for every frame.
    if (replay.fixedDt <= 0.0 &&
        (!document.contains("frameTimes") ||
         !ReadFrameTimes(document["frameTimes"], replay.frameTimes) || replay.frameTimes.empty()))
        return fail("no frame times");
    if (!document.contains("randomAtStart") ||
        !ReadWords(document["randomAtStart"], replay.randomAtStart) ||
        !document.contains("randomAtPlay") ||
        !ReadWords(document["randomAtPlay"], replay.randomAtPlay))
        return fail("no random state");
    if (!ReadNumber(document, "fixedLag", replay.fixedLag, -1.0, 1.0) ||
        !ReadNumber(document, "smoothDeltaTime", replay.smoothDeltaTime, 0.0f, 1.0f) ||
        !ReadNumber(document, "timeScale", replay.timeScale, 0.0f, 100.0f))
        return fail("no clock");
    // With play begun at frame 120, the win may lie anywhere from 120 to MAX_FRAMES.
    if (!ReadNumber(document, "playFrame", replay.playFrame, std::uint64_t{0}, MAX_FRAMES) ||
        !ReadNumber(document, "winFrame", replay.winFrame, replay.playFrame, MAX_FRAMES))
        return fail("no play or win frame");
    if (!ReadNumber(document, "match", replay.match, -1e6f, 1e6f) || !document.contains("steps") ||
        !ReadSteps(document["steps"], replay.steps))
        return fail("no scores");
    if (!document.contains("events") || !ReadEvents(document["events"], replay.events))
        return fail("unreadable input events");
    // Both ends count as play: for frames 120 to 900, an event at 119 fails and one at 900 passes.
    // A recording without events passes too.
    const bool inPlay = std::all_of(
        replay.events.begin(), replay.events.end(), [&replay](const Engine::ScriptedEvent& e) {
            return e.frame >= replay.playFrame && e.frame <= replay.winFrame;
        });
    if (!inPlay)
        return fail("input events outside the play");
    return replay;
}

// A level has one file, so a new recording of it replaces the former one. Prune knows recordings
// by the same prefix and suffix.
std::filesystem::path Replay::PathFor(int level) {
    return Engine::DataFolder::Path() / FOLDER /
           (FILE_PREFIX + std::to_string(level) + FILE_SUFFIX);
}

bool Replay::Save() const {
    const std::filesystem::path path = PathFor(level);
    std::error_code error;
    // The result is not looked at here: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    const Engine::Files::WriteResult written =
        Engine::Files::WriteAtomically(path, ToJson().dump());
    if (!written) {
        Engine::Log::Warning("Replay: the recording of level " + std::to_string(level) +
                             " was not kept: " + written.error);
        return false;
    }
    // Runs only after a successful write, so the new file is counted: with 30 there already, a
    // 31st pushes one out.
    Prune(path.parent_path(), KEPT);
    return true;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& path) {
    const Engine::Files::ReadResult file = Engine::Files::ReadWholeFile(path, MAX_FILE_BYTES);
    if (file.status != Engine::Files::ReadStatus::Ok) {
        Engine::Log::Warning("Replay: cannot read the recording: " + file.error);
        return std::nullopt;
    }
    // Handed to the parser and to FromJson alike, so one warning serves whichever of them refused
    // the text.
    std::string error;
    const std::optional<json> document = Engine::BoundedJson::Parse<json>(file.contents, error);
    std::optional<Replay> replay;
    if (document)
        replay = FromJson(*document, error);
    if (!replay)
        Engine::Log::Warning("Replay: " + path.string() + " is not a recording (" + error +
                             "); ignored");
    return replay;
}

void Replay::Prune(const std::filesystem::path& folder, std::size_t kept) {
    // Each file's time is read once, so the order cannot shift while sorting.
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
    };
    std::vector<Kept> recordings;
    std::error_code error;
    // The body reuses `error`, but increment() sets it anew before the condition is tested. A file
    // that cannot be queried therefore does not end the loop; a failed step through the folder
    // does.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(error) || !name.starts_with(FILE_PREFIX) ||
            !name.ends_with(FILE_SUFFIX))
            continue;
        // When the time cannot be read, the call gives the earliest possible one, so that file
        // sorts as the oldest.
        recordings.push_back({it->path(), it->last_write_time(error)});
    }
    if (recordings.size() <= kept)
        return;
    // Newest first; a tie (a coarse file clock) keeps the one with the later name.
    std::sort(recordings.begin(), recordings.end(), [](const Kept& a, const Kept& b) {
        // Paths compare as text: in a tie level-9.json ranks ahead of level-10.json.
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    // A file that cannot be removed stays and is counted again by the next Prune.
    for (std::size_t k = kept; k < recordings.size(); ++k)
        std::filesystem::remove(recordings[k].path, error);
}

}  // namespace Tavi
