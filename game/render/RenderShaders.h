#pragma once
// The game's shaders: "Tavi/ShadowDepth" and "Tavi/SimpleShadow" (replacement shaders of the
// two shadow casters) and the receivers "Tavi/LitShadowed" (depth shadow map) and
// "Tavi/LitSimpleShadowed" (colour shadow texture), lit, textured (_MainTex, _Color).

namespace Tavi {

class RenderShaders {
public:
    /// Registers them with the engine; calling it again does nothing.
    static void Register();
};

}  // namespace Tavi
