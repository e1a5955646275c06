#pragma once

namespace Tavi {

/// Makes the economy's component types nameable in templates and scenes.
void RegisterEconomyComponents();

}  // namespace Tavi
