/*
 * Moves one pouring position along a guide while at least one option is held, and compares the
 * options held with those the guide's sections expect. Begin shows the first set and takes over
 * options held in the step before; OptionOn and OptionOff then fill and empty the slots of active,
 * and DoFrame advances the position and passes it to each held set. At the end of the guide Finish
 * hides the sets, and the step counts as finished once no piece is falling. Init has to run first,
 * because it sizes the slot lists to match options.
 */
#include "game/tools/sprinkles/SprinkleAuto.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/decoration/OptionPicture.h"
#include "game/decoration/SectionSampling.h"
#include "game/decoration/StepController.h"
#include "game/framework/Utils.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/services/Config.h"
#include "game/tools/sprinkles/Sprinkles.h"

namespace Tavi {

namespace {
const std::vector<int> NO_OPTIONS;
}  // namespace

// Both active and inactive get one slot per option, so the same index addresses all three lists. A
// preview returns before the guideline is made.
void SprinkleAuto::Init(bool preview) {
    CreateDisplay("Display of auto sprinkles");
    active.assign(options.size(), {});
    inactive.assign(options.size(), {});
    path.Init(GetTransform());
    currentPosition = Poly().StartPosition();
    animationType = physicsEnabled ? SprinkleAnimation::Physics : SprinkleAnimation::Simulate;
    hasTwist = std::any_of(path.sections.begin(), path.sections.end(),
                           [](const SprinklesSection& s) { return s.options.size() > 1; });
    if (preview) {
        BeginStepOnEverySet();
        path.ShowPreview(options);
        return;
    }
    guideline = Guideline::New(Display()->GetTransform(), Poly(), SurfaceRadius());
}

void SprinkleAuto::BeginStepOnEverySet() {
    for (const Engine::Ref<Sprinkles>& option : options) {
        if (option)
            option->OnStepBegan(Surface(), Display()->GetTransform());
    }
}

void SprinkleAuto::Begin() {
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(true);
    BeginStepOnEverySet();
    currentPosition = Poly().StartPosition();
    // The first set shows its head before anything is held. Parking it in inactive lets the next
    // OptionOn hide it, including one made by CheckKeepGoing below, so this has to come first.
    if (!options.empty() && options.front()) {
        Sprinkles& first = *options.front();
        first.Begin(path.Poly(), currentPosition, animationType, false);
        first.ShowCharacter(currentPosition.pos);
        inactive.front() = options.front();
    }
    CheckKeepGoing();
    StepController& controller = StepController::Current();
    controller.RouteOptionsTo(Engine::Ref<SprinkleAuto>(this));
    std::vector<OptionPicture*> pictures;
    for (const Engine::Ref<Sprinkles>& option : options)
        pictures.push_back(option.Get());
    controller.ShowAutoOptions(pictures);
}

bool SprinkleAuto::CheckKeepGoing() {
    const CakeSurface* owner = Surface();
    const DecorationStep* before = owner ? owner->Previous() : nullptr;
    // Options are matched by index alone, so the step before must be exactly a SprinkleAuto, not a
    // derived class, and offer the same number. Options 0 and 2 held there become 0 and 2 held
    // here.
    if (!before || typeid(*before) != typeid(SprinkleAuto) ||
        before->OptionCount() != OptionCount())
        return false;
    bool any = false;
    for (int i = 0; i < OptionCount(); ++i) {
        if (before->IsOptionActive(i)) {
            OptionOn(i);
            any = true;
        }
    }
    if (!any)
        return false;
    // Parked at the end the position stays still until the new line takes over.
    currentPosition = Poly().LastPosition();
    // Until this timer puts the position back at the start, DoFrame finds it at the guide's full
    // length and returns early.
    Engine::Ref<SprinkleAuto> self = this;
    keepGoingTimer = Engine::Tweens::DelayedCall(KEEP_GOING_DELAY,
                                                 [self] {
                                                     if (self)
                                                         self->currentPosition =
                                                             self->Poly().StartPosition();
                                                 })
                         .SetUpdate(true)
                         .SetTarget(self);
    return true;
}

// Pressing an option that is already held changes nothing, so activeCount stays equal to the
// number of filled slots.
void SprinkleAuto::OptionOn(int index) {
    if (!ValidOption(index) || active[static_cast<std::size_t>(index)])
        return;
    Sprinkles* set = options[static_cast<std::size_t>(index)].Get();
    if (!set)
        return;
    // Released heads are hidden before the new one shows. When the same set is pressed again,
    // hiding it after ShowCharacter would take its head away.
    for (Engine::Ref<Sprinkles>& parked : inactive) {
        if (parked)
            parked->HideCharacter();
        parked.Reset();
    }
    ++activeCount;
    active[static_cast<std::size_t>(index)] = set;
    set->Begin(path.Poly(), currentPosition, animationType, false);
    set->ShowCharacter(currentPosition.pos);
    // An option added while another is held starts no wind-up of its own.
    if (activeCount == 1) {
        StepController::Current().StartCharacterProress(set->CharacterWorldPosition(), false,
                                                        WIND_UP);
        set->Press(true);
    } else {
        set->Press(false);
    }
    // Saved after the slot is filled, so the new entry includes this option.
    SaveSectionData();
}

// The last option released is kept in inactive with its head still showing; one released while
// others are held is hidden at once.
void SprinkleAuto::OptionOff(int index) {
    if (!ValidOption(index) || !active[static_cast<std::size_t>(index)])
        return;
    Sprinkles& set = *active[static_cast<std::size_t>(index)];
    --activeCount;
    if (activeCount == 0) {
        set.Release(true);
        inactive[static_cast<std::size_t>(index)] = &set;
    } else {
        set.HideCharacter();
    }
    active[static_cast<std::size_t>(index)].Reset();
    if (activeCount == 0)
        StepController::Current().HideCharacterProgress();
}

void SprinkleAuto::DoFrame() {
    const Polyline& line = Poly();
    // The end was reached with pieces still in the air, so each frame only checks whether they
    // have landed.
    if (ended && !Finished()) {
        SettleFinish();
        return;
    }
    if (activeCount == 0 || !StepController::Current().CharacterReady())
        return;
    // Stops a position parked by CheckKeepGoing, and one that has reached the end, so the finish
    // below is not started a second time.
    if (currentPosition.length >= line.Length())
        return;
    currentPosition =
        line.Advance(Config::DrawSpeed() * Engine::Time::SmoothDeltaTime(), currentPosition);
    for (const Engine::Ref<Sprinkles>& held : active) {
        if (!held)
            continue;
        VibrateLight();
        held->MoveTo(currentPosition);
        held->UpdateCharacterPosition(currentPosition.pos);
    }
    if (currentPosition.length < line.Length())
        return;
    if (Utils* utils = Utils::Instance())
        utils->VibrateMedium();
    ended = true;
    Finish();
    Engine::Ref<SprinkleAuto> self = this;
    finishTimer = Engine::Tweens::DelayedCall(FINISH_AGAIN,
                                              [self] {
                                                  if (self)
                                                      self->Finish();
                                              })
                      .SetUpdate(true)
                      .SetTarget(self);
}

void SprinkleAuto::Finish() {
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(false);
    for (const Engine::Ref<Sprinkles>& option : options) {
        if (!option)
            continue;
        option->HideCharacter();
        option->OnStepEnded();
    }
    SettleFinish();
}

void SprinkleAuto::SettleFinish() {
    // The last pieces land before the step lets the level move on (and the win freeze them).
    const bool falling =
        std::any_of(options.begin(), options.end(),
                    [](const Engine::Ref<Sprinkles>& o) { return o && o->Falling(); });
    if (!falling)
        SetFinished(true);
}

// The two lists grow together: an entry holds the guide length and the options held when it was
// recorded. Holding 0 at length 0 and adding 1 at length 2 gives lengths 0, 2 and options {0}, {0,
// 1}.
void SprinkleAuto::SaveSectionData() {
    userSections.push_back(currentPosition.length);
    userOptions.push_back(GetActiveOptions());
}

std::vector<int> SprinkleAuto::GetActiveOptions() const {
    std::vector<int> held;
    for (int i = 0; i < static_cast<int>(active.size()); ++i) {
        if (active[static_cast<std::size_t>(i)])
            held.push_back(i);
    }
    return held;
}

// Searches from the last section back, so the latest one starting at or before the position wins.
// Within the grace distance the first section answers regardless: with sections starting at 0 and
// 0.5, position 0.7 still gives the first and 0.9 gives the second.
const std::vector<int>& SprinkleAuto::GetOptions(float position) const {
    const std::vector<SprinklesSection>& sections = path.sections;
    if (sections.empty())
        return NO_OPTIONS;
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        if (position > FIRST_SECTION_GRACE && it->Start().length <= position)
            return it->options;
    }
    return sections.front().options;
}

// Adds a closing entry at the current position, then sums the samples. Each is weighted by the
// number of samples in the distance travelled, not in the whole guide: after 6 units there are 6 /
// 0.3 = 20, so a full match of 1 adds 0.05.
float SprinkleAuto::GetScore() {
    SaveSectionData();
    const float travelled = currentPosition.length;
    const float sum =
        SumSectionSamples(userSections, SCORE_SAMPLE, [&](std::size_t section, float p) {
            return OptionsEqual(userOptions[section], GetOptions(p)) / (travelled / SCORE_SAMPLE);
        });
    return std::min(1.0f, sum);
}

// The slots exist only after Init, so the check against active's size makes this false before
// then.
bool SprinkleAuto::IsOptionActive(int index) const {
    return ValidOption(index) && index < static_cast<int>(active.size()) &&
           active[static_cast<std::size_t>(index)];
}

bool SprinkleAuto::IsOptionCorrect(int index) const {
    const std::vector<SprinklesSection>& sections = path.sections;
    return !sections.empty() && !sections.front().options.empty() &&
           sections.front().options.front() == index;
}

Sprinkles* SprinkleAuto::Inactive(int index) const {
    return ValidOption(index) && index < static_cast<int>(inactive.size())
               ? inactive[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

// The path must already hold a line, as the pointer is followed without a check.
const Polyline& SprinkleAuto::Poly() const {
    return *path.Poly();
}

float SprinkleAuto::SurfaceRadius() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->Radius() : 0;
}

void SprinkleAuto::OnDestroy() {
    keepGoingTimer.Kill();
    finishTimer.Kill();
}

void SprinkleAuto::Reflect(Engine::Reflector& r) {
    r.Field("path", path);
    r.Field("options", options);
    r.Field("physicsEnabled", physicsEnabled);
}

}  // namespace Tavi
