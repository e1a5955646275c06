#pragma once
// Base of every UI element that draws: a colour over a rectangle that touches can hit.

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
    /// The texture the triangles sample; none samples white.
    virtual std::shared_ptr<Engine::Texture> MainTexture() const { return nullptr; }
    /// The registered shader the triangles are drawn with.
    virtual std::string_view ShaderName() const { return "Sprite"; }

    void Awake() override;
    void Reflect(Reflector& r) override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float displayAlpha_ = 1.0f;
    bool raycastTarget_ = true;
};

}  // namespace Engine
