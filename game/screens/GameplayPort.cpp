#include "game/screens/GameplayPort.h"

#include "engine/render/Texture.h"

namespace Tavi {

namespace {
GameplayPort*& StandIn() {
    static GameplayPort* port = nullptr;
    return port;
}
}  // namespace

bool GameplayPort::Exists() const {
    return false;
}
void GameplayPort::Play() {}
void GameplayPort::HideBoxProgress() {}
void GameplayPort::HideUI() {}
void GameplayPort::HideCompleteButton() {}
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
std::shared_ptr<Engine::Texture> GameplayPort::PreviewTexture() const {
    return nullptr;
}
std::shared_ptr<Engine::Texture> GameplayPort::DrawTexture() const {
    return nullptr;
}
void GameplayPort::DestroySprinklesOffCake() {}
void GameplayPort::DestroySprinklesOnTable() {}

GameplayPort& GameplayPort::Current() {
    static GameplayPort own;
    GameplayPort* standIn = StandIn();
    return standIn ? *standIn : own;
}

void GameplayPort::Use(GameplayPort* port) {
    StandIn() = port;
}

}  // namespace Tavi
