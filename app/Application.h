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
class FramePacer;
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

    /// The process exit code. Where the frame loop returns before the end (a browser), the
    /// application must outlive the call; the page then learns the run's exit code.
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
    /// Everything up to the first frame; false when the run cannot start.
    bool Start();
    /// One frame of the loop; false once the run is over.
    bool NextFrame();
    /// The state dump and the rest of a finished run.
    void Finish();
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
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Engine::FramePacer> pacer_;
    std::uint64_t frame_ = 0;
    double delta_ = 1.0 / 60.0;
    int exitCode_ = 0;
    // Holds GL objects: declared after the context so that it goes first.
    std::unique_ptr<Engine::Pillarbox> pillarbox_;
};

}  // namespace Frosting
