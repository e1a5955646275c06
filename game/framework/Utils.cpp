/*
 * Gathers device vibration, first-touch queries, an app lookup, colour conversion and curve
 * sampling. The platform level is shared by the whole process but read once in Awake, so a level
 * set later does not change an instance already awake. The four named vibration calls test the
 * player's switch and that stored flag, then go through Vibrate, which tests neither.
 */
#include "game/framework/Utils.h"

#include <atomic>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/Preference.h"

namespace Tavi {
namespace {

std::atomic<int> apiLevel{Utils::DEFAULT_API_LEVEL};

struct Pattern {
    int durationMs;
    int amplitude;
};
constexpr Pattern PATTERNS[] = {{10, 40}, {20, 40}, {40, 100}, {80, 255}};

bool VibrationSwitchOn() {
    Preference* preference = Preference::Instance();
    // A missing Preference counts as vibration switched off.
    return preference && preference->VibrationOn();
}

bool FirstTouchOverUI() {
    return Engine::EventSystem::IsPointerOverUI();
}

}  // namespace

void Utils::SetPlatformApiLevel(int level) {
    apiLevel = level;
}
int Utils::PlatformApiLevel() {
    return apiLevel.load();
}

void Utils::Awake() {
    vibrationCustomizable = PlatformApiLevel() > 25;
}

void Utils::Vibrate(VibrationLevel level) {
    const int index = static_cast<int>(level);
    // The level is the table index: Medium is 2, giving 40 ms at amplitude 100. A value outside 0
    // to 3 becomes 0 ms at amplitude 0 instead of reading past the table.
    const Pattern pattern = index >= 0 && index < 4 ? PATTERNS[index] : Pattern{0, 0};
    Engine::Vibrator::Current().Vibrate(pattern.durationMs, pattern.amplitude);
}

void Utils::VibrateFlash() {
    if (VibrationSwitchOn() && vibrationCustomizable)
        Vibrate(VibrationLevel::Flash);
}
void Utils::VibrateLight() {
    if (VibrationSwitchOn() && vibrationCustomizable)
        Vibrate(VibrationLevel::Light);
}
void Utils::VibrateMedium() {
    if (VibrationSwitchOn() && vibrationCustomizable)
        Vibrate(VibrationLevel::Medium);
}
void Utils::VibrateHeavy() {
    if (!VibrationSwitchOn())
        return;
    if (vibrationCustomizable) {
        Vibrate(VibrationLevel::Heavy);
    } else {
        // Only Heavy falls back to the plain vibration when levels are not customisable; the
        // lighter calls stay silent there.
        Engine::Vibrator::Current().Vibrate();
    }
}

bool Utils::NonUIHold() {
    if (Engine::Input::TouchCount() == 0)
        return false;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    // A touch can still be listed in the frame it ends, so the count alone does not prove a hold.
    return touch.phase != Engine::TouchPhase::Ended &&
           touch.phase != Engine::TouchPhase::Cancelled && !FirstTouchOverUI();
}

bool Utils::NonUITapped() {
    if (Engine::Input::TouchCount() == 0)
        return false;
    return Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began && !FirstTouchOverUI();
}

bool Utils::TouchReleased() {
    if (Engine::Input::TouchCount() == 0)
        return false;
    const Engine::TouchPhase phase = Engine::Input::GetTouch(0).phase;
    return phase == Engine::TouchPhase::Ended || phase == Engine::TouchPhase::Cancelled;
}

Engine::Vector2 Utils::TouchPosition() {
    return Engine::Input::GetTouch(0).position;
}

bool Utils::IsAppInstalled(const std::string& bundleId) {
    return Engine::InstalledApps::Has(bundleId);
}

Engine::Color Utils::ColorFromUint(std::uint32_t hex) {
    // 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0; the top byte is ignored and
    // alpha is 1.
    return Engine::Color(((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f,
                         (hex & 0xff) / 255.0f, 1.0f);
}

float Utils::RandomCurveValue(const Engine::AnimationCurve& curve) {
    const auto& keys = curve.Keys();
    if (keys.empty())
        return 0;
    // Relies on the keys being in time order, since the first and last bound the range.
    return curve.Evaluate(Engine::Random::Range(keys.front().time, keys.back().time));
}

}  // namespace Tavi
