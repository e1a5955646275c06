/*
 * Carries one run of the game from its options to its exit code. Run calls Start, which settles
 * the options, folders, graphics context and world in that order; the frame loop then calls
 * NextFrame until it returns false, and Finish writes the requested outputs while the world still
 * exists. A failure in Start that makes it return false ends the run with 1. Later failures, such
 * as a screenshot that cannot be saved, only set exitCode_ and let the run go on. The frame number
 * and frame time live in frame_ and delta_, which NextFrame advances.
 */
#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WaveFile.h"
#include "engine/core/CpuClock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AssetsFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/ExecutableFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/platform/ProcessClock.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/RunReport.h"
#include "engine/platform/SdlWindowContext.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Pillarbox.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/serialize/LifecycleBatch.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/SceneDump.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/ui/LayoutProbe.h"
#include "engine/ui/ToastOverlay.h"
#include "engine/video/VideoComponents.h"
#include "game/framework/Autoplay.h"
#include "game/framework/GameManager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneNames.h"
#include "game/gameplay/GameContent.h"
#include "game/gameplay/ReplaySession.h"
#include "game/geometry/NativeGeometry.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"

namespace Frosting {
namespace {
using namespace Engine;

constexpr const char* BOOT_SCENE = "GameManager";
// Hours of scripted play, a few dozen bytes an event.
constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = 16u << 20;
// What the attribution service reports for an install that no campaign brought.
constexpr const char* ORGANIC_INSTALL = R"({"network":"Organic"})";
// Every assets folder has the boot scene.
// Edges of cream, cake and board are smoothed the same in a window and in screenshots.
constexpr int SCREEN_SAMPLES = 4;

// Path relative to the assets root. Its presence is the test for an assets folder, both for
// --assets and for the search beside the executable.
constexpr const char* ASSETS_MARKER = "Scenes/GameManager.json";

/// Wall-clock seconds, to line up with a timestamp taken before the process started.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// With FROSTING_STARTUP_TRACE set, the moments of the start go to the log: main, every frame
/// up to the first one drawn with the home screen up, each with the wall clock and the CPU
/// time of the process and of the main thread.
class StartupTrace {
public:
    StartupTrace() : enabled_(std::getenv("FROSTING_STARTUP_TRACE") != nullptr) { Mark("main"); }
    void AfterFrame() {
        // Once the home screen has been seen, the trace is finished and later frames cost only
        // this test.
        if (!enabled_ || homeSeen_)
            return;
        ++frames_;
        const Tavi::SceneManager* manager = Tavi::SceneManager::Instance();
        const Tavi::SceneBase* home =
            manager ? manager->GetLoadedScene(Tavi::SceneID::Home) : nullptr;
        // A loaded home scene is not enough: it may still be inactive, so its object must also be
        // active in the hierarchy.
        homeSeen_ = home && home->GetSceneObject().ActiveInHierarchy();
        const std::string frame = "frame " + std::to_string(frames_);
        // If home appears on the third frame, the line reads "first home frame, frame 3". The
        // temporary string lives until Mark returns, so passing its c_str is valid.
        Mark((homeSeen_ ? "first home frame, " + frame : frame).c_str());
    }

private:
    void Mark(const char* moment) const {
        if (!enabled_)
            return;
        char line[160];
        std::snprintf(line, sizeof line,
                      "startup: %s at %.6f, process cpu %.1f ms, main thread cpu %.1f ms", moment,
                      WallSeconds(), ProcessClock::ProcessCpuMilliseconds(),
                      static_cast<double>(ProcessClock::ThreadCpuNanoseconds()) * 1e-6);
        Log::Info(line);
    }

    bool enabled_;
    bool homeSeen_ = false;
    int frames_ = 0;
};

// The trace is built on the first call, and its constructor logs the "main" moment. Start
// therefore calls this before any other work.
StartupTrace& Trace() {
    static StartupTrace trace;
    return trace;
}

// The command line wins over the source named by FROSTING_REMOTE_CONFIG_SOURCE.
std::string RemoteConfigSource(const AppOptions& options) {
    if (!options.remoteConfig.empty())
        return options.remoteConfig;
    return FROSTING_REMOTE_CONFIG_SOURCE;
}

}  // namespace

Application::Application(AppOptions options, std::optional<double> toMainMs)
    : options_(std::move(options)), toMainMs_(toMainMs) {
    // A screenshot path without frame numbers means the last frame of a limited run: --frames 300
    // gives frame 299, as counting starts at 0. Without a limit the last frame is unknown, so
    // frame 0 is taken.
    if (!options_.screenshotPath.empty() && options_.screenshotAt.empty()) {
        options_.screenshotAt.push_back(options_.frames > 0 ? options_.frames - 1 : 0);
    }
    HandOptionsToLayers();
}

Application::~Application() = default;

// Runs from the constructor and again from LoadReplay, because a recording can change the seed
// that the test ads get. It must stay harmless to repeat.
void Application::HandOptionsToLayers() const {
    SystemLanguage::SetChoice(options_.language);
    InstalledApps::Set(options_.installedApps);
    Sdk::LocalAds::SetLaunchOptions({.loadDelaySeconds = options_.adLoadDelay,
                                     .fillRate = options_.adFillRate,
                                     .showFailureRate = options_.adFailureRate,
                                     .autoCloseSeconds = options_.adAutoClose},
                                    options_.seed);
    Tavi::Autoplay::SetCommandLine(options_.autoplay, options_.levels);
}

bool Application::UseAssetsFolder() const {
    if (!options_.assetsDir.empty()) {
        // The error_code overload makes an unreadable path count as "not a file" instead of
        // throwing. A missing marker only warns; the folder named by the user is used all the
        // same.
        std::error_code error;
        if (!std::filesystem::is_regular_file(
                std::filesystem::path(options_.assetsDir) / ASSETS_MARKER, error)) {
            Log::Warning("frosting: --assets " + options_.assetsDir + " has no " + ASSETS_MARKER +
                         "; is it an assets folder?");
        }
        Resources::SetRoot(options_.assetsDir);
        return true;
    }
    // Without --assets a folder must be found, or the run cannot start.
    const std::optional<std::filesystem::path> found =
        AssetsFolder::Find(ExecutableFolder(), ASSETS_MARKER);
    if (!found) {
        Log::Error(
            "frosting: no assets folder beside the game, in ../share/frosting or in a "
            "source tree; name one with --assets DIR");
        return false;
    }
    Resources::SetRoot(*found);
    return true;
}

bool Application::OpenContext() {
    if (options_.headless) {
        context_ = HeadlessContext::Create(options_.width, options_.height, SCREEN_SAMPLES);
    } else {
        context_ =
            SdlWindowContext::Create("Frosting", options_.width, options_.height, SCREEN_SAMPLES);
    }
    if (!context_)
        Log::Error("frosting: no graphics context");
    return context_ != nullptr;
}

// Needs an open context, since the pillarbox holds GL objects and is created on the first call.
// Start calls it once and NextFrame calls it before every tick, so a resized window or a changed
// DPI is taken up before the game lays out its frame.
void Application::UpdateScreen() {
    if (!pillarbox_)
        pillarbox_ = std::make_unique<Pillarbox>();
    pillarbox_->Prepare(context_->DrawableSize(), context_->Dpi(), context_->ScreenFramebuffer(),
                        context_->ResolveFramebuffer());
    const PillarboxArea& area = pillarbox_->Area();
    // The game area may start away from the window's corner, so the context is told its offset.
    context_->SetGameOrigin(Vector2(area.x, area.y));
}

bool Application::SaveScreenshot(const std::string& path) const {
    // With an active pillarbox the picture must come from it to include the backdrop; otherwise
    // the renderer's own picture is the whole window.
    return pillarbox_ && pillarbox_->Active() ? pillarbox_->SaveScreenshot(path)
                                              : RenderSystem::SaveScreenshot(path);
}

void Application::RegisterContent() {
    Tavi::RegisterGameContent();
    RegisterVideoComponents();
}

// Runs before Boot, so that the objects of the boot scene find these services already set up. The
// one network switch governs both the web client and the remote configuration.
void Application::ConfigureServices(World& world) {
    const bool network = !options_.networkOff;
    WebClient::Of(world).SetNetworkEnabled(network);
    Sdk::Services& services = Sdk::Services::Get();
    services.remoteConfig =
        std::make_unique<Sdk::LocalRemoteConfig>(Sdk::LocalRemoteConfig::Settings{
            .source = RemoteConfigSource(options_), .networkEnabled = network});
    // Only an unset option falls back to the organic result; a text given on the command line is
    // passed on as it is.
    services.attribution =
        std::make_unique<Sdk::AttributionService>(options_.attribution.value_or(ORGANIC_INSTALL));
    // Start has applied --data-dir by now, so the journals land in the chosen folder.
    const std::filesystem::path data = DataFolder::Path();
    services.analytics->Journal().SetFile(data / "analytics.jsonl");
    services.social->Journal().SetFile(data / "social.jsonl");
}

void Application::RegisterFilesDump() {
    // Which copy of the game's files the run used: a moved or installed game must not reach
    // back into the build.
    StateDump::Register("files", [] {
        return nlohmann::ordered_json{
            {"assetsFolder", Resources::Root().string()},
            {"nativeGeometry", Tavi::NativeGeometry::Instance().LibraryPath()}};
    });
}

void Application::RegisterLayoutDump() {
    // What the player could read or press in the last frame and where: layout checks at
    // many screen sizes read it.
    StateDump::Register("ui", [] {
        // Runs when the dump is written, not when it is registered. It needs a current world,
        // which is why Finish writes the dump before it destroys the world.
        const std::vector<LaidOutElement> laidOut = LayoutProbe::Collect(World::Current());
        nlohmann::ordered_json elements = nlohmann::ordered_json::array();
        for (const LaidOutElement& e : laidOut) {
            elements.push_back({{"kind", LayoutProbe::KindName(e.kind)},
                                {"path", e.path},
                                {"text", e.text},
                                {"rect", {e.rect.x, e.rect.y, e.rect.width, e.rect.height}}});
        }
        nlohmann::ordered_json overlaps = nlohmann::ordered_json::array();
        // Overlaps gives pairs of indices into laidOut; the dump names both elements by path, so
        // that it can be read without the indices.
        for (const auto& [a, b] : LayoutProbe::Overlaps(laidOut))
            overlaps.push_back({laidOut[a].path, laidOut[b].path});
        nlohmann::ordered_json offScreen = nlohmann::ordered_json::array();
        for (std::size_t i : LayoutProbe::OffScreen(laidOut, static_cast<float>(Screen::Width()),
                                                    static_cast<float>(Screen::Height())))
            offScreen.push_back(laidOut[i].path);
        return nlohmann::ordered_json{{"screen", {Screen::Width(), Screen::Height()}},
                                      {"elements", std::move(elements)},
                                      {"overlaps", std::move(overlaps)},
                                      {"offScreen", std::move(offScreen)}};
    });
}

void Application::Boot(World& world) {
    // Declared outside the block because the batch must end, at the closing brace, before the
    // result is acted on. The overlay is loaded only if the boot scene was.
    bool booted = false;
    {
        // The coin overlay is loaded with the boot scene and wakes after it: the scene manager
        // takes it up as a screen already open, so the first screens never queue behind its
        // slide-in, and its labels find the services already awake.
        LifecycleBatch batch(world);
        booted = world.LoadSceneNow(BOOT_SCENE) != nullptr;
        if (booted)
            world.LoadSceneNow(Tavi::SceneNames::GetSceneName(Tavi::SceneID::GlobalUI));
    }
    if (booted)
        return;
    // Without its authored boot scene the game still starts, with services made on demand.
    Log::Error("the boot scene is missing; starting with default services");
    SceneObject::Create("GameManager")->AddComponent<Tavi::SceneManager>();
    Tavi::GameManager::Instance();
}

// No script counts as success. The caller plays it after Boot, so the events meet a world with its
// scenes loaded.
bool Application::PlayInputScript(World& world) const {
    if (options_.scriptPath.empty())
        return true;
    // The limit is 16 << 20, or 16,777,216 bytes.
    const Files::ReadResult file =
        Files::ReadWholeFile(options_.scriptPath, MAX_INPUT_SCRIPT_BYTES);
    if (file.status != Files::ReadStatus::Ok) {
        Log::Warning("Input: cannot read the input script: " + file.error);
        return false;
    }
    InputScript::Parse(file.contents,
                       std::filesystem::path(options_.scriptPath).filename().string())
        .Play(world);
    return true;
}

bool Application::LoadReplay() {
    if (options_.replayPath.empty())
        return true;
    // An empty result fails Start before any window is opened.
    replay_ = Tavi::Replay::Load(options_.replayPath);
    if (!replay_)
        return false;
    // The command line goes before the recording. With no --fixed-dt, a recording made at 0.02
    // makes this run use 0.02 and so turns it deterministic; a recorded time of 0 leaves the run
    // measured.
    if (options_.fixedDt <= 0 && replay_->fixedDt > 0)
        options_.fixedDt = replay_->fixedDt;
    if (!options_.seedGiven)
        options_.seed = replay_->seed;
    // The constructor handed out the options before the recording was read, so the layers need
    // them again with the final seed.
    HandOptionsToLayers();
    return true;
}

bool Application::IsScreenshotFrame(std::uint64_t frame) const {
    return !options_.screenshotPath.empty() &&
           std::find(options_.screenshotAt.begin(), options_.screenshotAt.end(), frame) !=
               options_.screenshotAt.end();
}

bool Application::SaveSeriesShot(std::uint64_t frame) const {
    // The series counts frames from 1, unlike --screenshot-at. With the default of 120, the first
    // picture is taken at frame 119, since (119 + 1) % 120 is 0, and is named frame_000120.png.
    if (options_.screenshotDir.empty() || (frame + 1) % options_.screenshotEvery != 0)
        return true;
    std::error_code error;
    std::filesystem::create_directories(options_.screenshotDir, error);
    // Large enough for every frame number: 6 characters of prefix, at most 20 digits, 4 of suffix
    // and the terminator make 31.
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06llu.png",
                  static_cast<unsigned long long>(frame + 1));
    return SaveScreenshot((std::filesystem::path(options_.screenshotDir) / name).string());
}

void Application::RegisterPerformanceDump() {
    StateDump::Register("performance", [] {
        // The dump can be asked for when no world exists; the section is then a JSON null.
        World* world = World::CurrentOrNull();
        return world ? FrameStats::Of(*world).Dump() : nlohmann::ordered_json();
    });
}

void Application::MarkStartup(World& world, std::uint64_t frame) const {
    FrameStats::Startup& marks = FrameStats::Of(world).StartupMarks();
    // NextFrame calls this after Present, so the first mark includes drawing and presenting frame
    // 0.
    if (frame == 0) {
        marks.toFirstFrameMs = ProcessClock::MillisecondsSinceStart();
        marks.cpuToFirstFrameMs = ProcessClock::ProcessCpuMilliseconds();
    }
    // The mark is set once, on the first frame with home shown, and later frames leave it alone.
    if (!marks.toHomeFrameMs && FrameStats::Of(world).HomeShown()) {
        marks.toHomeFrameMs = ProcessClock::MillisecondsSinceStart();
        marks.cpuToHomeFrameMs = ProcessClock::ProcessCpuMilliseconds();
    }
}

bool Application::NextFrame() {
    // The limit is tested before events are pumped. With --frames 3, frames 0, 1 and 2 run and the
    // fourth call ends the loop.
    if ((options_.frames != 0 && frame_ >= options_.frames) || !context_->PumpEvents())
        return false;
    UpdateScreen();
    world_->Tick(static_cast<float>(delta_));
    // Compose comes after the tick has drawn the game, and the pictures are taken before Present,
    // while the finished frame is still there to be read.
    pillarbox_->Compose();
    if (IsScreenshotFrame(frame_) && !SaveScreenshot(options_.screenshotPath))
        exitCode_ = 1;
    if (!SaveSeriesShot(frame_))
        exitCode_ = 1;
    context_->Present();
    Trace().AfterFrame();
    MarkStartup(*world_, frame_);
    FrameStats::Of(*world_).RecordResident(ProcessMemory::ResidentBytes());
    // A fixed frame time is never replaced by the measured one. Otherwise this frame's duration
    // becomes the next tick's step, and a measurement of zero keeps the previous step.
    const double measured = pacer_->EndFrame(!context_->HasVsync());
    if (options_.fixedDt <= 0 && measured > 0)
        delta_ = measured;
    ++frame_;
    // Quitting is checked last, so the frame in which the game asks to quit is still presented and
    // counted.
    return !world_->IsQuitting();
}

bool Application::WriteSound(World& world) const {
    AudioSystem& sound = AudioSystem::Of(world);
    // Only the in-memory output can be captured. A windowed run plays through the device, so
    // asking for a WAV file there makes the exit code 1.
    if (sound.Output() != AudioOutput::Loopback) {
        Log::Warning("frosting: --sound-wav needs a headless run with sound mixed in memory");
        return false;
    }
    return WaveFile::Write(options_.soundWavPath, sound.TakeCapture(), sound.OutputChannels(),
                           sound.SampleRate());
}

bool Application::Start() {
    Trace();
    ProcessMemory::KeepLargeBlocksApart();
    // Both folders must be set before anything asks for their paths; the shader cache below is the
    // first to do so.
    if (!options_.dataDir.empty())
        DataFolder::SetPath(options_.dataDir);
    if (!options_.picturesDir.empty())
        PicturesFolder::SetPath(options_.picturesDir);
    // The order matters: the recording may change the options, and a bad recording or missing
    // assets should end the run before a window appears.
    if (!LoadReplay() || !UseAssetsFolder() || !OpenContext())
        return false;
    // Later starts link the shaders from the binaries this driver made last time.
    ProgramCache::SetCurrent(std::make_unique<ProgramCache>(DataFolder::Path() / "ShaderCache"));
    UpdateScreen();
    Random::InitState(options_.seed);
    // Frame statistics count the main thread's own CPU, not what the machine gives others.
    CpuClock::Install(&ProcessClock::ThreadCpuNanoseconds);
    // A seed is passed only for repeatable runs; other runs pass none.
    DeviceIdentifier::SetRunSeed(options_.Deterministic() ? std::optional(options_.seed)
                                                          : std::nullopt);
    // A window plays through the sound device; headless runs mix in memory, in step with the
    // frame clock.
    AudioSystem::SetDefaultOutput(options_.headless ? AudioOutput::Loopback : AudioOutput::Device);

    world_ = std::make_unique<World>();
    World& world = *world_;
    world.Clock().deterministic = options_.Deterministic();
    FrameStats::Of(world).StartupMarks().toMainMs = toMainMs_;
    RegisterPerformanceDump();
    RenderSystem::Install(world);
    InstallSceneFiles(world);
    RegisterSceneDump();
    RegisterFilesDump();
    RegisterLayoutDump();
    RegisterContent();
    ConfigureServices(world);
    // Capture starts before Boot, so sounds played while the first scenes load are in the file
    // too.
    if (!options_.soundWavPath.empty())
        AudioSystem::Of(world).StartCapture();
    // The recording is moved away here. Its seed and frame time were copied into options_ by
    // LoadReplay, so nothing later reads replay_.
    if (replay_)
        Tavi::ReplaySession::Ask(std::move(*replay_), Tavi::ReplaySession::Origin::CommandLine);
    Boot(world);
    ToastOverlay::Install();
    if (!PlayInputScript(world))
        exitCode_ = 1;
    // Read after Boot, so a target rate set by the boot scene counts. Headless runs pass 0, and a
    // negative target is raised to 0.
    pacer_ = std::make_unique<FramePacer>(
        options_.headless ? 0 : std::max(world.Clock().targetFrameRate, 0));
    // The first tick has no measured frame before it, so it assumes a sixtieth of a second.
    delta_ = options_.fixedDt > 0 ? options_.fixedDt : 1.0 / 60.0;
    return true;
}

// The dump and the sound are read from the live world, so both come before Quit and reset. The
// services go after the world, so that objects torn down with it can still reach them. The report
// is last because each earlier step can still change the exit code.
void Application::Finish() {
    std::string state;
    if (!options_.dumpStatePath.empty()) {
        if (StateDump::WriteTo(options_.dumpStatePath))
            state = Files::ReadWholeFile(options_.dumpStatePath).contents;
        else
            exitCode_ = 1;
    }
    if (!options_.soundWavPath.empty() && !WriteSound(*world_))
        exitCode_ = 1;
    world_->Quit();
    world_.reset();
    Sdk::Services::Reset();
    RunReport::Publish(state, exitCode_);
}

int Application::Run() {
    if (!Start())
        return 1;
    // Where the loop returns early, the value returned below is only the code so far; the final
    // one goes out through RunReport::Publish in Finish. Both callbacks hold this, so the
    // application must stay where it is.
    FrameLoop::Run([this] { return NextFrame(); }, [this] { Finish(); });
    return exitCode_;
}

}  // namespace Frosting
