#pragma once
// A gift box that opens for a rewarded video and pays 100, 150 or 200 coins in a coin
// flight, after which the next level starts. No flow of the game opens it yet; a flow that
// wants to offer a gift opens the screen "Gift".

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/SceneBase.h"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class GiftScene : public Scene {
public:
    static constexpr const char* OPEN_PLACE = "RandomGift";
    static constexpr int GIFTS[] = {100, 150, 200};

    // Authored.
    Engine::Ref<Engine::SceneObject> diamondPrefab;
    Engine::Ref<Engine::Transform> gemReward;
    Engine::Ref<Engine::Transform> giftBox;
    Engine::Ref<Engine::SceneObject> openFx;
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::Transform> openButton;
    Engine::Ref<Engine::Transform> nextButton;
    Engine::Ref<Engine::Transform> giftText;

    void Open();
    void Close();
    void OnBackButtonPressed() override { Close(); }
    bool Finished() const { return finished; }
    bool Opening() const { return opening; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnEnable() override;

private:
    Engine::Routine CoinFlight(int amount);

    bool finished = false;
    bool opening = false;
};

}  // namespace Tavi
