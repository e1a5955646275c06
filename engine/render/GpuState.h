#pragma once
// Fixed-function state of the GL pipeline, set only when it changes.

#include "engine/render/Shader.h"

namespace Engine {

enum class StencilUse { Off, WriteOne, InsideOne, OutsideOne };

class GpuState {
public:
    /// Forgets what it knows: the next calls set everything.
    void Invalidate() { known_ = false; }
    void Apply(const ShaderSource& source, bool depthAvailable, StencilUse stencil);

private:
    bool known_ = false;
    BlendMode blend_ = BlendMode::Opaque;
    bool zWrite_ = true;
    CompareFunction zTest_ = CompareFunction::LessEqual;
    CullMode cull_ = CullMode::Back;
    bool colorWrite_ = true;
    bool depthAvailable_ = true;
    StencilUse stencil_ = StencilUse::Off;
};

}  // namespace Engine
