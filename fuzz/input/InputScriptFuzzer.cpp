// The input-script reader on arbitrary text, then played into a world for a few frames: no
// crash, and every event it keeps is one the input system can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "fuzz/support/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const Engine::InputScript script = Engine::InputScript::Parse(text, "fuzz");
    for (const Engine::ScriptedEvent& e : script.Events()) {
        if (!std::isfinite(e.event.position.x) || !std::isfinite(e.event.position.y))
            __builtin_trap();
    }
    Engine::World world;
    script.Play(world);
    for (int frame = 0; frame < 8; ++frame)
        world.Tick(0.02f);
    return 0;
}
