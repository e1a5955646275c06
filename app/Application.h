#pragma once
// The game's run: graphics context, engine world, content registries, SDK stand-ins, the boot
// scene and the frame loop with its screenshots and state dump.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "game/gameplay/Replay.h"

namespace Engine {
class GraphicsContext;
class Pillarbox;
class World;
}  // namespace Engine

namespace Frosting {

class Application {
public:
    /// toMainMs: how long the process took to reach main, where known.
    explicit Application(AppOptions options, std::optional<double> toMainMs = std::nullopt);
    ~Application();

    /// The process exit code.
    int Run();

private:
    void HandOptionsToLayers() const;
    bool UseAssetsFolder() const;
    bool OpenContext();
    void UpdateScreen();
    static void RegisterLayoutDump();
    /// The window as the player sees it (the game and, in a wide window, its backdrop).
    bool SaveScreenshot(const std::string& path) const;
    void ConfigureServices(Engine::World& world);
    static void RegisterContent();
    static void RegisterFilesDump();
    static void Boot(Engine::World& world);
    bool RunFrames(Engine::World& world);
    /// A missing or unreadable script fails the run (after a warning).
    bool PlayInputScript(Engine::World& world) const;
    /// Reads --replay's recording, whose frame time and seed the run takes unless the
    /// command line gives its own; a missing or unsound one fails the run.
    bool LoadReplay();
    bool IsScreenshotFrame(std::uint64_t frame) const;
    bool WriteSound(Engine::World& world) const;
    bool SaveSeriesShot(std::uint64_t frame) const;
    static void RegisterPerformanceDump();
    /// The start-up marks reached by the frame just presented.
    void MarkStartup(Engine::World& world, std::uint64_t frame) const;

    AppOptions options_;
    std::optional<Tavi::Replay> replay_;
    std::optional<double> toMainMs_;
    std::unique_ptr<Engine::GraphicsContext> context_;
    // Holds GL objects: declared after the context so that it goes first.
    std::unique_ptr<Engine::Pillarbox> pillarbox_;
};

}  // namespace Frosting
