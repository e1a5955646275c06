#pragma once
// Base of every UI element that draws: a colour over a rectangle that touches can hit.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Changes only the colour's alpha.
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    /// State colour of a selectable that uses this graphic (pressed, disabled).
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    /// Extra alpha that hides the graphic without disabling it (a toggle's check mark).
    float DisplayAlpha() const { return displayAlpha_; }
    void SetDisplayAlpha(float alpha) { displayAlpha_ = Mathf::Clamp01(alpha); }
    /// Colour as drawn: own colour, state tint, display alpha and the groups' alpha.
    Color DrawColor() const;
    /// The same with the groups' alpha already known.
    Color DrawColor(float groupAlpha) const;

    RectTransform& GetRectTransform() const;
    /// The root canvas this graphic draws on, or null outside any live canvas.
    Canvas* GetCanvas() const;
    /// Whether a finger at this screen point hits this graphic: live, a raycast target,
    /// inside its rectangle and its masks, and not under a group that lets touches through.
    virtual bool Raycast(const Vector2& screenPoint) const;
    /// Size the graphic would like in its own units (layout groups that control sizes).
    virtual Vector2 PreferredSize() const;

    /// Triangles to draw, three vertices each, in local units with vertex colours of 1
    /// (the draw colour is applied on top). A bare graphic draws nothing.
    virtual void PopulateMesh(std::vector<UIVertex>&) const {}
    /// PopulateMesh as a graphic that keeps nothing between frames builds it; graphics that
    /// cache their triangles give the uncached build here.
    virtual void PopulateMesh_Literal(std::vector<UIVertex>& triangles) const {
        PopulateMesh(triangles);
    }
    /// Marks the triangles to be built again before the next draw. Every setter that changes
    /// what PopulateMesh builds calls it; a new rectangle is seen without it.
    void SetVerticesDirty() { verticesDirty_ = true; }
    /// PopulateMesh's triangles, kept between frames and built again only when marked dirty,
    /// when the rectangle changed or when MeshOutdated says so. `canvasScale` is the screen
    /// pixels per unit of the canvas the graphic draws on.
    const std::vector<UIVertex>& KeptMesh(float canvasScale) const;
    /// Changes each time KeptMesh builds its triangles again.
    std::uint64_t KeptMeshSerial() const { return keptSerial_; }

    /// What the UI pass drew of this graphic last, in screen pixels, and what it drew it from;
    /// the pass's own.
    struct Drawn {
        std::vector<UIVertex> vertices;
        Matrix4x4 toScreen{0};
        Color color{0, 0, 0, 0};
        std::uint64_t meshSerial = 0;
        /// 0 until drawn; changes whenever the vertices do.
        std::uint64_t serial = 0;
    };
    Drawn& LastDrawn() const { return drawn_; }

    /// Called for every live graphic before a pass draws any: work that changes textures
    /// other graphics share (glyphs drawn into a font's sheet) happens here, so that the
    /// whole pass samples them as they end up.
    virtual void PrepareLayout(float /*canvasScale*/) const {}
    /// The texture the triangles sample; none samples white.
    virtual std::shared_ptr<Engine::Texture> MainTexture() const { return nullptr; }
    /// The registered shader the triangles are drawn with.
    virtual std::string_view ShaderName() const { return "Sprite"; }

    void Awake() override;
    void Reflect(Reflector& r) override;

protected:
    /// Inputs of the triangles that no setter of this graphic sees (a label's scale, language
    /// and glyph atlas), looked at on every draw of a kept mesh.
    virtual bool MeshOutdated(float /*canvasScale*/) const { return false; }
    /// PopulateMesh on the canvas of `canvasScale`.
    virtual void PopulateMeshAt(float /*canvasScale*/, std::vector<UIVertex>& triangles) const {
        PopulateMesh(triangles);
    }

private:
    mutable std::vector<UIVertex> kept_;
    mutable std::uint64_t keptRectVersion_ = 0;
    mutable std::uint64_t keptSerial_ = 0;
    mutable bool verticesDirty_ = true;
    mutable Drawn drawn_;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float displayAlpha_ = 1.0f;
    bool raycastTarget_ = true;
};

}  // namespace Engine
