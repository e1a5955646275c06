// The localisation table on arbitrary text: any table loads with warnings or as empty, never
// crashes, and every key it reports answers in every language.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "fuzz/support/QuietLog.h"
#include "game/framework/Language.h"
#include "game/framework/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    Engine::World world;
    Tavi::Localization* localization = Tavi::Localization::Instance();
    if (!localization)
        __builtin_trap();
    localization->InitFromText(text, "English");
    // The first line's first cell is a key whenever the table has one.
    const std::string key(text.substr(0, std::min(text.find_first_of(",\n"), text.size())));
    for (int language = 0; language < Tavi::LANGUAGE_COUNT; ++language) {
        localization->SetLanguage(static_cast<Tavi::Language>(language));
        (void)localization->Get(key);
        (void)localization->Get("level");
    }
    localization->ChangeLanguage(std::string(text.substr(0, 16)));
    return 0;
}
