/*
 * Decides from the command line whether bots play, and builds them. SetCommandLine stores the raw
 * request, Requested turns it into a Run, and Start makes the bots object once per world and hands
 * it to each registered joiner. The mode and the joiners have to be set before Start, because
 * later changes do not reach a world that has already started.
 */
#include "game/framework/Autoplay.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavi {

namespace {

constexpr std::array<std::pair<std::string_view, Autoplay::Mode>, 4> MODE_NAMES = {{
    {"perfect", Autoplay::Mode::Perfect},
    {"random", Autoplay::Mode::Random},
    {"rewards", Autoplay::Mode::Rewards},
    {"explore", Autoplay::Mode::Explore},
}};

struct Joiners {
    std::mutex lock;
    std::map<std::string, Autoplay::Joiner> byName;
};

// A function-local static is built on first use, so Register works even from static initialisers
// in other source files.
Joiners& Registered() {
    static Joiners joiners;
    return joiners;
}

struct CommandLine {
    std::string mode;
    int levels = 0;
};

CommandLine& Asked() {
    static CommandLine asked;
    return asked;
}

// Per world: the bots are made at most once, even after an unknown mode was reported.
struct BotsSlot {
    bool started = false;
    Engine::Ref<Engine::SceneObject> bots;
};

}  // namespace

std::optional<Autoplay::Mode> Autoplay::Parse(std::string_view name) {
    for (const auto& [text, mode] : MODE_NAMES) {
        if (text == name)
            return mode;
    }
    return std::nullopt;
}

std::string_view Autoplay::Name(Mode mode) {
    for (const auto& [text, known] : MODE_NAMES) {
        if (known == mode)
            return text;
    }
    return "perfect";
}

void Autoplay::SetCommandLine(std::string mode, int levels) {
    Asked() = {std::move(mode), levels};
}

std::optional<Autoplay::Run> Autoplay::Requested() {
    const CommandLine& asked = Asked();
    if (asked.mode.empty())
        return std::nullopt;
    const std::optional<Mode> mode = Parse(asked.mode);
    if (!mode)
        return std::nullopt;
    // A negative level count becomes 0, so a request for -3 levels gives 0.
    return Run{.mode = *mode, .levels = std::max(asked.levels, 0)};
}

void Autoplay::Register(const std::string& name, Joiner joiner) {
    Joiners& joiners = Registered();
    const std::scoped_lock guard(joiners.lock);
    // A second joiner under the same name replaces the first.
    joiners.byName[name] = std::move(joiner);
}

Engine::SceneObject* Autoplay::Start() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    BotsSlot& slot = world->StateOf<BotsSlot>();
    if (slot.started)
        return slot.bots.Get();
    // Set before the mode is checked, so an unknown mode is warned about once per world and later
    // calls return the unset bots.
    slot.started = true;
    const std::string& asked = Asked().mode;
    const std::optional<Run> run = Requested();
    if (!run) {
        if (!asked.empty())
            Engine::Log::Warning(
                "autoplay: unknown mode '" + asked +
                "' (perfect, random, rewards or explore); playing without the bots");
        return nullptr;
    }
    Engine::SceneObject* bots = Engine::SceneObject::Create(BOTS_OBJECT);
    Engine::KeepAlive(*bots);
    std::map<std::string, Joiner> joiners;
    {
        // Joiners run on a copy with the lock released, so one that calls Register does not
        // deadlock. The map makes them run in name order.
        const std::scoped_lock guard(Registered().lock);
        joiners = Registered().byName;
    }
    for (const auto& [name, join] : joiners)
        join(*bots, *run);
    slot.bots = bots;
    return bots;
}

}  // namespace Tavi
