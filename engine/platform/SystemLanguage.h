#pragma once
// The device's language by name ("English", "Portuguese", "ChineseSimplified", ...; "Unknown"
// when it cannot be told). The command line's --language wins over the environment's locale
// (LC_ALL, then LC_MESSAGES, then LANG).

#include <span>
#include <string>
#include <string_view>

namespace Engine {

class SystemLanguage {
public:
    static constexpr std::string_view UNKNOWN = "Unknown";

    static std::string Name();
    /// The language asked for on the command line (a name or a locale); empty: the
    /// environment's.
    static void SetChoice(std::string setting);
    /// The language of a POSIX locale ("pt_BR.UTF-8", "zh_TW", "de"); Unknown when unknown.
    /// Plain "zh" is "Chinese", neither simplified nor traditional.
    static std::string FromLocale(std::string_view locale);
    /// The known name spelled as given in any letter case ("german"), else the language of
    /// it read as a locale; Unknown when neither.
    static std::string FromSetting(std::string_view setting);
    /// Every name this class answers with, Unknown last.
    static std::span<const std::string_view> Names();
};

}  // namespace Engine
