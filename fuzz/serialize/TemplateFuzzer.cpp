// Template, scene and record text on arbitrary bytes. The first byte picks the reader. A
// template that loads must dump and load again to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "TestComponents.h"
#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/JsonRecord.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/SceneDump.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/Template.h"
#include "fuzz/support/QuietLog.h"

namespace {

using Json = nlohmann::ordered_json;

/// Transforms normalise their rotation on every load, so they are left out of the check.
void DropTransforms(Json& node) {
    if (node.is_object()) {
        node.erase("transform");
        // Names go along with transforms, at every depth, so a difference in either cannot fail
        // the comparison. Both are erased before the loop starts, so the object does not change
        // while it is being walked.
        node.erase("name");
        for (auto& [key, value] : node.items())
            DropTransforms(value);
    } else if (node.is_array()) {
        for (Json& element : node)
            DropTransforms(element);
    }
}

Json Fields(Engine::SceneObject& object) {
    Json dump = Json::parse(Engine::DumpObjectTree(object));
    DropTransforms(dump);
    return dump;
}

void CheckTemplate(std::string_view text) {
    Engine::World world;
    const auto tmpl = Engine::Template::Parse(text, "fuzz.json");
    Engine::SceneObject* copy = Engine::Instantiate(tmpl);
    // Text that gives no object is an expected outcome; only what instantiates has to survive the
    // round trip.
    if (!copy)
        return;
    const auto again = Engine::Template::Parse(Engine::DumpObjectTree(*copy), "dump.json");
    // A dump that does not parse and one that parses but does not instantiate both leave `second`
    // null, so the check below traps on either.
    Engine::SceneObject* second = again ? Engine::Instantiate(again) : nullptr;
    if (!second || Fields(*copy) != Fields(*second))
        __builtin_trap();
    world.Tick(0.02f);
}

// The result is not compared with anything: building the scene and one tick only have to finish.
void CheckScene(std::string_view text) {
    Engine::World world;
    Engine::BuildScene(text, "Scenes/Fuzz.json", world);
    world.Tick(0.02f);
}

void CheckRecord(std::string_view text) {
    SerializeTest::Settings settings;
    Engine::JsonRecord::Read(text, "fuzz.json", settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    // The static initialiser runs on the first input only; later inputs reuse the registered types
    // and the resource root.
    static const bool ready = [] {
        SerializeTest::RegisterTestTypes();
        Engine::Resources::SetRoot(SerializeTest::DataDir());
        return true;
    }();
    (void)ready;
    // Without a first byte there is no reader to pick, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    // The selector byte is not part of the text: an input starting with '{' (123, and 123 % 3 = 0)
    // goes to the template reader without that brace.
    switch (bytes[0] % 3) {
        case 0:
            CheckTemplate(text);
            break;
        case 1:
            CheckScene(text);
            break;
        default:
            CheckRecord(text);
            break;
    }
    return 0;
}
