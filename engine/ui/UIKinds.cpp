/*
 * Turns a component's dynamic type into a bit mask and remembers the answer. Of scans a list kept
 * per thread, so it takes no lock, and calls Classify on a miss.
 */
#include "engine/ui/UIKinds.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

struct Known {
    const std::type_info* type;
    std::uint8_t kinds;
};

}  // namespace

std::uint8_t UIKinds::Of(const Component& component) {
    // A UI tree holds a few dozen component types at most: a short scan beats a hash.
    thread_local std::vector<Known> known;
    // Compared by address: should one type have two type_info objects, it just gets a second entry
    // with the same kinds.
    const std::type_info* type = &typeid(component);
    for (const Known& k : known) {
        if (k.type == type)
            return k.kinds;
    }
    known.push_back({type, Classify(component)});
    return known.back().kinds;
}

std::uint8_t UIKinds::Classify(const Component& component) {
    const Component* c = &component;
    std::uint8_t kinds = None;
    // Qualified because the plain name means the enumerator here. The tests are independent, so
    // one component may carry several bits.
    if (dynamic_cast<const Engine::Graphic*>(c))
        kinds |= Graphic;
    if (dynamic_cast<const CanvasGroup*>(c))
        kinds |= Group;
    if (dynamic_cast<const RectMask*>(c))
        kinds |= Mask;
    if (dynamic_cast<const LayoutGroup*>(c))
        kinds |= Layout;
    if (dynamic_cast<const Engine::Canvas*>(c))
        kinds |= Canvas;
    if (dynamic_cast<const RectTransform*>(c))
        kinds |= Rect;
    return kinds;
}

}  // namespace Engine
