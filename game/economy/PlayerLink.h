#pragma once
// The framework's and the services' way to the player's record: every call goes to this
// world's `Profile` and `Statistics`.

#include "game/framework/PlayerPort.h"

namespace Tavi {

class PlayerLink : public PlayerPort {
public:
    /// Puts the link in force for the framework and the services of every world.
    static void Install();

    int Level() const override;
    int PlayCount() const override;
    bool VIP() const override;
    void SetRWLevel(int level) override;
    std::chrono::local_seconds FirstOpenTime() const override;
};

}  // namespace Tavi
