#pragma once
// One kind of sprinkles offered by a sprinkle step: which pieces it drops, how big, turned and
// coloured they are, how densely it strews them along the line being drawn and how they come
// to rest. It owns its pouring head, an invisible character that follows the drawing, hovers
// over the cake, dips while pouring and shakes while idle; the manual step hangs the bottle
// and the pointer on it. It also photographs itself for its option button.

#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Gradient.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/decoration/OptionPicture.h"
#include "game/geometry/PolylinePosition.h"
#include "game/tools/sprinkles/SprinkleAnimation.h"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class Bottle;
class CakeSurface;
class Polyline;
class SprinkleCharacterPart;
class SprinkleObject;

class Sprinkles : public Engine::Behaviour, public OptionPicture {
public:
    /// The layout of the option-button picture; the number of a preset template.
    enum class SprinklePreviewType {
        ForeverAlone = 0,
        Couple = 1,
        Star = 2,
        Sand = 3,
        Zigzag = 4,
        AloneFruit = 5,
        CoupleFruit = 6,
        Cherry = 7,
    };

    /// Heights of the head above the surface, at rest and while pouring.
    static constexpr float NORMAL_HEIGHT = 1.5f;
    static constexpr float PRESSED_HEIGHT = 1.2f;
    static constexpr float PRESS_DURATION = 0.2f;
    static constexpr float SCALE_DURATION = 0.2f;
    /// Seconds after the last strew during which pieces count as still falling.
    static constexpr float FALLING_TIME = 1;
    /// Pieces that fall start this far in front of a flat surface.
    static constexpr float DROP_HEIGHT = 1.2f;
    static constexpr const char* CHARACTER_NAME = "Sprinkles Character";
    static constexpr const char* VERTICAL_NAME = "vertical controller";
    static constexpr const char* GROUP_NAME = "sprinkles";

    // Authored.
    std::vector<Engine::Ref<SprinkleObject>> objects;
    Engine::AnimationCurve objectSizeX = DefaultSize();
    Engine::AnimationCurve objectSizeY = DefaultSize();
    Engine::AnimationCurve objectSizeZ = DefaultSize();
    Engine::AnimationCurve rotationX = DefaultRotation();
    Engine::AnimationCurve rotationY = DefaultRotation();
    Engine::AnimationCurve rotationZ = DefaultRotation();
    Engine::Gradient color;
    /// Drawn length between two strews.
    float spacing = 0.4f;
    /// Diameter of the disc one strew scatters its pieces over.
    float radius = 0.4f;
    /// Pieces per strew.
    int count = 10;
    SprinklePreviewType sprinklePreviewType = SprinklePreviewType::ForeverAlone;

    static Engine::AnimationCurve DefaultSize();
    static Engine::AnimationCurve DefaultRotation();

    /// A new step: its pieces go below a new group under `displayTransform`.
    void OnStepBegan(Engine::Ref<CakeSurface> stepSurface, Engine::Transform& displayTransform);
    /// The pieces stay where they are; the next ones go to the next step's group.
    void OnStepEnded();

    /// Starts strewing along `line` from `start`; on a round surface pieces always bend onto it.
    void Begin(std::shared_ptr<const Polyline> line, const PolylinePosition& start,
               SprinkleAnimation type, bool strew);
    /// Strews once per spacing between the last strew and `target`; backwards strews nothing.
    void MoveTo(const PolylinePosition& target);
    /// Moves the last strew position `delta` along the line; past the end it stays on the last
    /// point while its length keeps growing.
    void Advance(float delta);
    void Strew();
    /// Drops one piece; null when the picked template is missing.
    SprinkleObject* GenerateObject();

    void MoveVertical(float height, bool animate);
    void Press(bool animate);
    void Release(bool animate);
    Engine::Tween Shake();
    void StartIdle();
    void StopIdle();
    void ShowCharacter(Engine::Vector2 position);
    void HideCharacter();
    void UpdateCharacterPosition(Engine::Vector2 position);
    Engine::Vector3 CharacterWorldPosition() const;

    /// How many pieces fill a bottle of mesh size `bottle` and at what scale, when one piece
    /// measures `piece`.
    struct BottleFilling {
        int count = 0;
        float scale = 1;
    };
    static BottleFilling FillingFor(const Engine::Vector3& piece, const Engine::Vector3& bottle);
    /// Hangs the controller's aiming ring on this set's head and shows it.
    void ShowPointer();
    /// Hangs the controller's bottle on this set's head, filled with this set's pieces.
    void ShowBottle();
    /// One piece of filling in the controller's bottle, `scale` times its random size; null
    /// without a bottle or a template.
    Engine::SceneObject* CreateSprinkleInBottle(float scale);

    /// Arranges a few pieces in the set's picture layout in front of `camera` and fits the
    /// camera's orthographic size around them.
    Engine::SceneObject* MakePreview(Engine::Camera& camera) override;
    /// Where the picture's pieces lie, once arranged.
    const Engine::Bounds& PreviewBounds() const { return bounds; }

    bool Falling() const { return falling; }
    SprinkleAnimation AnimationType() const { return animationType; }
    const PolylinePosition& LastStrewPos() const { return lastStrewPos; }
    int FillStep() const { return fillStep; }
    Engine::SceneObject* Group() const { return group.Get(); }
    Engine::SceneObject* Character() const { return character.Get(); }
    Engine::SceneObject* Vertical() const { return vertical.Get(); }
    Engine::SceneObject* Preview() const { return preview.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

private:
    float SurfaceRadius() const;
    SprinkleObject* PickTemplate() const;
    Engine::Vector3 RandomSize() const;
    /// The size of one piece as the bottle shows it: its bottle model, or the piece itself.
    Engine::Vector3 BottlePieceSize() const;
    void SetFalling();
    /// The surface's cake, where the edge probe of physical pieces looks away from.
    Engine::Vector3 CakePosition() const;
    void FillPreviewSlots(Engine::SceneObject& layout);
    void FitPreview(Engine::SceneObject& layout, Engine::Camera& camera);

    Engine::Ref<Engine::SceneObject> character;
    Engine::Ref<Engine::SceneObject> group;
    Engine::Ref<Engine::SceneObject> vertical;
    Engine::Tween scaleTween;
    Engine::Tween verticalTween;
    Engine::Sequence idleAnim;
    Engine::Tween fallingTween;
    Engine::Ref<CakeSurface> surface;
    std::shared_ptr<const Polyline> poly;
    PolylinePosition lastStrewPos;
    int fillStep = 0;
    bool falling = false;
    SprinkleAnimation animationType = SprinkleAnimation::Simulate;
    Engine::Ref<Engine::SceneObject> preview;
    Engine::Bounds bounds;
};

}  // namespace Tavi
