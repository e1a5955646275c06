// The cross-promotion list comes from a server we do not control: any text must give a list
// or nothing, never crash, and a list it gives must read the same when parsed again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/QuietLog.h"
#include "game/services/MiniXPromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto list = Tavi::MiniXPromoList::Parse(text);
    const auto again = Tavi::MiniXPromoList::Parse(text);
    if (list.has_value() != again.has_value())
        __builtin_trap();
    if (!list)
        return 0;
    if (list->items.size() != again->items.size() || list->Available() != again->Available())
        __builtin_trap();
    for (const auto& item : list->items) {
        if (!item)
            __builtin_trap();
        (void)Tavi::MiniXPromoItem::IsBareFileName(item->file);
    }
    return 0;
}
