/*
 * Puts an object and its whole subtree on one layer, parent first, recursing a level per
 * generation.
 */
#include "game/framework/TaviUtils.h"

#include "engine/core/SceneObject.h"

namespace Tavi {

void TaviUtils::SetLayerRecursively(Engine::SceneObject& object, int layerNumber) {
    object.SetLayer(layerNumber);
    for (Engine::Transform* child : object.GetTransform().Children()) {
        SetLayerRecursively(child->GetSceneObject(), layerNumber);
    }
}

}  // namespace Tavi
