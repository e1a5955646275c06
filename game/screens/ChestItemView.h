#pragma once
// One chest of the chest room. Tapping a closed chest asks the room to open it; the room
// decides the prize, which the chest then shows as it flips open.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/economy/RewardItem.h"

namespace Engine {
class Camera;
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace Engine

namespace Tavi {

class ChestItemView : public Engine::Behaviour {
public:
    using OpenCallback = std::function<void(ChestItemView&)>;

    /// Coin prizes from this amount up are highlighted like the best prize.
    static constexpr int BEST_COINS = 100;
    static constexpr const char* OPEN_SOUND = "choose_award";
    static constexpr float OPEN_TURN_DEGREES = 70.0f;
    static constexpr float OPEN_TURN_SECONDS = 0.5f;

    // Authored.
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Image> skinImage;
    Engine::Ref<Engine::SceneObject> OpenedGO;
    Engine::Ref<Engine::SceneObject> DefaultGO;
    /// Lives in the room's 3D space behind the canvas; `cam` places it under the chest.
    Engine::Ref<Engine::ParticleSystem> particle;
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::SceneObject> bestGroup;

    void Init(OpenCallback openAction);
    /// The chest's button: a closed chest asks the room to open it.
    void Open();
    void SetItem(const RewardItem& item);
    void OpenEffect();

    bool Opened() const { return opened; }
    /// The prize last shown by SetItem.
    const RewardItem& Item() const { return item; }

    void Reflect(Engine::Reflector& r) override;

private:
    void PlaceParticleUnderChest();

    bool opened = false;
    OpenCallback OpenAction;
    RewardItem item;
};

}  // namespace Tavi
