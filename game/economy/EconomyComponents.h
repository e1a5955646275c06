#pragma once

namespace Tavi {

/// Makes the economy's component types nameable in templates and scenes, and links the
/// framework and the services to the player's record.
void RegisterEconomyComponents();

}  // namespace Tavi
