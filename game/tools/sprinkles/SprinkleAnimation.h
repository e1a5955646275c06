#pragma once
// How a new sprinkle piece comes to rest on the cake.

namespace Tavi {

enum class SprinkleAnimation {
    /// Placed at its final spot at once, kinematic.
    None = 0,
    /// Falls without touching other pieces and freezes at its first contact.
    Simulate = 1,
    /// A full rigid body among the others, speed-limited; sticks away from the cake's edge.
    Physics = 2,
};

}  // namespace Tavi
