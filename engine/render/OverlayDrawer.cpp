/*
 * Draws meshes given in pixels onto the screen's framebuffer. The constructor sets the target,
 * viewport and projection that later draws rely on, so a drawer is made when its pass begins and
 * destroyed when it ends. A clip set in between stays in force for the following draws until it is
 * replaced or removed.
 */
#include "engine/render/OverlayDrawer.h"

#include <GLES3/gl3.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/DriverTime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

namespace Engine {

namespace {

// Overlay elements may sit a little in front of or behind each other.
constexpr float DEPTH_RANGE = 10000.0f;

}  // namespace

OverlayDrawer::OverlayDrawer() {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glFrontFace(GL_CW);
    // Maps pixels to clip space: on a screen 800 wide, x = 400 lands at 0 and x = 800 at 1.
    frame_.projection = glm::ortho(0.0f, width, 0.0f, height, -DEPTH_RANGE, DEPTH_RANGE);
    frame_.viewProjection = frame_.projection;
    frame_.screenParams = {width, height, 1.0f + 1.0f / width, 1.0f + 1.0f / height};
    state_.Invalidate();
    // Looked up once: the pass draws many batches in the same world.
    globals_ = &Shader::Globals();
}

OverlayDrawer::~OverlayDrawer() {
    // A scissor left on would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void OverlayDrawer::SetClip(const std::optional<Rect>& pixels) {
    if (!pixels) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Edges are rounded outwards so partly covered pixels stay visible: x = 10.4 with width 5.2
    // gives 10 to 16, a scissor width of 6.
    const auto x = static_cast<GLint>(std::floor(pixels->x));
    const auto y = static_cast<GLint>(std::floor(pixels->y));
    const auto right = static_cast<GLint>(std::ceil(pixels->x + pixels->width));
    const auto top = static_cast<GLint>(std::ceil(pixels->y + pixels->height));
    glEnable(GL_SCISSOR_TEST);
    // A negative size is a GL error that would leave the previous scissor box in place, so it
    // becomes an empty box.
    glScissor(x, y, std::max(0, right - x), std::max(0, top - y));
}

void OverlayDrawer::Draw(Mesh& mesh, Material& material, const ShaderProperties* overrides) {
    Shader* shader = material.GetShader().get();
    if (!shader)
        return;
    state_.Apply(shader->Source(), false, StencilUse::Off);
    ShaderProgram& program = shader->Program();
    program.Use();
    // The model matrix is the identity because the vertices are already in pixels.
    program.Apply(frame_, Matrix4x4(1),
                  {overrides, &material.Properties(), &shader->Source().defaults, globals_});
    // This comes before reading the index count, since pending mesh changes are uploaded here.
    if (mesh.BindForDraw()) {
        const DriverTime::Scope driver;
        glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    }
}

}  // namespace Engine
