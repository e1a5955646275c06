/*
 * Sets the fixed-function GL state for a draw and skips calls whose value has not changed since
 * the last Apply. Apply compares the shader's settings, the availability of depth and the stencil
 * use with the copies kept in GpuState, calls the helpers for what differs, then stores the new
 * values. The copies hold only while nothing else changes this GL state; after such a change
 * Invalidate must be called before the next Apply.
 */
#include "engine/render/GpuState.h"

#include <GLES3/gl3.h>

namespace Engine {
namespace {
GLenum GlCompare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never:
            return GL_NEVER;
        case CompareFunction::Less:
            return GL_LESS;
        case CompareFunction::Equal:
            return GL_EQUAL;
        case CompareFunction::LessEqual:
            return GL_LEQUAL;
        case CompareFunction::Greater:
            return GL_GREATER;
        case CompareFunction::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual:
            return GL_GEQUAL;
        case CompareFunction::Always:
            break;
    }
    // Reached by Always, which breaks out of the switch, so the function ends in a return on every
    // path.
    return GL_ALWAYS;
}

void SetBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (blend) {
        case BlendMode::Alpha:
            // Alpha gets its own factors so that coverage adds up in the target: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            // The source colour already carries its alpha, so it goes in unscaled.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            // Zero and one for alpha keep the target's alpha as it was while the colour adds up.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            break;
    }
}

void SetCull(CullMode cull) {
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
}

void SetStencil(StencilUse use) {
    if (use == StencilUse::Off) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    switch (use) {
        case StencilUse::WriteOne:
            // The test passes everywhere, and the third operation writes the reference value 1
            // where the depth test passes too. The two modes below keep the buffer and only
            // compare with that 1.
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            break;
        case StencilUse::InsideOne:
            glStencilFunc(GL_EQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case StencilUse::OutsideOne:
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case StencilUse::Off:
            break;
    }
}
}  // namespace

void GpuState::Apply(const ShaderSource& source, bool depthAvailable, StencilUse stencil) {
    if (!known_ || blend_ != source.blend)
        SetBlend(source.blend);
    if (!known_ || cull_ != source.cull)
        SetCull(source.cull);
    // The depth function is not sent while depth is unavailable, yet zTest_ is still recorded.
    // Testing availability here as well sends the function once depth returns, even if zTest_
    // already matches.
    if (!known_ || zTest_ != source.zTest || depthAvailable_ != depthAvailable) {
        if (depthAvailable) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GlCompare(source.zTest));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (!known_ || zWrite_ != source.zWrite)
        glDepthMask(source.zWrite ? GL_TRUE : GL_FALSE);
    if (!known_ || colorWrite_ != source.colorWrite) {
        const GLboolean on = source.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(on, on, on, on);
    }
    if (!known_ || stencil_ != stencil)
        SetStencil(stencil);
    // Stored after all the comparisons, since each of them needs the previous values.
    known_ = true;
    blend_ = source.blend;
    cull_ = source.cull;
    zTest_ = source.zTest;
    zWrite_ = source.zWrite;
    colorWrite_ = source.colorWrite;
    depthAvailable_ = depthAvailable;
    stencil_ = stencil;
}

}  // namespace Engine
