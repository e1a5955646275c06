#pragma once
// The shelves of cake boxes. Each visit builds the newest box's group of three from the
// profile, grows the newest box onto its shelf, and when the group is complete opens the gift
// box above the shelves: coins, or a character that a rewarded video lets the player keep.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/framework/SceneBase.h"

namespace Engine {
class Animator;
class Camera;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Tavi {

class Profile;

class BoxCollection : public Scene {
public:
    static constexpr int SHELVES = 3;
    static constexpr float BOX_SCALE = 1.0f / 7.0f;
    static constexpr int FIRST_GIFT_CHARACTER = 5;
    static constexpr int SMALL_GIFT = 150;
    static constexpr int LARGE_GIFT = 200;
    static constexpr const char* STOP_TRIGGER = "stop";
    static constexpr const char* GRAB_PLACE = "gameplay_skip";

    /// What a complete group of three hands out: coins, or the id of a character.
    struct Gift {
        int coins = 0;
        std::string skinId;
        bool operator==(const Gift&) const = default;
    };
    /// The gift after `boxes` owned boxes, by the catalogue and the characters owned.
    static Gift ChooseGift(int boxes, const Profile& profile);

    // Authored.
    std::vector<Engine::Ref<Engine::Transform>> shelves;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SpriteRenderer> dark;
    Engine::Ref<Engine::SceneObject> nextButton;
    Engine::Ref<Engine::SceneObject> diamondPrefab;
    Engine::Ref<Engine::Transform> gemReward;
    Engine::Ref<Engine::SceneObject> boxFx;
    Engine::Ref<Engine::SceneObject> rewardFx;
    Engine::Ref<Engine::SceneObject> upgradeBoxUI;
    Engine::Ref<Engine::Transform> upgradeButton;
    Engine::Ref<Engine::Transform> noUpgrade;
    Engine::Ref<Engine::Transform> penReward;
    Engine::Ref<Engine::SpriteRenderer> shine;
    Engine::Ref<Engine::Camera> camera;

    void ShowUpgradeButton();
    void OnClickGrabIt();
    void Close();
    void OnBackButtonPressed() override { Close(); }

    const std::string& SkinName() const { return skinName; }
    /// The boxes built on the shelves this visit, oldest first.
    const std::vector<Engine::Ref<Engine::SceneObject>>& Shown() const { return shown; }
    bool GiftRunning() const { return giftRunning; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BuildShelves(int newest);
    Engine::SceneObject* BuildBox(int index, int shelf);
    void ShowNextButtonLater(float seconds);
    Engine::Routine CollectGift();
    Engine::Routine RewardGems(int amount);
    void RewardPen(const std::string& name);

    std::string skinName;
    std::vector<Engine::Ref<Engine::SceneObject>> shown;
    Engine::Tween offerPulse;
    bool giftRunning = false;
    bool closing = false;
};

}  // namespace Tavi
