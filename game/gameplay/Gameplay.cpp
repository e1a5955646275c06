/*
 * Runs one level from its construction to the win and the cake box. Start sets up either a
 * recording or a replay and enters the first state; Init starts BuildLevel, which picks a template
 * and hands it to PreviewCake, which photographs a hidden copy and then builds the playable one.
 * Each Update runs the current state, the digit keys and the replay, while buttons and keys reach
 * the current decoration step through its hooks. Win scores the level and passes the record to the
 * recorder or the playback. Coroutines and delayed calls span frames, so they hold Refs and test
 * them after each wait.
 */
#include "game/gameplay/Gameplay.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/decoration/DecorationStep.h"
#include "game/decoration/OptionPicture.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/framework/AssetManager.h"
#include "game/framework/BoxData.h"
#include "game/framework/Layers.h"
#include "game/framework/Localization.h"
#include "game/framework/SceneManager.h"
#include "game/framework/TaviUtils.h"
#include "game/framework/Utils.h"
#include "game/gameplay/BoxState.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/InitState.h"
#include "game/gameplay/KeyGroup.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelContract.h"
#include "game/gameplay/LevelHistory.h"
#include "game/gameplay/PauseState.h"
#include "game/gameplay/PlayState.h"
#include "game/gameplay/Pointer.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/ReplaySession.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/WinState.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/screens/CakeBox.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/sprinkles/Bottle.h"
#include "game/tools/sprinkles/SprinkleObject.h"

namespace Tavi {

using namespace Engine;

namespace {

// Awake fills this slot and OnDestroy empties it. As a local static it is created on first use,
// whatever the order in which other statics are set up.
Ref<Gameplay>& InstanceSlot() {
    static Ref<Gameplay> instance;
    return instance;
}

// Without a profile the player counts as being on level 1.
int ProfileLevel() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->Level() : 1;
}

// Seconds the result screen of a replay asked for on the command line stays before the run
// ends, long enough to be photographed.
constexpr float REPLAY_LINGER_SECONDS = 2.0f;

// Lists of different length are unequal, since the four-iterator std::equal checks both ends.
// Comparing bits also tells +0 from -0 and lets a NaN equal the same NaN, which a plain == would
// not.
bool SameScores(const std::vector<StepRecord>& a, const std::vector<StepRecord>& b) {
    // To the bit: a replay that differs at all has not repeated the play.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const StepRecord& x, const StepRecord& y) {
            return x.type == y.type &&
                   std::bit_cast<std::uint32_t>(x.score) == std::bit_cast<std::uint32_t>(y.score);
        });
}

// Tolerates null, so optional nodes of the scene can be passed without a test at the call.
void SetActive(Transform* node, bool active) {
    if (node)
        node->GetSceneObject().SetActive(active);
}

}  // namespace

// The states live as long as this component and are compared by address in Play, LevelOver and
// IsPlaying, so each must stay a single object. They receive *this while it is still being
// constructed.
Gameplay::Gameplay()
    : initState(std::make_unique<InitState>(*this)),
      playState(std::make_unique<PlayState>(*this)),
      pauseState(std::make_unique<PauseState>()),
      winState(std::make_unique<WinState>(*this)),
      boxState(std::make_unique<BoxState>(*this)) {}

Gameplay::~Gameplay() = default;

Gameplay* Gameplay::Instance() {
    return InstanceSlot().Get();
}

// Each string is the key its field is reflected under. MissingReferences reports fields by the
// same spellings, so a renamed key has to change in both places.
void Gameplay::Reflect(Reflector& r) {
    r.Field("camera", camera);
    r.Field("cameraController", cameraController);
    r.Field("winFx", winFx);
    r.Field("levelName", levelName);
    r.Field("keysHint", keysHint);
    r.Field("light", light);
    r.Field("lightRotation", lightRotation);
    r.Field("pastryBag", pastryBag);
    r.Field("table", table);
    r.Field("boxProgress", boxProgress);
    r.Field("boxProgressDots", boxProgressDots);
    r.Field("keyGroup", keyGroup);
    r.Field("previewCamera", previewCamera);
    r.Field("previewCameraForResult", previewCameraForResult);
    r.Field("sprinklesPreviewCamera", sprinklesPreviewCamera);
    r.Field("previewImage", previewImage);
    r.Field("ui", ui);
    r.Field("upgradeBoxUI", upgradeBoxUI);
    r.Field("upgradeButton", upgradeButton);
    r.Field("noUpgrade", noUpgrade);
    r.Field("continueButton", continueButton);
    r.Field("charProgress", charProgress);
    r.Field("listTut", listTut);
    r.Field("textSuggest", textSuggest);
    r.Field("completeButton", completeButton);
    r.Field("completeButtonText", completeButtonText);
    r.Field("optionHub", optionHub);
    r.Field("targetLegend", targetLegend);
    r.Field("pointer", pointer);
    r.Field("bottle", bottle);
}

// ---------------------------------------------------------------- lifecycle

void Gameplay::Awake() {
    // A scene that lacks a reference has been reported; it is not played at all rather than
    // in part.
    if (!CheckReferences()) {
        // Returning before the slot is filled keeps this object out of Instance(), so
        // ControllerPort won't forward calls to a scene that can't be played.
        SetEnabled(false);
        return;
    }
    InstanceSlot() = this;
    // The order counts: ColourSymbols takes its own copy of optionButtons, so the buttons must be
    // built first. Dereferencing boxProgressDots relies on CheckReferences having passed.
    optionButtons = OptionButtons(optionHub);
    colourSymbols = Tavi::ColourSymbols(optionButtons, targetLegend);
    boxProgressStrip = BoxProgressStrip::OfChildren(boxProgress, *boxProgressDots);
    targetPhoto = TargetPhoto(previewCamera, previewCameraForResult, previewImage);
}

// The flag in each pair is true when the reference is absent. References left out of the table,
// such as keysHint, sprinklesPreviewCamera and upgradeButton, are optional and are tested where
// they are used; one that is used without a test belongs in the table.
std::vector<std::string> Gameplay::MissingReferences() const {
    const std::pair<const char*, bool> references[] = {
        {"camera", !camera},
        {"cameraController", !cameraController},
        {"winFx", !winFx},
        {"levelName", !levelName},
        {"light", !light},
        {"pastryBag", !pastryBag},
        {"table", !table},
        {"boxProgress", !boxProgress},
        {"boxProgressDots", !boxProgressDots},
        {"keyGroup", !keyGroup},
        {"previewCamera", !previewCamera},
        {"previewCameraForResult", !previewCameraForResult},
        {"previewImage", !previewImage},
        {"ui", !ui},
        {"charProgress", !charProgress},
        {"textSuggest", !textSuggest},
        {"completeButton", !completeButton},
        {"completeButtonText", !completeButtonText},
        {"optionHub", !optionHub},
    };
    std::vector<std::string> missing;
    for (const auto& [name, absent] : references) {
        if (absent)
            missing.emplace_back(name);
    }
    // Each hint is reported with its index, so an empty third entry reads "listTut[2]".
    for (std::size_t k = 0; k < listTut.size(); ++k) {
        if (!listTut[k])
            missing.push_back("listTut[" + std::to_string(k) + "]");
    }
    return missing;
}

bool Gameplay::CheckReferences() const {
    const std::vector<std::string> missing = MissingReferences();
    if (missing.empty())
        return true;
    std::string names;
    // The separator depends on what has been joined so far, so two names give "camera, light" with
    // no comma in front.
    for (const std::string& name : missing)
        names += (names.empty() ? "" : ", ") + name;
    Log::Warning("[Gameplay] '" + GetSceneObject().Name() + "' cannot be played: it lacks " +
                 names);
    return false;
}

// The recording or replay must be settled before the first state is entered, because LevelNumber
// and PickLevel choose the level by whether a playback exists.
void Gameplay::Start() {
    StartRecordingOrReplay();
    stateManager.ChangeState(initState.get());
}

// The state runs before DriveReplay, so a win reached in this frame already counts in LevelOver
// when the replay is checked for being overdue.
void Gameplay::Update() {
    colourSymbols.Refresh();
    stateManager.Execute();
    ForwardDigitKeys();
    ShowKeysHint();
    DriveReplay();
}

void Gameplay::OnDestroy() {
    if (playback)
        playback->End();
    // Cleared only if the slot still points here; a newer Gameplay may have registered itself
    // before this one is destroyed.
    if (InstanceSlot().Get() == this)
        InstanceSlot() = nullptr;
}

void Gameplay::ForwardDigitKeys() {
    // A held key is a held button: the slot shows the same look as under a finger.
    const bool automatic =
        currentType == PlayType::StrokeAuto || currentType == PlayType::SprinkleAuto;
    // Keys count from 1 and slots from 0, so key 1 works slot 0. The manual option groups empty
    // both hooks when they are shown, and digits then do nothing until a step sets the hooks
    // again.
    for (int k = 1; k <= OPTION_SLOT_COUNT; ++k) {
        const KeyCode key = DigitKey(k);
        if (Input::GetKeyDown(key) && Hooks().OptionOn) {
            // A key press answers the hint as a finger on the button does: for good.
            if (automatic && tutorial)
                tutorial->Hide();
            Hooks().OptionOn(k - 1);
            if (automatic)
                optionButtons.SetHeld(currentType, k - 1, true);
        }
        // The release is tested apart from the press, so a key pressed and let go within one frame
        // runs both hooks in that order.
        if (Input::GetKeyUp(key) && Hooks().OptionOff) {
            Hooks().OptionOff(k - 1);
            if (automatic)
                optionButtons.SetHeld(currentType, k - 1, false);
        }
    }
}

void Gameplay::ShowKeysHint() {
    if (!keysHint)
        return;
    // Two fingers hold two buttons; a mouse has one pointer, so it is told about the keys.
    const bool automatic =
        currentType == PlayType::StrokeAuto || currentType == PlayType::SprinkleAuto;
    // Only automatic steps have buttons to hold, and an empty list hides the hint in the other
    // cases.
    const std::vector<int> correct =
        automatic && Input::MouseUsed() ? GetTutorialOptionIndex() : std::vector<int>{};
    // The indices are ascending, so the last is the largest and checking it alone shows that each
    // has a slot. The size test must come first, as back() on an empty vector is undefined.
    const bool shown = correct.size() >= 2 && correct.back() < OPTION_SLOT_COUNT;
    // This runs every frame, so the active flag and the text are written only when they change.
    if (keysHint->GetSceneObject().ActiveSelf() != shown)
        keysHint->GetSceneObject().SetActive(shown);
    if (!shown)
        return;
    // Correct options 0 and 2 are shown to the player as "1 + 3".
    std::string keys;
    for (int k : correct)
        keys += (keys.empty() ? "" : " + ") + std::to_string(k + 1);
    std::string text = Localization::Instance()->Format("gameplay_keys_hold", keys);
    if (keysHint->GetText() != text)
        keysHint->SetText(std::move(text));
}

// Hooks belong to one step. The first access after the current step has changed clears them, so a
// finished step's callbacks can't run for its successor. Fetch the hooks through this method each
// time and don't keep the reference, since its contents go with the step.
StepHooks& Gameplay::Hooks() {
    DecorationStep* current = CurrentStep();
    if (hooksStep != current) {
        hooks.Clear();
        hooksStep = current;
    }
    return hooks;
}

// ---------------------------------------------------------------- replays

bool Gameplay::Replaying() const {
    // The playback object is kept after it ends, so its existence alone doesn't mean that a replay
    // is running.
    return playback && !playback->Ended();
}

int Gameplay::LevelNumber() const {
    // A replay reports the level it was recorded on, which may lie behind the player's own. This
    // holds after the replay has ended too, so the result still names the recorded level.
    return playback ? playback->Recording().level : ProfileLevel();
}

bool Gameplay::CanWatchReplay() {
    return ReplaySession::Latest() != nullptr;
}

// Only leaves a request behind. The replay begins when a Gameplay next starts and
// StartRecordingOrReplay takes it, so the caller has to bring about that start.
bool Gameplay::AskForReplay() {
    const Replay* latest = ReplaySession::Latest();
    if (!latest)
        return false;
    ReplaySession::Ask(*latest, ReplaySession::Origin::ResultScreen);
    return true;
}

void Gameplay::StartRecordingOrReplay() {
    World& world = GetSceneObject().GetWorld();
    // Taking a request sets playback and returns, otherwise recorder is set. The two are not set
    // together, and later code relies on testing either pointer by itself.
    if (std::optional<ReplaySession::Request> request = ReplaySession::Take()) {
        playback = std::make_unique<ReplayPlayback>(world, std::move(*request));
        playback->Begin();
        return;
    }
    recorder = std::make_unique<ReplayRecorder>();
    recorder->Begin(world, ProfileLevel());
}

void Gameplay::DriveReplay() {
    if (!playback)
        return;
    // Play may decline while the playable copy is still being built. The state then stays
    // initState, so the call is repeated on the next frame.
    if (playback->PlayDue() && stateManager.CurrentState() == initState.get())
        Play();
    if (!LevelOver() && playback->Overdue()) {
        Log::Warning("Replay: level " + std::to_string(LevelNumber()) +
                     " was not won again when its recording was; the replay stops");
        // The playback is ended before the scene is left. A run started from the command line then
        // quits; one asked for on the result screen reloads the scene to go on with normal play.
        playback->End();
        if (playback->Origin() == ReplaySession::Origin::CommandLine)
            GetSceneObject().GetWorld().Quit();
        else if (SceneManager* manager = SceneManager::Instance())
            manager->ReloadScene(SceneID::Gameplay);
    }
}

// A replay is checked against its recording and a mismatch is only logged: the recording stays the
// latest one, so it can be watched again. Ordinary play turns the recorder's data into a new
// replay.
void Gameplay::FinishReplay(const LevelRecord& won) {
    if (playback) {
        const Replay& recorded = playback->Recording();
        if (!SameScores(won.steps, recorded.steps))
            Log::Warning("Replay: level " + std::to_string(recorded.level) +
                         " scored otherwise than in its recording");
        playback->End();
        ReplaySession::SetLatest(recorded);
        if (playback->Origin() == ReplaySession::Origin::CommandLine)
            StartRoutine(QuitAfterReplay());
        return;
    }
    if (!recorder)
        return;
    std::optional<Replay> replay = recorder->Finish(won);
    // The recorder has done its work once Finish has run; without it a second call makes no
    // further replay.
    recorder.reset();
    // When the recorder yields nothing, the previous replay is cleared as well, or the result
    // screen would offer one from an earlier level.
    if (!replay) {
        ReplaySession::ClearLatest();
        return;
    }
    // Saved first, because the next line moves the contents out of replay.
    replay->Save();
    ReplaySession::SetLatest(std::move(*replay));
}

Engine::Routine Gameplay::QuitAfterReplay() {
    co_await WaitSeconds{REPLAY_LINGER_SECONDS};
    GetSceneObject().GetWorld().Quit();
}

// ---------------------------------------------------------------- level flow

void Gameplay::Init() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
    pastryBag->Init(SkinName());
    // From this frame on the frame statistics count for this level; its template is named
    // when it has been picked.
    Engine::FrameStats::Of(Engine::World::Current()).BeginLevel(ProfileLevel(), std::string());
    // Set before the coroutine's first wait. It drops again when the playable copy is ready, or
    // when no template could be picked or instantiated.
    levelBuilding = true;
    StartRoutine(BuildLevel());
    boxProgressStrip.ShowCounting(BoxProgressStrip::DotOfLevel(LevelNumber()));
    ShowBoxProgress();
    HideOverlays();
}

Engine::Routine Gameplay::BuildLevel() {
    // The scene's own start fills its first frame: the level is read on the next one.
    co_await NextFrame{};
    std::shared_ptr<Engine::Template> source = PickLevel();
    Engine::FrameStats::Of(GetSceneObject().GetWorld())
        .NameLevel(source ? source->Name() : std::string());
    if (!source) {
        levelBuilding = false;
        co_return;
    }
    // Moving the pointer into the coroutine's parameter keeps the template alive over the frames
    // that PreviewCake takes.
    StartRoutine(PreviewCake(std::move(source)));
}

std::string Gameplay::SkinName() {
    const Profile* profile = Profile::Instance();
    if (!profile)
        return PastryBag::DEFAULT_SKIN;
    // The selected character's catalogue entry names its pastry-bag skin. Ids are not skin
    // names, so without an entry the bag wears the default skin.
    const Tavi::CharacterSkin* character = profile->CharacterSkin();
    return character && !character->name.empty() ? character->name
                                                 : std::string(PastryBag::DEFAULT_SKIN);
}

// Returns the template to play, or null, and leaves the copy it was checked with in pickedCopy,
// hidden under the scratch object. WakePickedCopy later turns that copy into the preview, so the
// two methods belong together.
std::shared_ptr<Engine::Template> Gameplay::PickLevel() {
    // A replay accepts its recorded entry and no substitute, since recorded input can't repeat the
    // same play on another level. A problem in that entry means no level at all.
    if (playback) {
        const Replay& replay = playback->Recording();
        const std::string name = std::string(AssetManager::LEVEL_FOLDER) + replay.levelEntry;
        std::shared_ptr<Engine::Template> source = Resources::Load<Engine::Template>(name);
        SceneObject* scratch = NewLevelScratch();
        LevelContract::Built built = LevelContract::Build(source, scratch->GetTransform());
        if (!built.problems.empty()) {
            DropLevelScratch();
            LevelContract::Report(name, built.problems);
            return nullptr;
        }
        pickedCopy = built.level;
        levelEntry = replay.levelEntry;
        return source;
    }
    AssetManager* assets = AssetManager::Instance();
    if (!assets)
        return nullptr;
    const std::vector<std::string>& list = AssetManager::LevelList();
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        Log::Warning("the level list is empty: there is no level to play");
        return nullptr;
    }
    // The entry the asset manager plays: levels below 1 play the first one.
    const int level = std::max(1, LevelNumber());
    // The list repeats for high levels: with 50 entries, level 53 gives (53 - 1) % 50 = 2, the
    // third entry. Clamping to 1 beforehand keeps the remainder from going negative.
    const int first = (level - 1) % count;
    SceneObject* scratch = NewLevelScratch();
    std::shared_ptr<Engine::Template> picked;
    int skipped = 0;
    // Tries each entry at most once, wrapping at the end, and stops at the first that builds
    // without problems. With 5 entries and first = 4 the order is 4, 0, 1, 2, 3.
    for (int k = 0; k < count && !picked; ++k) {
        const std::string name = std::string(AssetManager::LEVEL_FOLDER) +
                                 list[static_cast<std::size_t>((first + k) % count)];
        // The first try goes through the asset manager, later ones load by path. The name is still
        // needed on the first try for the problem report.
        std::shared_ptr<Engine::Template> source =
            k == 0 ? assets->GetLevel() : Resources::Load<Engine::Template>(name);
        LevelContract::Built built = LevelContract::Build(source, scratch->GetTransform());
        if (built.problems.empty()) {
            picked = std::move(source);
            pickedCopy = built.level;
            skipped = k;
            levelEntry = list[static_cast<std::size_t>((first + k) % count)];
        } else {
            LevelContract::Report(name, built.problems);
        }
    }
    // On success the scratch object must stay, because the picked copy hangs under it until
    // WakePickedCopy takes it out.
    if (!picked)
        DropLevelScratch();
    // The recorder gets the entry that was really picked, which differs from the level's own entry
    // when broken ones were skipped. A replay loads by this name.
    if (picked && recorder)
        recorder->SetLevel(levelEntry, picked->Name());
    // If level 7 and the entry after it are broken, skipped is 2 and the profile moves to level 9.
    if (!picked)
        Log::Error("no level of the level list can be played");
    else if (skipped > 0)
        SkipToLevel(Mathf::AddSaturated(level, skipped));
    return picked;
}

// The object is made inactive before anything is built under it, so a copy that is only being
// checked doesn't wake. An earlier scratch is removed first, which leaves one at most.
SceneObject* Gameplay::NewLevelScratch() {
    DropLevelScratch();
    SceneObject* scratch = SceneObject::Create("Level check", &GetTransform());
    scratch->SetActive(false);
    levelScratch = scratch;
    return scratch;
}

void Gameplay::DropLevelScratch() {
    if (SceneObject* scratch = levelScratch.Get())
        DestroyImmediate(scratch);
    levelScratch = nullptr;
    // The copy either went with the scratch object or was already moved out by WakePickedCopy, so
    // the handle is dropped in both cases.
    pickedCopy = nullptr;
}

// The copy the pick checked becomes the hidden preview: it wakes where a fresh copy would
// have been built, so the template is built twice per level start, not three times.
Tavi::Level* Gameplay::WakePickedCopy(const std::shared_ptr<Engine::Template>& levelTemplate) {
    Tavi::Level* copy = pickedCopy.Get();
    // The copy must leave the scratch object before that is destroyed, or it would go with it. The
    // raw pointer is read beforehand because DropLevelScratch also clears pickedCopy.
    if (copy)
        copy->GetTransform().SetParent(&GetTransform(), false);
    DropLevelScratch();
    // Without a checked copy a fresh one is built from the template, and that can still give null.
    return copy ? copy : Instantiate<Tavi::Level>(levelTemplate, &GetTransform());
}

// The player is on the entry played in place of the broken ones, so the win moves on to the
// entry after it instead of playing this one a second time.
void Gameplay::SkipToLevel(int level) {
    // Nothing is stored when there is no profile or its data isn't there.
    if (Profile* profile = Profile::Instance(); profile && profile->Data())
        profile->SetLevel(level);
}

void Gameplay::HideOverlays() {
    keyGroup->GetSceneObject().SetActive(false);
    // The cake-box panel is not in every scene yet.
    if (upgradeBoxUI)
        upgradeBoxUI->SetActive(false);
    for (const Ref<Tavi::Tutorial>& hint : listTut) {
        // A hint destroyed by its own animation is gone for good.
        if (hint)
            hint->GetSceneObject().SetActive(false);
    }
}

void Gameplay::FillWinDot() {
    boxProgressStrip.FillDot(BoxProgressStrip::DotOfLevel(LevelNumber()));
    boxProgressStrip.FadeIn();
}

void Gameplay::ShowBoxProgress() {
    boxProgressStrip.Show();
}

void Gameplay::HideBoxProgress() {
    boxProgressStrip.Hide();
}

// The win and the box phase both count as over. Play and Resume refuse to leave them, and
// DriveReplay stops checking the replay's time.
bool Gameplay::LevelOver() const {
    const GameState* state = stateManager.CurrentState();
    return state == winState.get() || state == boxState.get();
}

// The option handlers call this before they act, so the first press both starts the level and
// works its button. While the level is already being played the call returns at once and resets
// nothing.
void Gameplay::Play() {
    // A won level is left only by reloading the scene: a colour button let go after the win
    // (hiding the buttons releases them) must not start playing again.
    if (stateManager.CurrentState() == playState.get() || LevelOver())
        return;
    // Until the playable copy is built there is nothing to play; a replay asks again.
    if (levelBuilding && level && level == previewBuilding)
        return;
    // The random source stands where it stood when the recorded play began.
    if (recorder)
        recorder->MarkPlay();
    // This and the recorder's mark above are the two halves of one rule: both stand at the same
    // point, ahead of any change Play makes, so recorded and repeated play start alike.
    if (playback)
        playback->BeforePlay();
    HideBoxProgress();
    HideUIHome();
    levelName->GetSceneObject().SetActive(true);
    stateManager.ChangeState(playState.get());
    const Statistics* statistics = Statistics::Instance();
    // The key counter appears only if the level has a key and the statistics hold a count above
    // zero; the amount for this level starts again from 0.
    const bool keyShown = level && level->KeyAppear() && statistics && statistics->KeyCount() > 0;
    keyAmount = 0;
    keyGroup->GetSceneObject().SetActive(keyShown);
    keyGroup->UpdateKey(false);
}

void Gameplay::Pause() {
    stateManager.ChangeState(pauseState.get());
}

// Goes straight back to playState without the set-up in Play, so the key amount and the recorder's
// start mark are kept.
void Gameplay::Resume() {
    if (!LevelOver())
        stateManager.ChangeState(playState.get());
}

void Gameplay::HideUIHome() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->CloseScene(SceneID::Home);
    UIGlobal::HideCoinInfo();
}

void Gameplay::HideUI() {
    ui->SetActive(false);
}

std::shared_ptr<Texture2D> Gameplay::RenderTexture2D(Engine::Camera& camera, int size) {
    return TargetPhoto::Render(camera, size);
}

// Returns true only when a box was created and its animation started. The checks for profile, box
// list and cake come first, so those failures change neither the profile nor the scene.
bool Gameplay::PutCakeInBox() {
    Profile* profile = Profile::Instance();
    // A box is due when the profile's level is one past a multiple of BOX_PROGRESS_DOTS. If that
    // constant were 5, levels 1, 6 and 11 would pass.
    if (!profile || profile->Level() % BOX_PROGRESS_DOTS != 1)
        return false;
    AssetManager* assets = AssetManager::Instance();
    const std::vector<std::string> names = assets ? assets->Boxes() : std::vector<std::string>{};
    if (names.empty()) {
        Log::Warning("no cake box to put the cake in: the box list is empty");
        return false;
    }
    if (!level || !level->Cake())
        return false;
    HideBoxProgress();
    // Counted before UnlockBox, so the number serves as the new box's index in the owned list.
    // With 3 names and 4 boxes owned, 4 % 3 = 1 picks the second name and boxItem becomes 4.
    const std::size_t owned = profile->OwnedBoxes().size();
    const std::string& name = names[owned % names.size()];
    profile->UnlockBox(name);
    boxItem = static_cast<int>(owned);
    const auto source = Resources::Load<Engine::Template>(BoxData::TEMPLATE_FOLDER + name);
    cakeBox = source ? Instantiate<Tavi::CakeBox>(source, &GetTransform()) : nullptr;
    if (!cakeBox) {
        Log::Warning("cake box template " + std::string(BoxData::TEMPLATE_FOLDER) + name +
                     " has no CakeBox");
        return false;
    }
    cakeBox->Init(false);
    cakeBox->Animate(*level->Cake());
    if (light) {
        // The light turns to its authored box rotation in half a second, while the box animation
        // runs.
        Tweens::LocalRotate(light->GetTransform(), lightRotation, 0.5f).SetEase(Ease::InOutCubic);
    }
    return true;
}

void Gameplay::DecorateBox() {
    stateManager.ChangeState(boxState.get());
}

void Gameplay::ShowBoxUpgradeOption() {
    if (ui)
        ui->SetActive(true);
    // The level's own controls come back with the canvas; only the offer belongs on it now.
    if (previewImage) {
        // The picture sits in a frame, so the parent is hidden to take the border along; a picture
        // without a parent is hidden by itself.
        Transform* frame = previewImage->GetTransform().Parent();
        (frame ? frame->GetSceneObject() : previewImage->GetSceneObject()).SetActive(false);
    }
    if (optionHub)
        optionHub->SetActive(false);
    HideCompleteButton();
    HideTutorial();
    for (const Ref<Tavi::Tutorial>& hint : listTut) {
        if (hint)
            hint->GetSceneObject().SetActive(false);
    }
    if (pastryBag) {
        pastryBag->Release(false);
        Tweens::LocalMoveZ(pastryBag->GetTransform(), 6.0f, 0.5f);
    }
    // The scene may be gone when the delay ends, so the callback holds a Ref and tests it instead
    // of capturing this.
    const Ref<Gameplay> self(this);
    upgradeDelay = Tweens::DelayedCall(0.2f, [self] {
        if (self)
            self->OfferUpgrade();
    });
}

void Gameplay::OfferUpgrade() {
    if (upgradeBoxUI)
        upgradeBoxUI->SetActive(true);
    SetActive(noUpgrade.Get(), false);
    if (continueButton)
        continueButton->SetActive(false);
    if (upgradeButton) {
        // The pulse loops without end. The old one is stopped and the scale set back to 1 first,
        // or a second offer would add another loop starting from a scale between 1 and 1.1.
        upgradePulse.Kill();
        upgradeButton->SetLocalScale(Vector3(1));
        upgradePulse = Tweens::Scale(*upgradeButton, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    if (noUpgrade) {
        SetActive(noUpgrade.Get(), true);
        // The button is active at scale 0, so it can't be seen until the tween starts after two
        // seconds and grows it to full size.
        noUpgrade->SetLocalScale(Vector3(0));
        Tweens::Scale(*noUpgrade, 1.0f, 0.3f).SetDelay(2.0f);
    }
}

// The effect is created before the video is asked for and handed on to ApplyUpgrade, which plays
// its particles. Without an ads service nothing is upgraded.
void Gameplay::UpgradeBox() {
    const auto effect = Resources::Load<Engine::Template>(BOX_FX);
    SceneObject* fx = effect ? Instantiate(effect, &GetTransform()) : nullptr;
    if (fx)
        fx->GetTransform().SetLocalPosition(Vector3(0, 2, -3));
    Ads* ads = Ads::Instance();
    if (!ads)
        return;
    const Ref<Gameplay> self(this);
    const Ref<SceneObject> effectObject(fx);
    // The answer can come after the scene has been left, hence the Refs. An outcome other than
    // Watched changes nothing, and the offer stays open.
    ads->ShowRewardedVideo(UPGRADE_BOX_PLACE, [self, effectObject](RewardedVideoState state) {
        if (state == RewardedVideoState::Watched && self)
            self->ApplyUpgrade(effectObject.Get());
    });
}

void Gameplay::ApplyUpgrade(SceneObject* effect) {
    Profile* profile = Profile::Instance();
    std::vector<BoxItem>* boxes = profile ? &profile->OwnedBoxes() : nullptr;
    // The index was stored when the box was unlocked, and starts out unrelated to the list if none
    // was, so it is checked against the list's present size before use.
    if (boxes && boxItem >= 0 && boxItem < static_cast<int>(boxes->size()))
        profile->UpgradeBox((*boxes)[static_cast<std::size_t>(boxItem)]);
    SetActive(noUpgrade.Get(), false);
    if (continueButton)
        continueButton->SetActive(true);
    SetActive(upgradeButton.Get(), false);
    const Ref<Gameplay> self(this);
    const Ref<SceneObject> fx(effect);
    // The profile is upgraded at once, but the visible change waits a second. By then controller,
    // box or effect may have been destroyed, so each is tested again.
    Tweens::DelayedCall(1.0f, [self, fx] {
        if (!self || !self->cakeBox)
            return;
        self->cakeBox->Upgrade();
        Transform& box = self->cakeBox->GetTransform();
        if (box.ChildCount() > 0) {
            Tweens::LocalRotate(*box.GetChild(0), Vector3(0, 359, 0), 0.5f,
                                RotateMode::LocalAxisAdd);
        }
        if (Utils* utils = Utils::Instance())
            utils->VibrateMedium();
        if (fx) {
            for (ParticleSystem* particles : fx->GetComponentsInChildren<ParticleSystem>())
                particles->Play();
        }
    });
}

void Gameplay::OpenBoxCollection() {
    SceneManager* manager = SceneManager::Instance();
    if (!manager)
        return;
    // The callback runs later and looks up the scene manager afresh. The collection is opened
    // additively before the gameplay scene closes, so the new scene is requested while the old one
    // still exists.
    manager->ShowLoading(false, 1.0f, [] {
        if (SceneManager* scenes = SceneManager::Instance()) {
            scenes->OpenScene(SceneID::BoxCollection, {}, SceneOpenType::Additive);
            scenes->CloseScene(SceneID::Gameplay);
        }
    });
}

void Gameplay::SetCakeBox(Tavi::CakeBox* value) {
    cakeBox = value;
}

void Gameplay::SetLevel(Tavi::Level* value) {
    level = value;
}

void Gameplay::SetPreviewLevel(Tavi::Level* value) {
    previewLevel = value;
}

void Gameplay::SetTutorial(Tavi::Tutorial* value) {
    tutorial = value;
}

// ---------------------------------------------------------------- states

bool Gameplay::IsPlaying() const {
    return stateManager.CurrentState() == playState.get();
}

bool Gameplay::IsWon() const {
    return stateManager.CurrentState() == winState.get();
}

const char* Gameplay::StateName() const {
    const GameState* state = stateManager.CurrentState();
    return state ? state->Name() : "none";
}

// ---------------------------------------------------------------- option buttons

namespace {

// The pictures are held as component Refs, since the coroutine using them waits several frames and
// must notice a destroyed one. A failed cast leaves an empty handle in its place, so positions
// still match the option numbers.
std::vector<Ref<Component>> PicturesOf(const std::vector<OptionPicture*>& sets) {
    std::vector<Ref<Component>> kept;
    for (OptionPicture* set : sets)
        kept.emplace_back(dynamic_cast<Component*>(set));
    return kept;
}

}  // namespace

// currentType decides which group OptionSlot, StartAuto, StopAuto and the digit keys work on, so
// it has to be set before any slot is touched.
Transform* Gameplay::SetCurrentType(PlayType type) {
    currentType = type;
    return optionButtons.ShowGroup(type);
}

Transform* Gameplay::OptionSlot(int index) const {
    return optionButtons.Slot(currentType, index);
}

void Gameplay::ShowAutoOptions(const std::vector<Color>& colors) {
    SetCurrentType(PlayType::StrokeAuto);
    const int count = std::min(static_cast<int>(colors.size()), OPTION_SLOT_COUNT);
    optionButtons.HideSlotsFrom(PlayType::StrokeAuto, count);
    const DecorationStep* step = CurrentStep();
    for (int k = 0; k < count; ++k) {
        // The held look comes from the step itself, so an option already running when the buttons
        // are redrawn still looks pressed.
        optionButtons.SetHeld(PlayType::StrokeAuto, k, step && step->IsOptionActive(k));
        optionButtons.SetColour(PlayType::StrokeAuto, k, colors[static_cast<std::size_t>(k)]);
    }
    colourSymbols.ShowOptions(PlayType::StrokeAuto, colors);
    // Automatic steps don't end through the complete button, so its callback is emptied and the
    // button hidden.
    Hooks().FinishStep = nullptr;
    HideCompleteButton();
    PointHandsAtCorrectOptions();
}

void Gameplay::ShowAutoOptions(const std::vector<OptionPicture*>& sets) {
    SetCurrentType(PlayType::SprinkleAuto);
    // The pictures are rendered over the coming frames, so this returns before the slots have
    // their images.
    StartRoutine(SetOptionImages(PicturesOf(sets)));
    Hooks().FinishStep = nullptr;
    HideCompleteButton();
}

void Gameplay::ShowManualOptions(const std::vector<OptionPicture*>& sets) {
    SetCurrentType(PlayType::SprinkleManual);
    StartRoutine(SetOptionImages(PicturesOf(sets)));
    // A manual option is chosen, not held, so the press and release hooks are emptied and the
    // digit keys have no effect.
    Hooks().OptionOn = nullptr;
    Hooks().OptionOff = nullptr;
}

// Renders one option per frame with the preview camera and fills the slots once the whole list is
// done. The list is taken by value because the caller's vector is gone after the first wait.
Engine::Routine Gameplay::SetOptionImages(std::vector<Ref<Component>> sets) {
    std::vector<std::shared_ptr<Sprite>> pictures;
    if (sprinklesPreviewCamera)
        sprinklesPreviewCamera->SetAspect(1);
    for (const Ref<Component>& set : sets) {
        auto* picture = dynamic_cast<OptionPicture*>(set.Get());
        SceneObject* layout = picture && sprinklesPreviewCamera
                                  ? picture->MakePreview(*sprinklesPreviewCamera)
                                  : nullptr;
        const Ref<SceneObject> shown = layout;
        // Waiting for the end of the frame lets the new layout take its place before it is
        // photographed.
        co_await EndOfFrame{};
        std::shared_ptr<Texture2D> texture =
            sprinklesPreviewCamera ? RenderTexture2D(*sprinklesPreviewCamera, OPTION_PICTURE_SIZE)
                                   : nullptr;
        // Hidden right after its photograph, or this layout would also appear in the next option's
        // picture.
        if (shown)
            shown->SetActive(false);
        const Rect whole{0, 0, OPTION_PICTURE_SIZE, OPTION_PICTURE_SIZE};
        // A failed render still adds an empty entry, so picture k stays with option k.
        pictures.push_back(texture ? Sprite::Create(texture, whole, Vector2(0)) : nullptr);
    }
    const int count = std::min(static_cast<int>(pictures.size()), OPTION_SLOT_COUNT);
    optionButtons.HideSlotsFrom(currentType, count);
    const DecorationStep* step = CurrentStep();
    // Automatic groups show which options the step has running; manual ones start with the first
    // option marked as chosen.
    for (int k = 0; k < count; ++k) {
        if (currentType == PlayType::SprinkleAuto)
            optionButtons.SetHeld(currentType, k, step && step->IsOptionActive(k));
        else
            optionButtons.SetMarked(currentType, k, k == 0);
        optionButtons.SetPicture(currentType, k, pictures[static_cast<std::size_t>(k)]);
    }
    // The hands must be found before the hook runs, because SetupTutorial places the hint at hand1
    // and hand2.
    PointHandsAtCorrectOptions();
    if (Hooks().setupTutorial)
        Hooks().setupTutorial();
}

void Gameplay::PointHandsAtCorrectOptions() {
    // Slots were just shown or hidden, so the layout is brought up to date before the hint reads
    // their positions.
    Canvas::ForceUpdateCanvases(GetSceneObject().GetWorld());
    const std::vector<int> correct = GetTutorialOptionIndex();
    // Both are reset first, or a step with a single correct option would keep the second hand of
    // the step before. Correct options 1 and 3 put hand1 on slot 1 and hand2 on slot 3.
    hand1 = nullptr;
    hand2 = nullptr;
    if (!correct.empty()) {
        if (Transform* slot = OptionSlot(correct[0]))
            hand1 = &slot->GetSceneObject();
    }
    if (correct.size() >= 2) {
        if (Transform* slot = OptionSlot(correct[1]))
            hand2 = &slot->GetSceneObject();
    }
}

void Gameplay::ShowFillManualOptions(const std::vector<Color>& colors) {
    SetCurrentType(PlayType::FillManual);
    const int count = std::min(static_cast<int>(colors.size()), OPTION_SLOT_COUNT);
    optionButtons.HideSlotsFrom(PlayType::FillManual, count);
    for (int k = 0; k < count; ++k) {
        optionButtons.SetColour(PlayType::FillManual, k, colors[static_cast<std::size_t>(k)]);
        optionButtons.SetMarked(PlayType::FillManual, k, k == 0);
    }
    colourSymbols.ShowOptions(PlayType::FillManual, colors);
    Hooks().OptionOn = nullptr;
    Hooks().OptionOff = nullptr;
    // A manual fill has no end of its own here: the player closes it with the button, which is why
    // this group shows it while the automatic ones hide it.
    ShowCompleteButton();
}

// Play comes before the hook, so the step's action starts with the level already in its playing
// state whenever Play allows it.
void Gameplay::StartAuto(int index) {
    if (tutorial)
        tutorial->Hide();
    Play();
    if (Hooks().OptionOn)
        Hooks().OptionOn(index);
    optionButtons.SetHeld(currentType, index, true);
}

// Play may refuse after a win, but the release hook and the slot's look are still handled, so a
// button let go then doesn't stay pressed.
void Gameplay::StopAuto(int index) {
    Play();
    if (Hooks().OptionOff)
        Hooks().OptionOff(index);
    optionButtons.SetHeld(currentType, index, false);
}

// The hook hears of the choice before the mark moves; SelectManualOption does the same for the
// sprinkle group.
void Gameplay::SelectFillManualOption(int index) {
    Play();
    if (Hooks().OnOptionSelected)
        Hooks().OnOptionSelected(index);
    optionButtons.MarkSelected(PlayType::FillManual, index);
}

void Gameplay::SelectManualOption(int index) {
    Play();
    if (Hooks().OnOptionSelected)
        Hooks().OnOptionSelected(index);
    optionButtons.MarkSelected(PlayType::SprinkleManual, index);
}

// Does nothing when the hook is empty, as it is after ShowAutoOptions or a change of step.
void Gameplay::FinishManual() {
    if (Hooks().FinishStep)
        Hooks().FinishStep();
}

void Gameplay::ShowCompleteButton() {
    Transform& button = completeButton->GetTransform();
    if (Profile* profile = Profile::Instance(); profile && profile->Data()) {
        // This is a reference into the profile's flags, so setting it below changes the stored
        // data. The flag is set and a save requested before the pulse starts, which keeps the
        // pulse to one first showing per profile.
        bool& pulsed = profile->TutorialActived()[COMPLETE_BUTTON_PULSE_FLAG];
        if (!pulsed) {
            pulsed = true;
            profile->RequestSave();
            completeButtonPulse =
                Tweens::Scale(button, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetTarget(&button);
        }
    }
    completeButton->GetSceneObject().SetActive(true);
    // The label says "done" only on the surface's last step. Without a level or surface it falls
    // back to "next".
    const CakeSurface* surface = level ? level->CurrentSurface() : nullptr;
    completeButtonText->SetText(
        Localization::Text(surface && surface->LastStep() ? "gameplay_done" : "gameplay_next"));
}

void Gameplay::HideCompleteButton() {
    completeButton->GetSceneObject().SetActive(false);
}

// ---------------------------------------------------------------- wind-up timer

void Gameplay::StartCharacterProress(const Vector3& position, bool show, float time) {
    // A running wind-up isn't restarted, so repeated calls during it leave its progress alone.
    if (charProgressTween)
        return;
    Slider* slider = charProgress.Get();
    Transform& transform = slider->GetTransform();
    // A hidden timer is scaled to 0 but stays active, so it still fills and CharacterReady still
    // works.
    transform.SetLocalScale(Vector3(show ? 1.0f : 0.0f));
    const Vector3 screen = camera->WorldToScreenPoint(position);
    transform.SetPosition({screen.x, screen.y, 0.0f});
    slider->GetSceneObject().SetActive(true);
    slider->SetValue(0.0f);
    // Runs from 0 to the slider's maximum at an even rate, so a value halfway up means half of
    // time has passed. Resetting the handle at the end lets the next wind-up start.
    charProgressTween =
        Tweens::Value(*slider, slider->MaxValue(), time).SetEase(Ease::Linear).OnComplete([this] {
            charProgressTween = {};
            if (charProgress)
                charProgress->GetSceneObject().SetActive(false);
        });
}

void Gameplay::HideCharacterProgress() {
    charProgressTween.Kill();
    charProgressTween = {};
    charProgress->GetSceneObject().SetActive(false);
    // Filling the slider makes CharacterReady true, so a cancelled wind-up counts as complete and
    // doesn't block whoever waits for it.
    charProgress->SetValue(charProgress->MaxValue());
}

bool Gameplay::CharacterReady() const {
    // The exact comparison works because HideCharacterProgress sets this very maximum and the
    // tween aims at it.
    return charProgress->Value() == charProgress->MaxValue();
}

// ---------------------------------------------------------------- hints

DecorationStep* Gameplay::CurrentStep() const {
    // Null at any stage, be it no level, no surface or no step, comes out as null, so callers test
    // only the result.
    const CakeSurface* surface = level ? level->CurrentSurface() : nullptr;
    return surface ? surface->CurrentStep() : nullptr;
}

std::vector<int> Gameplay::GetTutorialOptionIndex() const {
    std::vector<int> correct;
    correct.reserve(OPTION_SLOT_COUNT);
    const DecorationStep* step = CurrentStep();
    if (!step)
        return correct;
    // Walks the options in order, so the result is ascending, which ShowKeysHint depends on. It
    // isn't limited to the number of slots; callers check that for themselves.
    for (int k = 0; k < step->OptionCount(); ++k) {
        if (step->IsOptionCorrect(k))
            correct.push_back(k);
    }
    return correct;
}

void Gameplay::SetCurrentTutorial(int index) {
    // A wrong index is logged and leaves the previous hint selected.
    if (index < 0 || index >= static_cast<int>(listTut.size())) {
        Log::Warning("[Gameplay] no hint overlay " + std::to_string(index));
        return;
    }
    tutorial = listTut[index];
}

void Gameplay::ActiveTutorial() {
    // A finished step asks for nothing more: the hint never comes back after its end.
    const DecorationStep* step = CurrentStep();
    if (!tutorial || (step && step->Finished()))
        return;
    const auto found = std::find(listTut.begin(), listTut.end(), tutorial);
    // The position in listTut is also the index of the hint's flag in the profile, so reordering
    // the list would tie hints to other hints' flags. A set flag keeps the hint hidden.
    const auto index = static_cast<std::size_t>(found - listTut.begin());
    Profile* profile = Profile::Instance();
    if (!profile || !profile->Data() || index >= UserData::TUTORIAL_COUNT)
        return;
    if (!profile->TutorialActived()[index])
        tutorial->GetSceneObject().SetActive(true);
}

// Uses the slots that PointHandsAtCorrectOptions found, so that must have run for the current
// step. The second hand is placed only when asked for and found; the text is placed either way.
void Gameplay::SetupTutorial(bool doubleHand) {
    if (!tutorial)
        return;
    if (hand1) {
        const Vector3 at = hand1->GetTransform().Position();
        tutorial->SetPosButton1(at);
        tutorial->SetPosHand1(at);
        tutorial->SetSpriteButton1(hand1.Get());
    }
    if (doubleHand && hand2) {
        const Vector3 at = hand2->GetTransform().Position();
        tutorial->SetPosButton2(at);
        tutorial->SetPosHand2(at);
        tutorial->SetSpriteButton2(hand2.Get());
    }
    tutorial->SetPosText(textSuggest->Position());
}

void Gameplay::HideTutorial() {
    // A hint already shrunk away by a press is not grown back to play its hide.
    if (tutorial && tutorial->GetSceneObject().ActiveInHierarchy() &&
        tutorial->GetTransform().LocalScale().x > 0.0f)
        tutorial->PlayAnimation(TUTORIAL_HIDE);
}

// ---------------------------------------------------------------- win

void Gameplay::Win() {
    // The sprinkles stop moving: the cake is judged and photographed as it is.
    for (SprinkleObject* piece : GetComponentsInChildren<SprinkleObject>(true))
        piece->SetKinematic(true);
    FillWinDot();
    // The scores are taken while the level is still in play, and the record is stored before
    // winState's Enter runs.
    RecordWin();
    stateManager.ChangeState(winState.get());
    keyGroup->GetSceneObject().SetActive(false);
    ShowWinFx();
    pastryBag->Finish(GetTransform());
    HideTutorial();
    // Must follow the change of state: hiding the buttons releases them, and their handlers call
    // Play, which refuses only once LevelOver is true.
    optionButtons.SetVisible(false);
}

// Collects a score for each step, surface by surface, in the level's own order. FinishReplay
// compares these lists by position, so the order must not depend on how the level was played.
void Gameplay::RecordWin() {
    if (!level || !level->Cake())
        return;
    LevelRecord record;
    record.level = LevelNumber();
    record.templateName = level->GetSceneObject().Name();
    for (const Ref<CakeSurface>& surface : level->Surfaces()) {
        if (!surface)
            continue;
        for (const Ref<DecorationStep>& step : surface->Steps()) {
            if (step)
                record.steps.push_back({std::string(step->TypeName()), step->GetScore()});
        }
    }
    // Computed before Match is read, so the record doesn't take an earlier figure.
    level->Cake()->CaclMath();
    record.match = level->Cake()->Match();
    record.replay = IsReplay();
    // FinishReplay only reads the record, so it has to come before the move into the history.
    FinishReplay(record);
    LevelHistory::Record(std::move(record));
}

void Gameplay::ShowWinFx() {
    pastryBag->Release(false);
    winFx->SetActive(true);
}

// Destroys at once and not at the end of the frame, because GetTextureForResult photographs the
// cake straight afterwards.
void Gameplay::DestroySprinklesOnTable() {
    if (!level)
        return;
    for (SprinkleObject* piece : level->GetComponentsInChildren<SprinkleObject>()) {
        if (piece->OnTable())
            DestroyImmediate(&piece->GetSceneObject());
    }
}

// Goes by a different test than DestroySprinklesOnTable: a piece that is on neither surface nor
// table is removed here but kept there.
void Gameplay::DestroySprinklesOffCake() {
    if (!level)
        return;
    for (SprinkleObject* piece : level->GetComponentsInChildren<SprinkleObject>()) {
        if (!piece->OnSurface())
            DestroyImmediate(&piece->GetSceneObject());
    }
}

void Gameplay::GetTextureForResult() {
    // The bag and the loose pieces are out of sight before the photograph, so the result shows the
    // cake without them.
    pastryBag->GetSceneObject().SetActive(false);
    DestroySprinklesOnTable();
    // The level may not have been built: its template was refused.
    if (level)
        drawTexture = targetPhoto.PhotographResult(*level);
}

// Shows the finished design on a hidden copy, photographs it twice, then builds the copy to play
// on. The level member points at the preview first and at the playable copy later, so code running
// in between sees the preview.
Engine::Routine Gameplay::PreviewCake(std::shared_ptr<Engine::Template> levelTemplate) {
    // The copies and their photographs are spread over frames of their own, so that no one
    // frame carries the whole level start.
    levelBuilding = true;
    co_await NextFrame{};
    Tavi::Level* preview = WakePickedCopy(levelTemplate);
    if (!preview) {
        levelBuilding = false;
        co_return;
    }
    // The coroutine holds a Ref across its waits, since leaving the scene destroys the copy and a
    // raw pointer would dangle.
    const Ref<Tavi::Level> copy = preview;
    level = preview;
    // Lets Play see that level is still the preview and put off the start.
    previewBuilding = preview;
    preview->Init(true);
    pastryBag->GetSceneObject().SetActive(false);
    // Done after Init, so objects that Init added to the copy change layer too.
    TaviUtils::SetLayerRecursively(preview->GetSceneObject(), Layers::SpinklesPreview);

    co_await EndOfFrame{};
    // The scene may have been left during the frame.
    if (!copy)
        co_return;
    targetPhoto.PhotographPreview(*copy);
    // The second photograph gets a later frame than the first, and the copy is checked again after
    // the waits.
    co_await NextFrame{};
    co_await EndOfFrame{};
    if (!copy)
        co_return;
    previewTexture = targetPhoto.PhotographDesign(*copy);
    // The preview is kept inactive, not destroyed, and stays reachable through previewLevel.
    previewLevel = copy;
    copy->GetSceneObject().SetActive(false);
    light->GetSceneObject().SetActive(true);

    co_await NextFrame{};
    Tavi::Level* playable = Instantiate<Tavi::Level>(levelTemplate, &GetTransform());
    if (!playable) {
        levelBuilding = false;
        co_return;
    }
    playable->GetSceneObject().SetName(levelTemplate->Name());
    // From here on level is the copy being played, and Play's check against previewBuilding no
    // longer holds it back.
    level = playable;
    playable->Init(false);
    colourSymbols.SetLevel(*playable);
    // The player reads the level's number; the template's name is ours, not theirs.
    levelName->SetText(
        Localization::Instance()->Format("home_level", std::to_string(LevelNumber())));
    // The home screen shows the level in its own banner; the label comes with play.
    levelName->GetSceneObject().SetActive(false);
    table->Material()->SetColor(playable->BackgroundColor());
    // The bag was hidden for the photographs and returns only now that there is a cake to work on.
    pastryBag->GetSceneObject().SetActive(true);
    levelBuilding = false;

    // Templates of the previous level are no longer referenced by anything; a replay keeps
    // what the level it watches was played with. Handing the freed pages back walks the
    // whole heap: it gets a frame of its own.
    if (IsReplay())
        co_return;
    co_await NextFrame{};
    // Assets are dropped before the pages are handed back, because only memory already freed can
    // be returned to the system.
    Engine::Resources::DropUnusedAssets();
    co_await NextFrame{};
    Engine::ProcessMemory::ReturnFreePages();
}

}  // namespace Tavi
