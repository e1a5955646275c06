// The cake-box list on arbitrary text: a list of non-empty names or an empty one, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/QuietLog.h"
#include "game/framework/BoxData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (const std::string& name : Tavi::BoxData::Parse(text, "fuzz").boxes) {
        if (name.empty())
            __builtin_trap();
    }
    return 0;
}
