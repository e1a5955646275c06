#pragma once
// A bar between the current and the next level number.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tavi {

class UIProgress : public Engine::Behaviour {
public:
    /// Width of the bar at 100 percent, in canvas units.
    static constexpr float FULL_WIDTH = 280.0f;

    /// `percent` 0..1.
    void SetProgress(float percent);
    void Hide();

    void OnEnable() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Text> leftText;
    Engine::Ref<Engine::Text> rightText;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Image> rightImage;
    Engine::Ref<Engine::RectTransform> fillRT;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

private:
    void SetBarWidth(float width);
};

}  // namespace Tavi
