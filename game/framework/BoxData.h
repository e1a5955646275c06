#pragma once
// The cake-box names in the order boxes are handed out; each is also the name of a box
// template below "Boxes/". Read from an authored JSON text {"boxes": ["Name", ...]}.

#include <string>
#include <string_view>
#include <vector>

namespace Tavi {

struct BoxData {
    static constexpr const char* RESOURCE = "BoxData";
    static constexpr const char* TEMPLATE_FOLDER = "Boxes/";

    std::vector<std::string> boxes;

    /// Non-text and empty names are skipped with a warning naming `source`; text that is no
    /// box list gives an empty list.
    static BoxData Parse(std::string_view json, std::string_view source);
};

}  // namespace Tavi
