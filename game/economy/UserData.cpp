/*
 * Turns the player's record into JSON text and back. ToJson writes the members, while FromJson
 * parses the text, checks that it looks like a record and lets a Reader fill a default UserData
 * member by member. A Reader method that meets a bad value leaves the default or drops the bad
 * part and adds a line to the shared problems list, so one damaged member does not cost the rest.
 * A new stored member has to be added to ToJson, to the reads in FromJson and, to be recognised on
 * its own, to the names given to HasAny.
 */
#include "game/economy/UserData.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

#include "engine/core/BoundedJson.h"

namespace Tavi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads the members of one JSON object into a record, noting every repair.
class Reader {
public:
    // Keeps references only, so the JSON object and the problems list must outlive the reader.
    Reader(const json& object, std::vector<std::string>& problems)
        : object(object), problems(problems) {}

    bool HasAny(std::initializer_list<const char*> names) const {
        for (const char* name : names) {
            if (object.contains(name)) {
                return true;
            }
        }
        return false;
    }

    // A missing member is left at its default without a note, but one present as null or with
    // another type is noted.
    void Int(const char* name, int& field) {
        const json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        if (const std::optional<int> number = AsInt(*value)) {
            field = *number;
        } else {
            Note(std::string(name) + " is not a 32-bit integer");
        }
    }

    void Bool(const char* name, bool& field) {
        const json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        if (value->is_boolean()) {
            field = value->get<bool>();
        } else {
            Note(std::string(name) + " is not a boolean");
        }
    }

    void String(const char* name, std::string& field) {
        const json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        if (value->is_string()) {
            field = value->get<std::string>();
        } else {
            Note(std::string(name) + " is not a string");
        }
    }

    // Writes flags only once the whole list has passed, so a bad list never leaves a mixture. The
    // notes can say cleared because FromJson passes in an array that starts all false. With 6
    // flags expected, a list of 5 changes nothing and a list of 8 gives its first 6.
    void Flags(const char* name, std::array<bool, UserData::TUTORIAL_COUNT>& flags) {
        const json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array() || !std::all_of(value->begin(), value->end(), [](const json& flag) {
                return flag.is_boolean();
            })) {
            Note(std::string(name) + " is not a list of booleans; all cleared");
            return;
        }
        if (value->size() < flags.size()) {
            Note(std::string(name) + " has " + std::to_string(value->size()) +
                 " flags instead of " + std::to_string(flags.size()) + "; all cleared");
            return;
        }
        if (value->size() > flags.size()) {
            Note(std::string(name) + " has " + std::to_string(value->size()) +
                 " flags; extra ones dropped");
        }
        for (std::size_t i = 0; i < flags.size(); ++i) {
            flags[i] = (*value)[i].get<bool>();
        }
    }

    void Strings(const char* name, std::vector<std::string>& list, std::size_t limit) {
        ForEachElement(name, limit, [&](const json& element) {
            if (!element.is_string()) {
                return false;
            }
            list.push_back(element.get<std::string>());
            return true;
        });
    }

    void Boxes(const char* name, std::vector<BoxItem>& list, std::size_t limit) {
        ForEachElement(name, limit, [&](const json& element) {
            if (!element.is_object()) {
                return false;
            }
            BoxItem box;
            // The inner reader reports to the same problems list. A box with a bad or missing
            // member is still kept, with BoxItem's default there; only an element that is no
            // object is dropped.
            Reader inner(element, problems);
            inner.String("name", box.name);
            inner.Bool("upgraded", box.upgraded);
            list.push_back(std::move(box));
            return true;
        });
    }

    void NotBelowZero(const char* name, int& field) {
        if (field < 0) {
            Note(std::string(name) + " " + std::to_string(field) + " raised to 0");
            field = 0;
        }
    }

private:
    const json* Find(const char* name) const {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &*found;
    }

    // Accepts whole numbers in int range however they are written: 5 and 5.0 both give 5, while
    // 5.5 and 2147483648 give nothing.
    static std::optional<int> AsInt(const json& value) {
        if (value.is_number_integer()) {
            // The parser stores non-negative integers as unsigned. Read as int64_t,
            // 18446744073709551615 would turn into -1 and pass the range check below, so these are
            // compared as uint64_t.
            if (value.is_number_unsigned()) {
                const auto number = value.get<std::uint64_t>();
                return number <= INT_MAX ? std::optional<int>(static_cast<int>(number))
                                         : std::nullopt;
            }
            const auto number = value.get<std::int64_t>();
            return number >= INT_MIN && number <= INT_MAX
                       ? std::optional<int>(static_cast<int>(number))
                       : std::nullopt;
        }
        if (value.is_number_float()) {
            const double number = value.get<double>();
            // The range test must come before the cast, since converting an out-of-range double to
            // int is undefined.
            if (std::trunc(number) == number && number >= INT_MIN && number <= INT_MAX) {
                return static_cast<int>(number);
            }
        }
        return std::nullopt;
    }

    // accept returns false for an element of the wrong shape, which is dropped.
    template <typename Accept>
    void ForEachElement(const char* name, std::size_t limit, Accept accept) {
        const json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array()) {
            Note(std::string(name) + " is not a list; emptied");
            return;
        }
        std::size_t dropped = 0;
        std::size_t kept = 0;
        for (const json& element : *value) {
            // Tested before the element is looked at, so a list of exactly limit good entries gets
            // no note. Only kept entries count: with limit 2, the list "a", 5, "b", "c" keeps "a"
            // and "b", drops 5 and stops at "c".
            if (kept == limit) {
                Note(std::string(name) + " has " + std::to_string(value->size()) +
                     " entries; only the first " + std::to_string(limit) + " kept");
                break;
            }
            if (accept(element)) {
                ++kept;
            } else {
                ++dropped;
            }
        }
        if (dropped > 0) {
            Note(std::string(name) + ": " + std::to_string(dropped) + " malformed entries dropped");
        }
    }

    void Note(std::string problem) { problems.push_back(std::move(problem)); }

    const json& object;
    std::vector<std::string>& problems;
};

ordered_json BoxToJson(const BoxItem& box) {
    ordered_json object = ordered_json::object();
    object["name"] = box.name;
    object["upgraded"] = box.upgraded;
    return object;
}

}  // namespace

std::string UserData::ToJson() const {
    ordered_json boxList = ordered_json::array();
    for (const BoxItem& box : boxes) {
        boxList.push_back(BoxToJson(box));
    }
    // ordered_json keeps insertion order, where plain json would sort by name, so the order of
    // these assignments is the order in the saved text.
    ordered_json object = ordered_json::object();
    object["nCoins"] = nCoins;
    object["level"] = level;
    object["rwLevel"] = rwLevel;
    object["iceLevel"] = iceLevel;
    object["tutorialActived"] = tutorialActived;
    object["firstShowButtonShop"] = firstShowButtonShop;
    object["characterSkin"] = characterSkin;
    object["characterSkins"] = characterSkins;
    object["keyAmount"] = keyAmount;
    object["boxes"] = std::move(boxList);
    object["buyCharCount"] = buyCharCount;
    // Replacing ill-formed UTF-8 keeps a bad id from ever stopping a save.
    return object.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

ParsedUserData UserData::FromJson(std::string_view text) {
    ParsedUserData parsed;
    std::string error;
    const std::optional<json> document = Engine::BoundedJson::Parse<json>(text, error);
    if (!document) {
        parsed.problems.emplace_back("the text is not JSON: " + error);
        return parsed;
    }
    const json& root = *document;
    if (!root.is_object()) {
        parsed.problems.emplace_back("the JSON is not an object");
        return parsed;
    }
    Reader reader(root, parsed.problems);
    // One name is enough, whatever the type of its value: {"level":"x"} is a record with level 1
    // and one problem, whereas an object with none of the names is refused.
    if (!reader.HasAny({"nCoins", "level", "rwLevel", "iceLevel", "tutorialActived",
                        "firstShowButtonShop", "characterSkin", "characterSkins", "keyAmount",
                        "boxes", "buyCharCount"})) {
        parsed.problems.emplace_back("the JSON object has none of the record's members");
        return parsed;
    }
    UserData data;
    reader.Int("nCoins", data.nCoins);
    reader.Int("level", data.level);
    reader.Int("rwLevel", data.rwLevel);
    reader.Int("iceLevel", data.iceLevel);
    reader.Flags("tutorialActived", data.tutorialActived);
    reader.Bool("firstShowButtonShop", data.firstShowButtonShop);
    reader.String("characterSkin", data.characterSkin);
    reader.Strings("characterSkins", data.characterSkins, MAX_CHARACTER_SKINS);
    reader.Int("keyAmount", data.keyAmount);
    reader.Boxes("boxes", data.boxes, MAX_BOXES);
    reader.Int("buyCharCount", data.buyCharCount);

    // Runs after the reads because Int accepts negative numbers: a stored nCoins of -5 is read as
    // -5, then raised to 0 with a note.
    reader.NotBelowZero("level", data.level);
    reader.NotBelowZero("nCoins", data.nCoins);
    reader.NotBelowZero("keyAmount", data.keyAmount);
    reader.NotBelowZero("buyCharCount", data.buyCharCount);
    // Set last, so each early return above leaves data empty with the reason in problems.
    parsed.data = std::move(data);
    return parsed;
}

}  // namespace Tavi
