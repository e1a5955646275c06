#pragma once

namespace Tavi {

/// Makes the framework's component types nameable in templates and scenes.
void RegisterFrameworkComponents();

}  // namespace Tavi
