/*
 * Passes what a step controller asks for on to the gameplay scene. Each method looks up
 * Gameplay::Instance() anew and keeps no pointer, so it follows a scene that comes or goes between
 * calls. Without a scene, commands do nothing and queries answer empty, except CharacterReady,
 * which answers true. The Bag methods go one step further, to the pastry bag the scene holds, and
 * do nothing when there is none.
 */
#include "game/gameplay/StepControllerLink.h"

#include <cstdint>
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/Layers.h"
#include "game/framework/WorldPort.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Pointer.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/sprinkles/Bottle.h"

namespace Tavi {

namespace {
// A finger on the cake lands on the cake: the pastry bag hovering over the brush and the
// trigger of a key waiting on a later guide line would otherwise stand in for it and jolt the
// brush by their height.
constexpr std::uint32_t UNDER_FINGER_LAYERS = ~static_cast<std::uint32_t>(Layers::PastryMask);
}  // namespace

// Registers a factory, not an object: each time it is called it makes a new link. Register it
// before the port is asked for a StepController.
void StepControllerLink::Install() {
    WorldPort<StepController>::Register([] { return std::make_unique<StepControllerLink>(); });
}

bool StepControllerLink::Exists() const {
    return Gameplay::Instance() != nullptr;
}

// Both hooks are replaced together, so passing an empty function clears the former one. Without a
// scene the functions are dropped, not kept for a later one; set them again once a scene exists.
void StepControllerLink::SetOptionHooks(std::function<void(int)> on, std::function<void(int)> off) {
    if (Gameplay* gameplay = Gameplay::Instance()) {
        gameplay->Hooks().OptionOn = std::move(on);
        gameplay->Hooks().OptionOff = std::move(off);
    }
}

void StepControllerLink::ShowAutoOptions(const std::vector<Engine::Color>& colors) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowAutoOptions(colors);
}

// Sets a different pair of hooks from SetOptionHooks, so setting one pair leaves the other in
// place.
void StepControllerLink::SetManualHooks(std::function<void(int)> onSelected,
                                        std::function<void()> finish) {
    if (Gameplay* gameplay = Gameplay::Instance()) {
        gameplay->Hooks().OnOptionSelected = std::move(onSelected);
        gameplay->Hooks().FinishStep = std::move(finish);
    }
}

void StepControllerLink::ShowFillManualOptions(const std::vector<Engine::Color>& colors) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowFillManualOptions(colors);
}

void StepControllerLink::ShowCompleteButton() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowCompleteButton();
}

void StepControllerLink::HideCompleteButton() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideCompleteButton();
}

// Nothing comes back for a missing scene, a missing camera or a ray that meets nothing within
// `maxDistance`; the caller cannot tell these apart.
std::optional<Engine::Vector3> StepControllerLink::RayHit(const Engine::Vector2& screenPoint,
                                                          float maxDistance) const {
    const Gameplay* gameplay = Gameplay::Instance();
    const Engine::Camera* camera = gameplay ? gameplay->Camera() : nullptr;
    if (!camera)
        return std::nullopt;
    const Engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    // The mask leaves out the pastry layers and the last argument leaves out triggers. Both are
    // needed: either kind of object could otherwise be hit in place of the cake.
    const std::optional<Engine::RaycastHit> hit = Engine::Physics::Raycast(
        ray, maxDistance, UNDER_FINGER_LAYERS, Engine::RayTriggers::Ignore);
    return hit ? std::optional(hit->point) : std::nullopt;
}

// The overload is picked by the element type: pictures here, colours in the one above.
void StepControllerLink::ShowAutoOptions(const std::vector<OptionPicture*>& sets) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowAutoOptions(sets);
}

void StepControllerLink::ShowManualOptions(const std::vector<OptionPicture*>& sets) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowManualOptions(sets);
}

// Stores the function only; SetupTutorial below is a separate call into the scene and does not go
// through this method.
void StepControllerLink::SetSetupTutorial(std::function<void()> setup) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->Hooks().setupTutorial = std::move(setup);
}

void StepControllerLink::SetCurrentTutorial(int index) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->SetCurrentTutorial(index);
}

void StepControllerLink::SetupTutorial(bool doubleHand) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->SetupTutorial(doubleHand);
}

void StepControllerLink::ActiveTutorial() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ActiveTutorial();
}

void StepControllerLink::HideTutorial() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideTutorial();
}

void StepControllerLink::StartCharacterProress(const Engine::Vector3& position, bool show,
                                               float seconds) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->StartCharacterProress(position, show, seconds);
}

void StepControllerLink::HideCharacterProgress() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideCharacterProgress();
}

// True without a scene, so a step that waits for the character is not held up by one that can
// never arrive.
bool StepControllerLink::CharacterReady() const {
    const Gameplay* gameplay = Gameplay::Instance();
    return !gameplay || gameplay->CharacterReady();
}

// Returns a copy of the colour, which stays valid when the bag changes or goes. Nothing means that
// no bag is held, not that it has no colour.
std::optional<Engine::Color> StepControllerLink::HeldColor() const {
    const Gameplay* gameplay = Gameplay::Instance();
    const PastryBag* held = gameplay ? gameplay->PastryBag() : nullptr;
    return held ? std::optional(held->Color()) : std::nullopt;
}

Engine::SceneObject* StepControllerLink::Pointer() const {
    const Gameplay* gameplay = Gameplay::Instance();
    // Written as Tavi::Pointer because inside this class plain Pointer names the method, not the
    // type. Bottle below needs the same.
    Tavi::Pointer* pointer = gameplay ? gameplay->Pointer() : nullptr;
    return pointer ? &pointer->GetSceneObject() : nullptr;
}

Engine::SceneObject* StepControllerLink::Bottle() const {
    const Gameplay* gameplay = Gameplay::Instance();
    Tavi::Bottle* bottle = gameplay ? gameplay->Bottle() : nullptr;
    return bottle ? &bottle->GetSceneObject() : nullptr;
}

// The scene's own transform, also the one BagFinish hands to the bag. The lookup is not const
// here, since the caller gets a transform it may change.
Engine::Transform* StepControllerLink::Home() const {
    Gameplay* gameplay = Gameplay::Instance();
    return gameplay ? &gameplay->GetTransform() : nullptr;
}

}  // namespace Tavi

namespace Tavi {

namespace {
// Null both without a scene and with a scene that holds no bag, so the Bag methods need just one
// check. It is asked for on each call, as the held bag may differ from one to the next.
PastryBag* HeldBag() {
    const Gameplay* gameplay = Gameplay::Instance();
    return gameplay ? gameplay->PastryBag() : nullptr;
}
}  // namespace

// BagMove and BagRelease do not check that this came first; they go to whichever bag is held at
// that moment.
void StepControllerLink::BagBegin(Engine::Transform& parent, const Engine::Vector2& position,
                                  const Engine::Color& color, float radius, bool effect) {
    if (PastryBag* bag = HeldBag())
        bag->Begin(parent, position, color, radius, effect);
}

void StepControllerLink::BagSetColor(const Engine::Color& color, bool animate) {
    if (PastryBag* bag = HeldBag())
        bag->SetColor(color, animate);
}

void StepControllerLink::BagPress() {
    if (PastryBag* bag = HeldBag())
        bag->Press();
}

void StepControllerLink::BagRelease(bool effect) {
    if (PastryBag* bag = HeldBag())
        bag->Release(effect);
}

void StepControllerLink::BagMove(const Engine::Vector2& position, float surfaceRadius) {
    if (PastryBag* bag = HeldBag())
        bag->Move(position, surfaceRadius);
}

void StepControllerLink::BagFinish() {
    Gameplay* gameplay = Gameplay::Instance();
    // `gameplay` needs no check of its own: HeldBag finds a bag only through the same instance, so
    // a bag in hand means the scene is there.
    if (PastryBag* bag = HeldBag())
        bag->Finish(gameplay->GetTransform());
}

}  // namespace Tavi
