#include "game/gameplay/AutoPlayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SceneManager.h"
#include "game/gameplay/BotRandom.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/LevelHistory.h"
#include "game/render/CakeSurface.h"
#include "game/screens/CakeBox.h"
#include "game/screens/ShopBot.h"
#include "game/services/Config.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManual.h"
#include "game/tools/piping/StrokeAuto.h"
#include "game/tools/sprinkles/SprinkleAuto.h"
#include "game/tools/sprinkles/SprinkleManual.h"

namespace Tavi {

using namespace Engine;

namespace {

bool ButtonShown(const Transform* slot) {
    return slot && slot->GetSceneObject().ActiveInHierarchy();
}

Vector2 ScreenPointOf(const Transform& slot) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&slot))
        return rect->ScreenRect().Center();
    return Vector2(slot.Position());
}

}  // namespace

void AutoPlayer::RegisterBot() {
    Autoplay::Register("AutoPlayer", [](SceneObject& bots, const Autoplay::Run& run) {
        AutoPlayer* bot = bots.AddComponent<AutoPlayer>();
        bot->mode = run.mode;
        bot->levels = run.levels;
    });
}

void AutoPlayer::LateUpdate() {
    if (GetSceneObject().GetWorld().IsQuitting())
        return;
    Gameplay* gameplay = Gameplay::Instance();
    if (!gameplay || finished) {
        // Fingers left down on a level that went away would stay first in the touch list.
        LiftAll();
        return;
    }
    // A replay plays from its recording; the bot's fingers would not reach the input.
    if (gameplay->Replaying())
        return;
    // Behind a popup's shield a press would never reach its button.
    if (PopupShown()) {
        LiftAll();
        return;
    }
    Drive(*gameplay);
}

void AutoPlayer::Drive(Gameplay& gameplay) {
    for (int option : liftNextFrame)
        Lift(option);
    liftNextFrame.clear();
    for (int option : pressNextFrame)
        Press(gameplay, option);
    pressNextFrame.clear();

    if (gameplay.CakeBox()) {
        PlayBox(gameplay);
        return;
    }
    upgradeAsked = false;
    if (gameplay.IsWon()) {
        AfterWin(gameplay);
        return;
    }
    if (!gameplay.IsPlaying() && StartPlay(gameplay))
        return;
    // Fingers still down on the buttons of another kind of step (piping after sprinkles) hold
    // nothing in this one: lift them, so that the new buttons are pressed.
    const int group = static_cast<int>(gameplay.CurrentType());
    if (group != heldGroup) {
        LiftAll();
        heldGroup = group;
    }
    if (auto* painting = dynamic_cast<FillManual*>(gameplay.CurrentStep())) {
        LiftAll();
        if (!painting->Finished())
            PlayFill(gameplay, *painting);
        return;
    }
    if (auto* pouring = dynamic_cast<SprinkleManual*>(gameplay.CurrentStep())) {
        LiftAll();
        if (!pouring->Finished())
            pourBot.Play(gameplay, *pouring, mode, POUR_FINGER, TAP_FINGER - 1);
        return;
    }
    const DecorationStep* current = gameplay.CurrentStep();
    // Between steps the held options carry over into the next step of the same kind.
    if (!current || current->Finished() || !gameplay.Hooks().OptionOn)
        return;
    if (const auto* stroke = dynamic_cast<const StrokeAuto*>(current))
        PlayStroke(gameplay, *stroke);
    else if (const auto* sprinkles = dynamic_cast<const SprinkleAuto*>(current))
        PlaySprinkles(gameplay, *sprinkles);
}

void AutoPlayer::PlaySprinkles(Gameplay& gameplay, const SprinkleAuto& step) {
    const std::vector<int> wanted =
        mode == Autoplay::Mode::Random ? RandomChoice(step.OptionCount()) : PerfectChoice(step);
    const std::set<int> target(wanted.begin(), wanted.end());
    if (target == held || !pressNextFrame.empty() || !liftNextFrame.empty())
        return;
    // A press records what is held from there on and a release records nothing: let go of
    // the old kinds first, so that the new record holds only the new ones.
    if (!held.empty()) {
        LiftAll();
        pressNextFrame.assign(target.begin(), target.end());
        return;
    }
    Hold(gameplay, wanted);
}

std::vector<int> AutoPlayer::PerfectChoice(const SprinkleAuto& step) const {
    // A change lifts the old kinds and presses the new ones a frame later, where the head
    // stopped, and the new record is scored from there on: change only once the head is in
    // the next section, or the first sample of the new record counts against the old one.
    std::vector<int> wanted = step.GetOptions(step.CurrentPosition().length);
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](int k) { return k < 0 || k >= step.OptionCount(); }),
                 wanted.end());
    return wanted;
}

bool AutoPlayer::StartPlay(Gameplay& gameplay) {
    // The shop errand of "explore" goes first; the level waits on the home screen meanwhile.
    if (ShopBot::HoldsStart())
        return true;
    // While the home screen waits, a tap outside its buttons starts the level, as a player's
    // would; one that found no home screen to start yet (still coming in, or under a popup) is
    // tried again. Without a home screen a colour press starts the level.
    if (startTap == &gameplay && Time::TimeSinceStart() < startTapTime + START_TAP_WAIT)
        return true;
    if (startTap == &gameplay && !HomeShown())
        return false;
    startTap = &gameplay;
    startTapTime = Time::TimeSinceStart();
    const Vector2 centre(Screen::Width() * 0.5f, Screen::Height() * 0.55f);
    Input::InjectTouch(TAP_FINGER, TouchPhase::Began, centre);
    Input::InjectTouch(TAP_FINGER, TouchPhase::Ended, centre);
    return true;
}

void AutoPlayer::PlayStroke(Gameplay& gameplay, const StrokeAuto& step) {
    if (strokeSeen != &step) {
        strokeSeen = &step;
        // Options carry over only into the next step of the same surface; on a new surface the
        // fingers still down hold nothing, so they come up and press again.
        if (std::none_of(held.begin(), held.end(), [&](int k) { return step.IsOptionActive(k); }))
            LiftAll();
    }
    const std::vector<int> wanted =
        mode == Autoplay::Mode::Random ? RandomChoice(step) : PerfectChoice(step);
    Hold(gameplay, wanted);
}

std::vector<int> AutoPlayer::PerfectChoice(const StrokeAuto& step) const {
    // A change takes effect two frames on (press now, release the old colour next frame):
    // choose by where the cursor will be then, rounded to the nearer frame.
    const float perFrame = Config::DrawSpeed() * Time::SmoothDeltaTime();
    const float ahead = step.CurrentPosition().length + 1.5f * perFrame;
    std::vector<int> wanted = step.GetOptions(ahead);
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](int k) { return k < 0 || k >= step.OptionCount(); }),
                 wanted.end());
    if (wanted.size() > static_cast<std::size_t>(StrokeAuto::MAX_HELD_COLORS))
        wanted.resize(StrokeAuto::MAX_HELD_COLORS);
    return wanted;
}

std::vector<int> AutoPlayer::RandomChoice(const StrokeAuto& step) {
    return RandomChoice(step.OptionCount());
}

std::vector<int> AutoPlayer::RandomChoice(int count) {
    randomTimer -= Time::DeltaTime();
    if (randomWanted && randomTimer > 0.0f)
        return *randomWanted;
    const BotRandom own;
    randomTimer = Random::Range(0.25f, 1.0f);
    std::vector<int> wanted;
    const float roll = Random::Value();
    if (count > 0 && roll >= 0.15f)
        wanted.push_back(Random::Range(0, count));
    if (count > 1 && roll >= 0.75f) {
        int second = Random::Range(0, count - 1);
        if (second >= wanted[0])
            ++second;
        wanted.push_back(second);
    }
    randomWanted = wanted;
    return wanted;
}

void AutoPlayer::Hold(Gameplay& gameplay, const std::vector<int>& wanted) {
    const std::set<int> target(wanted.begin(), wanted.end());
    if (target == held || !pressNextFrame.empty() || !liftNextFrame.empty())
        return;
    std::vector<int> toPress, toLift;
    std::set_difference(target.begin(), target.end(), held.begin(), held.end(),
                        std::back_inserter(toPress));
    std::set_difference(held.begin(), held.end(), target.begin(), target.end(),
                        std::back_inserter(toLift));
    const bool twistChange = target.size() > 1 && !held.empty();
    const bool tooMany = held.size() + toPress.size() > StrokeAuto::MAX_HELD_COLORS;
    if (twistChange || tooMany) {
        // A new twist needs a fresh piece: let go of everything, then press the pair.
        LiftAll();
        pressNextFrame.assign(target.begin(), target.end());
        return;
    }
    for (int option : toPress)
        Press(gameplay, option);
    // The new colour is pressed first so that the piece goes on without lifting the bag.
    if (toPress.empty()) {
        for (int option : toLift)
            Lift(option);
    } else {
        liftNextFrame = toLift;
    }
}

void AutoPlayer::Press(Gameplay& gameplay, int option) {
    const Transform* slot = gameplay.OptionSlot(option);
    if (held.contains(option) || !ButtonShown(slot))
        return;
    Input::InjectTouch(FINGER_BASE + option, TouchPhase::Began, ScreenPointOf(*slot));
    held.insert(option);
}

void AutoPlayer::Lift(int option) {
    if (!held.erase(option))
        return;
    const Gameplay* gameplay = Gameplay::Instance();
    const Transform* slot = gameplay ? gameplay->OptionSlot(option) : nullptr;
    const Vector2 at = slot ? ScreenPointOf(*slot) : Vector2(0);
    Input::InjectTouch(FINGER_BASE + option, TouchPhase::Ended, at);
}

void AutoPlayer::LiftAll() {
    const std::set<int> fingers = held;
    for (int option : fingers)
        Lift(option);
    pressNextFrame.clear();
    liftNextFrame.clear();
}

std::vector<Vector2> AutoPlayer::FillSweep(const FillManual& step) {
    std::vector<Vector2> points;
    const FillColorSurface* surface = step.fillSurface.Get();
    if (!surface)
        return points;
    const float half = FillColorSurface::HALF_SIZE;
    int row = 0;
    for (float y = -half + FILL_ROW / 2; y < half; y += FILL_ROW, ++row) {
        std::vector<Vector2> line;
        for (float x = -half; x <= half; x += FILL_STOP) {
            if (surface->InSizeShape({x, y}))
                line.push_back({x, y});
        }
        if (row % 2)
            std::reverse(line.begin(), line.end());
        points.insert(points.end(), line.begin(), line.end());
    }
    return points;
}

void AutoPlayer::PlayFill(Gameplay& gameplay, FillManual& step) {
    if (fill.step != &step) {
        fill = {};
        fill.step = &step;
        fill.sweep = FillSweep(step);
        fill.end = fill.sweep.size();
        fill.colour = step.correctIndex;
        if (mode == Autoplay::Mode::Random) {
            // A random colour (often the wrong one) over a random part of the shape.
            const BotRandom own;
            fill.colour = Random::Range(0, std::max(step.OptionCount(), 1));
            fill.end =
                static_cast<std::size_t>(static_cast<float>(fill.end) * Random::Range(0.2f, 0.8f));
        }
    }
    if (fill.wait > 0) {
        --fill.wait;
        return;
    }
    if (!step.IsOptionActive(fill.colour)) {
        if (const Transform* slot = gameplay.OptionSlot(fill.colour); ButtonShown(slot)) {
            TapButton(*slot);
            fill.wait = 2;
        }
        return;
    }
    if (!fill.down && !fill.done) {
        // The finger goes down over the brush, which waits at the centre of the shape.
        fill.finger = step.CurrentBrushPosition();
        fill.along = fill.finger;
        if (!MoveFillFinger(gameplay, step, {0, 0}))
            return;
        Input::InjectTouch(TAP_FINGER, TouchPhase::Began, fill.screen);
        fill.down = true;
        return;
    }
    if (fill.down && fill.next < fill.end) {
        if (!gameplay.CharacterReady() || !step.Pressed())
            return;
        const Vector2 delta = AdvanceSweep(step) - step.CurrentBrushPosition();
        MoveFillFinger(gameplay, step, delta);
        Input::InjectTouch(TAP_FINGER, TouchPhase::Moved, fill.screen);
        return;
    }
    if (fill.down) {
        Input::InjectTouch(TAP_FINGER, TouchPhase::Ended, fill.screen);
        fill.down = false;
        fill.done = true;
        fill.wait = 2;
        return;
    }
    if (const Button* complete = gameplay.CompleteButton();
        complete && complete->GetSceneObject().ActiveInHierarchy()) {
        TapButton(complete->GetTransform());
        fill.wait = 2;
    }
}

Vector2 AutoPlayer::AdvanceSweep(const FillManual& step) {
    float budget = FILL_FINGER_SPEED * Time::DeltaTime();
    while (budget > 0 && fill.next < fill.end) {
        const Vector2 stop = fill.sweep[fill.next];
        const float distance = glm::length(stop - fill.along);
        if (distance > budget) {
            fill.along += (stop - fill.along) * (budget / distance);
            break;
        }
        fill.along = stop;
        budget -= distance;
        ++fill.next;
    }
    // A gap in the shape is crossed in one flick, since the brush only takes moves that end
    // inside it.
    const FillColorSurface* surface = step.fillSurface.Get();
    if (surface && !surface->InSizeShape(fill.along) && fill.next < fill.end)
        fill.along = fill.sweep[fill.next++];
    return fill.along;
}

bool AutoPlayer::MoveFillFinger(Gameplay& gameplay, const FillManual& step, Vector2 delta) {
    const Camera* camera = gameplay.Camera();
    const SceneObject* display = step.Display();
    if (!camera || !display)
        return false;
    fill.finger += delta;
    const Vector3 world = display->GetTransform().TransformPoint({fill.finger.x, fill.finger.y, 0});
    const Vector3 screen = camera->WorldToScreenPoint(world);
    fill.screen = {screen.x, screen.y};
    return screen.z > 0;
}

void AutoPlayer::TapButton(const Transform& button) {
    const Vector2 at = ScreenPointOf(button);
    Input::InjectTouch(TAP_FINGER - 1, TouchPhase::Began, at);
    Input::InjectTouch(TAP_FINGER - 1, TouchPhase::Ended, at);
}

void AutoPlayer::AfterWin(Gameplay& gameplay) {
    LiftAll();
    if (wonLevel != &gameplay) {
        wonLevel = &gameplay;
        winTime = Time::TimeSinceStart();
        movedOn = false;
        resultSeen = false;
        return;
    }
    // A result screen moves on by itself (its own bot presses "next" and ends the run);
    // only when none shows up does this bot reload the level itself.
    resultSeen = resultSeen || ResultShown();
    if (movedOn || resultSeen || Time::TimeSinceStart() < winTime + RESULT_PATIENCE)
        return;
    movedOn = true;
    const std::vector<LevelRecord>& records = LevelHistory::Records();
    const auto won = static_cast<int>(std::count_if(
        records.begin(), records.end(), [](const LevelRecord& r) { return !r.replay; }));
    if (levels > 0 && won >= levels) {
        finished = true;
        Log::Info("autoplay: " + std::to_string(won) + " level(s) won; ending the run");
        GetSceneObject().GetWorld().Quit();
        return;
    }
    if (SceneManager* manager = SceneManager::Instance())
        manager->ReloadScene(SceneID::Gameplay, {});
}

void AutoPlayer::PlayBox(Gameplay& gameplay) {
    LiftAll();
    const CakeBox* box = gameplay.CakeBox();
    const CakeSurface* lid = box->Surface();
    const bool piping = lid && !lid->Finished() && gameplay.StateName() == std::string("box");
    HoldLid(piping);
    if (!piping && lid && lid->Finished())
        AnswerUpgradeOffer(gameplay);
}

void AutoPlayer::HoldLid(bool down) {
    if (down == lidHeld)
        return;
    lidHeld = down;
    const Vector2 centre(Screen::Width() * 0.5f, Screen::Height() * 0.55f);
    Input::InjectTouch(LID_FINGER, down ? TouchPhase::Began : TouchPhase::Ended, centre);
}

void AutoPlayer::AnswerUpgradeOffer(Gameplay& gameplay) {
    const SceneObject* panel = gameplay.UpgradeBoxUI();
    if (!panel || !panel->ActiveInHierarchy())
        return;
    if (mode == Autoplay::Mode::Explore) {
        // Watch the video for the upgrade once, then go on with "continue".
        const SceneObject* next = gameplay.ContinueButton();
        if (next && next->ActiveInHierarchy()) {
            Tap(&next->GetTransform());
            return;
        }
        if (!upgradeAsked)
            upgradeAsked = Tap(gameplay.UpgradeButton());
        return;
    }
    // The decline button grows in after a while; a player taps it once it is there.
    const Transform* decline = gameplay.NoUpgrade();
    if (decline && decline->LocalScale().x >= 0.99f)
        Tap(decline);
}

bool AutoPlayer::Tap(const Transform* target) {
    if (!target || !target->GetSceneObject().ActiveInHierarchy() ||
        Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return false;
    const Vector2 at = ScreenPointOf(*target);
    Input::InjectTouch(TAP_FINGER, TouchPhase::Began, at);
    Input::InjectTouch(TAP_FINGER, TouchPhase::Ended, at);
    lastTapFrame = Time::FrameCount();
    return true;
}

bool AutoPlayer::ResultShown() {
    const SceneManager* manager = SceneManager::Instance();
    const SceneBase* result = manager ? manager->GetLoadedScene(SceneID::Result) : nullptr;
    return result && result->GetSceneObject().ActiveInHierarchy();
}

bool AutoPlayer::HomeShown() {
    const SceneManager* manager = SceneManager::Instance();
    const SceneBase* home = manager ? manager->GetLoadedScene(SceneID::Home) : nullptr;
    return home && home->GetSceneObject().ActiveInHierarchy();
}

bool AutoPlayer::PopupShown() {
    const SceneManager* manager = SceneManager::Instance();
    return manager && !manager->VisiblePopups().empty();
}

}  // namespace Tavi
