#pragma once
// The cake box's three meshes: an open body the cake drops into, the lid that closes it and
// the strap ribbons down the body's sides. All stand on y = 0 and are centred on the y axis.

#include <memory>

namespace Engine {
class Mesh;
}

namespace CakeBake {

struct BoxShape {
    float width = 3.3f;   // outer size along x and z
    float height = 1.75f; // of the body
    float wall = 0.08f;   // thickness of the body's walls and floor
    float lid = 0.35f;    // height of the lid, which overlaps the body's rim by a quarter
    float strap = 0.55f;  // width of a ribbon
};

std::shared_ptr<Engine::Mesh> BoxBody(const BoxShape& shape);
std::shared_ptr<Engine::Mesh> BoxCap(const BoxShape& shape);
std::shared_ptr<Engine::Mesh> BoxStrap(const BoxShape& shape);

}  // namespace CakeBake
