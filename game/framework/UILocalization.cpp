#include "game/framework/UILocalization.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"

namespace Tavi {

void UILocalization::Reflect(Engine::Reflector& r) {
    r.Field("key", key);
    r.Field("text", text);
}

void UILocalization::OnEnable() {
    Set({});
    if (EventManager* bus = EventManager::Instance())
        bus->Subscribe(EventType::OnChangeLanguage, EventAction::Bind(this, &UILocalization::Set));
}

void UILocalization::OnDisable() {
    // Asked without creating it: at shutdown the bus may already be gone.
    if (EventManager* bus = GetSceneObject().GetWorld().FindObjectOfType<EventManager>())
        bus->Unsubscribe(EventType::OnChangeLanguage,
                         EventAction::Bind(this, &UILocalization::Set));
}

void UILocalization::Set(const std::any&) {
    if (!text)
        text = GetComponent<Engine::Text>();
    if (!text || key.empty())
        return;
    if (Localization* localization = Localization::Instance())
        text->SetText(localization->Get(key));
}

}  // namespace Tavi
