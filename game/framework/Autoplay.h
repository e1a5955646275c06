#pragma once
// Runs played by a bot (`--autoplay MODE`): the one reading of the mode that every bot shares,
// and the world's bot object that carries them across scenes. Each bot lives in the layer
// whose screens it drives and registers itself here, so that a run gets all of them without
// this layer knowing any.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Tavi {

class Autoplay {
public:
    /// perfect: plays every step right and declines offers; random: plays badly; rewards:
    /// plays right, replays the first level once and takes the doubled reward; explore: plays
    /// right and takes every offer of the economy (box upgrades and gifts through their videos).
    enum class Mode { Perfect, Random, Rewards, Explore };

    struct Run {
        Mode mode = Mode::Perfect;
        /// Won levels after which the run ends; 0 plays on.
        int levels = 0;
    };
    /// Adds one bot to the world's bot object.
    using Joiner = std::function<void(Engine::SceneObject& bots, const Run& run)>;

    static constexpr const char* BOTS_OBJECT = "Autoplay";

    static std::optional<Mode> Parse(std::string_view name);
    static std::string_view Name(Mode mode);
    /// The command line's --autoplay (empty: no bot) and --levels, handed in by the app.
    static void SetCommandLine(std::string mode, int levels);
    /// What the command line asks for: nothing without --autoplay, and nothing (with one
    /// warning) for a mode no bot knows.
    static std::optional<Run> Requested();

    /// Every run played by a bot gets this one (by name: registering twice keeps one).
    static void Register(const std::string& name, Joiner joiner);
    /// Makes the world's bots once, when the options ask for them; the object survives scene
    /// changes. Null when the run is not played by a bot.
    static Engine::SceneObject* Start();
};

}  // namespace Tavi
