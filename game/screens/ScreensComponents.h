#pragma once

namespace Tavi {

/// Makes the screens' component types nameable in templates and scenes, and their button
/// handlers callable by name from authored UI events.
void RegisterScreensComponents();

}  // namespace Tavi
