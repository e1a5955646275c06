#include "game/economy/Utf8.h"

#include <cstdint>

namespace Tavi::Utf8 {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

struct Lead {
    std::size_t length;  // 0 for a byte that cannot start a sequence
    std::uint8_t secondMin;
    std::uint8_t secondMax;
};

// Second-byte ranges exclude overlong forms, surrogates and code points above U+10FFFF.
Lead Classify(std::uint8_t b) {
    if (b < 0x80)
        return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes from pos form a valid sequence (its length), or the ill-formed prefix to
// replace (returned with valid = false).
std::size_t Measure(std::string_view bytes, std::size_t pos, bool& valid) {
    const Lead lead = Classify(static_cast<std::uint8_t>(bytes[pos]));
    valid = false;
    if (lead.length == 0) {
        return 1;
    }
    std::size_t taken = 1;
    for (; taken < lead.length; ++taken) {
        if (pos + taken >= bytes.size()) {
            return taken;
        }
        const auto b = static_cast<std::uint8_t>(bytes[pos + taken]);
        const std::uint8_t low = taken == 1 ? lead.secondMin : 0x80;
        const std::uint8_t high = taken == 1 ? lead.secondMax : 0xBF;
        if (lead.length > 1 && (b < low || b > high)) {
            return taken;
        }
    }
    valid = true;
    return taken;
}

}  // namespace

Repaired Repair(std::string_view bytes) {
    Repaired result;
    result.text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        bool valid = false;
        const std::size_t length = Measure(bytes, pos, valid);
        if (valid) {
            result.text.append(bytes.substr(pos, length));
        } else {
            result.text.append(REPLACEMENT);
            result.replacedAny = true;
        }
        pos += length;
    }
    return result;
}

}  // namespace Tavi::Utf8
