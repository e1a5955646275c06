#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Tavi {

// Rijndael with a 32-byte block and a 32-byte key (14 rounds), in CBC mode with PKCS#7 padding.
// This is not AES-256: AES fixes the block at 16 bytes, and no maintained library offers the
// wide block the save file has always used.
class Rijndael256 {
public:
    static constexpr std::size_t BLOCK_SIZE = 32;
    static constexpr std::size_t KEY_SIZE = 32;
    using Block = std::array<std::uint8_t, BLOCK_SIZE>;
    using Key = std::array<std::uint8_t, KEY_SIZE>;

    explicit Rijndael256(const Key& key);

    void EncryptBlock(Block& block) const;
    void DecryptBlock(Block& block) const;

    // The result is a whole number of blocks, one to 32 bytes longer than plain.
    std::vector<std::uint8_t> EncryptCbc(std::span<const std::uint8_t> plain,
                                         const Block& iv) const;
    // None when the length is not a positive multiple of the block or the padding is wrong.
    std::optional<std::vector<std::uint8_t>> DecryptCbc(std::span<const std::uint8_t> cipher,
                                                        const Block& iv) const;

private:
    static constexpr int ROUNDS = 14;
    std::array<Block, ROUNDS + 1> roundKeys{};
};

}  // namespace Tavi
