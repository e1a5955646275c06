#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
namespace Tavi::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
// White space is skipped; anything else outside the alphabet, or a wrong length or padding,
// gives none.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Tavi::Base64
