/*
 * Turns a JSON text into the ordered box list, accepting comments in the text.
 */
#include "game/framework/BoxData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Tavi {

BoxData BoxData::Parse(std::string_view json, std::string_view source) {
    BoxData data;
    // The `false` turns parse exceptions off, so malformed text comes back as a discarded value,
    // which fails the object test below and ends in the same warning.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false, true);
    if (!root.is_object() || !root.contains("boxes") || !root["boxes"].is_array()) {
        Engine::Log::Warning(std::string(source) + ": no \"boxes\" list; there are no cake boxes");
        return data;
    }
    for (const nlohmann::json& entry : root["boxes"]) {
        if (entry.is_string() && !entry.get<std::string>().empty())
            data.boxes.push_back(entry.get<std::string>());
        else
            Engine::Log::Warning(std::string(source) + ": a box name that is no text is skipped");
    }
    return data;
}

}  // namespace Tavi
