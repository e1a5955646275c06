/*
 * Encrypts and decrypts byte buffers with the wide-block Rijndael cipher, using tables computed at
 * compile time from finite-field arithmetic. The constructor expands the key into fifteen round
 * keys, which the block routines only read afterwards, so one object can serve many messages. The
 * CBC routines pad or unpad, cut the buffer into blocks and chain them around the block routines.
 * Decryption undoes the steps in reverse order with the round keys taken from last to first, so a
 * change to a forward step needs the same change in its inverse.
 */
#include "game/economy/Rijndael256.h"

#include <algorithm>

namespace Tavi {
namespace {

using Byte = std::uint8_t;
using Block = Rijndael256::Block;

// Columns of four bytes; byte (row r, column c) of a block sits at r + 4c.
constexpr int COLUMNS = 8;
// Row r moves left by this many columns for the 8-column block.
constexpr std::array<int, 4> ROW_SHIFT{0, 1, 3, 4};

// Doubles a value in GF(2^8). A bit shifted out of the byte is folded back in: 0x80 becomes 0x100,
// the XOR with 0x1b gives 0x11b, and the cast keeps 0x1b.
constexpr Byte Xtime(Byte x) {
    return static_cast<Byte>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0));
}

// Shift-and-add multiplication in which adding is XOR: for 3 times 3 the low bit takes 3, a
// doubles to 6, the next bit takes 6, and 3 ^ 6 returns 5.
constexpr Byte Multiply(Byte a, Byte b) {
    Byte product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = Xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr Byte Inverse(Byte x) {
    // x^254 is the multiplicative inverse in GF(2^8); 0 maps to 0.
    Byte result = 1;
    Byte power = x;
    // 254 is 11111110 in binary, so the first turn only squares and the other seven multiply in
    // x^2, x^4 and so on up to x^128, whose exponents add up to 254.
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = Multiply(result, power);
        }
        power = Multiply(power, power);
    }
    return result;
}

constexpr Byte RotateLeft(Byte x, int n) {
    return static_cast<Byte>((x << n) | (x >> (8 - n)));
}

// For x = 1 the inverse is 1, its rotations are 2, 4, 8 and 16, the XOR of all five is 0x1f, and
// 0x1f ^ 0x63 gives 0x7c.
constexpr std::array<Byte, 256> MakeSubstitution() {
    std::array<Byte, 256> box{};
    for (int x = 0; x < 256; ++x) {
        const Byte inv = Inverse(static_cast<Byte>(x));
        box[x] = static_cast<Byte>(inv ^ RotateLeft(inv, 1) ^ RotateLeft(inv, 2) ^
                                   RotateLeft(inv, 3) ^ RotateLeft(inv, 4) ^ 0x63);
    }
    return box;
}

// Leaves no gaps only because box is a permutation of 0..255; a repeated value would overwrite one
// entry and leave another at 0.
constexpr std::array<Byte, 256> MakeInverse(const std::array<Byte, 256>& box) {
    std::array<Byte, 256> inverse{};
    for (int x = 0; x < 256; ++x) {
        inverse[box[x]] = static_cast<Byte>(x);
    }
    return inverse;
}

constexpr std::array<Byte, 256> SBOX = MakeSubstitution();
constexpr std::array<Byte, 256> INV_SBOX = MakeInverse(SBOX);
// Stops the build if a change to the field arithmetic alters these entries, before it can make
// stored data undecipherable.
static_assert(SBOX[0x00] == 0x63 && SBOX[0x01] == 0x7c && SBOX[0x53] == 0xed && SBOX[0xff] == 0x16);

// Precomputes one factor so that mixing a column costs lookups instead of loops. Factors 2 and 3
// serve encryption, the other four its inverse.
constexpr std::array<Byte, 256> MultiplyTable(Byte factor) {
    std::array<Byte, 256> table{};
    for (int x = 0; x < 256; ++x) {
        table[x] = Multiply(static_cast<Byte>(x), factor);
    }
    return table;
}

constexpr auto MUL2 = MultiplyTable(2);
constexpr auto MUL3 = MultiplyTable(3);
constexpr auto MUL9 = MultiplyTable(9);
constexpr auto MUL11 = MultiplyTable(11);
constexpr auto MUL13 = MultiplyTable(13);
constexpr auto MUL14 = MultiplyTable(14);

void AddRoundKey(Block& state, const Block& key) {
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] ^= key[i];
    }
}

void SubBytes(Block& state, const std::array<Byte, 256>& box) {
    for (Byte& b : state) {
        b = box[b];
    }
}

void ShiftRows(Block& state) {
    // Bytes are read from a copy because the row is overwritten as it moves: in row 3 column 0
    // takes the byte of column 4, and column 4 then needs the old byte of column 0.
    const Block old = state;
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            state[r + 4 * c] = old[r + 4 * ((c + ROW_SHIFT[r]) % COLUMNS)];
        }
    }
}

// Applies the index formula of ShiftRows to the side written to, which sends each byte back where
// it came from.
void InvShiftRows(Block& state) {
    const Block old = state;
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            state[r + 4 * ((c + ROW_SHIFT[r]) % COLUMNS)] = old[r + 4 * c];
        }
    }
}

void MixColumns(Block& state) {
    for (int c = 0; c < COLUMNS; ++c) {
        Byte* col = &state[4 * c];
        const Byte a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = MUL2[a0] ^ MUL3[a1] ^ a2 ^ a3;
        col[1] = a0 ^ MUL2[a1] ^ MUL3[a2] ^ a3;
        col[2] = a0 ^ a1 ^ MUL2[a2] ^ MUL3[a3];
        col[3] = MUL3[a0] ^ a1 ^ a2 ^ MUL2[a3];
    }
}

void InvMixColumns(Block& state) {
    for (int c = 0; c < COLUMNS; ++c) {
        Byte* col = &state[4 * c];
        const Byte a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = MUL14[a0] ^ MUL11[a1] ^ MUL13[a2] ^ MUL9[a3];
        col[1] = MUL9[a0] ^ MUL14[a1] ^ MUL11[a2] ^ MUL13[a3];
        col[2] = MUL13[a0] ^ MUL9[a1] ^ MUL14[a2] ^ MUL11[a3];
        col[3] = MUL11[a0] ^ MUL13[a1] ^ MUL9[a2] ^ MUL14[a3];
    }
}

void XorInto(Block& target, const Block& other) {
    AddRoundKey(target, other);
}

// The span must hold at least one block; bytes after the first 32 are ignored, so callers can pass
// the whole rest of a buffer.
Block LoadBlock(std::span<const Byte> bytes) {
    Block block{};
    std::copy_n(bytes.begin(), Rijndael256::BLOCK_SIZE, block.begin());
    return block;
}

}  // namespace

Rijndael256::Rijndael256(const Key& key) {
    // Key expansion: Nk = 8 words of key, Nb = 8 words per round key.
    constexpr int KEY_WORDS = 8;
    // 8 columns times 15 round keys make 120 words.
    constexpr int TOTAL_WORDS = COLUMNS * (ROUNDS + 1);
    std::array<std::array<Byte, 4>, TOTAL_WORDS> words{};
    for (int i = 0; i < KEY_WORDS; ++i) {
        std::copy_n(key.begin() + 4 * i, 4, words[i].begin());
    }
    // Doubled after each use, at words 8, 16 and so on: 1, 2, 4 up to 0x80, after which Xtime
    // wraps it to 0x1b.
    Byte roundConstant = 1;
    for (int i = KEY_WORDS; i < TOTAL_WORDS; ++i) {
        std::array<Byte, 4> temp = words[i - 1];
        if (i % KEY_WORDS == 0) {
            std::rotate(temp.begin(), temp.begin() + 1, temp.end());
            for (Byte& b : temp) {
                b = SBOX[b];
            }
            temp[0] ^= roundConstant;
            roundConstant = Xtime(roundConstant);
        } else if (i % KEY_WORDS == 4) {
            // Halfway through each group of eight words the bytes are substituted again, without
            // the rotation or the round constant.
            for (Byte& b : temp) {
                b = SBOX[b];
            }
        }
        for (int j = 0; j < 4; ++j) {
            words[i][j] = words[i - KEY_WORDS][j] ^ temp[j];
        }
    }
    for (int round = 0; round <= ROUNDS; ++round) {
        for (int c = 0; c < COLUMNS; ++c) {
            std::copy_n(words[round * COLUMNS + c].begin(), 4, roundKeys[round].begin() + 4 * c);
        }
    }
}

void Rijndael256::EncryptBlock(Block& block) const {
    AddRoundKey(block, roundKeys[0]);
    for (int round = 1; round < ROUNDS; ++round) {
        SubBytes(block, SBOX);
        ShiftRows(block);
        MixColumns(block);
        AddRoundKey(block, roundKeys[round]);
    }
    // The last round has no MixColumns, and DecryptBlock accordingly starts without InvMixColumns.
    SubBytes(block, SBOX);
    ShiftRows(block);
    AddRoundKey(block, roundKeys[ROUNDS]);
}

void Rijndael256::DecryptBlock(Block& block) const {
    AddRoundKey(block, roundKeys[ROUNDS]);
    for (int round = ROUNDS - 1; round > 0; --round) {
        InvShiftRows(block);
        SubBytes(block, INV_SBOX);
        // The key was added after MixColumns, so it has to come off before the columns are
        // unmixed.
        AddRoundKey(block, roundKeys[round]);
        InvMixColumns(block);
    }
    InvShiftRows(block);
    SubBytes(block, INV_SBOX);
    AddRoundKey(block, roundKeys[0]);
}

std::vector<std::uint8_t> Rijndael256::EncryptCbc(std::span<const std::uint8_t> plain,
                                                  const Block& iv) const {
    // Runs from 1 to 32 and is never 0, so the last byte always tells how much to remove: 5 bytes
    // get 27 more, and 32 bytes get a full extra block.
    const std::size_t padding = BLOCK_SIZE - plain.size() % BLOCK_SIZE;
    std::vector<Byte> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), padding, static_cast<Byte>(padding));

    std::vector<Byte> cipher(padded.size());
    Block chain = iv;
    for (std::size_t offset = 0; offset < padded.size(); offset += BLOCK_SIZE) {
        Block block = LoadBlock(std::span(padded).subspan(offset));
        XorInto(block, chain);
        EncryptBlock(block);
        std::copy(block.begin(), block.end(), cipher.begin() + static_cast<std::ptrdiff_t>(offset));
        chain = block;
    }
    return cipher;
}

std::optional<std::vector<std::uint8_t>> Rijndael256::DecryptCbc(
    std::span<const std::uint8_t> cipher, const Block& iv) const {
    if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0) {
        return std::nullopt;
    }
    std::vector<Byte> plain(cipher.size());
    Block chain = iv;
    for (std::size_t offset = 0; offset < cipher.size(); offset += BLOCK_SIZE) {
        const Block encrypted = LoadBlock(cipher.subspan(offset));
        Block block = encrypted;
        DecryptBlock(block);
        XorInto(block, chain);
        std::copy(block.begin(), block.end(), plain.begin() + static_cast<std::ptrdiff_t>(offset));
        // The next block was chained to this cipher block, not to its decrypted form, hence the
        // untouched copy.
        chain = encrypted;
    }
    const std::size_t padding = plain.back();
    // The range is tested first, because a padding above 32 could move the start of all_of before
    // the beginning of plain.
    if (padding == 0 || padding > BLOCK_SIZE ||
        !std::all_of(plain.end() - static_cast<std::ptrdiff_t>(padding), plain.end(),
                     [padding](Byte b) { return b == padding; })) {
        return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

}  // namespace Tavi
