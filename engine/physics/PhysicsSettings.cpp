/*
 * Reads gravity and ignored layer pairs from JSON text into a PhysicsSettings that starts out with
 * its defaults. LoadFile fetches the text with a size limit and passes it to Parse, which hands
 * the root object to one reader per key. Each reader changes only what it could validate, so one
 * bad entry does not discard the rest.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

using nlohmann::json;

// Gravity and a few layer pairs.
constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

bool IsNumberArray(const json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size)
        return false;
    for (const json& element : value) {
        if (!element.is_number())
            return false;
    }
    return true;
}

void ReadGravity(const json& root, PhysicsSettings& settings) {
    const auto it = root.find("gravity");
    // An absent key is normal and keeps the default without a warning.
    if (it == root.end())
        return;
    if (!IsNumberArray(*it, 3)) {
        Log::Warning("Physics settings: \"gravity\" must be three numbers; keeping the default");
        return;
    }
    settings.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Out-of-range numbers become -1, which the matrix rejects with its own warning.
int LayerNumber(const json& value) {
    // An unsigned value too large for the signed type wraps to a negative number here, so
    // 18446744073709551615 becomes -1 and fails the range test as well.
    const auto number = value.get<std::int64_t>();
    return number >= 0 && number < LayerCollisionMatrix::LAYER_COUNT ? static_cast<int>(number)
                                                                     : -1;
}

void ReadIgnoredPairs(const json& root, PhysicsSettings& settings) {
    const auto it = root.find("ignoredLayerPairs");
    if (it == root.end())
        return;
    if (!it->is_array()) {
        Log::Warning("Physics settings: \"ignoredLayerPairs\" must be a list of layer pairs");
        return;
    }
    for (const json& pair : *it) {
        // The array check comes first because it guarantees that elements 0 and 1 exist. A pair
        // such as [3.0, 4] is skipped, since JSON reads 3.0 as a floating-point number.
        if (!IsNumberArray(pair, 2) || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer()) {
            Log::Warning("Physics settings: skipped a layer pair that is not two whole numbers");
            continue;
        }
        settings.layerCollisions.SetCollides(LayerNumber(pair[0]), LayerNumber(pair[1]), false);
    }
}

}  // namespace

PhysicsSettings PhysicsSettings::Parse(std::string_view text) {
    PhysicsSettings settings;
    std::string error;
    const std::optional<json> root = BoundedJson::Parse<json>(text, error);
    // The readers look up keys with find, so a root that is an array or a plain value stops here.
    if (!root || !root->is_object()) {
        Log::Warning("Physics settings are not a JSON object" +
                     (root ? std::string() : " (" + error + ")") + "; using the defaults");
        return settings;
    }
    ReadGravity(*root, settings);
    ReadIgnoredPairs(*root, settings);
    return settings;
}

PhysicsSettings PhysicsSettings::LoadFile(const std::filesystem::path& path) {
    Files::ReadResult file = Files::ReadWholeFile(path, MAX_FILE_BYTES);
    if (file.status == Files::ReadStatus::Missing) {
        Log::Warning("Physics settings '" + path.string() + "' not found; using the defaults");
        return {};
    }
    // Any other failure, unlike a missing file, brings its own error text.
    if (file.status != Files::ReadStatus::Ok) {
        Log::Warning("Physics settings: " + file.error + "; using the defaults");
        return {};
    }
    return Parse(file.contents);
}

}  // namespace Engine
