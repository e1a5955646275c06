#pragma once
// The callbacks through which the active decoration step hears the player: the option
// buttons, the digit keys and the complete button call them. They belong to one step:
// the controller empties them whenever another step becomes current, so a finished step is
// never called by the next one's buttons. Unset hooks are skipped.

#include <functional>

namespace Tavi {

struct StepHooks {
    /// An automatic option started being held.
    std::function<void(int)> OptionOn;
    /// An automatic option was released.
    std::function<void(int)> OptionOff;
    /// A manual option was chosen.
    std::function<void(int)> OnOptionSelected;
    /// The complete button was pressed.
    std::function<void()> FinishStep;
    /// The option buttons' sprinkle pictures are ready.
    std::function<void()> setupTutorial;

    void Clear() { *this = StepHooks{}; }
};

}  // namespace Tavi
