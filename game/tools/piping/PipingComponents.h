#pragma once

namespace Tavi {

/// Makes the piping tool's component types nameable in templates and scenes, "BrushConfig"
/// loadable as a settings asset, and registers the cream and guide-line shaders.
void RegisterPipingComponents();

}  // namespace Tavi
