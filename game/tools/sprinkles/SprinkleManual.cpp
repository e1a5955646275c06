/*
 * Turns the drag of the first touch into a track that the selected set pours along, and scores the
 * distance poured with each option against the section lengths that expect it. Init adds up the
 * expected lengths, and Begin selects option 0 and gives the controller its hooks. A touch then
 * passes through Touch, which starts the wind-up, Drag, which moves the head and calls Pour, and
 * Lift, which ends the pour. The flag touched means a press was accepted, while pressed means
 * pouring has really begun. Finish closes the step and fixes the score.
 */
#include "game/tools/sprinkles/SprinkleManual.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/decoration/OptionPicture.h"
#include "game/decoration/StepController.h"
#include "game/framework/Layers.h"
#include "game/framework/Utils.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/services/Config.h"
#include "game/tools/sprinkles/SprinkleCharacterPart.h"
#include "game/tools/sprinkles/Sprinkles.h"

namespace Tavi {

namespace {
/// The pointer looks for the cake surface or the table below it.
constexpr std::uint32_t POINTER_PROBE_MASK = Layers::BackgroundMask | Layers::CakeSurfaceMask;
}  // namespace

std::shared_ptr<Polyline> SprinkleManual::MakeTrack() {
    return std::make_shared<Polyline>();
}

void SprinkleManual::Init(bool preview) {
    CreateDisplay("Display of manual sprinkles");
    for (SprinklePath& path : paths)
        path.Init(GetTransform());
    // A preview returns before answers and solutions are sized, so it leaves nothing to pour
    // against.
    if (preview) {
        for (SprinklePath& path : paths) {
            BeginStepOnEverySet();
            path.ShowPreview(options);
        }
        return;
    }
    animationType = physicsEnabled ? SprinkleAnimation::Physics : SprinkleAnimation::Simulate;
    answers.assign(options.size(), 0);
    solutions.assign(options.size(), 0);
    for (const SprinklePath& path : paths) {
        for (const SprinklesSection& section : path.sections) {
            // A section counts in full for each option it names: a length of 2 expecting options 0
            // and 1 adds 2 to both.
            for (int k : section.options) {
                // An index outside options would write past the end of solutions, so it is
                // reported and skipped.
                if (!ValidOption(k)) {
                    Engine::Log::Warning(
                        "SprinkleManual: a section expects an option the step "
                        "lacks");
                    continue;
                }
                solutions[static_cast<std::size_t>(k)] += section.Length();
            }
        }
    }
}

void SprinkleManual::BeginStepOnEverySet() {
    for (const Engine::Ref<Sprinkles>& option : options) {
        if (option)
            option->OnStepBegan(Surface(), Display()->GetTransform());
    }
}

void SprinkleManual::Begin() {
    StepController& controller = StepController::Current();
    controller.HideCompleteButton();
    BeginStepOnEverySet();
    iSelected = 0;
    // Without a path the head starts at (0, 0) and the set is begun with a null line.
    const std::shared_ptr<Polyline> first = paths.empty() ? nullptr : paths.front().Poly();
    currentPosition = first ? first->FirstPoint() : Engine::Vector2(0);
    if (Sprinkles* set = Selected()) {
        set->Begin(first, first ? first->StartPosition() : PolylinePosition{}, animationType,
                   false);
        ShowHead(*set);
    }
    // The hooks hold a Ref and test it, so a call arriving after the step is gone does nothing.
    Engine::Ref<SprinkleManual> self = this;
    controller.SetManualHooks(
        [self](int index) {
            if (self)
                self->OnOptionSelected(index);
        },
        [self] {
            if (self)
                self->Finish();
        });
    std::vector<OptionPicture*> pictures;
    for (const Engine::Ref<Sprinkles>& option : options)
        pictures.push_back(option.Get());
    controller.ShowManualOptions(pictures);
    controller.SetSetupTutorial([] {
        StepController::Current().SetCurrentTutorial(HINT);
        StepController::Current().ActiveTutorial();
    });
}

void SprinkleManual::ShowHead(Sprinkles& set) {
    set.ShowCharacter(currentPosition);
    set.ShowPointer();
    set.ShowBottle();
}

void SprinkleManual::OnOptionSelected(int index) {
    if (!ValidOption(index) || !options[static_cast<std::size_t>(index)])
        return;
    // The old head is hidden before iSelected changes, because Selected() reads that index.
    // Distance poured from then on counts for the new option.
    if (Sprinkles* old = Selected())
        old->HideCharacter();
    StepController::Current().HideTutorial();
    iSelected = index;
    Sprinkles& set = *options[static_cast<std::size_t>(index)];
    // A kind changed mid-pour carries on along the same track.
    if (pressed)
        set.Begin(poly, poly->LastPosition(), animationType, false);
    ShowHead(set);
}

// Only touch 0 is followed. A stationary finger also goes to Drag, because the wind-up may end
// while it rests and Pour has to notice that. Moves of a touch that Touch turned down are ignored,
// since touched stays false.
void SprinkleManual::DoFrame() {
    if (Finished() || Engine::Input::TouchCount() == 0)
        return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Cancelled:
            Lift();
            break;
        case Engine::TouchPhase::Began:
            Touch(touch);
            break;
        case Engine::TouchPhase::Moved:
        case Engine::TouchPhase::Stationary:
            if (touched)
                Drag(touch);
            break;
    }
}

// Also runs for a touch that began on the UI, but only one that really poured brings up the
// complete button.
void SprinkleManual::Lift() {
    touched = false;
    StepController& controller = StepController::Current();
    if (pressed) {
        pressed = false;
        controller.ShowCompleteButton();
    }
    if (Sprinkles* set = Selected()) {
        set->MoveVertical(Sprinkles::NORMAL_HEIGHT, true);
        set->StartIdle();
    }
    if (SprinkleCharacterPart* pointer = Part(controller.Pointer()))
        pointer->Finish();
    if (SprinkleCharacterPart* bottle = Part(controller.Bottle()))
        bottle->Finish();
    controller.HideCharacterProgress();
}

void SprinkleManual::Touch(const Engine::Touch& touch) {
    if (Engine::EventSystem::Current().IsPointerOverUI(touch.fingerId))
        return;
    Sprinkles* set = Selected();
    if (!set)
        return;
    set->Press(true);
    StepController& controller = StepController::Current();
    // The wind-up is given the same delay that Bottle uses for its tilt.
    controller.StartCharacterProress(set->CharacterWorldPosition(), false, Config::SprinkleDelay());
    if (SprinkleCharacterPart* pointer = Part(controller.Pointer()))
        pointer->PreUse();
    if (SprinkleCharacterPart* bottle = Part(controller.Bottle()))
        bottle->PreUse();
    // Drag measures from here, so the head moves by the finger's travel and does not jump to the
    // finger.
    touchPos = touch.position;
    touched = true;
}

void SprinkleManual::Drag(const Engine::Touch& touch) {
    Engine::Vector2 delta = touch.position - touchPos;
    if (glm::length(delta) > 0) {
        touchPos = touch.position;
        delta.y *= VERTICAL_STRETCH;
        // Both axes are scaled by the screen width, so the drag's proportions change only through
        // VERTICAL_STRETCH. On a screen 1000 pixels wide, 500 pixels to the right move the head by
        // half of SCREEN_WIDTH_UNITS. The lower limit of 1 prevents a division by zero.
        const float width = static_cast<float>(std::max(Engine::Screen::Width(), 1));
        currentPosition += delta * (SCREEN_WIDTH_UNITS / width);
        if (Sprinkles* set = Selected())
            set->UpdateCharacterPosition(currentPosition);
        ProbePointer();
    }
    Pour();
}

void SprinkleManual::ProbePointer() {
    Engine::SceneObject* pointer = StepController::Current().Pointer();
    if (!pointer)
        return;
    // The probe aims at its own point lowered by PROBE_DROP, as the pieces' edge probe does.
    const Engine::Vector3 from = pointer->GetTransform().Position();
    const auto hit =
        Engine::Physics::Raycast(from, from + Engine::Vector3(0, -PROBE_DROP, 0),
                                 Engine::Physics::INFINITE_DISTANCE, POINTER_PROBE_MASK);
    const Engine::SceneObject* below = hit ? hit->GetSceneObject() : nullptr;
    // The pointer shows over the cake and hides over the background; when nothing is hit it stays
    // as it was.
    if (below)
        pointer->SetActive(below->Layer() == Layers::CakeSurface);
}

// Until the character is ready this only waits; the first call after that starts the track, and
// later calls extend it. The selected index is valid here, because Touch accepts a press only when
// a set is selected.
void SprinkleManual::Pour() {
    Sprinkles* set = Selected();
    if (pressed) {
        // Smaller moves are not lost: the last point stays put, so they add up until the head is
        // far enough from it.
        if (!poly->Points().empty() &&
            glm::length(currentPosition - poly->LastPoint()) < MIN_TRACK_STEP)
            return;
        // Measured before AddPoint makes the current position the last one. From (0, 0) to (3, 4)
        // adds 5.
        answers[static_cast<std::size_t>(iSelected)] +=
            glm::length(currentPosition - poly->LastPosition().pos);
        poly->AddPoint(currentPosition);
        VibrateLight();
        if (poly->Points().size() >= 2 && set)
            set->MoveTo(poly->LastPosition());
        return;
    }
    if (!StepController::Current().CharacterReady())
        return;
    // Each press starts a fresh track at the head's position, while answers keeps its sums over
    // earlier presses.
    pressed = true;
    poly->Clear();
    poly->AddPoint(currentPosition);
    if (set)
        set->Begin(poly, poly->StartPosition(), animationType, true);
}

// A call made while pieces are falling is dropped, and DoFrame does not retry it, so it has to be
// made again once they have landed.
void SprinkleManual::Finish() {
    if (Finished() || AnyFalling())
        return;
    StepController::Current().HideCompleteButton();
    if (Utils* utils = Utils::Instance())
        utils->VibrateMedium();
    SetFinished(true);
    for (const Engine::Ref<Sprinkles>& option : options) {
        if (!option)
            continue;
        option->HideCharacter();
        option->OnStepEnded();
    }
    score = Score(answers, solutions);
}

// Too much and too little count alike, and an option without an answer counts as 0. With solutions
// {4, 2} and answers {3, 3}, 6 is expected and the error is 1 + 1 = 2, giving 4 / 6, about 0.67.
// An error as large as the expected sum gives 0.
float SprinkleManual::Score(const std::vector<float>& answers,
                            const std::vector<float>& solutions) {
    const float expected = std::accumulate(solutions.begin(), solutions.end(), 0.0f);
    float error = 0;
    for (std::size_t k = 0; k < solutions.size(); ++k)
        error += std::abs(solutions[k] - (k < answers.size() ? answers[k] : 0));
    // A design that expects nothing is matched only by pouring nothing.
    if (!(expected > 0))
        return error > 0 ? 0 : 1;
    return std::max(0.0f, expected - error) / expected;
}

bool SprinkleManual::AnyFalling() const {
    return std::any_of(options.begin(), options.end(),
                       [](const Engine::Ref<Sprinkles>& o) { return o && o->Falling(); });
}

// Looks only at the first option in the first section of the first path.
bool SprinkleManual::IsOptionCorrect(int index) const {
    if (paths.empty() || paths.front().sections.empty())
        return false;
    const std::vector<int>& expected = paths.front().sections.front().options;
    return !expected.empty() && expected.front() == index;
}

// Null when the step has no options or the selected slot is empty, so callers test the result.
Sprinkles* SprinkleManual::Selected() const {
    return ValidOption(iSelected) ? options[static_cast<std::size_t>(iSelected)].Get() : nullptr;
}

// Accepts a null object and returns null when it carries no part, so callers need a single test.
SprinkleCharacterPart* SprinkleManual::Part(Engine::SceneObject* object) {
    return object ? object->GetComponent<SprinkleCharacterPart>() : nullptr;
}

void SprinkleManual::Reflect(Engine::Reflector& r) {
    r.Field("paths", paths);
    r.Field("options", options);
    r.Field("physicsEnabled", physicsEnabled);
}

}  // namespace Tavi
