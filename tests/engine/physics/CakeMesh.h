#pragma once
// A closed cylinder standing on y = 0, fronts facing out: the shape of a cake body.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Frosting::Testing {

struct TriangleList {
    std::vector<Engine::Vector3> positions;
    std::vector<std::uint32_t> indices;
};

inline TriangleList CakeMesh(float radius, float height, int segments) {
    TriangleList mesh;
    const auto n = static_cast<std::uint32_t>(segments);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float a = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        mesh.positions.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
        mesh.positions.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    const std::uint32_t top = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.push_back({0.0f, height, 0.0f});
    const std::uint32_t bottom = top + 1;
    mesh.positions.push_back({0.0f, 0.0f, 0.0f});
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a0 = 2 * i, a1 = 2 * i + 1;
        const std::uint32_t b0 = 2 * ((i + 1) % n), b1 = b0 + 1;
        mesh.indices.insert(mesh.indices.end(), {a0, a1, b0, b0, a1, b1});  // side
        mesh.indices.insert(mesh.indices.end(), {top, b1, a1});             // top, facing up
        mesh.indices.insert(mesh.indices.end(), {bottom, a0, b0});          // bottom, facing down
    }
    return mesh;
}

/// A flat square of two triangles at height y, facing up.
inline TriangleList Floor(float halfSize, float y = 0.0f) {
    const float h = halfSize;
    return {{{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}}, {0, 1, 2, 0, 2, 3}};
}

}  // namespace Frosting::Testing
