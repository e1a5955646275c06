// Cost of one profile save and one load: key derivation dominates, the cipher is the rest.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/economy/Rijndael256.h"
#include "game/economy/SaveFile.h"
#include "game/economy/Security.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* PASS = "Qiro5807";

// A well-played profile: many boxes, every character owned.
Tavi::UserData SeasonedPlayer() {
    Tavi::UserData data;
    data.nCoins = 48210;
    data.level = 312;
    for (const char* id :
         {"classic", "strawberry", "mint", "blueberry", "lemon", "unicorn", "cocoa", "lavender"}) {
        data.characterSkins.emplace_back(id);
    }
    data.characterSkin = "unicorn";
    for (int i = 0; i < 52; ++i) {
        data.boxes.push_back({"Box" + std::to_string(i % 4), i % 3 == 0});
    }
    return data;
}

void BM_EncodeSave(benchmark::State& state) {
    const Tavi::UserData data = SeasonedPlayer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tavi::SaveFile::Encode(data, PASS));
    }
}
BENCHMARK(BM_EncodeSave)->Unit(benchmark::kMicrosecond);

// What the saving frame itself does: the record as text; the writer thread encrypts it.
void BM_SaveFrameRecordText(benchmark::State& state) {
    const Tavi::UserData data = SeasonedPlayer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.ToJson());
    }
}
BENCHMARK(BM_SaveFrameRecordText)->Unit(benchmark::kMicrosecond);

void BM_DecodeLoad(benchmark::State& state) {
    const std::string text = Tavi::SaveFile::Encode(SeasonedPlayer(), PASS).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tavi::SaveFile::Decode(text, PASS));
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeLoad)->Unit(benchmark::kMicrosecond);

// The whole save as the profile does it each dirty frame, flush to disk included.
void BM_StoreToDisk(benchmark::State& state) {
    const Testing::TempFolder folder;
    const Tavi::UserData data = SeasonedPlayer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tavi::SaveFile::Store(folder / "save.dat", data, PASS));
    }
}
BENCHMARK(BM_StoreToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadFromDisk(benchmark::State& state) {
    const Testing::TempFolder folder;
    Tavi::SaveFile::Store(folder / "save.dat", SeasonedPlayer(), PASS);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tavi::SaveFile::Load(folder / "save.dat", PASS));
    }
}
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMicrosecond);

// The wide-block cipher alone on the same record, without key derivation.
void BM_CipherOnly(benchmark::State& state) {
    const std::string json = SeasonedPlayer().ToJson();
    const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(json.data()),
                                              json.size());
    const Tavi::Rijndael256 cipher(Tavi::Rijndael256::Key{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.EncryptCbc(plain, Tavi::Rijndael256::Block{}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CipherOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
