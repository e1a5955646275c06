/*
 * Looks up the step controller registered as the current world's port.
 */
#include "game/decoration/StepController.h"

#include "game/framework/WorldPort.h"

namespace Tavi {

StepController& StepController::Current() {
    return WorldPort<StepController>::Current();
}

}  // namespace Tavi
