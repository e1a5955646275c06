/*
 * Encrypts text under a pass phrase into one Base64 string and reverses it. Each record carries
 * its own salt and initialisation vector in front of the cipher text, so decryption needs only the
 * string and the pass phrase. Both directions derive the key through the same helper, which means
 * that changing the iteration count, the key length or the layout makes existing records
 * unreadable. Failures come back as an empty optional, with a reason when decrypting.
 */
#include "game/economy/Security.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <span>
#include <vector>

#include "game/economy/Base64.h"
#include "game/economy/Rijndael256.h"
#include "game/economy/Utf8.h"

namespace Tavi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The derived key is wiped when it goes out of scope.
struct DerivedKey {
    Rijndael256::Key bytes{};
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// OpenSSL takes lengths as int, so a longer pass phrase is refused before the cast could change
// its length.
bool DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt, DerivedKey& key) {
    if (passPhrase.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    return PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                                  salt.data(), static_cast<int>(salt.size()),
                                  Security::DerivationIterations,
                                  static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

// The span must hold at least 32 bytes, since copy_n does not check.
Rijndael256::Block ToBlock(std::span<const std::uint8_t> bytes) {
    Rijndael256::Block block{};
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return block;
}

}  // namespace

std::optional<Security::Entropy> Security::Generate256BitsOfRandomEntropy() {
    Entropy entropy{};
    if (RAND_bytes(entropy.data(), static_cast<int>(entropy.size())) != 1) {
        return std::nullopt;
    }
    return entropy;
}

void Security::Prepare() {
    Generate256BitsOfRandomEntropy();
    const Entropy salt{};
    DerivedKey key;
    // One iteration is enough, as the call is made for its side effects and the key is thrown
    // away.
    PKCS5_PBKDF2_HMAC_SHA1("", 0, salt.data(), static_cast<int>(salt.size()), 1,
                           static_cast<int>(key.bytes.size()), key.bytes.data());
}

std::optional<std::string> Security::Encrypt(std::string_view plainText,
                                             std::string_view passPhrase) {
    // Fresh values on every call make the same text encrypt differently each time.
    const std::optional<Entropy> salt = Generate256BitsOfRandomEntropy();
    const std::optional<Entropy> iv = Generate256BitsOfRandomEntropy();
    if (!salt || !iv) {
        return std::nullopt;
    }
    return EncryptWith(plainText, passPhrase, *salt, *iv);
}

std::optional<std::string> Security::EncryptWith(std::string_view plainText,
                                                 std::string_view passPhrase, const Entropy& salt,
                                                 const Entropy& iv) {
    DerivedKey key;
    if (!DeriveKey(passPhrase, salt, key)) {
        return std::nullopt;
    }
    const auto* plain = reinterpret_cast<const std::uint8_t*>(plainText.data());
    const Bytes cipher = Rijndael256(key.bytes).EncryptCbc({plain, plainText.size()}, ToBlock(iv));

    Bytes record;
    record.reserve(salt.size() + iv.size() + cipher.size());
    // Decrypt finds the parts by position, so this order is part of the file format.
    record.insert(record.end(), salt.begin(), salt.end());
    record.insert(record.end(), iv.begin(), iv.end());
    record.insert(record.end(), cipher.begin(), cipher.end());
    return Base64::Encode(record);
}

Security::Decrypted Security::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    const std::optional<Bytes> record = Base64::Decode(cipherText);
    if (!record) {
        return {std::nullopt, "the text is not Base64"};
    }
    constexpr std::size_t HEADER = 2 * ENTROPY_BYTES;
    // The smallest record is 96 bytes: 32 of salt, 32 of vector and one block, because even empty
    // text is padded to a full block.
    if (record->size() < HEADER + Rijndael256::BLOCK_SIZE) {
        return {std::nullopt,
                "the data is too short (" + std::to_string(record->size()) + " bytes)"};
    }
    const std::span<const std::uint8_t> bytes(*record);
    const std::span<const std::uint8_t> cipher = bytes.subspan(HEADER);
    // With the length checked here and above, an empty result from DecryptCbc can only mean wrong
    // padding.
    if (cipher.size() % Rijndael256::BLOCK_SIZE != 0) {
        return {std::nullopt, "the cipher text is not a whole number of blocks"};
    }
    DerivedKey key;
    if (!DeriveKey(passPhrase, bytes.first(ENTROPY_BYTES), key)) {
        return {std::nullopt, "the key cannot be derived"};
    }
    const Rijndael256::Block iv = ToBlock(bytes.subspan(ENTROPY_BYTES, ENTROPY_BYTES));
    const std::optional<Bytes> plain = Rijndael256(key.bytes).DecryptCbc(cipher, iv);
    if (!plain) {
        return {std::nullopt, "the padding is wrong (another pass phrase, or damaged data)"};
    }
    // Repair runs on the decrypted bytes, and its flag lets the caller report the change.
    Utf8::Repaired text =
        Utf8::Repair({reinterpret_cast<const char*>(plain->data()), plain->size()});
    return {std::move(text.text), {}, text.replacedAny};
}

}  // namespace Tavi
