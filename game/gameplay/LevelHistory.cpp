/*
 * Keeps the finished-level records in state that belongs to the current world and turns them,
 * together with the live gameplay, into JSON for the state dump. Record, Records and Clear reach
 * the same History through Current, so with no current world a write is dropped and a read gives
 * an empty list. RegisterDumpSections hands the two section builders over as callbacks, so their
 * content is gathered when they are called, not at registration.
 */
#include "game/gameplay/LevelHistory.h"

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "game/decoration/DecorationStep.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Level.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PastrySkin.h"

namespace Tavi {

namespace {

struct History {
    std::vector<LevelRecord> records;
};

History* Current() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? &world->StateOf<History>() : nullptr;
}

// Flattens the steps of all surfaces into one array, surface by surface: surfaces with 2 and 3
// steps give five entries with no border between them. Null surfaces and steps are left out.
nlohmann::ordered_json StepsOf(const Level& level) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const auto& surface : level.Surfaces()) {
        if (!surface)
            continue;
        for (const auto& step : surface->Steps()) {
            if (step)
                steps.push_back(
                    {{"type", std::string(step->TypeName())}, {"finished", step->Finished()}});
        }
    }
    return steps;
}

}  // namespace

void LevelHistory::Record(LevelRecord record) {
    if (History* history = Current())
        history->records.push_back(std::move(record));
}

// The reference is to the live list, so a later Record or Clear changes what the caller sees and
// may invalidate its iterators.
const std::vector<LevelRecord>& LevelHistory::Records() {
    // Static, so the returned reference stays valid when there is no world.
    static const std::vector<LevelRecord> none;
    const History* history = Current();
    return history ? history->records : none;
}

void LevelHistory::Clear() {
    if (History* history = Current())
        history->records.clear();
}

nlohmann::ordered_json LevelHistory::LevelsSection() {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelRecord& record : Records()) {
        nlohmann::ordered_json steps = nlohmann::ordered_json::array();
        for (const StepRecord& step : record.steps)
            steps.push_back({{"type", step.type}, {"score", step.score}});
        nlohmann::ordered_json level{{"level", record.level},
                                     {"template", record.templateName},
                                     {"match", record.match},
                                     {"steps", std::move(steps)}};
        // A level that was won has no such key at all, rather than a false one.
        if (record.replay)
            level["replay"] = true;
        levels.push_back(std::move(level));
    }
    return levels;
}

// Each part is added only if its object exists, so a missing key means there is no skin, level,
// current surface or cake right now.
nlohmann::ordered_json LevelHistory::GameplaySection() {
    const Gameplay* gameplay = Gameplay::Instance();
    if (!gameplay)
        return {{"state", "none"}};
    nlohmann::ordered_json section{{"state", gameplay->StateName()},
                                   {"keysFound", gameplay->KeyAmount()}};
    if (const PastryBag* bag = gameplay->PastryBag(); bag && bag->Skin())
        section["bagSkin"] = bag->Skin()->GetSceneObject().Name();
    if (const Level* level = gameplay->Level()) {
        section["template"] = level->GetSceneObject().Name();
        section["surface"] = level->SurfaceIndex();
        section["surfaceCount"] = level->SurfaceCount();
        // This index counts within the current surface, while the array under "steps" runs across
        // all of them.
        if (const CakeSurface* surface = level->CurrentSurface())
            section["step"] = surface->StepIndex();
        section["steps"] = StepsOf(*level);
        if (level->Cake())
            section["match"] = level->Cake()->Match();
    }
    return section;
}

void LevelHistory::RegisterDumpSections() {
    Engine::StateDump::Register("levels", [] { return LevelsSection(); });
    Engine::StateDump::Register("gameplay", [] { return GameplaySection(); });
}

}  // namespace Tavi
