#pragma once
// Vibration by level through the device's vibrator, first-touch queries and conversions.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/framework/Singleton.h"

namespace Engine {
class AnimationCurve;
}

namespace Tavi {

class Utils : public Singleton<Utils> {
public:
    enum class VibrationLevel { Flash = 0, Light = 1, Medium = 2, Heavy = 3 };

    /// The "API level" of a desktop; vibration levels are customisable above 25.
    static constexpr int DEFAULT_API_LEVEL = 30;
    static void SetPlatformApiLevel(int level);
    static int PlatformApiLevel();

    void VibrateFlash();
    void VibrateLight();
    void VibrateMedium();
    void VibrateHeavy();
    void Vibrate(VibrationLevel level);
    bool VibrationCustomizable() const { return vibrationCustomizable; }

    // The first touch only; the mouse counts as touch 0 on the desktop.
    static bool NonUIHold();
    static bool NonUITapped();
    static bool TouchReleased();
    static Engine::Vector2 TouchPosition();
    /// Whether the device has the app with this package name (false for an empty name).
    static bool IsAppInstalled(const std::string& bundleId);
    static Engine::Color ColorFromUint(std::uint32_t hex);
    /// The curve at a uniform random time between its first and last key; 0 without keys.
    static float RandomCurveValue(const Engine::AnimationCurve& curve);

protected:
    void Awake() override;

private:
    bool vibrationCustomizable = false;
};

}  // namespace Tavi
