// The character catalogue on arbitrary text: taken with warnings or refused with the old
// entries kept, never a crash; every entry taken has an id.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "fuzz/support/QuietLog.h"
#include "game/economy/ShopData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    Engine::World world;
    Tavi::ShopData* shop = Engine::SceneObject::Create("Shop")->AddComponent<Tavi::ShopData>();
    Tavi::CharacterSkin kept;
    kept.id = "kept";
    shop->characterSkins = {kept};
    const bool taken = shop->LoadCatalogue(text, "fuzz");
    if (!taken && (shop->characterSkins.size() != 1 || shop->characterSkins[0].id != "kept"))
        __builtin_trap();
    for (const Tavi::CharacterSkin& skin : shop->characterSkins) {
        if (skin.id.empty())
            __builtin_trap();
    }
    return 0;
}
