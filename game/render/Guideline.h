#pragma once
// The path the player is about to pipe or sprinkle along: a flat band 0.1 wide just in front
// of the cake surface, with rounded ends and a texture that scrolls forward along it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class MeshBuilder;
class Transform;
class MeshFilter;
class MeshRenderer;
}  // namespace Engine

namespace Tavi {

class Polyline;

class Guideline : public Engine::Behaviour {
public:
    static constexpr float GUIDELINE_WIDTH = 0.1f;

    /// A hidden guide along `poly` below `parent`, from the asset manager's template; null
    /// without one.
    static Guideline* New(Engine::Transform& parent, const Polyline& poly, float surfaceRadius);

    // Authored: both filters get the band (two material layers), the renderer is tinted and
    // scrolled.
    Engine::Ref<Engine::MeshFilter> back;
    Engine::Ref<Engine::MeshFilter> front;
    Engine::Ref<Engine::MeshRenderer> renderer;

    /// Builds the band along `poly` (at least two points), bent around the cake when
    /// `radius` > 0.
    void Init(const Polyline& poly, float radius);

    Engine::MeshRenderer* Renderer() const { return renderer.Get(); }
    /// The scroll period once built: polyline length * 0.5 + 1.
    float Length() const { return length; }
    float ScrollOffset() const { return t; }

    void Update() override;
    void Reflect(Engine::Reflector& r) override;

private:
    void Append(Engine::MeshBuilder& band, Engine::Vector2 position, Engine::Vector2 direction,
                float distance, float width);
    void AppendVertices(Engine::MeshBuilder& band, Engine::Vector2 position,
                        Engine::Vector2 direction, float distance, float width);
    void AddVertex(Engine::MeshBuilder& band, Engine::Vector2 position, Engine::Vector2 direction,
                   float offset, float distance) const;

    float guidelineWidth = GUIDELINE_WIDTH;
    float length = 0;
    float t = 0;
};

}  // namespace Tavi
