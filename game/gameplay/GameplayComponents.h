#pragma once

namespace Tavi {

/// Makes the gameplay scene's component types nameable in templates and scenes, and its
/// button handlers callable from authored UI events.
void RegisterGameplayComponents();

}  // namespace Tavi
