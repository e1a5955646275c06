#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavi {

// The save file's encryption: Base64 of salt (32 bytes), initialisation vector (32 bytes) and
// cipher text; the key is PBKDF2-HMAC-SHA1 of the pass phrase (1000 rounds, 32 bytes) and the
// cipher Rijndael with a 256-bit block in CBC mode with PKCS#7 padding.
class Security {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;
    static constexpr std::size_t ENTROPY_BYTES = Keysize / 8;
    using Entropy = std::array<std::uint8_t, ENTROPY_BYTES>;

    struct Decrypted {
        std::optional<std::string> text;  // none when the input cannot be decrypted
        std::string error;                // why not
        bool repairedEncoding = false;    // bytes that were not UTF-8 became U+FFFD
    };

    // None only when the system's random generator fails.
    static std::optional<Entropy> Generate256BitsOfRandomEntropy();
    // None only when the system's random generator or key derivation fails.
    static std::optional<std::string> Encrypt(std::string_view plainText,
                                              std::string_view passPhrase);
    // Encrypt with a given salt and vector, for reproducible output.
    static std::optional<std::string> EncryptWith(std::string_view plainText,
                                                  std::string_view passPhrase, const Entropy& salt,
                                                  const Entropy& iv);
    static Decrypted Decrypt(std::string_view cipherText, std::string_view passPhrase);
    // Seeds the random generator and loads the key derivation, which the first use would
    // otherwise do inside a frame. Call once at start.
    static void Prepare();
};

}  // namespace Tavi
