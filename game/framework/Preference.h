#pragma once
// The player's switches, kept in the preference store as 1 (on) or 0 (off).

#include <string_view>

#include "game/framework/Singleton.h"

namespace Tavi {

class Preference : public Singleton<Preference> {
public:
    static constexpr std::string_view SINGLE_TAP = "SINGLE_TAP";
    static constexpr std::string_view OPTION_SFX = "OPTION_SFX";
    static constexpr std::string_view OPTION_MUSIC = "OPTION_MUSIC";
    static constexpr std::string_view OPTION_VIBRATION = "OPTION_VIBRATION";
    static constexpr std::string_view OPTION_COLOUR_SYMBOLS = "OPTION_COLOUR_SYMBOLS";

    bool SfxOn() const { return sfxOn; }
    void SetSfxOn(bool on);
    bool MusicOn() const { return musicOn; }
    void SetMusicOn(bool on);
    bool VibrationOn() const { return vibrationOn; }
    void SetVibrationOn(bool on);
    /// A shape on every colour button and in the target's legend, so that colour is never
    /// the only cue. Off until the player turns it on.
    bool ColourSymbolsOn() const { return colourSymbolsOn; }
    void SetColourSymbolsOn(bool on);

    /// The stored music switch, or the configuration's default while the player never chose.
    void SetMusicToDefault();

protected:
    void Awake() override;

private:
    bool sfxOn = true;
    bool musicOn = true;
    bool vibrationOn = true;
    bool colourSymbolsOn = false;
};

}  // namespace Tavi
