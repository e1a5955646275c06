#pragma once

namespace Tavi {

/// Makes the services' component types nameable in templates and scenes.
void RegisterServicesComponents();

}  // namespace Tavi
