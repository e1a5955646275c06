/*
 * Parses the cross-promotion configuration text into items. The whole text is refused only when
 * its root is not an object or has no items array; a bad entry costs just itself.
 */
#include "game/services/MiniXPromoList.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace Tavi {

std::optional<MiniXPromoList> MiniXPromoList::Parse(std::string_view json) {
    std::string error;
    const nlohmann::json root = Engine::BoundedJson::Parse<nlohmann::json>(
                                    json, error, Engine::BoundedJson::Comments::Allowed)
                                    .value_or(nlohmann::json());
    if (!root.is_object()) {
        Engine::Log::Warning("MiniXPromo: the configuration is not a JSON object" +
                             (error.empty() ? std::string() : " (" + error + ")"));
        return std::nullopt;
    }
    const auto found = root.find("items");
    if (found == root.end() || !found->is_array()) {
        Engine::Log::Warning("MiniXPromo: the configuration has no item list");
        return std::nullopt;
    }
    MiniXPromoList list;
    list.hasItems = true;
    // An empty array still gives a list, with Available() true and no items; an object followed by
    // the number 5 gives one item and a warning. Items are shared so that the manager can hold one
    // on its own while it is downloaded or shown.
    for (const nlohmann::json& entry : *found) {
        if (entry.is_object())
            list.items.push_back(std::make_shared<MiniXPromoItem>(MiniXPromoItem::FromJson(entry)));
        else
            Engine::Log::Warning("MiniXPromo: an item of the configuration is not an object");
    }
    return list;
}

}  // namespace Tavi
