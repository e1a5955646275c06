#pragma once
// The meshes of a round cake, built for the content baker (tools/cake_bake) that writes them
// below assets/Meshes/Cakes/. The body stands on y = 0 with its axis on y; its side and top
// carry the cake texture (v 0..1) and the rolled frosting rims around the top and bottom
// edges carry the topping texture (v from TOPPING_V, u once around the cake). The cake shader
// "Tavi/Cake" picks its texture by v.

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Mesh;
}

namespace Tavi {

struct CakeShape {
    float radius = 1.5f;
    float height = 1.2f;
    /// Thickness of the rolled rims.
    float rimRadius = 0.09f;
    /// How far the board reaches beyond the cake.
    float boardMargin = 0.45f;
    float boardThickness = 0.12f;
    int segments = 72;
};

class CakeMeshBuilder {
public:
    /// v of the topping band starts here in cake meshes.
    static constexpr float TOPPING_V = 2;

    /// Side, top and the two frosting rims.
    static std::shared_ptr<Engine::Mesh> Body(const CakeShape& shape);
    /// The board under the cake, its top at y = 0.
    static std::shared_ptr<Engine::Mesh> Board(const CakeShape& shape);
    /// A soft round shadow on the table, just below the board: a disc mapped 0..1 across.
    static std::shared_ptr<Engine::Mesh> Shadow(const CakeShape& shape);
    /// A plain closed cylinder of the body's size, for touch ray casts.
    static std::shared_ptr<Engine::Mesh> Collider(const CakeShape& shape);
    /// A solid of revolution about y of the outline `profile` ((radius, height) points from
    /// bottom to top), with `segments` columns round; v runs 0..1 up the outline. Other
    /// round content (the pastry bag, its nozzle) is made with it.
    static std::shared_ptr<Engine::Mesh> Lathe(const std::vector<Engine::Vector2>& profile,
                                               int segments);
};

}  // namespace Tavi
