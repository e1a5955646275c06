/*
 * Reads a whole asset file as text and lets the asset's own Reflect pick its fields out of the
 * JSON record.
 */
#include "engine/serialize/DataAsset.h"

#include "engine/core/Log.h"
#include "engine/serialize/JsonRecord.h"

namespace Engine {

std::shared_ptr<Resource> DataAsset::LoadInto(const ResourceFile& file,
                                              std::shared_ptr<DataAsset> asset) {
    const std::optional<std::string> text = file.ReadAll();
    if (!text) {
        Log::Warning(file.displayName + ": the file could not be read");
        return nullptr;
    }
    // Fails only for text that is no JSON record; a single field of the wrong type still yields
    // the asset.
    if (!JsonRecord::Read(*text, file.displayName, [&asset](Reflector& r) { asset->Reflect(r); }))
        return nullptr;
    return asset;
}

}  // namespace Engine
