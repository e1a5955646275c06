#pragma once
// The controller at the centre of the gameplay scene. It holds everything the player sees
// while decorating, runs the level's state machine every frame, builds the level twice (a
// hidden copy photographed as the target design, and the playable copy), owns the option
// buttons and hint overlays, and carries the level from the first tap to the win.
//
// The active decoration step talks to the player only through its hooks: it installs them
// when it begins, the option buttons and digit keys call them. The scene's references are
// checked once when the controller wakes; a scene that lacks one is reported and not played.
// It lives and dies with the gameplay scene; `Instance()` is null outside it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/ColourSymbols.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/OptionButtons.h"
#include "game/gameplay/StepHooks.h"
#include "game/gameplay/TargetPhoto.h"
#include "game/screens/BoxProgressStrip.h"

namespace Engine {
class Button;
class Camera;
class CanvasGroup;
class Light;
class RawImage;
class Renderer;
class SceneObject;
class Slider;
class Template;
class Text;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tavi {

class OptionPicture;

class BoxState;
class Bottle;
class CakeBox;
class CameraController;
class DecorationStep;
class InitState;
class KeyGroup;
struct LevelRecord;
class Level;
class PastryBag;
class PauseState;
class PlayState;
class ReplayPlayback;
class ReplayRecorder;
class Pointer;
class Tutorial;
class WinState;

class Gameplay : public Engine::Behaviour {
public:
    /// Which option group is shown; also the group's child index under the option hub.
    using PlayType = OptionGroup;
    static constexpr int OPTION_GROUP_COUNT = OptionButtons::GROUP_COUNT;
    static constexpr int OPTION_SLOT_COUNT = OptionButtons::SLOT_COUNT;
    static constexpr int BOX_PROGRESS_DOTS = BoxProgressStrip::DOTS;
    static constexpr int PREVIEW_PICTURE_SIZE = TargetPhoto::PREVIEW_PICTURE_SIZE;
    static constexpr int OPTION_PICTURE_SIZE = 128;
    static constexpr int RESULT_PICTURE_SIZE = TargetPhoto::RESULT_PICTURE_SIZE;
    /// Animation states of a hint overlay; only "hide" is played.
    static constexpr const char* TUTORIAL_RUN = "run";
    static constexpr const char* TUTORIAL_HIDE = "hide";
    /// Profile flag set once the complete button has started pulsing.
    static constexpr int COMPLETE_BUTTON_PULSE_FLAG = 5;
    static constexpr const char* BOX_FX = "BoxFx";
    static constexpr const char* UPGRADE_BOX_PLACE = "UpgradeBox";

    Gameplay();
    ~Gameplay() override;

    /// The live controller, or null outside the gameplay scene.
    static Gameplay* Instance();

    /// The hooks of the current step, emptied first whenever another step has become current.
    StepHooks& Hooks();

    /// The names of the scene references this controller cannot work without that are unset.
    std::vector<std::string> MissingReferences() const;

    // Level flow.
    void Init();
    /// Picks the level's template a frame after the scene started, then builds it.
    Engine::Routine BuildLevel();
    /// Wakes the copy the pick checked as the hidden one, photographs it as the target, then
    /// builds the playable copy, each on a frame of its own.
    Engine::Routine PreviewCake(std::shared_ptr<Engine::Template> levelTemplate);
    void Play();
    void Pause();
    void Resume();
    void Win();
    void ShowWinFx();
    void HideUIHome();
    void HideUI();
    void GetTextureForResult();
    /// Pieces of the level lying on the table, or not on the cake, are removed at once; the
    /// sets' templates, kept inactive, stay.
    void DestroySprinklesOnTable();
    void DestroySprinklesOffCake();
    std::shared_ptr<Engine::Texture2D> GetPreviewTexture() const { return previewTexture; }
    /// A size x size picture of what `camera` sees, rendered once.
    static std::shared_ptr<Engine::Texture2D> RenderTexture2D(Engine::Camera& camera, int size);
    void ShowBoxProgress();
    void HideBoxProgress();
    /// Whether this win fills a cake box; if so the cake is on its way into a new one.
    bool PutCakeInBox();
    void DecorateBox();
    void ShowBoxUpgradeOption();
    void UpgradeBox();
    void OpenBoxCollection();

    // Option buttons.
    Engine::Transform* SetCurrentType(PlayType type);
    PlayType CurrentType() const { return currentType; }
    void ShowAutoOptions(const std::vector<Engine::Color>& colors);
    /// The sprinkle groups; their pictures are photographed one per frame.
    void ShowAutoOptions(const std::vector<OptionPicture*>& sets);
    void ShowManualOptions(const std::vector<OptionPicture*>& sets);
    Engine::Routine SetOptionImages(std::vector<Engine::Ref<Engine::Component>> sets);
    void ShowFillManualOptions(const std::vector<Engine::Color>& colors);
    void StartAuto(int index);
    void StopAuto(int index);
    void SelectFillManualOption(int index);
    void SelectManualOption(int index);
    void FinishManual();
    void ShowCompleteButton();
    void HideCompleteButton();
    /// The slot of option `index` in the shown group, or null.
    Engine::Transform* OptionSlot(int index) const;

    // Character wind-up timer, invisible unless `show`.
    void StartCharacterProress(const Engine::Vector3& position, bool show, float time);
    void HideCharacterProgress();
    bool CharacterReady() const;

    // Hints.
    /// Indices of the current step's correct options, in increasing order.
    std::vector<int> GetTutorialOptionIndex() const;
    void SetCurrentTutorial(int index);
    void ActiveTutorial();
    void SetupTutorial(bool doubleHand);
    void HideTutorial();

    // Views for the steps, the level and the screens.
    Engine::Camera* Camera() const { return camera.Get(); }
    Tavi::CameraController* CameraController() const { return cameraController.Get(); }
    Engine::Light* Light() const { return light.Get(); }
    Engine::Vector3 LightRotation() const { return lightRotation; }
    Tavi::PastryBag* PastryBag() const { return pastryBag.Get(); }
    /// The aiming ring and the bottle of free sprinkle pouring.
    Tavi::Pointer* Pointer() const { return pointer.Get(); }
    Tavi::Bottle* Bottle() const { return bottle.Get(); }
    Tavi::KeyGroup* KeyGroup() const { return keyGroup.Get(); }
    Tavi::Level* Level() const { return level.Get(); }
    void SetLevel(Tavi::Level* value);
    Tavi::Level* PreviewLevel() const { return previewLevel.Get(); }
    void SetPreviewLevel(Tavi::Level* value);
    int KeyAmount() const { return keyAmount; }
    void SetKeyAmount(int value) { keyAmount = value; }
    Tavi::Tutorial* Tutorial() const { return tutorial.Get(); }
    void SetTutorial(Tavi::Tutorial* value);
    std::shared_ptr<Engine::Texture2D> DrawTexture() const { return drawTexture; }
    void SetDrawTexture(std::shared_ptr<Engine::Texture2D> texture) { drawTexture = texture; }
    std::shared_ptr<Engine::Texture2D> PreviewTexture() const { return previewTexture; }
    void SetPreviewTexture(std::shared_ptr<Engine::Texture2D> texture) { previewTexture = texture; }
    Engine::SceneObject* Hand1() const { return hand1.Get(); }
    Engine::SceneObject* Hand2() const { return hand2.Get(); }
    Engine::SceneObject* OptionHub() const { return optionHub.Get(); }
    const Tavi::ColourSymbols& ColourSymbols() const { return colourSymbols; }
    Engine::Button* CompleteButton() const { return completeButton.Get(); }
    Tavi::CakeBox* CakeBox() const { return cakeBox.Get(); }
    void SetCakeBox(Tavi::CakeBox* value);
    // The upgrade panel's buttons, for the bot.
    Engine::SceneObject* UpgradeBoxUI() const { return upgradeBoxUI.Get(); }
    Engine::Transform* UpgradeButton() const { return upgradeButton.Get(); }
    Engine::Transform* NoUpgrade() const { return noUpgrade.Get(); }
    Engine::SceneObject* ContinueButton() const { return continueButton.Get(); }

    /// The current step of the level's current surface, or null.
    DecorationStep* CurrentStep() const;

    // The state machine, for the level, the tests and the state dump.
    GameStateManager& StateManager() { return stateManager; }
    bool IsPlaying() const;
    bool IsWon() const;
    /// Won, or in the cake-box sequence after the win.
    bool LevelOver() const;
    /// The current state's name ("init", "play", ...), "none" before the first start.
    const char* StateName() const;

    // Replays.
    /// This scene plays a recording back: no rewards, no progress, no level events.
    bool IsReplay() const { return playback != nullptr; }
    /// The recording drives the input now (until the replay's win).
    bool Replaying() const;
    /// The number of the level played (the recording's while replaying).
    int LevelNumber() const;
    /// The recording of the level just won or watched can be watched (again).
    static bool CanWatchReplay();
    /// The next gameplay scene plays that recording; false when there is none.
    static bool AskForReplay();

    void Reflect(Engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ForwardDigitKeys();
    void ShowKeysHint();
    /// The pastry-bag skin of the player's character, "Default" without one.
    static std::string SkinName();
    /// The template of the profile's level, or the next playable one of the list.
    std::shared_ptr<Engine::Template> PickLevel();
    /// An inactive object below this one for the pick's sleeping copies; replaces the last.
    Engine::SceneObject* NewLevelScratch();
    void DropLevelScratch();
    Tavi::Level* WakePickedCopy(const std::shared_ptr<Engine::Template>& levelTemplate);
    void SkipToLevel(int level);
    /// False, after one warning naming what is missing, when the scene lacks a reference.
    bool CheckReferences() const;
    void OfferUpgrade();
    /// The upgrade video was watched: the record, the panel, then the box itself.
    void ApplyUpgrade(Engine::SceneObject* effect);
    void FillWinDot();
    void HideOverlays();
    void PointHandsAtCorrectOptions();
    /// Scores the cake and keeps the result for the state dump.
    void RecordWin();
    void StartRecordingOrReplay();
    /// Keeps the win's recording, or compares a replay's scores with the recorded ones.
    void FinishReplay(const LevelRecord& won);
    /// The replay's own play start, and its end when its win never comes.
    void DriveReplay();
    Engine::Routine QuitAfterReplay();

    // Authored references.
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Tavi::CameraController> cameraController;
    Engine::Ref<Engine::SceneObject> winFx;
    Engine::Ref<Engine::Text> levelName;
    /// One line for a mouse player: which number keys hold the colours a section needs
    /// together (optional).
    Engine::Ref<Engine::Text> keysHint;
    Engine::Ref<Engine::Light> light;
    Engine::Vector3 lightRotation{0};
    Engine::Ref<Tavi::PastryBag> pastryBag;
    Engine::Ref<Engine::Renderer> table;
    Engine::Ref<Engine::CanvasGroup> boxProgress;
    Engine::Ref<Engine::Transform> boxProgressDots;
    Engine::Ref<Tavi::KeyGroup> keyGroup;
    Engine::Ref<Engine::Camera> previewCamera;
    Engine::Ref<Engine::Camera> previewCameraForResult;
    Engine::Ref<Engine::Camera> sprinklesPreviewCamera;
    Engine::Ref<Engine::RawImage> previewImage;
    Engine::Ref<Engine::SceneObject> ui;
    Engine::Ref<Engine::SceneObject> upgradeBoxUI;
    Engine::Ref<Engine::Transform> upgradeButton;
    Engine::Ref<Engine::Transform> noUpgrade;
    Engine::Ref<Engine::SceneObject> continueButton;
    Engine::Ref<Engine::Slider> charProgress;
    std::vector<Engine::Ref<Tavi::Tutorial>> listTut;
    Engine::Ref<Engine::Transform> textSuggest;
    Engine::Ref<Engine::Button> completeButton;
    Engine::Ref<Engine::Text> completeButtonText;
    Engine::Ref<Engine::SceneObject> optionHub;
    /// The target picture's legend of colour symbols (optional).
    Engine::Ref<Engine::Transform> targetLegend;
    Engine::Ref<Tavi::Pointer> pointer;
    Engine::Ref<Tavi::Bottle> bottle;

    // Run-time state.
    Engine::Ref<Tavi::Level> level;
    Engine::Ref<Tavi::Level> previewLevel;
    /// The copies of the level are being built over the first frames; play waits for them.
    bool levelBuilding = false;
    Engine::Ref<Tavi::Level> previewBuilding;
    // The checked copy of the picked template, asleep below levelScratch until the preview
    // wakes it.
    Engine::Ref<Tavi::Level> pickedCopy;
    Engine::Ref<Engine::SceneObject> levelScratch;
    std::shared_ptr<Engine::Texture2D> drawTexture;
    std::shared_ptr<Engine::Texture2D> previewTexture;
    int keyAmount = 0;
    Engine::Ref<Tavi::CakeBox> cakeBox;
    /// The profile's record of that box, by index: the list may grow while it is open.
    int boxItem = -1;
    Engine::Tween upgradePulse;
    Engine::Tween upgradeDelay;
    Engine::Ref<Tavi::Tutorial> tutorial;
    Engine::Ref<Engine::SceneObject> hand1;
    Engine::Ref<Engine::SceneObject> hand2;
    PlayType currentType = PlayType::SprinkleAuto;
    Engine::Tween charProgressTween;
    Engine::Tween completeButtonPulse;
    StepHooks hooks;
    /// The step the hooks were installed for.
    Engine::Ref<DecorationStep> hooksStep;
    OptionButtons optionButtons;
    Tavi::ColourSymbols colourSymbols;
    BoxProgressStrip boxProgressStrip;
    TargetPhoto targetPhoto;
    GameStateManager stateManager;
    std::unique_ptr<InitState> initState;
    std::unique_ptr<PlayState> playState;
    std::unique_ptr<PauseState> pauseState;
    std::unique_ptr<WinState> winState;
    std::unique_ptr<BoxState> boxState;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayPlayback> playback;
    std::string levelEntry;
};

}  // namespace Tavi
