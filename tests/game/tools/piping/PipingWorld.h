#pragma once
// A world with the game's content registered and a headless screen, for tests that build
// piping steps and pastry bags from the shipped templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/game/geometry/FixedPath.h"
#include "tests/support/TempFolder.h"

namespace Tavi {

class CakeSurface;
class PastryBag;

namespace Testing {

class PipingWorld : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The shipped bag with its default skin.
    PastryBag* MakeBag();
    /// Runs frames of `seconds` each until `total` seconds have passed.
    void Run(float total, float frame = 1.0f / 60);

    ::Testing::TempFolder folder;
    Engine::World world;
};

}  // namespace Testing
}  // namespace Tavi
