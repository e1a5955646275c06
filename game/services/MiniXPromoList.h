#pragma once
// The root of a cross-promotion configuration: `{"items": [ ... ]}`.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/services/MiniXPromoItem.h"

namespace Tavi {

class MiniXPromoList {
public:
    /// The list of `json`, or nothing when the text is not an object with an `items` array.
    static std::optional<MiniXPromoList> Parse(std::string_view json);

    bool Available() const { return hasItems; }

    std::vector<std::shared_ptr<MiniXPromoItem>> items;

private:
    bool hasItems = false;
};

}  // namespace Tavi
