/*
 * Defines what the test types expose to the serializer and how they record their lifecycle. Each
 * Reflect method pairs a name with a member, and those names are the keys in the test content and
 * in dumps, so renaming one breaks the files that use it. Probe also writes its callbacks to a
 * shared journal.
 */
#include "TestComponents.h"

#include "engine/serialize/ComponentRegistry.h"

namespace SerializeTest {

// One list for the whole process, created on first use; the fixture clears it before each test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Reflect(Engine::Reflector& r) {
    r.Field("authored", authored);
    r.Field("partner", partner);
    r.Field("anchor", anchor);
    r.Field("friends", friends);
}

void Probe::Awake() {
    // Stores what is visible at this moment, so a partner whose fields are filled in only after
    // Awake would show up as a wrong number.
    partnerAtAwake = partner ? partner->authored : -1;
    Journal().push_back("Awake " + Name());
}

void Probe::OnEnable() {
    Journal().push_back("OnEnable " + Name());
}

void Probe::Start() {
    Journal().push_back("Start " + Name());
}

void Slot::Reflect(Engine::Reflector& r) {
    r.Field("count", count);
    r.Field("label", label);
    r.Field("target", target);
}

void AllFields::Reflect(Engine::Reflector& r) {
    r.Field("flag", flag);
    r.Field("whole", whole);
    r.Field("mask", mask);
    r.Field("ratio", ratio);
    r.Field("precise", precise);
    r.Field("text", text);
    r.Field("v2", v2);
    r.Field("v3", v3);
    r.Field("v4", v4);
    r.Field("turn", turn);
    r.Field("tint", tint);
    r.Field("area", area);
    r.Field("mood", mood);
    r.Field("object", object);
    r.Field("transform", transform);
    r.Field("probe", probe);
    r.Field("note", note);
    r.Field("slot", slot);
    r.Field("numbers", numbers);
    r.Field("switches", switches);
    r.Field("words", words);
    r.Field("slots", slots);
    r.Field("probes", probes);
    r.Field("grid", grid);
}

void Settings::Reflect(Engine::Reflector& r) {
    r.Field("speed", speed);
    r.Field("title", title);
    r.Field("palette", palette);
    r.Field("note", note);
    r.Field("next", next);
}

// Runs in every fixture SetUp, so the same types are registered again for each test.
void RegisterTestTypes() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<Probe>();
    registry.Register<AllFields>();
    Engine::RegisterDataAsset<Settings>();
}

std::string DataDir() {
    return FROSTING_TEST_DATA_DIR "/data";
}

}  // namespace SerializeTest
