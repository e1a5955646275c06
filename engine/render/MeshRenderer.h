#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material.

#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

protected:
    std::shared_ptr<Engine::Material> DefaultMaterial() const override;
};

}  // namespace Engine
