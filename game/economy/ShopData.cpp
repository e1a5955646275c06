/*
 * Supplies the list of character skins, written inline or read from a JSON catalogue. The first
 * request for the list triggers the read, and later requests return the stored entries until
 * another catalogue is set. Parsing is lenient per entry and strict about the outer shape: a bad
 * entry costs a warning, while a text of the wrong shape leaves the current list alone.
 */
#include "game/economy/ShopData.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/serialize/TextAsset.h"

namespace Tavi {
namespace {

using nlohmann::json;

std::optional<Engine::Color> HexColor(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 255 and is overwritten only by the nine-character form: #FF8000 gives 255,
    // 128, 0, 255.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const char* first = text.data() + 1 + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
        // Checking the end as well catches half-read pairs: in "1g" the parse succeeds after one
        // digit but stops short.
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
    }
    return Engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Engine::Color> ListColor(const json& list) {
    if (list.size() != 3 && list.size() != 4) {
        return std::nullopt;
    }
    // Alpha stays 1 when the list has three numbers.
    std::array<float, 4> v{0, 0, 0, 1};
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_number()) {
            return std::nullopt;
        }
        v[i] = list[i].get<float>();
    }
    return Engine::Color(v[0], v[1], v[2], v[3]);
}

std::optional<Engine::Color> ReadColor(const json& value) {
    if (value.is_string()) {
        return HexColor(value.get_ref<const std::string&>());
    }
    return value.is_array() ? ListColor(value) : std::nullopt;
}

// A member that is missing or not a string reads as empty, so an entry with a numeric id counts as
// having none.
std::string Text(const json& entry, const char* name) {
    const auto found = entry.find(name);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A result can come with a problem: without an id the entry is dropped, but with an unreadable
// colour it is kept in its default colour.
std::optional<CharacterSkin> ReadEntry(const json& entry, std::string& problem) {
    if (!entry.is_object() || Text(entry, "id").empty()) {
        problem = "an entry without an id";
        return std::nullopt;
    }
    CharacterSkin skin;
    skin.id = Text(entry, "id");
    skin.image = Text(entry, "image");
    skin.name = Text(entry, "name");
    if (const auto color = entry.find("color"); color != entry.end()) {
        if (const std::optional<Engine::Color> read = ReadColor(*color)) {
            skin.color = *read;
        } else {
            problem = "character " + skin.id + " has an unreadable colour";
        }
    }
    return skin;
}

}  // namespace

void ShopData::Reflect(Engine::Reflector& r) {
    r.Field("characterSkins", characterSkins);
    r.Field("catalogue", catalogue);
}

const std::vector<CharacterSkin>& ShopData::CharacterSkins() {
    if (catalogue && catalogue != read) {
        // Set before loading, so a catalogue that fails is not parsed and logged again on each
        // call.
        read = catalogue;
        const std::string& path = catalogue->ResourcePath();
        LoadCatalogue(catalogue->Text(), path.empty() ? "the character catalogue" : path);
    }
    return characterSkins;
}

bool ShopData::LoadCatalogue(std::string_view text, std::string_view source) {
    std::string error;
    const json root = Engine::BoundedJson::Parse<json>(text, error).value_or(json());
    const auto list = root.is_object() ? root.find("characterSkins") : root.end();
    // The object test comes first, so that list is dereferenced only when it points at a member.
    // Text that cannot be parsed became a null value above and ends here too.
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        Engine::Log::Warning("[ShopData] " + std::string(source) + " is no character catalogue" +
                             (error.empty() ? std::string() : " (" + error + ")"));
        return false;
    }
    std::vector<CharacterSkin> skins;
    for (const json& entry : *list) {
        std::string problem;
        if (std::optional<CharacterSkin> skin = ReadEntry(entry, problem)) {
            skins.push_back(std::move(*skin));
        }
        if (!problem.empty()) {
            Engine::Log::Warning("[ShopData] " + std::string(source) + ": " + problem);
        }
    }
    // Replaced in one go after the loop, which ends references to the old entries. An empty array
    // is a valid catalogue and empties the list.
    characterSkins = std::move(skins);
    return true;
}

}  // namespace Tavi
