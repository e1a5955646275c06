/*
 * Checks the Rijndael256 block cipher, its CBC mode and its padding against libmcrypt. The Mcrypt
 * wrapper runs the library on whole blocks only, so Pkcs7 pads the text before both sides are
 * compared. One test uses a stored cipher text, one compares both directions on seeded random
 * input, and two cover padded lengths and refused input. The byte helpers build the keys, vectors
 * and texts for these tests.
 */
#include "game/economy/Rijndael256.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <memory>
#include <random>

namespace {

using Tavi::Rijndael256;
using Bytes = std::vector<std::uint8_t>;

// libmcrypt's "rijndael-256" in CBC mode: the reference we must match byte for byte.
class Mcrypt {
public:
    // The casts are needed because mcrypt_module_open takes plain char pointers.
    Mcrypt(const Rijndael256::Key& key, const Rijndael256::Block& iv)
        : module(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                    const_cast<char*>("cbc"), nullptr)),
          key(key),
          iv(iv) {}
    // A failed open returns MCRYPT_FAILED, which is no module and must not be passed to close.
    ~Mcrypt() {
        if (module != MCRYPT_FAILED) {
            mcrypt_module_close(module);
        }
    }
    // A copy would hold the same module handle, and the second destructor would close it again.
    Mcrypt(const Mcrypt&) = delete;
    Mcrypt& operator=(const Mcrypt&) = delete;

    // Check this before Encrypt or Decrypt, since Run uses the module without testing it.
    bool Ok() const { return module != MCRYPT_FAILED; }
    // Whole blocks only: libmcrypt does not pad.
    Bytes Encrypt(Bytes data) { return Run(std::move(data), mcrypt_generic); }
    Bytes Decrypt(Bytes data) { return Run(std::move(data), mdecrypt_generic); }

private:
    // Each call starts the CBC chain again from the stored vector, so one object can encrypt and
    // then decrypt. The operation overwrites data in place, and deinit leaves the module open for
    // the next call.
    Bytes Run(Bytes data, int (*operation)(MCRYPT, void*, int)) {
        // The library takes non-const pointers, so it gets copies and the members keep their
        // values.
        Rijndael256::Key keyCopy = key;
        Rijndael256::Block ivCopy = iv;
        EXPECT_EQ(mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()),
                                      ivCopy.data()),
                  0);
        EXPECT_EQ(operation(module, data.data(), static_cast<int>(data.size())), 0);
        mcrypt_generic_deinit(module);
        return data;
    }

    MCRYPT module;
    Rijndael256::Key key;
    Rijndael256::Block iv;
};

Bytes Pkcs7(Bytes data) {
    // The result is 1 to 32, never 0: 33 bytes get 31 more, while 64 bytes get a whole block of
    // 32.
    const std::size_t padding = Rijndael256::BLOCK_SIZE - data.size() % Rijndael256::BLOCK_SIZE;
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    return data;
}

template <typename Container>
void Fill(Container& bytes, std::mt19937& random) {
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Testing i + 1 skips an unpaired last digit and avoids underflow on an empty string.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

template <typename Container>
Container Counting() {
    // Container must have a fixed size, because a value-initialised vector would be empty and stay
    // so.
    Container bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// Produced once with libmcrypt's rijndael-256 (ECB) for key 00..1f and block 00..1f.
TEST(Rijndael256Test, FixedVector) {
    const auto key = Counting<Rijndael256::Key>();
    Rijndael256::Block block = Counting<Rijndael256::Block>();
    const Rijndael256 cipher(key);
    // Works in place, so block now holds the cipher text that DecryptBlock turns back below.
    cipher.EncryptBlock(block);
    EXPECT_EQ(Bytes(block.begin(), block.end()),
              FromHex("623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"));
    cipher.DecryptBlock(block);
    EXPECT_EQ(block, Counting<Rijndael256::Block>());
}

TEST(Rijndael256Test, MatchesLibmcryptOnRandomKeysVectorsAndLengths) {
    // The constant seed repeats the same rounds on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        Rijndael256::Key key;
        Rijndael256::Block iv;
        Fill(key, random);
        Fill(iv, random);
        // Lengths of 0 to 200 give one to seven blocks after padding, for example 200 bytes become
        // 224.
        Bytes plain(std::uniform_int_distribution<std::size_t>(0, 200)(random));
        Fill(plain, random);

        Mcrypt reference(key, iv);
        ASSERT_TRUE(reference.Ok());
        const Rijndael256 cipher(key);
        const Bytes ours = cipher.EncryptCbc(plain, iv);
        ASSERT_EQ(ours, reference.Encrypt(Pkcs7(plain)))
            << "round " << round << ", " << plain.size() << " bytes";
        // libmcrypt leaves the padding on, so its result equals the padded text, while DecryptCbc
        // strips it.
        EXPECT_EQ(reference.Decrypt(ours), Pkcs7(plain));
        EXPECT_EQ(cipher.DecryptCbc(ours, iv), plain);
    }
}

TEST(Rijndael256Test, PaddingAlwaysAddsOneToAWholeBlock) {
    const Rijndael256 cipher(Counting<Rijndael256::Key>());
    const Rijndael256::Block iv{};
    for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 64u}) {
        // Written out apart from the cipher's own constants: 31 gives 32, 32 and 33 give 64, and
        // 64 gives 96.
        const std::size_t expected = (length / 32 + 1) * 32;
        EXPECT_EQ(cipher.EncryptCbc(Bytes(length, 'x'), iv).size(), expected) << length;
    }
}

TEST(Rijndael256Test, DecryptRefusesBadLengthsAndBadPadding) {
    const auto key = Counting<Rijndael256::Key>();
    const Rijndael256::Block iv{};
    const Rijndael256 cipher(key);
    // Zero is a multiple of 32 but is refused too, since even an empty text encrypts to one block.
    for (std::size_t length : {0u, 31u, 33u, 63u}) {
        EXPECT_FALSE(cipher.DecryptCbc(Bytes(length, 0), iv)) << length;
    }
    // Last plain block endings that are not PKCS#7.
    auto lastBlock = [](std::uint8_t fill, std::uint8_t last) {
        Bytes block(32, fill);
        block.back() = last;
        return block;
    };
    // The last byte must be 1 to 32 and be repeated that many times. 0, 33 and 255 are out of
    // range, and in the last case the three bytes before the 4 are 3.
    const Bytes badEndings[] = {lastBlock(1, 0), lastBlock(7, 33), lastBlock(200, 255),
                                lastBlock(3, 4) /* four bytes claimed, only the last one is 4 */};
    for (const Bytes& plain : badEndings) {
        // EncryptCbc would append valid padding, so the reference encrypts these blocks as they
        // are.
        Mcrypt reference(key, iv);
        EXPECT_FALSE(cipher.DecryptCbc(reference.Encrypt(plain), iv));
    }
    // A full block of padding is valid and leaves nothing.
    Mcrypt reference(key, iv);
    // The expected value is an empty text, which is a success and differs from a refusal.
    EXPECT_EQ(cipher.DecryptCbc(reference.Encrypt(Bytes(32, 32)), iv), Bytes{});
}

}  // namespace
