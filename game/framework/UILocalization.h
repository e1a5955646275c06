#pragma once
// Fills a text label from a localisation key when it is enabled and whenever the language
// changes.

#include <any>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Tavi {

class UILocalization : public Engine::Behaviour {
public:
    /// Refreshes the label; `data` is not read.
    void Set(const std::any& data);

    void Reflect(Engine::Reflector& r) override;

    std::string key;
    /// The label on the same object unless set.
    Engine::Ref<Engine::Text> text;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tavi
