/*
 * Looks up interface texts by key in a table read from CSV. Loading fills a dictionary from key to
 * a list of texts, in which the position is the Language value, and then picks the language from a
 * system language name. Lookups trigger that loading on first use and answer with an empty string
 * when a text is absent. Failed lookups are logged through WarnOnce, which remembers what it has
 * reported until the table is loaded again.
 */
#include "game/framework/Localization.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/TextLayout.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/TextAsset.h"
#include "game/framework/CSVReader.h"

namespace Tavi {

std::string Localization::Get(const std::string& key) {
    if (!initialized)
        Init(Engine::SystemLanguage::Name());
    const auto entry = dict.find(key);
    if (entry == dict.end()) {
        WarnOnce(key, "localisation key '" + key + "' is missing");
        return {};
    }
    // SetLanguage refuses values out of range, so `slot` is a valid index into LANGUAGE_NAMES. The
    // list of the key can still be shorter, when its rows had fewer columns.
    const auto slot = static_cast<std::size_t>(language);
    if (slot >= entry->second.size() || entry->second[slot].empty()) {
        WarnOnce(
            key + "/" + std::string(LANGUAGE_NAMES[slot]),
            "localisation key '" + key + "' has no " + std::string(LANGUAGE_NAMES[slot]) + " text");
        return {};
    }
    return entry->second[slot];
}

std::string Localization::Format(const std::string& key, const std::string& value) {
    static constexpr std::string_view PLACEHOLDER = "{0}";
    std::string text = Get(key);
    if (text.find(PLACEHOLDER) == std::string::npos)
        return value;
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + value.size()))
        text.replace(at, PLACEHOLDER.size(), value);
    return text;
}

void Localization::Init(const std::string& systemLanguage) {
    // A missing table has been reported by the loader; every text then reads as empty.
    const auto table = Engine::Resources::Load<Engine::TextAsset>(LOCALIZATION_FILE);
    // `table` stays in scope during the call, which keeps the text behind the view alive.
    InitFromText(table ? std::string_view(table->Text()) : std::string_view(), systemLanguage);
}

void Localization::InitFromText(std::string_view table, const std::string& systemLanguage) {
    dict.clear();
    warned.clear();
    Parse(table);
    ChangeLanguage(systemLanguage);
    // Set even when the table was empty; otherwise each Get would try to load it again.
    initialized = true;
}

void Localization::Parse(std::string_view table) {
    if (table.empty()) {
        Engine::Log::Warning("the localisation table is empty");
        return;
    }
    CSVReader::LoadFromString(
        table, [this](int index, std::vector<std::string>& cells) { ReadRow(index, cells); });
    if (dict.empty())
        Engine::Log::Warning("the localisation table has no texts");
}

void Localization::ReadRow(int lineIndex, const std::vector<std::string>& cells) {
    // Row 0 is the header, row 1 a note for translators.
    if (lineIndex < 2 || cells.size() <= static_cast<std::size_t>(startData))
        return;
    // Cell 0 is the key, cell 1 is not read, and texts start at cell 2: a row of 5 cells holds 3
    // languages, with English in cell 2 and Vietnamese in cell 3.
    const std::size_t languages = cells.size() - static_cast<std::size_t>(startData);
    for (std::size_t i = 0; i < languages; ++i) {
        const std::string& text = cells[i + static_cast<std::size_t>(startData)];
        // Skipping empty cells keeps a repeated key from blanking an earlier text; a non-empty one
        // replaces it. A key whose texts are all empty never enters the dictionary and counts as
        // missing.
        if (text.empty())
            continue;
        std::vector<std::string>& slots = dict[cells[0]];
        // A later row of the same key may be wider than the first one.
        if (slots.size() < languages)
            slots.resize(languages);
        slots[i] = text;
    }
}

void Localization::ChangeLanguage(const std::string& systemLanguage) {
    // No early exit: a later match overrides an earlier one, and SetLanguage runs for each match.
    // The device name must contain the whole language name, so plain "Chinese" matches neither
    // Chinese entry.
    for (int value = 0; value < LANGUAGE_COUNT; ++value) {
        if (systemLanguage.find(LANGUAGE_NAMES[static_cast<std::size_t>(value)]) !=
            std::string::npos)
            SetLanguage(static_cast<Language>(value));
    }
}

std::string Localization::Text(const std::string& key) {
    Localization* localization = Instance();
    return localization ? localization->Get(key) : std::string();
}

void Localization::SetLanguage(Language value) {
    // Guards the LANGUAGE_TAGS index below; a refused value leaves the language and the stored
    // setting as they were.
    if (static_cast<int>(value) < 0 || static_cast<int>(value) >= LANGUAGE_COUNT) {
        Engine::Log::Warning("unknown language " + std::to_string(static_cast<int>(value)));
        return;
    }
    language = value;
    Engine::TextLayout::SetDefaultLanguage(
        std::string(LANGUAGE_TAGS[static_cast<std::size_t>(value)]));
    Engine::KeyValueStore::Shared().SetInt(LANGUAGE_KEY, static_cast<int>(value));
}

void Localization::WarnOnce(const std::string& key, const std::string& text) {
    // `insert` reports in `second` whether the key was new, so the test and the bookkeeping are
    // one step.
    if (warned.insert(key).second)
        Engine::Log::Warning(text);
}

}  // namespace Tavi
