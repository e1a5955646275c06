#pragma once
// Draws a world's cameras each frame (lowest depth first) in the world's render phase:
// opaque objects front to back, then transparent ones and sprites by sorting order and
// distance, back to front. Sprite masks work through the stencil buffer.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Camera;
class Texture2D;
class World;

class RenderSystem {
public:
    /// Hooks rendering into the world's frame; calling it again does nothing.
    static void Install(World& world);
    /// Renders every enabled camera of the world once, except those drawn with the canvases.
    static void RenderFrame(World& world);
    /// The enabled cameras the UI pass draws, by canvas sorting order, then depth.
    static std::vector<Ref<Camera>> CamerasWithCanvases(World& world);
    /// Opaque copies of a mesh with instancing materials go out in one call per mesh and
    /// material values.
    static void RenderCamera(Camera& camera);
    /// The same pixels with one call per renderer.
    static void RenderCamera_Literal(Camera& camera);

    /// The framebuffer the player sees, as a CPU texture.
    static std::shared_ptr<Texture2D> CaptureScreen();
    /// Writes the framebuffer the player sees as a PNG; false (with a warning) on failure.
    static bool SaveScreenshot(const std::string& path);
};

}  // namespace Engine
