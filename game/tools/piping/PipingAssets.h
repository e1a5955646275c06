#pragma once
// The piping tool's pieces built from the asset manager's authored templates: guide lines,
// stroke displays and the world's single off-screen brush-texture rig. They live with the tool
// because the asset manager, in the framework, knows no tool.

namespace Engine {
class Transform;
}

namespace Tavi {

class BrushTexture;
class Guideline;
class Polyline;
class StrokeDisplay;

class PipingAssets {
public:
    /// A guide line for `poly` below `parent`, built and inactive; null without a template.
    static Guideline* NewGuideline(Engine::Transform& parent, const Polyline& poly,
                                   float surfaceRadius);
    /// A stroke display below `parent`; null without a template.
    static StrokeDisplay* NewStrokeDisplay(Engine::Transform& parent);
    /// The single brush-texture rig of the world, made on first use (hidden, far from every
    /// camera, kept across scene loads).
    static Tavi::BrushTexture* BrushTexture();
};

}  // namespace Tavi
