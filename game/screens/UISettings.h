#pragma once
// The settings popup: sound, vibration and colour-symbol switches, the no-ads button and the
// way to the maker's social page. Switching sound and vibration is logged, at most once per
// 2 s for each switch.

#include <any>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Popup.h"

namespace Tavi {

class CustomToggle;

class UISettings : public Popup {
public:
    static constexpr float EVENT_GUARD_SECONDS = 2.0f;

    void ToggleSfx();
    void ToogleVibration();
    void ToggleColourSymbols();
    void RemoveAds();
    void OnVipChanged(const std::any& data);
    void OpenSocialPage();
    void Close();
    /// Development builds: brings up the tuning panel, which applies its values as it comes.
    void OpenTuning();

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<CustomToggle> sfxToggle;
    Engine::Ref<CustomToggle> vibrateToggle;
    Engine::Ref<CustomToggle> colourSymbolsToggle;
    Engine::Ref<Engine::SceneObject> noAdsButton;
    Engine::Ref<Engine::SceneObject> socialButton;
    Engine::Ref<Engine::SceneObject> tuningButton;
    /// The level chooser's row: a development tool, like the tuning panel.
    Engine::Ref<Engine::SceneObject> levelSelect;
    Engine::Ref<Engine::SceneObject> tuning;
    bool vibrateCheck = true;
    bool sfxCheck = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Logs "<prefix>on" or "<prefix>off" unless `check` is down, then holds it down for 2 s.
    void LogSwitch(bool& check, const char* prefix, bool on);
};

}  // namespace Tavi
