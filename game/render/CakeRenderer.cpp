/*
 * Reflects the references that tie a renderer to its drawing and collision parts; Cake tests each
 * one before use, so any may be empty.
 */
#include "game/render/CakeRenderer.h"

#include "engine/core/Reflector.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Tavi {

void CakeRenderer::Reflect(Engine::Reflector& r) {
    r.Field("cake", cake);
    r.Field("disk", disk);
    r.Field("cakeMesh", cakeMesh);
    r.Field("shadowMesh", shadowMesh);
    r.Field("meshCollider", meshCollider);
}

}  // namespace Tavi
