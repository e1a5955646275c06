// Feeds arbitrary bytes to the save-file reader twice: as the file's text (Base64, cipher,
// padding) and as the decrypted record, wrapped in a valid encryption so that the JSON reader
// and its repairs are reached too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/economy/SaveFile.h"
#include "game/economy/Security.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::string_view PASS = "Qiro5807";
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);

    const Tavi::SaveFile::Loaded raw = Tavi::SaveFile::Decode(input, PASS);
    if (raw.data) {
        (void)raw.data->ToJson();
    }

    const std::optional<std::string> wrapped = Tavi::Security::EncryptWith(
        input, PASS, Tavi::Security::Entropy{}, Tavi::Security::Entropy{});
    if (wrapped) {
        const Tavi::SaveFile::Loaded loaded = Tavi::SaveFile::Decode(*wrapped, PASS);
        if (loaded.data) {
            // Whatever was read must write and read back the same.
            const Tavi::SaveFile::Loaded again =
                Tavi::SaveFile::Decode(Tavi::SaveFile::Encode(*loaded.data, PASS).value(), PASS);
            if (!again.data || !again.warning.empty() ||
                again.data->ToJson() != loaded.data->ToJson()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
