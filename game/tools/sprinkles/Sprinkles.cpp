/*
 * Strews copies of randomly picked templates at even distances along a line, carries the bottle
 * and its ring over the cake, fills the bottle and builds the set's picture. OnStepBegan supplies
 * the surface and the parent for the pieces, Begin fixes the line and the starting point, and
 * MoveTo then turns track length into calls of Advance, Strew and GenerateObject. The surface
 * radius decides for pieces and head alike whether they lie on a flat plane or are bent around a
 * side. Awake has to run before pouring, because the copies rely on what the templates measure
 * there.
 */
#include "game/tools/sprinkles/Sprinkles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/Instantiate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/decoration/StepController.h"
#include "game/framework/AssetManager.h"
#include "game/framework/Layers.h"
#include "game/framework/TaviUtils.h"
#include "game/framework/Utils.h"
#include "game/geometry/Polyline.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/Bottle.h"
#include "game/tools/sprinkles/SprinkleCharacterPart.h"
#include "game/tools/sprinkles/SprinkleObject.h"

namespace Tavi {

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float DEFAULT_SPACING = 0.4f;
const Engine::Vector3 SHAKE_STRENGTH{20, 20, 20};
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 45;
// The first shake comes 2 seconds after idling starts; later ones each wait 5 seconds after the
// shake before.
constexpr float FIRST_SHAKE_DELAY = 2;
constexpr float NEXT_SHAKE_DELAY = 5;
constexpr float UNTURN_DURATION = 0.1f;
/// The picture is arranged this far in front of the preview camera.
constexpr float PREVIEW_DISTANCE = 2;

/// Where a point of the flat work plane lies once the plane is wrapped around a cake side of
/// radius `r`.
Engine::Vector3 Bend(float x, float y, float r) {
    // The point keeps its distance |x| from the plane's centre line and swings back by half the
    // angle x / r. With x = 1 and r = 2, a is 0.25 and the result is about (0.97, y, 0.25). A
    // negative x also gives a positive z, so both halves curve away from the viewer. The radius
    // must not be zero; callers test for that first.
    const float a = x / r * 0.5f;
    return {std::cos(a) * x, y, std::sin(a) * x};
}

/// The ring sits just in front of the surface below the head.
const Engine::Vector3 POINTER_OFFSET{0, 0, -0.15f};
/// A bottle narrower than this many pieces gets a few shrunken ones; one this many pieces
/// long along its longest side gets a full load.
constexpr float NARROW_BOTTLE = 2;
constexpr float LONG_BOTTLE = 4;
constexpr int NARROW_COUNT = 6;
constexpr int FULL_COUNT = 64;
constexpr int TURN_FROM = -180;
constexpr int TURN_TO = 180;

float Largest(const Engine::Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

float Smallest(const Engine::Vector3& v) {
    return std::min({v.x, v.y, v.z});
}

/// The size of the object's mesh, or of the first mesh below it; zero without one.
Engine::Vector3 MeshSizeOf(const Engine::SceneObject& object) {
    // These are the mesh's own bounds, without the object's scale, so callers multiply them by the
    // size the piece is going to have.
    const auto* filter = object.GetComponentInChildren<Engine::MeshFilter>(true);
    return filter && filter->SharedMesh() ? filter->SharedMesh()->Bounds().Size()
                                          : Engine::Vector3(0);
}

/// Every transform of the tree, the root first.
void CollectTransforms(Engine::Transform& root, std::vector<Engine::Transform*>& found) {
    // The root has to stay at index 0, since FillPreviewSlots starts at index 1 to leave it out.
    found.push_back(&root);
    for (Engine::Transform* child : root.Children())
        CollectTransforms(*child, found);
}

/// Grows `bounds` around the world box of every mesh drawn in the tree.
void EncloseRenderers(const Engine::Transform& root, Engine::Bounds& bounds) {
    const Engine::SceneObject& object = root.GetSceneObject();
    const auto* filter = object.GetComponent<Engine::MeshFilter>();
    if (filter && filter->SharedMesh() && object.GetComponent<Engine::MeshRenderer>()) {
        const Engine::Bounds local = filter->SharedMesh()->Bounds();
        // Once the object is turned, a different corner may reach farthest, so all eight are
        // tested. The bits of the counter pick the signs: corner 5 is binary 101 and gives (1, -1,
        // 1).
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vector3 pick{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                       corner & 4 ? 1.0f : -1.0f};
            bounds.Encapsulate(root.TransformPoint(local.center + local.extents * pick));
        }
    }
    for (const Engine::Transform* child : root.Children())
        EncloseRenderers(*child, bounds);
}

}  // namespace

Engine::AnimationCurve Sprinkles::DefaultSize() {
    return Engine::AnimationCurve({{0, 0.05f, 0, 0}, {1, 0.2f, 0, 0}});
}

Engine::AnimationCurve Sprinkles::DefaultRotation() {
    return Engine::AnimationCurve({{0, 0, 0, 0}, {1, 360, 0, 0}});
}

void Sprinkles::Awake() {
    // Measures the templates first: GenerateObject passes them to each copy's Init, which derives
    // its resting height from the template's bottom.
    for (const Engine::Ref<SprinkleObject>& piece : objects) {
        if (SprinkleObject* original = piece.Get())
            original->Init();
    }
    Engine::SceneObject* head = Engine::SceneObject::Create(CHARACTER_NAME);
    head->SetActive(false);
    head->GetTransform().SetParent(GetTransform().Parent(), false);
    head->GetTransform().SetLocalPosition(Engine::Vector3(0));
    character = head;
    // Two nested objects split the movement. The head travels across the cake, while this child
    // carries height, shake and scale, so a ring hung on the head is not lifted or shaken along
    // with the bottle. It starts at scale 0 and has to exist before MoveVertical and StartIdle,
    // which both act on it.
    Engine::SceneObject* lift = Engine::SceneObject::Create(VERTICAL_NAME, &head->GetTransform());
    lift->GetTransform().SetLocalRotation(Engine::Quaternions::Identity());
    lift->GetTransform().SetLocalScale(Engine::Vector3(0));
    vertical = lift;
    MoveVertical(NORMAL_HEIGHT, false);
    StartIdle();
}

// The head hangs beside the set or under the step's group, not under the set itself, so tweens on
// it have to be ended here and not left to run on after the set is gone.
void Sprinkles::OnDestroy() {
    fallingTween.Kill();
    idleAnim.Kill();
    scaleTween.Kill();
    verticalTween.Kill();
}

void Sprinkles::OnStepBegan(Engine::Ref<CakeSurface> stepSurface,
                            Engine::Transform& displayTransform) {
    surface = stepSurface;
    // Pieces and head are placed in this group's local coordinates, where x and y lie in the work
    // plane and a negative z is above it.
    group = Engine::SceneObject::Create(GROUP_NAME, &displayTransform);
}

void Sprinkles::OnStepEnded() {
    // Only the reference is dropped; the group is not destroyed here, so the strewn pieces stay on
    // the cake.
    group.Reset();
}

void Sprinkles::Begin(std::shared_ptr<const Polyline> line, const PolylinePosition& start,
                      SprinkleAnimation type, bool strew) {
    // Spacing is a divisor here and in MoveTo, and the length of each advance. Written as a
    // negation, the test also catches a value that is not a number.
    if (!(spacing > 0)) {
        Engine::Log::Warning("Sprinkles: spacing must be above 0, using 0.4");
        spacing = DEFAULT_SPACING;
    }
    // The line is shared, not copied: Advance fetches its points afresh on each call, so points
    // the owner adds after Begin are followed too.
    poly = std::move(line);
    lastStrewPos = start;
    // Pieces on the side of a cake are bent onto it; they cannot fall there.
    animationType = SurfaceRadius() > 0 ? SprinkleAnimation::Simulate : type;
    // Counts the whole spacings already behind the start, so that they are not strewn again. A
    // start at length 1.0 with spacing 0.4 gives 2.
    fillStep = static_cast<int>(start.length / spacing);
    if (strew)
        Strew();
}

void Sprinkles::MoveTo(const PolylinePosition& target) {
    // The target's length decides how many drops are due, not its position. From a start at 0 with
    // spacing 0.4, a target at length 1.0 gives 2: drops fall at 0.4 and 0.8, and the remaining
    // 0.2 counts towards the next call. A long jump between frames is therefore filled without
    // gaps.
    const int reached = static_cast<int>(target.length / spacing);
    while (fillStep < reached) {
        Advance(spacing);
        Strew();
        ++fillStep;
    }
    // This matters when the target lies behind the previous one: nothing is strewn, but the
    // counter drops back, so covering that length again strews again.
    fillStep = reached;
}

void Sprinkles::Advance(float delta) {
    lastStrewPos.length += delta;
    if (!poly)
        return;
    const std::vector<Engine::Vector2>& points = poly->Points();
    const int last = static_cast<int>(points.size()) - 1;
    // Uses up delta segment by segment. Along (0,0), (0.3,0), (0.3,1) an advance of 0.4 from the
    // start spends 0.3 on the first segment and ends at (0.3, 0.1).
    while (delta > 0 && lastStrewPos.seg < last) {
        const Engine::Vector2 from = points[static_cast<std::size_t>(lastStrewPos.seg)];
        const Engine::Vector2 v = points[static_cast<std::size_t>(lastStrewPos.seg) + 1] - from;
        const float m = glm::length(v);
        // Delta is above 0 here, so a segment of zero length fails this test and is stepped over,
        // which keeps the division by m below from dividing by zero.
        if (delta <= m - lastStrewPos.segLength) {
            lastStrewPos.segLength += delta;
            lastStrewPos.pos = from + v / m * lastStrewPos.segLength;
            return;
        }
        delta -= m - lastStrewPos.segLength;
        ++lastStrewPos.seg;
        lastStrewPos.segLength = 0;
    }
    // The line ran out: whatever is left of delta is dropped and the position stays on the last
    // point. An empty line leaves the position as it was.
    if (last >= 0)
        lastStrewPos.pos = points[static_cast<std::size_t>(lastStrewPos.seg)];
}

void Sprinkles::Strew() {
    for (int i = 0; i < count; ++i)
        GenerateObject();
    SetFalling();
}

void Sprinkles::SetFalling() {
    falling = true;
    // Each strew restarts the countdown, so during a steady pour the flag stays set and clears
    // only FALLING_TIME after the last drop.
    fallingTween.Kill();
    Engine::Ref<Sprinkles> self = this;
    fallingTween = Engine::Tweens::DelayedCall(FALLING_TIME,
                                               [self] {
                                                   if (!self)
                                                       return;
                                                   self->falling = false;
                                                   self->fallingTween = {};
                                               })
                       .SetUpdate(true)
                       .SetTarget(self);
}

SprinkleObject* Sprinkles::PickTemplate() const {
    if (objects.empty())
        return nullptr;
    // The pick is used directly as an index, so the range has to leave out its upper bound. An
    // empty entry in the list gives null, which callers check for.
    const int pick = Engine::Random::Range(0, static_cast<int>(objects.size()));
    return objects[static_cast<std::size_t>(pick)].Get();
}

SprinkleObject* Sprinkles::GenerateObject() {
    SprinkleObject* original = PickTemplate();
    if (!original)
        return nullptr;
    Engine::Transform* parent = group ? &group->GetTransform() : nullptr;
    SprinkleObject* piece = Engine::Instantiate(original, parent);
    if (!piece)
        return nullptr;
    Engine::SceneObject& object = piece->GetSceneObject();
    Engine::Transform& transform = object.GetTransform();
    transform.SetLocalScale({Utils::RandomCurveValue(objectSizeX),
                             Utils::RandomCurveValue(objectSizeY),
                             Utils::RandomCurveValue(objectSizeZ)});
    // Scatters the piece around the track point, at most half the radius away: a radius of 1
    // spreads pieces up to 0.5 to either side.
    const Engine::Vector2 at =
        lastStrewPos.pos + Engine::Random::InsideUnitCircle() * radius * 0.5f;
    transform.SetLocalEulerAngles({Utils::RandomCurveValue(rotationX),
                                   Utils::RandomCurveValue(rotationY),
                                   Utils::RandomCurveValue(rotationZ)});
    // Has to follow scale and rotation: Init derives the resting height from the scale and stores
    // the rotation that Freeze puts back on contact. A template bottom of 0.5 at scale 0.1 on all
    // axes gives a radius of about 0.061.
    piece->Init(*original);
    piece->SetCakePosition(CakePosition());
    const float r = SurfaceRadius();
    // On a side the piece is fixed at its bent position straight away, whatever type was asked for
    // in Begin.
    if (r > 0) {
        piece->SetAnimationType(SprinkleAnimation::None);
        transform.SetLocalPosition(Bend(at.x, at.y, r));
        piece->SetKinematic(true);
    } else {
        piece->SetAnimationType(animationType);
        // The type also decides how a piece lands. Simulate pieces freeze at their first contact
        // that is not on the Gameplay layer; Physics pieces, which are put on that layer, go
        // through Land and its edge probe. None starts at rest, its centre one radius above the
        // plane.
        switch (animationType) {
            case SprinkleAnimation::Physics:
                object.SetLayer(Layers::Gameplay);
                transform.SetLocalPosition({at.x, at.y, -DROP_HEIGHT});
                piece->SetKinematic(false);
                break;
            case SprinkleAnimation::Simulate:
                object.SetLayer(Layers::NoCollideSprinkle);
                transform.SetLocalPosition({at.x, at.y, -DROP_HEIGHT});
                piece->SetKinematic(false);
                break;
            case SprinkleAnimation::None:
                transform.SetLocalPosition({at.x, at.y, -piece->Radius()});
                piece->SetKinematic(true);
                break;
        }
    }
    if (Engine::MeshRenderer* renderer = piece->MeshRenderer())
        renderer->Material()->SetColor(color.Evaluate(Engine::Random::Value()));
    // Layer, pose and body are settled before the piece enters the simulation.
    object.SetActive(true);
    return piece;
}

void Sprinkles::MoveVertical(float height, bool animate) {
    // Ends a movement still under way, so that two tweens never pull at the same height. Heights
    // are negated because up is the negative z direction.
    verticalTween.Kill();
    Engine::SceneObject* lift = vertical.Get();
    if (!lift)
        return;
    if (!animate) {
        lift->GetTransform().SetLocalPosition({0, 0, -height});
        return;
    }
    Engine::Ref<Sprinkles> self = this;
    verticalTween = Engine::Tweens::LocalMoveZ(lift->GetTransform(), -height, PRESS_DURATION)
                        .OnComplete([self] {
                            if (self)
                                self->verticalTween = {};
                        });
}

void Sprinkles::Press(bool animate) {
    MoveVertical(PRESSED_HEIGHT, animate);
    StepController::Current().HideTutorial();
}

void Sprinkles::Release(bool animate) {
    MoveVertical(NORMAL_HEIGHT, animate);
    // Letting go starts the idle wait from the beginning, with the short first delay.
    StartIdle();
}

Engine::Tween Sprinkles::Shake() {
    if (!vertical)
        return {};
    return Engine::Tweens::ShakeRotation(vertical->GetTransform(), PRESS_DURATION, SHAKE_STRENGTH,
                                         SHAKE_VIBRATO, SHAKE_RANDOMNESS, false);
}

void Sprinkles::StartIdle() {
    // Ends a sequence already running, so repeated calls do not stack shakes on one another.
    StopIdle();
    Engine::Ref<Sprinkles> self = this;
    idleAnim = Engine::Tweens::Sequence();
    idleAnim.AppendInterval(FIRST_SHAKE_DELAY).Append(Shake()).OnComplete([self] {
        if (!self)
            return;
        // The looping sequence replaces the finished one in idleAnim, so StopIdle reaches
        // whichever of the two is running.
        self->idleAnim = Engine::Tweens::Sequence();
        self->idleAnim.AppendInterval(NEXT_SHAKE_DELAY).Append(self->Shake()).SetLoops(-1);
    });
}

void Sprinkles::StopIdle() {
    if (!idleAnim.IsActive())
        return;
    idleAnim.Kill();
    idleAnim = {};
    if (character) {
        Engine::Tweens::LocalRotate(character->GetTransform(), Engine::Vector3(0), UNTURN_DURATION);
    }
}

void Sprinkles::ShowCharacter(Engine::Vector2 position) {
    UpdateCharacterPosition(position);
    Engine::SceneObject* head = character.Get();
    if (!head)
        return;
    head->SetActive(true);
    // Under the group the head uses the same local coordinates as the strewn pieces, so one track
    // position serves both.
    if (group)
        head->GetTransform().SetParent(&group->GetTransform(), false);
    head->GetTransform().SetLocalRotation(Engine::Quaternions::Identity());
    // Also cancels a hide still in progress, whose completion would otherwise switch the head off
    // after it was shown again.
    scaleTween.Kill();
    if (!vertical)
        return;
    const float seconds = (1 - head->GetTransform().LocalScale().x) * SCALE_DURATION;
    if (seconds <= 0) {
        vertical->GetTransform().SetLocalScale(Engine::Vector3(1));
        return;
    }
    scaleTween = Engine::Tweens::Scale(vertical->GetTransform(), 1, seconds)
                     .SetEase(Engine::Ease::InOutCubic);
}

void Sprinkles::HideCharacter() {
    MoveVertical(NORMAL_HEIGHT, false);
    StartIdle();
    scaleTween.Kill();
    Engine::SceneObject* head = character.Get();
    if (!head || !vertical)
        return;
    const float seconds = head->GetTransform().LocalScale().x * SCALE_DURATION;
    // The callback needs only the head, so it holds a reference to that and not to the set. The
    // head is switched off once the bottle has shrunk to nothing.
    Engine::Ref<Engine::SceneObject> hidden = head;
    scaleTween = Engine::Tweens::Scale(vertical->GetTransform(), 0, seconds)
                     .SetEase(Engine::Ease::InOutCubic)
                     .OnComplete([hidden] {
                         if (hidden)
                             hidden->SetActive(false);
                     });
}

void Sprinkles::UpdateCharacterPosition(Engine::Vector2 position) {
    Engine::SceneObject* head = character.Get();
    if (!head)
        return;
    Engine::Transform& transform = head->GetTransform();
    const float r = SurfaceRadius();
    if (r <= 0) {
        transform.SetLocalPosition({position.x, position.y, 0});
        return;
    }
    // The same half angle as in Bend, so the head tilts along with the surface it is moved over: x
    // = 1 on a radius of 2 turns it by 0.25 radians, about 14.3 degrees.
    const float a = position.x / r * 0.5f;
    transform.SetLocalEulerAngles({0, a * DEGREES_PER_RADIAN, 0});
    transform.SetLocalPosition(Bend(position.x, position.y, r));
}

Engine::Vector3 Sprinkles::CharacterWorldPosition() const {
    return character ? character->GetTransform().Position() : GetTransform().Position();
}

Engine::Vector3 Sprinkles::RandomSize() const {
    // Each axis is drawn on its own, so pieces can differ in proportions as well as in size.
    return {Utils::RandomCurveValue(objectSizeX), Utils::RandomCurveValue(objectSizeY),
            Utils::RandomCurveValue(objectSizeZ)};
}

Sprinkles::BottleFilling Sprinkles::FillingFor(const Engine::Vector3& piece,
                                               const Engine::Vector3& bottle) {
    // Treats the piece as a cube of its longest side. With pieces of 0.2, a bottle of 0.3 x 0.3 x
    // 1 is 1.5 pieces narrow and gets 6 at scale 0.75; one of 0.5 x 0.5 x 1 is 5 long and gets 64;
    // one of 0.5 x 0.5 x 0.7 fits 2 across and gets 8. The narrow test comes first, so a thin
    // bottle is never given the full load, however long. A piece without a size gives no filling
    // and avoids the division.
    const float m = Largest(piece);
    if (!(m > 0))
        return {0, 1};
    if (Smallest(bottle) / m < NARROW_BOTTLE)
        return {NARROW_COUNT, Smallest(bottle) / (NARROW_BOTTLE * m)};
    if (Largest(bottle) / m > LONG_BOTTLE)
        return {FULL_COUNT, 1};
    const int across = static_cast<int>(bottle.x / m);
    return {across * across * across, 1};
}

Engine::Vector3 Sprinkles::BottlePieceSize() const {
    // An estimate from the first template and one random size. The filling itself may mix
    // templates, and the count can change from one showing to the next.
    const SprinkleObject* first = objects.empty() ? nullptr : objects.front().Get();
    if (!first)
        return Engine::Vector3(0);
    const Engine::SceneObject* model =
        first->ObjInBottle() ? first->ObjInBottle() : &first->GetSceneObject();
    return MeshSizeOf(*model) * RandomSize();
}

void Sprinkles::ShowPointer() {
    Engine::SceneObject* object = StepController::Current().Pointer();
    auto* pointer = object ? object->GetComponent<SprinkleCharacterPart>() : nullptr;
    if (!pointer || !character)
        return;
    Engine::Transform& transform = object->GetTransform();
    // The ring is one object shared through the step controller; it moves from head to head as
    // sets are chosen. It hangs on the head and not on the lifted child, which keeps it at surface
    // height.
    transform.SetParent(&character->GetTransform(), false);
    transform.SetLocalPosition(POINTER_OFFSET);
    pointer->Appear();
}

void Sprinkles::ShowBottle() {
    Engine::SceneObject* object = StepController::Current().Bottle();
    auto* bottle = object ? object->GetComponent<Tavi::Bottle>() : nullptr;
    if (!bottle || !vertical)
        return;
    Engine::Transform& transform = object->GetTransform();
    transform.SetParent(&vertical->GetTransform(), false);
    transform.SetLocalPosition(bottle->StartPosition());
    transform.SetLocalScale(bottle->Scale());
    transform.SetLocalEulerAngles(bottle->StartRotation());
    // The last set's filling goes; the pieces are copies, never the set's templates.
    const std::vector<Engine::Transform*> filling = transform.Children();
    // Walks a copy of the child list, because detaching a child changes the original. Detaching
    // comes before Destroy so that the old pieces are out of the bottle before new ones go in. All
    // children go, so nothing that has to last may be parented directly to the bottle.
    for (Engine::Transform* child : filling) {
        child->SetParent(nullptr, false);
        Engine::Destroy(&child->GetSceneObject());
    }
    const BottleFilling fill = FillingFor(BottlePieceSize(), bottle->MeshSize());
    for (int i = 0; i < fill.count; ++i)
        CreateSprinkleInBottle(fill.scale);
    bottle->Appear();
}

Engine::SceneObject* Sprinkles::CreateSprinkleInBottle(float scale) {
    Engine::SceneObject* object = StepController::Current().Bottle();
    const auto* bottle = object ? object->GetComponent<Tavi::Bottle>() : nullptr;
    SprinkleObject* original = PickTemplate();
    if (!bottle || !original)
        return nullptr;
    Engine::SceneObject* model =
        original->ObjInBottle() ? original->ObjInBottle() : &original->GetSceneObject();
    Engine::SceneObject* piece = Engine::Instantiate(model, &object->GetTransform(), false);
    if (!piece)
        return nullptr;
    // The filling is for show: without dynamic bodies and colliders it moves with the bottle and
    // cannot push the pieces being poured.
    for (Engine::Rigidbody* body : piece->GetComponentsInChildren<Engine::Rigidbody>(true))
        body->SetIsKinematic(true);
    for (Engine::Collider* collider : piece->GetComponentsInChildren<Engine::Collider>(true))
        collider->SetEnabled(false);
    piece->SetActive(true);
    // The filling is drawn by whichever camera draws the bottle.
    TaviUtils::SetLayerRecursively(*piece, object->Layer());
    Engine::Transform& transform = piece->GetTransform();
    const Engine::Vector3 size = RandomSize();
    transform.SetLocalScale(size * scale);
    // Half the longest side the piece can have at full size, kept as a margin from the walls. With
    // c = 0.1 and a range of 0.5 the centre falls between -0.4 and 0.4. The filling scale is left
    // out, so shrunken pieces keep a wider margin than they need.
    const float c = Largest(size) * Largest(MeshSizeOf(*model)) * 0.5f;
    const auto within = [c](float range) { return Engine::Random::Range(c - range, range - c); };
    transform.SetLocalPosition(
        {within(bottle->RangeX()), within(bottle->RangeY()), within(bottle->RangeZ())});
    transform.SetLocalEulerAngles({static_cast<float>(Engine::Random::Range(TURN_FROM, TURN_TO)),
                                   static_cast<float>(Engine::Random::Range(TURN_FROM, TURN_TO)),
                                   static_cast<float>(Engine::Random::Range(TURN_FROM, TURN_TO))});
    if (auto* renderer = piece->GetComponentInChildren<Engine::MeshRenderer>(true))
        renderer->Material()->SetColor(color.Evaluate(Engine::Random::Value()));
    return piece;
}

Engine::SceneObject* Sprinkles::MakePreview(Engine::Camera& camera) {
    AssetManager* assets = AssetManager::Instance();
    Engine::SceneObject* layout =
        assets ? assets->GetSprinklesPreviewPreset(static_cast<int>(sprinklePreviewType)) : nullptr;
    if (!layout)
        return nullptr;
    // The old picture is removed only once a new layout has been obtained; without one it stays as
    // it is.
    if (preview)
        Engine::Destroy(preview.Get());
    preview = layout;
    Engine::Transform& root = layout->GetTransform();
    const Engine::Vector3 authoredScale = root.LocalScale();
    const Engine::Vector3 authoredPosition = root.LocalPosition();
    // Filling and fitting both measure world boxes, so the authored scale is set aside until they
    // are done. The pieces also have to be in place before the layer is set on the whole tree, and
    // the layout has to hang under the camera before FitPreview moves it.
    root.SetLocalScale(Engine::Vector3(1));
    FillPreviewSlots(*layout);
    root.SetParent(&camera.GetTransform(), false);
    root.SetLocalPosition({0, 0, PREVIEW_DISTANCE});
    TaviUtils::SetLayerRecursively(*layout, Layers::SpinklesPreview);
    FitPreview(*layout, camera);
    // The layout's own offset and scale are the designer's last adjustment.
    root.SetLocalScale(authoredScale);
    root.SetLocalPosition(root.LocalPosition() + authoredPosition);
    layout->SetActive(true);
    return layout;
}

void Sprinkles::FillPreviewSlots(Engine::SceneObject& layout) {
    // The slots are gathered before any piece is added; otherwise the new pieces would be taken
    // for slots themselves.
    std::vector<Engine::Transform*> slots;
    CollectTransforms(layout.GetTransform(), slots);
    const float n = static_cast<float>(slots.size());
    for (std::size_t k = 1; k < slots.size(); ++k) {
        SprinkleObject* original = PickTemplate();
        if (!original)
            continue;
        SprinkleObject* piece = Engine::Instantiate(original, slots[k]);
        if (!piece)
            continue;
        piece->SetKinematic(true);
        Engine::Transform& transform = piece->GetTransform();
        transform.SetLocalScale({Utils::RandomCurveValue(objectSizeX),
                                 Utils::RandomCurveValue(objectSizeY),
                                 Utils::RandomCurveValue(objectSizeZ)});
        const Engine::Vector3 slotAngles = slots[k]->LocalEulerAngles();
        transform.SetLocalEulerAngles({Utils::RandomCurveValue(rotationX) + slotAngles.x,
                                       Utils::RandomCurveValue(rotationY) + slotAngles.y,
                                       Utils::RandomCurveValue(rotationZ) + slotAngles.z});
        // Colours are spread evenly over the gradient here and not drawn at random: a root with 4
        // slots gives n = 5 and samples at 0.2, 0.4, 0.6 and 0.8.
        if (Engine::MeshRenderer* renderer = piece->MeshRenderer())
            renderer->Material()->SetColor(color.Evaluate(static_cast<float>(k) / n));
        transform.SetLocalPosition(Engine::Vector3(0));
        piece->GetSceneObject().SetActive(true);
        // Comes after scale and rotation, because it measures the turned piece's world box. A
        // largest half extent of 0.25 doubles the scale, bringing it to 0.5.
        piece->Inside1Unit();
    }
}

void Sprinkles::FitPreview(Engine::SceneObject& layout, Engine::Camera& camera) {
    Engine::Transform& root = layout.GetTransform();
    // Starts from a small box at the root, so a layout without meshes still gives the camera a
    // size above zero.
    bounds = Engine::Bounds{root.Position(), Engine::Vector3(0.5f)};
    EncloseRenderers(root, bounds);
    const float aspect = camera.Aspect() > 0 ? camera.Aspect() : 1;
    // Half of the longer side, divided by the aspect: a box of 3 x 2 at aspect 1 gives 1.5. An
    // aspect of zero or less counts as 1.
    camera.SetOrthographicSize(std::max(bounds.Size().x, bounds.Size().y) / aspect * 0.5f);
    // Centre the pieces in front of the camera, seen from the camera.
    const Engine::Vector3 centre = camera.GetTransform().InverseTransformPoint(bounds.center);
    // The root is a direct child of the camera, so its local position and the centre are in the
    // same space. With the root at (0, 0, 2) and the centre at (0.3, 0, 2), the root moves to
    // (-0.3, 0, 2) and the centre to (0, 0, 2).
    root.SetLocalPosition(root.LocalPosition() - centre + Engine::Vector3(0, 0, PREVIEW_DISTANCE));
}

float Sprinkles::SurfaceRadius() const {
    // Zero stands for a flat surface and is also the answer without one, so callers divide by the
    // radius only after testing that it is above 0.
    const CakeSurface* owner = surface.Get();
    return owner ? owner->Radius() : 0;
}

Engine::Vector3 Sprinkles::CakePosition() const {
    const CakeSurface* owner = surface.Get();
    const Cake* cake = owner ? owner->GetComponentInParent<Cake>() : nullptr;
    // The pieces' edge probe takes its outward direction from this point; without a cake above the
    // surface it is the world origin.
    return cake ? cake->GetTransform().Position() : Engine::Vector3(0);
}

void Sprinkles::Reflect(Engine::Reflector& r) {
    // Lists the authored settings only; head, group, line and tweens are set up at run time by
    // Awake, OnStepBegan and Begin.
    r.Field("objects", objects);
    r.Field("objectSizeX", objectSizeX);
    r.Field("objectSizeY", objectSizeY);
    r.Field("objectSizeZ", objectSizeZ);
    r.Field("rotationX", rotationX);
    r.Field("rotationY", rotationY);
    r.Field("rotationZ", rotationZ);
    r.Field("color", color);
    r.Field("spacing", spacing);
    r.Field("radius", radius);
    r.Field("count", count);
    r.Field("sprinklePreviewType", sprinklePreviewType);
}

}  // namespace Tavi
