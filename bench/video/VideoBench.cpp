// A 584x660 clip at 30 pictures per second, the size of the cross-promotion widget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoWriter.h"

namespace {

constexpr int WIDTH = 584;
constexpr int HEIGHT = 660;
constexpr int FPS = 30;
// At 30 pictures per second this makes a clip of two seconds.
constexpr int PICTURES = 60;

// Moving stripes, so the encoder cannot make every picture nearly free.
const std::filesystem::path& BenchClip() {
    // A function-local static runs its initializer once, so the first benchmark to ask encodes the
    // clip and later calls reuse the path. Callers ask before their timed loops, which keeps
    // encoding out of the results. Without a writer the loop is skipped and the path still
    // returned, leaving callers to check that the clip opens.
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / "frosting-video-bench.mp4";
        std::string error;
        auto writer = Engine::VideoWriter::Create(
            path, {.width = WIDTH, .height = HEIGHT, .framesPerSecond = FPS, .quality = 4}, error);
        Engine::VideoFrame frame;
        frame.Resize(WIDTH, HEIGHT);
        for (int i = 0; i < PICTURES && writer; ++i) {
            // Red moves 7 levels per picture and wraps: x = 250 gives 250 in picture 0 and 1 in
            // picture 1. Green does not change with time.
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x)
                    frame.SetPixel(x, y,
                                   Engine::Color32(static_cast<std::uint8_t>((x + i * 7) % 256),
                                                   static_cast<std::uint8_t>((y * 3) % 256),
                                                   static_cast<std::uint8_t>(((x ^ y) + i) % 256)));
            writer->WriteFrame(frame);
        }
        return path;
    }();
    return file;
}

void DecodePicture(benchmark::State& state) {
    std::string error;
    auto decoder = Engine::VideoDecoder::Open(BenchClip(), error);
    if (!decoder) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::VideoFrame frame;
    for (auto _ : state) {
        // The pass that finds no further picture rewinds instead of decoding, and `frame` is not
        // refilled until the next pass.
        if (!decoder->NextFrame(frame))
            decoder->Rewind();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(DecodePicture)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of a looping player: every other frame decodes and copies a picture.
void PlayerFrame(benchmark::State& state) {
    Engine::World world;
    auto* player = Engine::SceneObject::Create("Video")->AddComponent<Engine::VideoPlayer>();
    player->SetUrl(BenchClip().string());
    player->SetLooping(true);
    player->Play();
    // Polls for about five seconds at the least, without ticking the world, so preparation stays
    // outside the timed loop.
    for (int waited = 0; !player->IsPrepared() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!player->IsPrepared()) {
        state.SkipWithError("the clip did not prepare");
        return;
    }
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
    // A total for the run, not a per-frame average, so it grows with the iteration count.
    state.counters["pictures"] = static_cast<double>(player->FrameVersion());
}
BENCHMARK(PlayerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
