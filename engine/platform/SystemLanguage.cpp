/*
 * Resolves the player's language to one of a fixed set of names, from a stored setting or from the
 * POSIX locale variables. The setting comes first and is tried as a name, then as a locale; the
 * environment decides when the setting is empty or resolves to Unknown. A locale is cut at its
 * first separator and its code looked up in a table, while Chinese takes its own path because
 * region or script matters there. Nothing is cached, so a new choice counts from the next Name()
 * call. The choice is one string for the whole process, held without a lock.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// A function-local static is built on first use, so code running during static initialisation can
// set the choice too. It holds the raw setting; Name() interprets it.
std::string& Choice() {
    static std::string choice;
    return choice;
}

// FromSetting() returns these spellings, so a name used in CODES has to appear here letter for
// letter for Names() to cover it. Unknown stays last, as Names() promises, and equals UNKNOWN.
constexpr std::string_view NAMES[] = {"Afrikaans",
                                      "Arabic",
                                      "Basque",
                                      "Belarusian",
                                      "Bulgarian",
                                      "Catalan",
                                      "Chinese",
                                      "Czech",
                                      "Danish",
                                      "Dutch",
                                      "English",
                                      "Estonian",
                                      "Faroese",
                                      "Finnish",
                                      "French",
                                      "German",
                                      "Greek",
                                      "Hebrew",
                                      "Hungarian",
                                      "Icelandic",
                                      "Indonesian",
                                      "Italian",
                                      "Japanese",
                                      "Korean",
                                      "Latvian",
                                      "Lithuanian",
                                      "Norwegian",
                                      "Polish",
                                      "Portuguese",
                                      "Romanian",
                                      "Russian",
                                      "SerboCroatian",
                                      "Slovak",
                                      "Slovenian",
                                      "Spanish",
                                      "Swedish",
                                      "Thai",
                                      "Turkish",
                                      "Ukrainian",
                                      "Vietnamese",
                                      "ChineseSimplified",
                                      "ChineseTraditional",
                                      "Hindi",
                                      "Unknown"};

// Both views point at string literals, which live as long as the program.
struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes (and the old ones some systems still use).
constexpr LanguageCode CODES[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
    {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f would be where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Chinese is told apart by region or script: "zh_CN", "zh_TW", "zh_Hant_HK", "zh-Hans".
std::string ChineseVariant(std::string_view rest) {
    const std::string lower = Lower(rest);
    // The search covers everything after the code, so "_TW.UTF-8" matches through "tw".
    // Traditional markers go first: "zh_Hant_CN" holds both "hant" and "cn" and becomes
    // ChineseTraditional.
    for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
        if (lower.find(traditional) != std::string::npos)
            return "ChineseTraditional";
    }
    for (std::string_view simplified : {"hans", "cn", "sg"}) {
        if (lower.find(simplified) != std::string::npos)
            return "ChineseSimplified";
    }
    return "Chinese";
}

std::string FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides alone, even when its language is
        // not known: with LC_ALL=C and LANG=de_DE the answer is Unknown, not German.
        if (value && *value)
            return SystemLanguage::FromLocale(value);
    }
    return std::string(SystemLanguage::UNKNOWN);
}

}  // namespace

std::span<const std::string_view> SystemLanguage::Names() {
    return NAMES;
}

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = locale.find_first_of("_-.@");
    // For "pt_BR.UTF-8" the cut is at 2, giving the code "pt" and the rest "_BR.UTF-8". Without a
    // separator, as in "de", end is npos and the whole text is the code; the check on the next
    // line is needed because substr(npos) would throw.
    const std::string code = Lower(locale.substr(0, end));
    const std::string_view rest = end == std::string_view::npos ? "" : locale.substr(end);
    if (code == "zh")
        return ChineseVariant(rest);
    // Whole codes are compared, so "fil" does not match "fi". Locales such as "C" and "POSIX" find
    // no entry and end as Unknown.
    for (const LanguageCode& entry : CODES) {
        if (entry.code == code)
            return std::string(entry.name);
    }
    return std::string(UNKNOWN);
}

std::string SystemLanguage::FromSetting(std::string_view setting) {
    const std::string lower = Lower(setting);
    // Names go before locales: "GERMAN" matches here and returns the table's spelling "German",
    // while "de" matches no name and is resolved by FromLocale().
    for (std::string_view name : NAMES) {
        if (Lower(name) == lower)
            return std::string(name);
    }
    return FromLocale(setting);
}

void SystemLanguage::SetChoice(std::string setting) {
    Choice() = std::move(setting);
}

std::string SystemLanguage::Name() {
    const std::string& chosen = Choice();
    if (!chosen.empty()) {
        const std::string name = FromSetting(chosen);
        // A setting of "unknown" matches the last name in the list and so lands here as well: it
        // is logged and the environment is asked.
        if (name != UNKNOWN)
            return name;
        Log::Warning("unknown language '" + chosen + "'; using the system's");
    }
    return FromEnvironment();
}

}  // namespace Engine
