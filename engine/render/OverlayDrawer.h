#pragma once
// Draws meshes in screen pixels (origin bottom-left, y up) straight onto the screen, after
// the cameras: the pass of overlays such as the UI. No depth, no culling, and an optional
// clip rectangle. Lives for one pass; the GL state it changes is its own until it ends.

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/GpuState.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class Material;
class Mesh;
class ShaderProperties;

class OverlayDrawer {
public:
    /// Binds the screen's framebuffer and a pixel projection of its size.
    OverlayDrawer();
    ~OverlayDrawer();
    OverlayDrawer(const OverlayDrawer&) = delete;
    OverlayDrawer& operator=(const OverlayDrawer&) = delete;

    /// Pixels outside `pixels` are left alone; no value draws everywhere.
    void SetClip(const std::optional<Rect>& pixels);
    /// Draws with the material's shader; `overrides` win over the material's values.
    void Draw(Mesh& mesh, Material& material, const ShaderProperties* overrides = nullptr);

private:
    FrameUniforms frame_;
    GpuState state_;
    const ShaderProperties* globals_ = nullptr;
};

}  // namespace Engine
