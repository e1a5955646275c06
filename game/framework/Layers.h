/*
 * Names the engine layers and derives a bit mask from each number, so that masks can be combined
 * for cameras and ray casts. A mask is computed from its layer constant, which keeps the two in
 * step when a number changes. The assertion at the end pins a few of the results at compile time.
 */
#pragma once
// Engine layer numbers used by the scenes, cameras and ray casts; layer n has mask 2^n.

namespace Tavi {

// Layer 8 gives 1 << 8 = 256. Keep the layer between 0 and 30 for a positive mask.
constexpr int LayerMask(int layer) {
    return 1 << layer;
}

// Scenes refer to layers by number, so renumbering one changes what existing content means. The
// numbers 3, 6 and 7 have no name here.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int Ignore_Raycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Gameplay = 8;
    static constexpr int Effect = 9;
    static constexpr int Background = 10;
    static constexpr int Pastry = 11;
    static constexpr int BrushPreview = 12;
    static constexpr int BrushTexture = 13;
    static constexpr int SpinklesPreview = 14;
    static constexpr int CakeSurface = 15;
    static constexpr int NoCollideSprinkle = 16;
    static constexpr int Editor = 17;
    static constexpr int FillColor = 18;

    static constexpr int DefaultMask = LayerMask(Default);
    static constexpr int TransparentFXMask = LayerMask(TransparentFX);
    static constexpr int Ignore_RaycastMask = LayerMask(Ignore_Raycast);
    static constexpr int WaterMask = LayerMask(Water);
    static constexpr int UIMask = LayerMask(UI);
    static constexpr int GameplayMask = LayerMask(Gameplay);
    static constexpr int EffectMask = LayerMask(Effect);
    static constexpr int BackgroundMask = LayerMask(Background);
    static constexpr int PastryMask = LayerMask(Pastry);
    static constexpr int BrushPreviewMask = LayerMask(BrushPreview);
    static constexpr int BrushTextureMask = LayerMask(BrushTexture);
    static constexpr int SpinklesPreviewMask = LayerMask(SpinklesPreview);
    static constexpr int CakeSurfaceMask = LayerMask(CakeSurface);
    static constexpr int NoCollideSprinkleMask = LayerMask(NoCollideSprinkle);
    static constexpr int EditorMask = LayerMask(Editor);
    static constexpr int FillColorMask = LayerMask(FillColor);
};

// 2^18 is 262144, and 2^10 + 2^15 is 1024 + 32768 = 33792. Adding masks equals or-ing them only
// while their layers differ.
static_assert(Layers::FillColorMask == 262144 &&
              Layers::BackgroundMask + Layers::CakeSurfaceMask == 33792);

}  // namespace Tavi
