/*
 * Holds the default answers to the calls screens make on the gameplay: commands do nothing, and
 * questions answer false, zero, null or white. A port given to Use is set for the current world,
 * and screens reach the port in force through Current.
 */
#include "game/screens/GameplayPort.h"

#include "engine/render/Texture.h"
#include "game/framework/WorldPort.h"

namespace Tavi {

bool GameplayPort::Exists() const {
    return false;
}
void GameplayPort::Play() {}
void GameplayPort::HideBoxProgress() {}
void GameplayPort::HideUI() {}
void GameplayPort::HideCompleteButton() {}
bool GameplayPort::CanWatchReplay() const {
    return false;
}
bool GameplayPort::AskForReplay() {
    return false;
}
bool GameplayPort::PutCakeInBox() {
    return false;
}
float GameplayPort::Match() const {
    return 0.0f;
}
Engine::Color GameplayPort::BackgroundColor() const {
    return Engine::Color::White();
}
void GameplayPort::GetTextureForResult() {}
// The default has no picture, so a caller must be ready for null here and from DrawTexture.
std::shared_ptr<Engine::Texture> GameplayPort::PreviewTexture() const {
    return nullptr;
}
std::shared_ptr<Engine::Texture> GameplayPort::DrawTexture() const {
    return nullptr;
}
void GameplayPort::DestroySprinklesOffCake() {}
void GameplayPort::DestroySprinklesOnTable() {}
Engine::Transform* GameplayPort::LevelObject() const {
    return nullptr;
}
void GameplayPort::MoveCamera(const Engine::Vector3&, const Engine::Vector3&, float) {}
void GameplayPort::DecorateBox() {}
bool GameplayPort::BoxSequenceRunning() const {
    return false;
}

// Hands out a reference, so callers use the port without a null check.
GameplayPort& GameplayPort::Current() {
    return WorldPort<GameplayPort>::Current();
}

void GameplayPort::Use(GameplayPort* port) {
    // With no current world there is nothing to set the port on, and the call does nothing.
    if (Engine::World* world = Engine::World::CurrentOrNull())
        WorldPort<GameplayPort>::Use(*world, port);
}

}  // namespace Tavi
