#pragma once
// The languages of the localisation table. A value is also the language's column offset in
// the table, and its name is what the device's language name is matched against.

#include <array>
#include <cstdint>
#include <string_view>

namespace Tavi {

enum class Language : std::int32_t {
    English = 0,
    Vietnamese = 1,
    Portuguese = 2,
    Russian = 3,
    German = 4,
    Thai = 5,
    Korean = 6,
    French = 7,
    ChineseSimplified = 8,
    ChineseTraditional = 9,
    Japanese = 10,
    Spanish = 11,
    Arabic = 12,
};

inline constexpr int LANGUAGE_COUNT = 13;

inline constexpr std::array<std::string_view, LANGUAGE_COUNT> LANGUAGE_NAMES{
    "English", "Vietnamese",        "Portuguese",         "Russian",  "German",  "Thai",  "Korean",
    "French",  "ChineseSimplified", "ChineseTraditional", "Japanese", "Spanish", "Arabic"};

/// BCP 47 tags, which pick a font's regional glyph forms (Chinese, Japanese and Korean share
/// characters drawn differently).
inline constexpr std::array<std::string_view, LANGUAGE_COUNT> LANGUAGE_TAGS{
    "en", "vi", "pt", "ru", "de", "th", "ko", "fr", "zh-Hans", "zh-Hant", "ja", "es", "ar"};

}  // namespace Tavi
