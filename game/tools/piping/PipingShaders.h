#pragma once
// The piping tool's shaders:
// - "Tavi/Cream": piped cream, the baked colour bands of "_MainTex" (wrapping along u, the
//   path length) times "_Color", with soft wrapped light, a glossy highlight and the depth
//   shadow map;
// - "Tavi/Guideline": the guide band, unlit, "_MainTex" times "_Color", blended over the
//   cake and drawn without writing depth so the cream covers it;
// - "Tavi/Bag": the pastry bag's see-through sleeve, "_Color" with its alpha, lit.

namespace Tavi {

class PipingShaders {
public:
    /// Registers them with the engine; calling it again does nothing.
    static void Register();
};

}  // namespace Tavi
