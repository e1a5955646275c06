/*
 * Pipes a path in one or more held colours and scores the held options against the design.
 * OptionOn and OptionOff set flags in active, from which activeColors is rebuilt; DoFrame pipes
 * while that list is not empty. The stroke ref doubles as state: while it is empty, DoFrame waits
 * for the character before opening a piece. Opening a piece logs the cursor's length and the held
 * options in two parallel lists, which GetScore compares with the authored sections. Init has to
 * run before Begin, and Begin before the first frame.
 */
#include "game/tools/piping/StrokeAuto.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/decoration/SectionSampling.h"
#include "game/decoration/StepController.h"
#include "game/framework/AssetManager.h"
#include "game/framework/Utils.h"
#include "game/geometry/Path.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/services/Config.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PipingAssets.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

const std::vector<Engine::Color> StrokeAuto::DEFAULT_OPTIONS{
    {1, 0, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

namespace {
// Handed out by reference when there is nothing else to return, so they must outlive each call.
const std::vector<int> NO_OPTIONS;
const Polyline EMPTY_POLYLINE;
}  // namespace

void StrokeAuto::Init(bool preview) {
    CreateDisplay("Display of StrokeAuto");
    poly = std::make_shared<Polyline>(path, GetTransform());
    poly->Distribute(*this);
    if (brush)
        brush->Init();
    hasTwist = std::any_of(sections.begin(), sections.end(),
                           [](const StrokeSection& s) { return s.colors.size() > 1; });
    active.assign(options.size(), false);
    Engine::Transform& display = Display()->GetTransform();
    AssetManager* assets = AssetManager::Instance();
    if (!assets)
        return;
    if (!preview) {
        guideline = PipingAssets::NewGuideline(display, *poly, SurfaceRadius());
        return;
    }
    // The finished design, photographed as the reference picture.
    for (const StrokeSection& section : sections) {
        StrokeDisplay* piece = PipingAssets::NewStrokeDisplay(display);
        if (!piece)
            return;
        piece->Init(brush, poly, poly->Length(), section.Start(), SurfaceRadius(),
                    ColorsOf(section.colors), material);
        piece->ShowPreview(section.Length());
    }
}

void StrokeAuto::Begin() {
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(true);
    // Clearing the flags and the stroke has to come before CanKeepGoing, which sets flags through
    // OptionOn and may open a piece that must survive.
    StartOver();
    stroke.Reset();
    StepController& controller = StepController::Current();
    const bool live = controller.Exists();
    if (live)
        controller.RouteOptionsTo(Engine::Ref<StrokeAuto>(this));
    std::size_t k = 0;
    // The bag takes the colour already held if it is among the options, otherwise option 0;
    // without options it is white.
    if (const std::optional<Engine::Color> held = controller.HeldColor()) {
        const auto same = std::find(options.begin(), options.end(), *held);
        k = same == options.end() ? 0 : static_cast<std::size_t>(same - options.begin());
    }
    const bool keepGoing = CanKeepGoing();
    if (PastryBag* bag = Bag(); bag && Display()) {
        bag->Begin(Display()->GetTransform(), currentPosition.pos,
                   k < options.size() ? options[k] : Engine::Color::White(), SurfaceRadius(),
                   keepGoing);
    }
    if (live) {
        controller.ShowAutoOptions(options);
        controller.SetCurrentTutorial(hasTwist ? TWIST_HINT : HINT);
        controller.SetupTutorial(hasTwist);
        controller.ActiveTutorial();
    }
}

void StrokeAuto::DoFrame() {
    PastryBag* bag = Bag();
    if (activeColors.empty() || (bag && bag->Moving()))
        return;
    if (currentPosition.length > Poly().Length())
        return;
    if (!stroke) {
        // After a fresh press the piece is opened here, once the character is ready; until then
        // the cursor stays put.
        if (!StepController::Current().CharacterReady())
            return;
        CreateNewStroke();
    }
    Advance(Config::DrawSpeed() * Engine::Time::SmoothDeltaTime());
}

void StrokeAuto::OptionOn(int index) {
    // At the limit a further press is ignored, even one for an option already held.
    if (index < 0 || index >= OptionCount() || HeldCount() >= MAX_HELD_COLORS)
        return;
    StepController& controller = StepController::Current();
    controller.HideTutorial();
    active[static_cast<std::size_t>(index)] = true;
    // An empty stroke means no piece is being piped, so the character's start-up and the lowering
    // of the bag belong here; colours pressed during a stroke skip both.
    if (!stroke) {
        PastryBag* bag = Bag();
        if (bag) {
            controller.StartCharacterProress(bag->GetTransform().Position(), false,
                                             Config::CharacterDelay);
        }
        if (bag)
            bag->Press();
    }
    UpdateActiveColors();
}

void StrokeAuto::OptionOff(int index) {
    if (index < 0 || index >= OptionCount())
        return;
    active[static_cast<std::size_t>(index)] = false;
    UpdateActiveColors();
    StepController& controller = StepController::Current();
    controller.ActiveTutorial();
    // Letting go of the last colour lifts the bag and empties the ref, so the next press goes
    // through the start-up again. Letting go of one of several opens a new piece at the cursor,
    // because the old one was built with the former colours.
    if (activeColors.empty()) {
        if (PastryBag* bag = Bag())
            bag->Release(true);
        controller.HideCharacterProgress();
        stroke.Reset();
    } else if (stroke) {
        CreateNewStroke();
    }
}

bool StrokeAuto::CanKeepGoing() {
    const CakeSurface* owner = Surface();
    DecorationStep* before = owner ? owner->Previous() : nullptr;
    // The exact type is compared, so a subclass does not match; the cast below relies on this
    // check.
    if (!before || typeid(*before) != typeid(StrokeAuto))
        return false;
    const auto& previous = static_cast<const StrokeAuto&>(*before);
    // Options are carried over by index, so both lists must be equally long.
    if (previous.OptionCount() != OptionCount())
        return false;
    bool any = false;
    for (int i = 0; i < previous.OptionCount(); ++i) {
        if (previous.IsOptionActive(i)) {
            OptionOn(i);
            any = true;
        }
    }
    if (!any)
        return false;
    // Opened at once, without the CharacterReady wait in DoFrame, so piping runs on from one step
    // into the next.
    CreateNewStroke();
    return true;
}

void StrokeAuto::StartOver() {
    currentPosition = Poly().StartPosition();
    activeColors.clear();
    std::fill(active.begin(), active.end(), false);
}

void StrokeAuto::CreateNewStroke() {
    AssetManager* assets = AssetManager::Instance();
    StrokeDisplay* piece =
        assets && Display() ? PipingAssets::NewStrokeDisplay(Display()->GetTransform()) : nullptr;
    stroke = piece;
    if (piece) {
        piece->Init(brush, poly, Poly().Length(), currentPosition, SurfaceRadius(), activeColors,
                    material);
    }
    // Logged even when no piece could be made, so the score does not depend on the display.
    SaveSectionData();
}

void StrokeAuto::SaveSectionData() {
    userSections.push_back(currentPosition.length);
    userOptions.push_back(GetActiveOptions());
}

const std::vector<int>& StrokeAuto::GetOptions(float position) const {
    if (sections.empty())
        return NO_OPTIONS;
    if (position <= FIRST_SECTION_GRACE)
        return sections.front().colors;
    // Searched from the end, the first section that starts at or before the position is the one it
    // lies in. With starts at 0, 4 and 7, position 5 skips 7 and takes the section at 4. This
    // needs the starts in ascending order.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        if (it->Start().length <= position)
            return it->colors;
    }
    return sections.front().colors;
}

std::vector<int> StrokeAuto::GetActiveOptions() const {
    std::vector<int> held;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (active[i])
            held.push_back(static_cast<int>(i));
    }
    return held;
}

// Colours come out in option order, not in press order: pressing option 3 and then 1 puts 1 first,
// and the bag shows that one. With nothing held the bag keeps its last colour.
void StrokeAuto::UpdateActiveColors() {
    activeColors.clear();
    for (std::size_t i = 0; i < active.size() && i < options.size(); ++i) {
        if (active[i])
            activeColors.push_back(options[i]);
    }
    if (PastryBag* bag = Bag(); bag && !activeColors.empty())
        bag->SetColor(activeColors.front(), !stroke);
}

void StrokeAuto::Advance(float delta) {
    VibrateLight();
    // With the cursor at 9.8, a step of 0.5 and a path of 10, the cursor stops at 10 and the piece
    // grows by 0.2.
    const float before = currentPosition.length;
    currentPosition = Poly().Advance(delta, currentPosition);
    // The cursor stops at the path's end; the cream must not run on past it.
    if (StrokeDisplay* piece = stroke.Get())
        piece->Advance(currentPosition.length - before);
    if (PastryBag* bag = Bag())
        bag->Move(currentPosition.pos, SurfaceRadius());
    if (currentPosition.length >= Poly().Length()) {
        if (Utils* utils = Utils::Instance())
            utils->VibrateMedium();
        Finish();
    }
}

void StrokeAuto::Finish() {
    SetFinished(true);
    // A lifted tail with the bag gone reads as a hook over the start of a closed ring.
    if (StrokeDisplay* piece = stroke.Get())
        piece->LayDown();
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(false);
    StepController& controller = StepController::Current();
    Engine::Transform* home = controller.Home();
    if (!home)
        return;
    // Later presses and releases no longer reach this step; its flags stay as they were, for the
    // next step's CanKeepGoing to read.
    controller.SetOptionHooks(nullptr, nullptr);
    if (PastryBag* bag = Bag())
        bag->Finish(*home);
}

float StrokeAuto::GetScore() {
    SaveSectionData();
    const float total = currentPosition.length;
    const float sum =
        SumSectionSamples(userSections, SCORE_SAMPLE, [&](std::size_t section, float p) {
            // Each sample weighs SCORE_SAMPLE / total. If the sample were 0.5 on a length of 10,
            // each match would add 0.05 and 20 matches would make 1.
            return (1 / (total / SCORE_SAMPLE)) * OptionsEqual(userOptions[section], GetOptions(p));
        });
    return std::min(sum, 1.0f);
}

bool StrokeAuto::IsOptionActive(int index) const {
    return index >= 0 && index < static_cast<int>(active.size()) &&
           active[static_cast<std::size_t>(index)];
}

// An option used by several sections is listed once, since the outer loop runs over the options.
std::vector<Engine::Color> StrokeAuto::DesignColors() const {
    std::vector<Engine::Color> used;
    for (std::size_t k = 0; k < options.size(); ++k) {
        const int index = static_cast<int>(k);
        const bool asked = std::any_of(sections.begin(), sections.end(), [&](const auto& section) {
            return std::find(section.colors.begin(), section.colors.end(), index) !=
                   section.colors.end();
        });
        if (asked)
            used.push_back(options[k]);
    }
    return used;
}

bool StrokeAuto::IsOptionCorrect(int index) const {
    if (sections.empty())
        return false;
    const std::vector<int>& first = sections.front().colors;
    return std::find(first.begin(), first.end(), index) != first.end();
}

PolylineSectionByWeight& StrokeAuto::GetSection(int index) {
    // The checked access throws on a bad index; a negative one becomes a huge unsigned value and
    // throws too.
    return sections.at(static_cast<std::size_t>(index));
}

Engine::Transform* StrokeAuto::KeyParent() const {
    Engine::SceneObject* display = Display();
    return display ? &display->GetTransform() : nullptr;
}

std::optional<DecorationStep::KeySpot> StrokeAuto::WhereKeyHides() const {
    const std::vector<Engine::Vector2>& points = Poly().Points();
    // Two thirds along the point list: 10 points give index 20 / 3 = 6. The index stays below the
    // size for any non-empty list.
    return KeySpot{.parent = KeyParent(),
                   .point = points.empty() ? Engine::Vector2{0, 0} : points[points.size() * 2 / 3]};
}

const Polyline& StrokeAuto::Poly() const {
    return poly ? *poly : EMPTY_POLYLINE;
}

PastryBag* StrokeAuto::Bag() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->PastryBag() : nullptr;
}

float StrokeAuto::SurfaceRadius() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->Radius() : 0;
}

int StrokeAuto::HeldCount() const {
    return static_cast<int>(std::count(active.begin(), active.end(), true));
}

std::vector<Engine::Color> StrokeAuto::ColorsOf(const std::vector<int>& indices) const {
    std::vector<Engine::Color> colours;
    for (int c : indices) {
        // An index outside the options is logged and left out, so the piece is built with the
        // remaining colours.
        if (c >= 0 && c < OptionCount())
            colours.push_back(options[static_cast<std::size_t>(c)]);
        else
            Engine::Log::Warning("StrokeAuto: '" + Name() + "' expects option " +
                                 std::to_string(c) + " of " + std::to_string(OptionCount()));
    }
    return colours;
}

void StrokeAuto::Reflect(Engine::Reflector& r) {
    r.Field("path", path);
    r.Field("sections", sections);
    r.Field("options", options);
    r.Field("brush", brush);
    r.Field("material", material);
}

}  // namespace Tavi
