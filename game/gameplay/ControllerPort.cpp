/*
 * Forwards the screens' calls to the current Gameplay, which is looked up again on each call and
 * not kept, so a port outlives scene reloads without a stale pointer. Commands do nothing when
 * there is no controller, and queries fall back to false, zero, null or a default colour. Install
 * registers the factory through which the screens get such a port.
 */
#include "game/gameplay/ControllerPort.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "game/framework/WorldPort.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Level.h"
#include "game/render/Cake.h"

namespace Tavi {

void ControllerPort::Install() {
    WorldPort<GameplayPort>::Register([] { return std::make_unique<ControllerPort>(); });
}

bool ControllerPort::Exists() const {
    return Gameplay::Instance() != nullptr;
}

void ControllerPort::Play() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->Play();
}

// Asks the static replay store through Gameplay, so the answer doesn't depend on a controller
// being alive; AskForReplay works the same way.
bool ControllerPort::CanWatchReplay() const {
    return Gameplay::CanWatchReplay();
}

bool ControllerPort::AskForReplay() {
    return Gameplay::AskForReplay();
}

void ControllerPort::HideBoxProgress() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideBoxProgress();
}

void ControllerPort::DestroySprinklesOffCake() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->DestroySprinklesOffCake();
}

void ControllerPort::DestroySprinklesOnTable() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->DestroySprinklesOnTable();
}

void ControllerPort::HideUI() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideUI();
}

void ControllerPort::HideCompleteButton() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideCompleteButton();
}

// False means either that no controller exists or that the controller put no cake in a box;
// callers can't tell the two apart.
bool ControllerPort::PutCakeInBox() {
    Gameplay* gameplay = Gameplay::Instance();
    return gameplay && gameplay->PutCakeInBox();
}

// Controller, level and cake are checked in turn because the level is built over several frames
// after the scene starts; until then the match is 0.
float ControllerPort::Match() const {
    const Gameplay* gameplay = Gameplay::Instance();
    const Level* level = gameplay ? gameplay->Level() : nullptr;
    return level && level->Cake() ? level->Cake()->Match() : 0.0f;
}

// Before a level exists the default background stands in, so the caller gets a usable colour at
// any time.
Engine::Color ControllerPort::BackgroundColor() const {
    const Gameplay* gameplay = Gameplay::Instance();
    const Level* level = gameplay ? gameplay->Level() : nullptr;
    return level ? level->BackgroundColor() : Level::DEFAULT_BACKGROUND;
}

void ControllerPort::GetTextureForResult() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->GetTextureForResult();
}

std::shared_ptr<Engine::Texture> ControllerPort::PreviewTexture() const {
    const Gameplay* gameplay = Gameplay::Instance();
    return gameplay ? gameplay->PreviewTexture() : nullptr;
}

std::shared_ptr<Engine::Texture> ControllerPort::DrawTexture() const {
    const Gameplay* gameplay = Gameplay::Instance();
    return gameplay ? gameplay->DrawTexture() : nullptr;
}

// The pointer is borrowed from the current level. During the level start it can be the preview
// copy, which the playable one replaces later, so it should be fetched again for each use.
Engine::Transform* ControllerPort::LevelObject() const {
    const Gameplay* gameplay = Gameplay::Instance();
    Tavi::Level* level = gameplay ? gameplay->Level() : nullptr;
    return level ? &level->GetTransform() : nullptr;
}

void ControllerPort::MoveCamera(const Engine::Vector3& position, const Engine::Vector3& lookAt,
                                float duration) {
    const Gameplay* gameplay = Gameplay::Instance();
    if (Tavi::CameraController* camera = gameplay ? gameplay->CameraController() : nullptr)
        camera->Move(position, lookAt, duration);
}

void ControllerPort::DecorateBox() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->DecorateBox();
}

// Tests only whether the controller has a box, not whether the box's animation is still moving.
bool ControllerPort::BoxSequenceRunning() const {
    const Gameplay* gameplay = Gameplay::Instance();
    return gameplay && gameplay->CakeBox();
}

}  // namespace Tavi
