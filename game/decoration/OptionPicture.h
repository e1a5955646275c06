#pragma once
// An option that shows a photograph of itself on its button (a sprinkle set): it arranges a
// few of its pieces in front of the camera the buttons are photographed with.

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace Tavi {

class OptionPicture {
public:
    virtual ~OptionPicture() = default;
    /// The arranged pieces in front of `camera`, their root active; null when there is
    /// nothing to show. The caller hides the root again once photographed.
    virtual Engine::SceneObject* MakePreview(Engine::Camera& camera) = 0;
};

}  // namespace Tavi
