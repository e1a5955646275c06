#pragma once
// The cross-promotion widget: the promoted app's looping video with its title and incentive
// line. The screen that hosts it prepares the manager's video ahead, calls Play() when the
// widget is to be seen, Stop() when it goes and Click() on a tap.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tavi {

class MiniXPromoView : public Engine::Behaviour {
public:
    /// Shows the prepared video; false (and the widget hidden) when there is none.
    bool Play();
    void Stop();
    bool Playing() const;
    /// Opens the shown app's store page.
    void Click();

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::RectTransform> popup;
    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> incentiveText;

private:
    void SetShown(bool shown);
};

}  // namespace Tavi
