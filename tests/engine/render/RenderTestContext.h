#pragma once
// One headless GL context for the whole test binary, and a world with rendering hooked in.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Texture2D.h"

namespace Engine {
class HeadlessContext;
}

namespace Engine::Testing {

/// The context every drawing test of the binary shares.
HeadlessContext& SharedHeadlessContext();

/// Makes the shared context current and sizes the headless screen; `samples` > 0 draws it
/// multisampled.
void UseHeadlessScreen(int width, int height, int samples = 0);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;

    /// Renders one frame of the world and reads the screen back.
    std::shared_ptr<Texture2D> RenderScreen();

    World world;
};

}  // namespace Engine::Testing
