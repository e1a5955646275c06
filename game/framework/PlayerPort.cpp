/*
 * Supplies the record-less first-open time, read afresh from the local clock on each call, and the
 * port lookup.
 */
#include "game/framework/PlayerPort.h"

#include "engine/platform/LocalClock.h"
#include "game/framework/WorldPort.h"

namespace Tavi {

std::chrono::local_seconds PlayerPort::FirstOpenTime() const {
    return Engine::LocalClock::Now();
}

PlayerPort& PlayerPort::Current() {
    return WorldPort<PlayerPort>::Current();
}

}  // namespace Tavi
