#pragma once
// A stable identifier of this installation: a random UUID made on the first run and kept in
// the data folder, so it survives restarts but not a wipe of the app's data. A run that
// repeats frame for frame (a fixed frame time) makes it from the run's seed instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DeviceIdentifier {
public:
    static constexpr std::string_view FILE_NAME = "device_id";

    /// The identifier of this installation, kept in the app's data folder.
    static std::string Get();
    /// Reads the identifier kept in `dataFolder`, or makes, stores and returns a new one. If it
    /// cannot be stored, a warning is logged and the fresh identifier serves this run.
    static std::string LoadOrCreate(const std::filesystem::path& dataFolder);
    /// A new random version-4 UUID in lower-case canonical form.
    static std::string Generate();
    /// The version-4 UUID that `seed` always gives.
    static std::string Generate(std::uint64_t seed);
    /// A new identifier comes from this seed from now on (a repeatable run); unset: random.
    static void SetRunSeed(std::optional<std::uint64_t> seed);
    static bool IsWellFormed(std::string_view id);
};

}  // namespace Engine
