// Level and cake-box templates are content a designer edits by hand: any text loads with
// warnings or is refused, never crashes. An even first byte reads a level and puts it through
// the level contract, as the gameplay does before playing it; an odd one builds a box.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "fuzz/support/QuietLog.h"
#include "game/gameplay/GameContent.h"
#include "game/gameplay/LevelContract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    static const bool ready = [] {
        Tavi::RegisterGameContent();
        Engine::Resources::SetRoot(FROSTING_ASSETS_DIR);
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    const bool level = bytes[0] % 2 == 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    Engine::World world;
    Engine::SceneObject* scratch = Engine::SceneObject::Create("Scratch");
    scratch->SetActive(false);
    const auto source =
        Engine::Template::Parse(text, level ? "Levels/Fuzz.json" : "Boxes/Fuzz.json");
    if (level)
        (void)Tavi::LevelContract::Check(source, scratch->GetTransform());
    else if (source)
        (void)Engine::Instantiate(source, &scratch->GetTransform());
    return 0;
}
