#pragma once
// UTF-8 to code points; broken sequences become U+FFFD so bad text never stops drawing.

#include <string_view>
#include <vector>

namespace Engine {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;
    static std::vector<char32_t> Decode(std::string_view text);
};

}  // namespace Engine
