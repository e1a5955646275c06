#pragma once
// Double-precision 2-vector of authored guide paths. Its layout is two contiguous doubles,
// so an array of them is handed to the native geometry library as x, y, x, y, ...

#include <type_traits>

#include "engine/core/Math.h"

namespace Engine {
class Reflector;
}

namespace Tavi {

struct Vector2d {
    static constexpr double kEpsilon = 1e-05;

    double x = 0;
    double y = 0;

    constexpr Vector2d() = default;
    constexpr Vector2d(double x_, double y_) : x(x_), y(y_) {}

    static constexpr Vector2d zero() { return {0, 0}; }
    static constexpr Vector2d one() { return {1, 1}; }
    static constexpr Vector2d up() { return {0, 1}; }
    static constexpr Vector2d right() { return {1, 0}; }

    /// 0 is x, 1 is y.
    double& operator[](int index);
    double operator[](int index) const;

    double magnitude() const;
    constexpr double sqrMagnitude() const { return x * x + y * y; }
    /// (0, 0) for vectors not longer than kEpsilon.
    Vector2d normalized() const;

    static constexpr double Dot(Vector2d a, Vector2d b) { return a.x * b.x + a.y * b.y; }
    static double Distance(Vector2d a, Vector2d b);

    /// Authored as {"x": .., "y": ..}.
    void Reflect(Engine::Reflector& r);

    explicit operator Engine::Vector2() const {
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    friend constexpr Vector2d operator+(Vector2d a, Vector2d b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2d operator-(Vector2d a, Vector2d b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2d operator-(Vector2d a) { return {-a.x, -a.y}; }
    friend constexpr Vector2d operator*(Vector2d a, double d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2d operator*(double d, Vector2d a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2d operator/(Vector2d a, double d) { return {a.x / d, a.y / d}; }
    friend constexpr bool operator==(Vector2d, Vector2d) = default;
};

static_assert(sizeof(Vector2d) == 2 * sizeof(double) && std::is_standard_layout_v<Vector2d>,
              "arrays of Vector2d are passed to native code as plain doubles");

}  // namespace Tavi
