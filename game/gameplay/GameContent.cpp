/*
 * Calls the registration functions of the engine's and the game's modules one after another, so
 * that loaders can create their types.
 */
#include "game/gameplay/GameContent.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/framework/FrameworkComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/render/CakeComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/tools/fill/FillComponents.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/sprinkles/SprinklesComponents.h"

namespace Tavi {

void RegisterGameContent() {
    // The sequence is part of the contract: the engine's physics, audio and animation groups stand
    // between the game's screens and its sounds, cake and tools. Add a new group without moving
    // the others.
    Engine::RegisterRenderContent();
    Engine::RegisterUIComponents();
    RegisterFrameworkComponents();
    RegisterServicesComponents();
    RegisterEconomyComponents();
    RegisterScreensComponents();
    Engine::RegisterPhysicsComponents();
    Engine::RegisterAudioComponents();
    Engine::RegisterAnimationComponents();
    RegisterSoundComponents();
    RegisterCakeComponents();
    RegisterPipingComponents();
    RegisterFillComponents();
    RegisterSprinklesComponents();
    RegisterGameplayComponents();
}

}  // namespace Tavi
