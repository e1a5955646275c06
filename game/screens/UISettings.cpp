/*
 * Keeps the popup's switches in step with Preference: enabling copies the stored values into the
 * toggles, and a press flips the stored value first and then shows it. Sound and vibration presses
 * also pass through LogSwitch, which uses one flag per switch to limit the logging. The VIP event
 * swaps the no-ads button for the social one, and the subscription lasts from OnEnable to
 * OnDisable.
 */
#include "game/screens/UISettings.h"

#include <string>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "game/framework/EventManager.h"
#include "game/framework/Preference.h"
#include "game/framework/SceneManager.h"
#include "game/screens/AppLinks.h"
#include "game/screens/CustomToggle.h"
#include "game/screens/UITuning.h"
#include "game/services/Analytics.h"

namespace Tavi {

namespace {
void LogEvent(const std::string& name) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(name);
}
}  // namespace

void UISettings::OnEnable() {
    if (EventManager* bus = EventManager::Instance())
        bus->Subscribe(EventType::VipChanged, EventAction::Bind(this, &UISettings::OnVipChanged));
    if (Preference* preference = Preference::Instance()) {
        if (sfxToggle)
            sfxToggle->Set(preference->SfxOn());
        if (vibrateToggle)
            vibrateToggle->Set(preference->VibrationOn());
        if (colourSymbolsToggle)
            colourSymbolsToggle->Set(preference->ColourSymbolsOn());
    }
    if (tuningButton)
        tuningButton->SetActive(UITuning::InBuild());
    if (levelSelect)
        levelSelect->SetActive(UITuning::InBuild());
}

void UISettings::OpenTuning() {
    if (UITuning::InBuild() && tuning)
        tuning->SetActive(true);
}

void UISettings::OnDisable() {
    // While the world quits the bus is left alone. Otherwise the subscription has to go, or the
    // bus would keep an action bound to this popup; the action is bound anew, so it must name the
    // same object and method as in OnEnable.
    if (GetSceneObject().GetWorld().IsQuitting())
        return;
    if (EventManager* bus = EventManager::Instance())
        bus->Unsubscribe(EventType::VipChanged, EventAction::Bind(this, &UISettings::OnVipChanged));
}

void UISettings::ToggleSfx() {
    Preference* preference = Preference::Instance();
    if (!preference)
        return;
    // The new state comes from the stored preference, not from the toggle's look: stored on
    // becomes off, and "settings_sound_off" is logged.
    const bool on = !preference->SfxOn();
    preference->SetSfxOn(on);
    if (sfxToggle)
        sfxToggle->Set(on);
    LogSwitch(sfxCheck, "settings_sound_", on);
}

void UISettings::ToogleVibration() {
    Preference* preference = Preference::Instance();
    if (!preference)
        return;
    const bool on = !preference->VibrationOn();
    preference->SetVibrationOn(on);
    if (vibrateToggle)
        vibrateToggle->Set(on);
    LogSwitch(vibrateCheck, "settings_vibrate_", on);
}

// Flips like the other two switches, but has no guard flag and logs nothing.
void UISettings::ToggleColourSymbols() {
    Preference* preference = Preference::Instance();
    if (!preference)
        return;
    const bool on = !preference->ColourSymbolsOn();
    preference->SetColourSymbolsOn(on);
    if (colourSymbolsToggle)
        colourSymbolsToggle->Set(on);
}

// `check` is captured by reference for the timer, so it must be a member of this popup, not a
// local. Presses inside the guard do not extend it: after a logged press at 0 s, one at 1 s goes
// unlogged and one at 2.5 s is logged again.
void UISettings::LogSwitch(bool& check, const char* prefix, bool on) {
    if (!check)
        return;
    check = false;
    LogEvent(std::string(prefix) + (on ? "on" : "off"));
    // A timer of the tween clock, not a routine: closing the popup within the 2 s must not
    // leave the switch silenced for good.
    Engine::Tweens::DelayedCall(EVENT_GUARD_SECONDS,
                                [self = Engine::Ref<UISettings>(this), &check] {
                                    // The flag lives inside the popup, so the popup must still
                                    // exist before it is written.
                                    if (self)
                                        check = true;
                                })
        .SetUpdate(true)
        .SetTarget(this);
}

void UISettings::RemoveAds() {
    LogEvent("button_click_no_ads");
}

// The event's payload is ignored; the status is read from the profile.
void UISettings::OnVipChanged(const std::any&) {
    Profile* profile = Profile::Instance();
    if (!profile)
        return;
    const bool vip = profile->VIP();
    if (noAdsButton)
        noAdsButton->SetActive(!vip);
    if (socialButton)
        socialButton->SetActive(vip);
}

void UISettings::OpenSocialPage() {
    LogEvent("button_click_facebook");
    // Read before the deep link to measure how long opening took: a difference of 0.02 s leads on
    // to the web page, 3 s skips it.
    const double asked = Engine::Time::TimeSinceStart();
    AppLinks::Open(AppLinks::SocialDeepLink());
    // Without the social app the deep link goes nowhere; opening returns within the frame,
    // so the web page follows.
    if (Engine::Time::TimeSinceStart() - asked <= 1.0)
        AppLinks::Open(AppLinks::SocialWebPage());
}

void UISettings::Close() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->ClosePopup();
}

void UISettings::Reflect(Engine::Reflector& r) {
    Popup::Reflect(r);
    r.Field("sfxToggle", sfxToggle);
    r.Field("vibrateToggle", vibrateToggle);
    r.Field("colourSymbolsToggle", colourSymbolsToggle);
    r.Field("noAdsButton", noAdsButton);
    r.Field("socialButton", socialButton);
    r.Field("tuningButton", tuningButton);
    r.Field("levelSelect", levelSelect);
    r.Field("tuning", tuning);
    // A flag loaded as false would silence its switch, because LogSwitch starts the timer that
    // raises it only after finding it true.
    r.Field("vibrateCheck", vibrateCheck);
    r.Field("sfxCheck", sfxCheck);
}

}  // namespace Tavi
