/*
 * Checks the encrypted save text against records built with OpenSSL and libmcrypt.
 * ReferenceEncrypt derives the key, pads, encrypts and encodes without using the game's cipher,
 * and its output must match EncryptWith exactly and be readable by Decrypt. EncryptWith takes the
 * salt and vector from the caller and so gives repeatable text, while Encrypt draws its own for
 * each call. The remaining tests cover refused input and text that is not valid UTF-8.
 */
#include "game/economy/Security.h"

#include <gtest/gtest.h>
#include <mcrypt.h>
#include <openssl/evp.h>

#include <random>

#include "game/economy/Base64.h"

namespace {

using Tavi::Security;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* PASS = "Qiro5807";

// A record as the game writes it, and its save-file text, made once with OpenSSL's PBKDF2 and
// libmcrypt's rijndael-256 (not our cipher) for salt a0 a1 .. bf and vector 40 43 46 .. 9d.
constexpr const char* FIXED_JSON =
    R"({"nCoins":1250,"level":14,"rwLevel":12,"iceLevel":1,"tutorialActived":[true,true,false,true,false,false],)"
    R"("firstShowButtonShop":false,"characterSkin":"mint","characterSkins":["classic","mint"],"keyAmount":2,)"
    R"("boxes":[{"name":"BoxPink","upgraded":true},{"name":"BoxBlue","upgraded":false}],"buyCharCount":1})";
// The compiler joins these pieces into one string, so the breaks add no characters to the save
// text.
constexpr const char* FIXED_SAVE =
    "oKGio6SlpqeoqaqrrK2ur7CxsrO0tba3uLm6u7y9vr9AQ0ZJTE9SVVhbXmFkZ2ptcHN2eXx/"
    "goWIi46RlJeanUN+zrgMm7rs"
    "iq2l0SAPJQuI6iV9mUiEtbU90nQW3ynyJzfd41d7LNzAYvzluNf9B59NPKJcDujawLG4wxiNK10Iq7alm89xfbjsI14mWh"
    "mu"
    "6sSWjbFqFEA4H4ofGTHYiq6zuLeXT1cRG1FtSlHwFbelRve+"
    "C5OhE6QjkLjlFqy9srSgZyx04hayBH9YbB8QmN4dV2TlCprZ"
    "n++h0b9LDsMtgqo+jxGWMxVsdQK9oXkftd7wvhVlRL/Idnomh/"
    "LHBYcK0QqkBjM9Ina7tORhyiqhbuqVs+Qscp43VyjZAujQ"
    "yor1SIvpt7L5Jqumvz9S1kI0CGMp9jZ86UYBi3uZJ/DHXriLM8moAFPxF8uMnX2w/"
    "ovJS964Wu8PHgbS7tQxgBQQ8wzJKx3h"
    "FMzcfpP0SeWjTiRqUXmlScLNONUEvc5H";

Security::Entropy FixedSalt() {
    Security::Entropy salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) {
        // The last index, 31, gives bf, so no value wraps and all the bytes differ.
        salt[i] = static_cast<std::uint8_t>(0xa0 + i);
    }
    return salt;
}

Security::Entropy FixedIv() {
    Security::Entropy iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) {
        // Steps of three end at 40 + 5d = 9d in hex, again without wrapping. The vector differs
        // from the salt at each index, so swapping the two would change the result.
        iv[i] = static_cast<std::uint8_t>(0x40 + 3 * i);
    }
    return iv;
}

// Builds save-file text the way an independent implementation would: OpenSSL PBKDF2, libmcrypt.
std::string ReferenceEncrypt(const std::string& plain, const std::string& pass, Bytes salt,
                             Bytes iv) {
    std::uint8_t key[32];
    // The key depends on the pass phrase and the salt. The 1000 rounds and the 32-byte key length
    // are part of the file format: changing either makes existing saves undecryptable.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(), 32,
                                     1000, 32, key),
              1);
    Bytes data(plain.begin(), plain.end());
    // Always 1 to 32 bytes: a text of 300 bytes gets 20, and one of 64 gets a full block.
    const std::size_t padding = 32 - data.size() % 32;
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                       const_cast<char*>("cbc"), nullptr);
    EXPECT_TRUE(module != MCRYPT_FAILED);
    // The library takes a non-const pointer, so it works on a copy and the vector stored in the
    // record below stays as given.
    Bytes ivCopy = iv;
    mcrypt_generic_init(module, key, 32, ivCopy.data());
    // Encrypts in place, so data must already be padded to whole blocks here and holds cipher text
    // afterwards.
    mcrypt_generic(module, data.data(), static_cast<int>(data.size()));
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    // The record is the salt in bytes 0 to 31, the vector in 32 to 63 and the cipher text from 64
    // on. Decrypt needs the first two in the clear to derive the key and start the chain.
    Bytes record = salt;
    record.insert(record.end(), iv.begin(), iv.end());
    record.insert(record.end(), data.begin(), data.end());
    return Tavi::Base64::Encode(record);
}

TEST(SecurityTest, FixedVectorBothWays) {
    EXPECT_EQ(Security::EncryptWith(FIXED_JSON, PASS, FixedSalt(), FixedIv()), FIXED_SAVE);
    const Security::Decrypted decrypted = Security::Decrypt(FIXED_SAVE, PASS);
    ASSERT_TRUE(decrypted.text) << decrypted.error;
    EXPECT_EQ(*decrypted.text, FIXED_JSON);
    // The text is valid UTF-8, so Decrypt must hand it back without marking a repair.
    EXPECT_FALSE(decrypted.repairedEncoding);
}

TEST(SecurityTest, ReadsWhatLibmcryptWritesForRandomPassPhrasesAndTexts) {
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        // Pass phrases have at least one character and no spaces, whereas texts may contain spaces
        // or be empty. An empty text still yields one block, made up of padding alone.
        std::string pass(std::uniform_int_distribution<std::size_t>(1, 16)(random), ' ');
        for (char& c : pass) {
            c = static_cast<char>(std::uniform_int_distribution<int>('!', '~')(random));
        }
        std::string plain(std::uniform_int_distribution<std::size_t>(0, 300)(random), ' ');
        for (char& c : plain) {
            c = static_cast<char>(std::uniform_int_distribution<int>(' ', '~')(random));
        }
        Bytes salt(32), iv(32);
        for (auto* bytes : {&salt, &iv}) {
            for (auto& b : *bytes) {
                b = static_cast<std::uint8_t>(random());
            }
        }
        const std::string reference = ReferenceEncrypt(plain, pass, salt, iv);
        const Security::Decrypted decrypted = Security::Decrypt(reference, pass);
        ASSERT_TRUE(decrypted.text) << decrypted.error;
        EXPECT_EQ(*decrypted.text, plain);
        // EncryptWith wants fixed-size arrays, while the reference builder takes vectors, so the
        // same 32 bytes are copied across.
        Security::Entropy saltArray, ivArray;
        std::copy(salt.begin(), salt.end(), saltArray.begin());
        std::copy(iv.begin(), iv.end(), ivArray.begin());
        // Equality of the whole text checks key derivation, padding, layout and encoding in the
        // writing direction too.
        EXPECT_EQ(Security::EncryptWith(plain, pass, saltArray, ivArray), reference);
    }
}

TEST(SecurityTest, EverySaveDrawsNewSaltAndVector) {
    const std::optional<std::string> first = Security::Encrypt(FIXED_JSON, PASS);
    const std::optional<std::string> second = Security::Encrypt(FIXED_JSON, PASS);
    // Both results are dereferenced below, so a failed encryption has to end the test here.
    ASSERT_TRUE(first && second);
    const auto a = Tavi::Base64::Decode(*first);
    const auto b = Tavi::Base64::Decode(*second);
    ASSERT_TRUE(a && b);
    // Equal texts give equal lengths, because the salt, the vector and the padding depend on no
    // random size.
    EXPECT_EQ(a->size(), b->size());
    // What follows the 64 bytes of salt and vector must be whole 32-byte blocks.
    EXPECT_EQ((a->size() - 64) % 32, 0u);
    // The first 32 bytes are the salt and the next 32 the vector. They are compared separately, so
    // reusing just one of them is noticed.
    EXPECT_FALSE(std::equal(a->begin(), a->begin() + 32, b->begin()));
    EXPECT_FALSE(std::equal(a->begin() + 32, a->begin() + 64, b->begin() + 32));
    EXPECT_EQ(Security::Decrypt(*first, PASS).text, FIXED_JSON);
    EXPECT_EQ(Security::Decrypt(*second, PASS).text, FIXED_JSON);
}

TEST(SecurityTest, RefusesWhatItCannotDecrypt) {
    const std::string save = FIXED_SAVE;
    // Cutting 44 characters removes 33 bytes, which leaves a cipher text that is no multiple of
    // 32. The salt, vector and both pass phrases are constant, so decrypting with the other one
    // gives the same outcome on every run.
    const std::pair<std::string, std::string> cases[] = {
        {"", PASS},
        {"not base64 at all", PASS},
        {save.substr(0, 64), PASS},                // salt and vector only
        {save.substr(0, save.size() - 44), PASS},  // a block and a bit short
        {save, "Qiro5808"},                        // another pass phrase
    };
    for (const auto& [text, pass] : cases) {
        const Security::Decrypted decrypted = Security::Decrypt(text, pass);
        EXPECT_FALSE(decrypted.text) << text.size() << " characters with " << pass;
        EXPECT_FALSE(decrypted.error.empty());
    }
}

TEST(SecurityTest, TextThatIsNotUtf8IsRepaired) {
    // The byte ff never occurs in UTF-8. Encrypt stores it as it is, and the repair takes place
    // when the text is read back.
    const std::optional<std::string> save = Security::Encrypt("id \xff end", PASS);
    ASSERT_TRUE(save);
    const Security::Decrypted decrypted = Security::Decrypt(*save, PASS);
    // Only the bad byte is replaced, by the three bytes of U+FFFD; the text around it stays, and
    // the flag tells the caller that something changed.
    EXPECT_EQ(decrypted.text, "id \xEF\xBF\xBD end");
    EXPECT_TRUE(decrypted.repairedEncoding);
}

}  // namespace
