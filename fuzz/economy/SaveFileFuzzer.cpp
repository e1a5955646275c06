// The save-file reader on arbitrary bytes. The first byte picks the layer: the file's text
// (Base64, cipher, padding, then the record) or the decrypted text itself (UTF-8 repair, JSON
// reader and its repairs), so that inputs need not get through the cipher to reach the reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/economy/SaveFile.h"
#include "game/economy/UserData.h"
#include "game/economy/Utf8.h"

namespace {

constexpr std::string_view PASS = "Qiro5807";

// Whatever was read must write and read back the same, with nothing left to repair.
void CheckRoundTrip(const Tavi::UserData& data) {
    const std::string json = data.ToJson();
    const Tavi::ParsedUserData again = Tavi::UserData::FromJson(json);
    if (!again.data || !again.problems.empty() || again.data->ToJson() != json) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(bytes + 1), size - 1);
    if ((bytes[0] & 1) == 0) {
        const Tavi::SaveFile::Loaded loaded = Tavi::SaveFile::Decode(input, PASS);
        if (loaded.data) {
            CheckRoundTrip(*loaded.data);
        }
        return 0;
    }
    const Tavi::ParsedUserData parsed = Tavi::UserData::FromJson(Tavi::Utf8::Repair(input).text);
    if (parsed.data) {
        CheckRoundTrip(*parsed.data);
    }
    return 0;
}
