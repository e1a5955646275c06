/*
 * Enters the concrete UI component types in the shared component registry, one call per type.
 */
#include "engine/ui/UIComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

void RegisterUIComponents() {
    // A new component that templates or scenes are to name needs its header above and a line here.
    // Types built only from code, such as ToastOverlay, have no entry, nor does Selectable, the
    // base that Toggle extends.
    auto& registry = ComponentRegistry::Instance();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<Slider>();
    registry.Register<ScrollRect>();
    registry.Register<Dropdown>();
    registry.Register<RectMask>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
}

}  // namespace Engine
