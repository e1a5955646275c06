// What pressing the result screen's picture button costs in the frame it is pressed: the
// sheet composed from the two cake pictures and its caption, then encoded as a PNG.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"
#include "game/screens/KeptPicture.h"

namespace {

// Red stays at `hue` while green rises with x and blue with y, so neighbouring pixels differ.
// Alpha drops to 0 wherever x + y divides by 7: (3, 4) is transparent, (3, 5) opaque. The sheet is
// thus composed from pictures that have holes.
std::shared_ptr<Engine::Texture2D> Cake(float hue) {
    const int size = Tavi::KeptPicture::CAKE_SIZE;
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->SetPixel(x, y,
                              {hue, static_cast<float>(x) / size, static_cast<float>(y) / size,
                               (x + y) % 7 ? 1.0f : 0.0f});
    return texture;
}

// Both pictures are built before the loop, so a pass times `Compose` and the release of its sheet.
void BM_KeptPictureCompose(benchmark::State& state) {
    const auto design = Cake(0.9f);
    const auto cake = Cake(0.4f);
    for (auto _ : state) {
        Engine::ImageData sheet = Tavi::KeptPicture::Compose(design.get(), cake.get(),
                                                             {0.95f, 0.9f, 0.8f, 1}, "Frosting 12");
        benchmark::DoNotOptimize(sheet.pixels.data());
    }
}
BENCHMARK(BM_KeptPictureCompose)->Unit(benchmark::kMillisecond);

void BM_KeptPictureEncode(benchmark::State& state) {
    const auto design = Cake(0.9f);
    const auto cake = Cake(0.4f);
    // Composed once, outside the loop, to keep composing out of the encoder's time.
    const Engine::ImageData sheet =
        Tavi::KeptPicture::Compose(design.get(), cake.get(), {0.95f, 0.9f, 0.8f, 1}, "Frosting 12");
    // Outlives the loop so the last PNG's size can be reported; every pass encodes the same sheet.
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = Engine::ImageFile::EncodePng(sheet);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeptPictureEncode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
