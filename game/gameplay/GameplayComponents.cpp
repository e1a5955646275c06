/*
 * Fills the engine's registries for the gameplay scene. RegisterGameplayComponents is the single
 * entry point: it registers the bot, then the component types, then the UI handlers, and last the
 * links and dump sections that other subsystems use. Components and handlers go to two separate
 * shared registries, so a new component that authored buttons call needs an entry in both.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/ui/MethodRegistry.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/BoxCakeToolTip.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/ControllerPort.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayScene.h"
#include "game/gameplay/Key.h"
#include "game/gameplay/KeyGroup.h"
#include "game/gameplay/KeyLink.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelHistory.h"
#include "game/gameplay/Pointer.h"
#include "game/gameplay/StepControllerLink.h"
#include "game/gameplay/Tutorial.h"
#include "game/geometry/BezierPath.h"
#include "game/render/GradientBackground.h"
#include "game/render/ShadowCaster.h"
#include "game/render/SimpleShadowCaster.h"

namespace Tavi {

namespace {

// Binds each handler name to a member function of Gameplay or GameplayScene. The strings are
// looked up at run time, so the compiler cannot notice when a name here and the one used in an
// authored event differ.
void RegisterHandlers() {
    auto& methods = Engine::MethodRegistry::Instance();
    methods.Register("StartAuto", &Gameplay::StartAuto);
    methods.Register("StopAuto", &Gameplay::StopAuto);
    methods.Register("SelectFillManualOption", &Gameplay::SelectFillManualOption);
    methods.Register("SelectManualOption", &Gameplay::SelectManualOption);
    methods.Register("FinishManual", &Gameplay::FinishManual);
    methods.Register("Play", &Gameplay::Play);
    methods.Register("Pause", &Gameplay::Pause);
    methods.Register("Resume", &Gameplay::Resume);
    methods.Register("UpgradeBox", &Gameplay::UpgradeBox);
    methods.Register("OpenBoxCollection", &Gameplay::OpenBoxCollection);
    // The handlers from here on belong to the scene root rather than to Gameplay. Restart takes an
    // int, the number of levels to move by, while the others take nothing.
    methods.Register("Restart", &GameplayScene::Restart);
    methods.Register("Next", &GameplayScene::Next);
    methods.Register("Prev", &GameplayScene::Prev);
    methods.Register("Skip", &GameplayScene::Skip);
    methods.Register("AutoScreenShot", &GameplayScene::AutoScreenShot);
}

}  // namespace

void RegisterGameplayComponents() {
    AutoPlayer::RegisterBot();
    auto& registry = Engine::ComponentRegistry::Instance();
    // The type is a template argument, which is why the full header of each component is included
    // above.
    registry.Register<Gameplay>();
    registry.Register<BoxCakeToolTip>();
    registry.Register<GameplayScene>();
    registry.Register<Level>();
    registry.Register<CameraController>();
    registry.Register<Pointer>();
    registry.Register<Tutorial>();
    registry.Register<KeyGroup>();
    registry.Register<Key>();
    // The guide paths of the level templates.
    registry.Register<BezierPath>();
    // The backdrop and shadows of the gameplay scene.
    registry.Register<GradientBackground>();
    registry.Register<ShadowCaster>();
    registry.Register<SimpleShadowCaster>();
    RegisterHandlers();
    ControllerPort::Install();
    StepControllerLink::Install();
    // Registers a factory for KeyPort, through which the cake surfaces reach Key objects without
    // depending on the Key class.
    KeyLink::Install();
    LevelHistory::RegisterDumpSections();
}

}  // namespace Tavi
