#pragma once
// The screen after a won level: the design and the player's cake side by side, up to three
// stars for the match, a praise line, the coin reward counted up and flown into the overlay's
// counter (doubled for a rewarded video), and the way on: the cake box every sixth level,
// the chest room with three keys, otherwise the next level after an interstitial. The level
// just won can be watched again from its recording; the screen comes back after it.

#include <any>
#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PicturesFolder.h"
#include "game/framework/SceneBase.h"
#include "game/screens/BoxProgressStrip.h"

namespace Engine {
class BurstAnimation;
class Camera;
class CanvasGroup;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace Engine

namespace Tavi {

class UIResult : public Scene {
public:
    /// Percent of match per star.
    static constexpr float AMOUNT_STAR = 33.333332f;
    /// Multiplier of the rewarded-video reward.
    static constexpr int XCOIN = 2;
    static constexpr int MIN_COINS = 5;
    static constexpr int REWARD_OBJECTS = 20;
    static constexpr const char* REWARDED_PLACE = "gameplay_skip";

    UIResult() = default;
    ~UIResult() override;
    UIResult(const UIResult&) = delete;
    UIResult& operator=(const UIResult&) = delete;

    /// The coin reward of a match (0..1).
    static int CoinsForMatch(float match);
    /// The match as a whole percent, 0..101.
    static int PercentOfMatch(float match);
    /// A praise line for a percent, drawn uniformly from its list.
    static std::string GetComplementText(int percent);
    /// The praise lines a percent draws from, in the current language.
    static std::vector<std::string> ComplementTexts(int percent);

    void Init(const std::any& data) override;
    void AnimateIn() override;
    void AnimateOut() override;

    void OnClickNext();
    void OnClickAds();
    /// Saves the design and the finished cake as one picture into the pictures folder and
    /// says where it went, or that it could not be written.
    void OnClickKeep();
    void Replay();
    /// Watches the level just won played again from its recording, then comes back here.
    void OnClickWatch();
    void Next();
    void ShowBoxProgress();
    void HideBoxProgress();
    void SetDotColor();
    void Rotate(Engine::Transform& object);
    void RemoveObjectOnTable();

    int BonusCoin() const { return bonusCoin; }
    bool CanClick() const { return canClick; }
    bool XCoinClamed() const { return xCoinClamed; }
    /// The popup sequence has shown every button at its full size.
    bool SequenceDone() const { return sequenceDone; }
    bool RewardFlightRunning() const { return flightRunning; }
    /// The picture of the last press of the keep button, empty before one or after a failure.
    const std::filesystem::path& KeptPicturePath() const { return keptPicturePath; }
    /// A kept picture is being encoded and written; its outcome arrives in a later frame.
    bool KeepingPicture() const { return keepingPicture; }

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Text> complementText;
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Text> xCoinText;
    Engine::Ref<Engine::Transform> gemReward;
    Engine::Ref<Engine::SceneObject> diamondPrefab;
    Engine::Ref<Engine::SceneObject> dark;
    Engine::Ref<Engine::Transform> coinTarget;
    Engine::Ref<Engine::CanvasGroup> boxProgress;
    std::vector<Engine::Ref<Engine::Transform>> boxProgressDots;
    Engine::Ref<Engine::SceneObject> nextButton;
    Engine::Ref<Engine::SceneObject> restartButton;
    /// Shown only when the level has a recording.
    Engine::Ref<Engine::SceneObject> watchButton;
    Engine::Ref<Engine::SceneObject> xcoinButton;
    Engine::Ref<Engine::SceneObject> keepButton;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::RawImage> leftImage;
    Engine::Ref<Engine::RawImage> rightImage;
    Engine::Ref<Engine::BurstAnimation> skeLight;
    std::vector<Engine::Ref<Engine::BurstAnimation>> skeStars;
    std::vector<Engine::Ref<Engine::Image>> stars;
    Engine::Ref<Engine::Camera> camera;

private:
    Engine::Routine PopupSequence();
    Engine::Routine StarFill(float percent, float duration);
    Engine::Routine CoinCount(int target, float duration);
    Engine::Routine RewardFlight(int amount, float timeScale);
    void LaunchRewardObjects(float timeScale);
    void FlyRewardObjectsToCounter(int amount, float timeScale);
    void ShowStarFill(float fill, std::array<bool, 3>& bursts);
    void SetStar(std::size_t index, float fill);
    void PlayBurst(const Engine::Ref<Engine::BurstAnimation>& burst);
    void ShowButton(const Engine::Ref<Engine::SceneObject>& button, float scale);
    /// The dimming and the coins of the last reward flight, gone as on a fresh copy.
    void ClearLastReward();
    void LeaveForNextLevel();
    /// Behind the loading screen, the gameplay scene starts again.
    void ReloadGameplay();
    void LeaveForChestRoom();
    /// The strip over the authored group and dots as they are now.
    BoxProgressStrip Strip() const;
    /// The outcome of a kept picture's write, told to the player.
    void OnPictureKept(const Engine::SavedPicture& saved);

    int bonusCoin = MIN_COINS;
    bool canClick = true;
    bool xCoinClamed = false;
    bool sequenceDone = false;
    bool flightRunning = false;
    int arrivedCoins = 0;
    std::filesystem::path keptPicturePath;
    bool keepingPicture = false;
    /// Encodes and writes the kept picture; joined before the next one and when the screen
    /// goes, so no picture is lost.
    std::thread pictureWriter;
};

}  // namespace Tavi
