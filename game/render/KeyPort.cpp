/*
 * Hands the lookup to WorldPort, so no port is stored here.
 */
#include "game/render/KeyPort.h"

#include "game/framework/WorldPort.h"

namespace Tavi {

KeyPort& KeyPort::Current() {
    return WorldPort<KeyPort>::Current();
}

}  // namespace Tavi
