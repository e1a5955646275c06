/*
 * Resolves the configuration port through WorldPort.
 */
#include "game/framework/ConfigPort.h"

#include "game/framework/WorldPort.h"

namespace Tavi {

ConfigPort& ConfigPort::Current() {
    return WorldPort<ConfigPort>::Current();
}

}  // namespace Tavi
