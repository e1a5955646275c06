#include "engine/serialize/JsonText.h"

#include "engine/core/Log.h"

namespace Engine::JsonText {

using Json = nlohmann::ordered_json;

std::optional<Json> Parse(std::string_view text, std::string_view source) {
    try {
        // Comments are allowed: designers annotate templates by hand.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 3,
        // column 7: syntax error while parsing ..."; keep the part after the id.
        std::string_view what = error.what();
        if (const std::size_t bracket = what.find("] "); bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        Log::Warning(std::string(source) + ": " + std::string(what));
    } catch (const Json::exception& error) {
        Log::Warning(std::string(source) + ": " + error.what());
    }
    return std::nullopt;
}

std::string Dump(const Json& document) {
    return document.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine::JsonText
