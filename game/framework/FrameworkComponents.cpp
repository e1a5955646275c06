/*
 * Enters the framework's component types in the engine's shared registry, one call per type. It
 * has to run before a template or scene that names one of these types is loaded, and a new
 * framework component needs its own line here.
 */
#include "game/framework/FrameworkComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/Localization.h"
#include "game/framework/Popup.h"
#include "game/framework/PopupAnimation.h"
#include "game/framework/Preference.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"
#include "game/framework/UILocalization.h"
#include "game/framework/Utils.h"

namespace Tavi {

void RegisterFrameworkComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<EventManager>();
    registry.Register<GameManager>();
    registry.Register<Localization>();
    registry.Register<SceneManager>();
    registry.Register<SceneShield>();
    registry.Register<LoadingShield>();
    registry.Register<Scene>();
    registry.Register<Popup>();
    // Derived types are registered alongside their bases: PopupTemplate next to Popup, and the
    // popping and flying animations next to PopupAnimation.
    registry.Register<PopupTemplate>();
    registry.Register<PopupAnimation>();
    registry.Register<PopupPoppingAnimation>();
    registry.Register<PopupFlyingAnimation>();
    registry.Register<Preference>();
    registry.Register<Utils>();
    registry.Register<UILocalization>();
}

}  // namespace Tavi
