/*
 * Finds out whether a level template can be played, by building a copy and collecting its defects
 * as readable text. Build keeps the copy only when the list is empty; the template form of Check
 * uses Build and throws the copy away, so only the list remains. The checks go from cake to
 * surfaces to steps and mostly carry on after a problem, so one pass can name several. Report
 * writes the result to the log.
 */
#include "game/gameplay/LevelContract.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "game/decoration/DecorationStep.h"
#include "game/gameplay/Level.h"
#include "game/geometry/Polyline.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/piping/StrokeAuto.h"

namespace Tavi {

namespace {

// Kept per world through StateOf, so a template is reported once in each world.
struct Reported {
    std::set<std::string> names;
};

// The surface gathers the steps of active objects only; so does the check.
bool ActiveBelow(const Engine::Transform& node, const Engine::Transform& top) {
    // Walks up from the step and stops before the top, whose own flag is not tested: the steps of
    // an inactive surface are still checked.
    for (const Engine::Transform* t = &node; t && t != &top; t = t->Parent()) {
        if (!t->GetSceneObject().ActiveSelf())
            return false;
    }
    return true;
}

std::string StepName(const DecorationStep& step) {
    return "step '" + step.GetSceneObject().Name() + "'";
}

// Adds to the list instead of stopping at the first problem, so a stroke can be named several
// times.
void CheckStroke(const StrokeAuto& stroke, std::vector<std::string>& problems) {
    const std::string name = StepName(stroke);
    const Polyline poly(stroke.path, stroke.GetTransform());
    if (poly.Points().size() < 2)
        problems.push_back(name + ": its path has fewer than two points");
    if (stroke.sections.empty())
        problems.push_back(name + ": it has no sections");
    const int options = stroke.OptionCount();
    for (std::size_t s = 0; s < stroke.sections.size(); ++s) {
        const std::vector<int>& colors = stroke.sections[s].colors;
        if (colors.empty())
            problems.push_back(name + ": section " + std::to_string(s) + " names no colour");
        for (int c : colors) {
            // Colours are option indices from 0 to options - 1. With 3 options, colour 3 is
            // reported as "names colour 3 of 3".
            if (c < 0 || c >= options)
                problems.push_back(name + ": section " + std::to_string(s) + " names colour " +
                                   std::to_string(c) + " of " + std::to_string(options));
        }
    }
}

}  // namespace

// The stroke checks apply to StrokeAuto alone; the test for a correct option applies to every
// step.
std::vector<std::string> LevelContract::CheckStep(const DecorationStep& step) {
    std::vector<std::string> problems;
    if (const auto* stroke = dynamic_cast<const StrokeAuto*>(&step))
        CheckStroke(*stroke, problems);
    bool correct = false;
    // Stops at the first correct option. A step without options never enters the loop and is
    // reported too.
    for (int k = 0; k < step.OptionCount() && !correct; ++k)
        correct = step.IsOptionCorrect(k);
    if (!correct)
        problems.push_back(StepName(step) + ": no option is correct");
    return problems;
}

std::vector<std::string> LevelContract::Check(const Level& level) {
    std::vector<std::string> problems;
    const Cake* cake = level.GetComponentInChildren<Cake>(true);
    // Nothing below can be checked without a cake, so this is the one problem that ends the check
    // at once.
    if (!cake)
        return {"no cake below the level"};
    if (cake->Surfaces().empty())
        problems.push_back("the cake has no surfaces");
    for (const auto& surface : cake->Surfaces()) {
        if (!surface) {
            problems.push_back("the cake names a surface that is not there");
            continue;
        }
        const Engine::Transform& top = surface->GetTransform();
        // Inactive objects are asked for as well and then filtered by ActiveBelow.
        for (const DecorationStep* step : surface->GetComponentsInChildren<DecorationStep>(true)) {
            if (!ActiveBelow(step->GetTransform(), top))
                continue;
            for (std::string& problem : CheckStep(*step))
                problems.push_back(std::move(problem));
        }
    }
    return problems;
}

// On success the copy stays below the scratch transform and the caller has to destroy it. On
// failure the level is null and the problems say why.
LevelContract::Built LevelContract::Build(const std::shared_ptr<Engine::Template>& source,
                                          Engine::Transform& scratch) {
    if (!source)
        return {nullptr, {"the template is missing or cannot be read"}};
    Engine::SceneObject* copy = Engine::Instantiate(source, &scratch);
    if (!copy)
        return {nullptr, {"the template cannot be built"}};
    Built built;
    Level* level = copy->GetComponent<Level>();
    if (level)
        built.problems = Check(*level);
    else
        built.problems.push_back("no Level at the template's root");
    // An empty list also means that the level is not null, since a missing Level adds a problem
    // above.
    if (built.problems.empty())
        built.level = level;
    else
        Engine::DestroyImmediate(copy);
    // A rejected copy is already destroyed here, so the result carries no pointer to it.
    return built;
}

std::vector<std::string> LevelContract::Check(const std::shared_ptr<Engine::Template>& source,
                                              Engine::Transform& scratch) {
    Built built = Build(source, scratch);
    if (built.level)
        Engine::DestroyImmediate(&built.level->GetSceneObject());
    // A member of a local is not moved implicitly on return, so without the move the list would be
    // copied.
    return std::move(built.problems);
}

void LevelContract::Report(const std::string& name, const std::vector<std::string>& problems) {
    Engine::World* world = Engine::World::CurrentOrNull();
    // The insert comes last, so a call without problems or without a world does not use up the
    // name's one report.
    if (problems.empty() || !world || !world->StateOf<Reported>().names.insert(name).second)
        return;
    // Only the first problem is spelled out: three problems give its text followed by ", and 2
    // more".
    std::string text = "Level template '" + name + "' cannot be played (" + problems.front();
    if (problems.size() > 1)
        text += ", and " + std::to_string(problems.size() - 1) + " more";
    Engine::Log::Error(text + "); playing the next level of the list instead");
}

}  // namespace Tavi
