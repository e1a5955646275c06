/*
 * Supplies the empty polyline of a path that overrides nothing.
 */
#include "game/geometry/Path.h"

namespace Tavi {

std::vector<Engine::Vector2> Path::GeneratePolyline(const Engine::Transform&) {
    return {};
}

}  // namespace Tavi
