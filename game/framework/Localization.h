#pragma once
// The texts of the user interface in the player's language, from the table "Localization"
// (one row per key, one column per language). The table is read on the first lookup and the
// language follows the device's; a missing key or an untranslated text reads as empty.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/framework/Language.h"
#include "game/framework/Singleton.h"

namespace Tavi {

class Localization : public Singleton<Localization> {
public:
    static constexpr std::string_view LOCALIZATION_FILE = "Localization";
    static constexpr std::string_view LANGUAGE_KEY = "LANGUAGE_KEY";

    /// The text of `key` in the current language, or empty (with one warning per key).
    std::string Get(const std::string& key);
    /// The text of `key` with every "{0}" replaced by `value`; a text without the
    /// placeholder or a missing one reads as `value` alone, so a number is never lost.
    std::string Format(const std::string& key, const std::string& value);
    /// Get(key) on the instance; empty while there is none (the game is quitting).
    static std::string Text(const std::string& key);
    /// Loads the table, then follows `systemLanguage` (a device language name).
    void Init(const std::string& systemLanguage);
    /// Init from table text instead of the resource (tools, tests).
    void InitFromText(std::string_view table, const std::string& systemLanguage);
    /// The last language whose name the device's language name contains; none keeps the
    /// current one.
    void ChangeLanguage(const std::string& systemLanguage);
    /// Also stored under LANGUAGE_KEY.
    void SetLanguage(Language value);

    bool Initialized() const { return initialized; }
    Language CurrentLanguage() const { return language; }
    bool HasKey(const std::string& key) const { return dict.contains(key); }
    std::size_t KeyCount() const { return dict.size(); }

private:
    void Parse(std::string_view table);
    void ReadRow(int lineIndex, const std::vector<std::string>& cells);
    void WarnOnce(const std::string& key, const std::string& text);

    std::unordered_map<std::string, std::vector<std::string>> dict;
    int startData = 2;
    Language language = Language::English;
    bool initialized = false;
    std::set<std::string> warned;
};

}  // namespace Tavi
