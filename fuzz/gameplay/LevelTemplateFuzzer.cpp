// Level and cake-box templates are content a designer edits by hand: any text loads with
// warnings or is refused, never crashes. An even first byte reads a level and puts it through
// the level contract, as the gameplay does before playing it; an odd one builds a box.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderContent.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/framework/FrameworkComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/LevelContract.h"
#include "game/render/CakeComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/tools/fill/FillComponents.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/sprinkles/SprinklesComponents.h"

namespace {

// Every content type of the game, as the game registers them at start.
void RegisterGameContent() {
    Engine::RegisterRenderContent();
    Engine::RegisterUIComponents();
    Engine::RegisterPhysicsComponents();
    Engine::RegisterAudioComponents();
    Engine::RegisterAnimationComponents();
    Tavi::RegisterFrameworkComponents();
    Tavi::RegisterServicesComponents();
    Tavi::RegisterEconomyComponents();
    Tavi::RegisterScreensComponents();
    Tavi::RegisterSoundComponents();
    Tavi::RegisterCakeComponents();
    Tavi::RegisterPipingComponents();
    Tavi::RegisterFillComponents();
    Tavi::RegisterSprinklesComponents();
    Tavi::RegisterGameplayComponents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool ready = [] {
        Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
        RegisterGameContent();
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
