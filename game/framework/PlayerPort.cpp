#include "game/framework/PlayerPort.h"

#include "game/framework/WorldPort.h"

namespace Tavi {

PlayerPort& PlayerPort::Current() {
    return WorldPort<PlayerPort>::Current();
}

}  // namespace Tavi
