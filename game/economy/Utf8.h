#pragma once

#include <string>
#include <string_view>

namespace Tavi::Utf8 {

struct Repaired {
    std::string text;
    bool replacedAny = false;
};

// Every ill-formed sequence (its longest valid start, or one byte) becomes U+FFFD, the way the
// save file's text has always been decoded.
Repaired Repair(std::string_view bytes);

}  // namespace Tavi::Utf8
