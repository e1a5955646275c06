/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions. Decoding drops white
 * space first, checks the shape of what remains, and only then lets OpenSSL fill a buffer sized
 * from that length. Encoding answers input that is too long with an empty string, while decoding
 * answers bad text with none.
 */
#include "game/economy/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace Tavi::Base64 {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Length a multiple of four, the alphabet only, and at most two "=" at the very end.
bool IsWellFormed(std::string_view text) {
    if (text.size() % 4 != 0) {
        return false;
    }
    // When every character is "=", or there are none, npos + 1 wraps to 0: empty text passes,
    // "====" fails the next test.
    const std::size_t body = text.find_last_not_of('=') + 1;
    if (text.size() - body > 2) {
        return false;
    }
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(body), IsAlphabet);
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for every three bytes must still fit the int that OpenSSL returns.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) {
        return {};
    }
    // Each started group of three bytes takes four characters, and OpenSSL adds a terminating NUL:
    // 4 bytes need 8 + 1.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return !IsSpace(c); });
    if (!IsWellFormed(compact) || compact.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(compact.size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                        static_cast<int>(compact.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // OpenSSL counts the bytes that "=" stands for; they are not data.
    const auto padding = static_cast<std::size_t>(std::count(
        compact.end() - std::min<std::ptrdiff_t>(2, compact.size()), compact.end(), '='));
    // "TQ==" decodes to 3 bytes; less 2 for the padding, 1 remains.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace Tavi::Base64
