#pragma once
// A world with a cake standing on a table, the way the levels build it: a cake-surface body on
// layer 15 whose flat top is 1.3 up, a table on layer 10, and a sprinkle set whose one piece
// template is a small box with a rigid body.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/game/geometry/FixedPath.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class CakeSurface;
class Polyline;
class SprinkleObject;
class Sprinkles;

namespace Testing {

class SprinklesWorld : public testing::Test {
protected:
    static constexpr float TOP = 1.3f;
    static constexpr float CAKE_HALF_WIDTH = 1.5f;
    /// Edge of a piece at scale 1; every size curve gives PIECE_SCALE.
    static constexpr float PIECE_SCALE = 0.1f;
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override;

    /// The flat top (radius 0) or a side of radius `radius`, with a display below it.
    CakeSurface* MakeSurface(float radius = 0);
    /// A set with one piece template, `count` pieces per strew, no scatter and no random size
    /// or turn, below `step` (a new object on `surface` without one); a step of its own has
    /// begun on `surface`.
    Sprinkles* MakeSet(CakeSurface& surface, int count = 1, Engine::Transform* step = nullptr);
    /// The pieces the set dropped in its current step.
    std::vector<SprinkleObject*> Pieces(const Sprinkles& set) const;
    /// Frames of FRAME seconds until `seconds` have passed.
    void Run(float seconds);

    Engine::World world;
    Engine::SceneObject* cakeBody = nullptr;
    Engine::SceneObject* table = nullptr;
    Engine::Transform* display = nullptr;
};

}  // namespace Testing
}  // namespace Tavi
