#pragma once

#include <string>
#include <utility>

#include "engine/core/Reflector.h"

namespace Tavi {

// One prize of the chest room: coins, or a character skin (then no coins).
struct RewardItem {
    int diamond = 0;     // coins; 0 for a skin prize
    std::string skinId;  // id of a character skin; empty for a coin prize

    RewardItem() = default;
    RewardItem(int diamond, std::string skinId) : diamond(diamond), skinId(std::move(skinId)) {}

    bool IsSkin() const { return !skinId.empty(); }

    void Reflect(Engine::Reflector& r) {
        r.Field("diamond", diamond);
        r.Field("skinId", skinId);
    }
    bool operator==(const RewardItem&) const = default;
};

}  // namespace Tavi
