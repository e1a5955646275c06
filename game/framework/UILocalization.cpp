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
    if (Localization* localization = Localization::Instance()) {
        // A translation can run longer than the text the label was laid out for: it shrinks
        // to fit rather than spill out of the label.
        if (!text->BestFit()) {
            text->SetBestFit(true);
            text->SetMinFontSize(text->FontSize() * 3 / 5);
        }
        text->SetText(localization->Get(key));
    }
}

}  // namespace Tavi
