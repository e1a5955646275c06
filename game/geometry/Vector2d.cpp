/*
 * Holds the double vector's checked indexing, lengths and reflection; both normalized and Distance
 * go through magnitude.
 */
#include "game/geometry/Vector2d.h"

#include <cassert>
#include <cmath>

#include "engine/core/Reflector.h"

namespace Tavi {

double& Vector2d::operator[](int index) {
    assert(index == 0 || index == 1);
    return index == 0 ? x : y;
}

double Vector2d::operator[](int index) const {
    assert(index == 0 || index == 1);
    return index == 0 ? x : y;
}

double Vector2d::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2d Vector2d::normalized() const {
    const double length = magnitude();
    // The threshold keeps near-zero lengths out of the division: (3, 4) has length 5 and becomes
    // (0.6, 0.8).
    return length > kEpsilon ? *this / length : zero();
}

void Vector2d::Reflect(Engine::Reflector& r) {
    r.Field("x", x);
    r.Field("y", y);
}

double Vector2d::Distance(Vector2d a, Vector2d b) {
    return (a - b).magnitude();
}

}  // namespace Tavi
