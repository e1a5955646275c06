#pragma once
// Small building blocks of the rendering tests.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
class Mesh;
class Sprite;
class SceneObject;
class Texture2D;
}  // namespace Engine

namespace Engine::Testing {

/// A quad of the given size in the XY plane, facing -Z (towards a default camera).
std::shared_ptr<Mesh> MakeQuad(float size = 1.0f, const Color& color = Color::White());
/// An object with a mesh filter and renderer drawing `mesh` with an unlit colour.
SceneObject* AddUnlitObject(const std::shared_ptr<Mesh>& mesh, const Color& color,
                            const Vector3& position);
/// An orthographic camera at (0, 0, -10) looking along +Z.
Camera* AddOrthoCamera(float size, const Color& background = Color::Black());
/// A sprite of a solid square texture, `pixels` wide, at 100 pixels per unit.
std::shared_ptr<Sprite> MakeSolidSprite(int pixels, const Color& color = Color::White());

}  // namespace Engine::Testing

namespace Engine::Testing {

struct CakeScene {
    Camera* view = nullptr;
    Camera* shadowCamera = nullptr;
    SceneObject* light = nullptr;
    SceneObject* cake = nullptr;
    SceneObject* board = nullptr;
};

/// A textured cake on a board, lit from the back left, seen from the front above; the
/// shadow camera is placed like the light. The cake is on layer 8, the board on layer 0.
CakeScene BuildCakeScene(const std::string& cakeShader, const std::string& boardShader);
/// A checker texture of two colours, `cells` squares each way.
std::shared_ptr<Texture2D> MakeChecker(int size, int cells, const Color& a, const Color& b);

}  // namespace Engine::Testing
