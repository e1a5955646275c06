#pragma once

namespace Tavi {

/// Makes the services' component types nameable in templates and scenes, and links the
/// framework to the configuration.
void RegisterServicesComponents();

}  // namespace Tavi
