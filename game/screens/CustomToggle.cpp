/*
 * Turns one of two pictures on and the other off; a picture that is not set is skipped.
 */
#include "game/screens/CustomToggle.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void CustomToggle::Set(bool enabled) {
    if (on)
        on->SetActive(enabled);
    if (off)
        off->SetActive(!enabled);
}

void CustomToggle::Reflect(Engine::Reflector& r) {
    r.Field("on", on);
    r.Field("off", off);
}

}  // namespace Tavi
