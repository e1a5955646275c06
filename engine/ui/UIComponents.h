#pragma once

namespace Engine {

/// Makes the UI's component types (and RectTransform) nameable in templates and scenes.
void RegisterUIComponents();

}  // namespace Engine
