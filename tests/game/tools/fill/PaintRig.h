#pragma once
// A paint rig built in code as the fill step's template lays it out: an orthographic camera
// that keeps its content over the rig square -0.5..0.5, a masked brush disc on the
// brush-texture layer, a masked preview sprite on the preview layer and an unmasked white
// sheet; and a relief surface below a parent, as a step holds it.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

namespace Engine {
class RenderTexture;
class SceneObject;
class Texture2D;
}  // namespace Engine

namespace Tavi {

class FillColorSurface;
class RenderCamera;

namespace Testing {

/// A shape texture of `width` x `height` texels of one colour.
std::shared_ptr<Engine::Texture2D> SolidShape(int width, int height, const Engine::Color& color);

class PaintRig {
public:
    /// Needs a world with rendering installed.
    PaintRig();

    RenderCamera* painter = nullptr;
    /// The step's object: the relief's parent.
    Engine::SceneObject* step = nullptr;
    FillColorSurface* surface = nullptr;
    /// The paint texture as read back from the GPU.
    std::shared_ptr<Engine::Texture2D> ReadPaint() const;
};

}  // namespace Testing
}  // namespace Tavi
