/*
 * Creates an empty mesh on the first request when none is set, then keeps returning that same one.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflector.h"
#include "engine/render/Mesh.h"

namespace Engine {

std::shared_ptr<Engine::Mesh> MeshFilter::Mesh() {
    if (!mesh_)
        mesh_ = std::make_shared<Engine::Mesh>();
    return mesh_;
}

void MeshFilter::Reflect(Reflector& r) {
    r.Field("mesh", mesh_);
}

}  // namespace Engine
