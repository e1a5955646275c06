#pragma once
// The cake's shader "Tavi/Cake": the cake texture and the topping texture, each with its own
// colour ("_CakeColor", "_ToppingColor") and tiling ("_CakeTex_ST", "_ToppingTex_ST"), lit
// and receiving the depth shadow map. The mesh's texture coordinates choose the texture:
// v below 1.5 is cake (v in 0..1), above it topping (v - 2 in 0..1).

namespace Tavi {

class CakeShaders {
public:
    /// v of the topping band starts here in cake meshes.
    static constexpr float TOPPING_V = 2;

    /// Registers them with the engine; calling it again does nothing.
    static void Register();
};

}  // namespace Tavi
