#pragma once

namespace Tavi {

/// Makes the cake's component types nameable in templates and scenes and registers the cake
/// shader.
void RegisterCakeComponents();

}  // namespace Tavi
