#pragma once

namespace Engine {

/// Makes the animation components nameable in templates and scenes, and clip and controller
/// files loadable as resources.
void RegisterAnimationComponents();

}  // namespace Engine
