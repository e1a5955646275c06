/*
 * Keeps the player's switches in memory and mirrors them to the key-value store. Awake reads the
 * stored values into the fields, the getters answer from those fields, and each setter changes the
 * field and the store together.
 */
#include "game/framework/Preference.h"

#include "engine/platform/KeyValueStore.h"
#include "game/framework/ConfigPort.h"

namespace Tavi {
namespace {
Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Shared();
}
}  // namespace

void Preference::Awake() {
    sfxOn = Store().GetInt(OPTION_SFX, 1) > 0;
    SetMusicToDefault();
    vibrationOn = Store().GetInt(OPTION_VIBRATION, 1) > 0;
    colourSymbolsOn = Store().GetInt(OPTION_COLOUR_SYMBOLS, 0) > 0;
}

void Preference::SetMusicToDefault() {
    // The key is tested first because the fallback comes from the configuration, not from a fixed
    // number.
    if (Store().HasKey(OPTION_MUSIC)) {
        musicOn = Store().GetInt(OPTION_MUSIC, 1) > 0;
    } else {
        musicOn = ConfigPort::Current().DefaultMusic();
    }
}

void Preference::SetSfxOn(bool on) {
    sfxOn = on;
    Store().SetInt(OPTION_SFX, on ? 1 : 0);
}

void Preference::SetMusicOn(bool on) {
    musicOn = on;
    Store().SetInt(OPTION_MUSIC, on ? 1 : 0);
}

void Preference::SetVibrationOn(bool on) {
    vibrationOn = on;
    Store().SetInt(OPTION_VIBRATION, on ? 1 : 0);
}

void Preference::SetColourSymbolsOn(bool on) {
    colourSymbolsOn = on;
    Store().SetInt(OPTION_COLOUR_SYMBOLS, on ? 1 : 0);
}

}  // namespace Tavi
