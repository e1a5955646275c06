/*
 * Copies a small object tree in two ways, directly and through its JSON dump, and holds both
 * copies to the same expectations. The fixture fills one AllFields component with awkward values
 * and with references to its own root and child. The parameterized test then checks that values
 * are equal, that references lead into the copy and not back to the source, and that nothing was
 * logged as a warning. A separate test dumps a whole world and follows a reference from a scene
 * object to a kept-alive one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/SceneDump.h"
#include "engine/serialize/Template.h"

namespace SerializeTest {
namespace {

using Engine::SceneObject;

// One way to copy a tree. The name becomes part of the generated test's name, so it must be unique
// in the suite and hold only letters, digits and underscores.
struct CopyWay {
    const char* name;
    std::function<SceneObject*(SceneObject&)> copy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CopyWay;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const CopyWay& c, std::ostream* os) {
    *os << c.name;
}

/// Every field kind with values that are easy to get wrong, referring into its own tree.
class RoundTripTest : public SerializeFixture, public ::testing::WithParamInterface<CopyWay> {
protected:
    // The base SetUp has to run first: it registers Probe and AllFields and sets the resource root
    // from which the note is loaded below.
    void SetUp() override {
        SerializeFixture::SetUp();
        root = SceneObject::Create("Root");
        // Target must stay the first child of root, because the test finds its copy with
        // GetChild(0).
        target = SceneObject::Create("Target", &root->GetTransform());
        target->AddComponent<Probe>()->authored = 9;
        fields = root->AddComponent<AllFields>();
        AllFields& f = *fields;
        f.flag = true;
        f.whole = -123456;
        // 4294967295 doesn't fit a signed 32-bit integer, so a path that goes through int would
        // lose it.
        f.mask = std::numeric_limits<std::uint32_t>::max();
        // 0.1 has no exact binary form. The test compares with EXPECT_EQ, so the dump must write
        // enough digits to give back the very same float, and the same double below.
        f.ratio = 0.1f;
        f.precise = 0.1;
        // The quotes and the newline need escaping in JSON, and \xC3\xBC is a single character
        // made of two UTF-8 bytes.
        f.text = "say \"hi\" \xC3\xBC\n";
        f.v2 = {1.5f, -2.25f};
        f.v3 = {1e-7f, 3e7f, -0.0f};
        f.v4 = {1, 2, 3, 4};
        f.turn = Engine::Quaternions::Euler(10, 20, 30);
        f.tint = {0.2f, 0.4f, 0.6f, 0.8f};
        f.area = {1, 2, 30, 40};
        f.mood = Mood::Sleepy;
        f.object = target;
        f.transform = &target->GetTransform();
        f.probe = target->GetComponent<Probe>();
        f.note = Engine::Resources::Load<Engine::TextAsset>("Texts/Hello");
        f.slot = {7, "seven", target};
        f.numbers = {3, 1, 2};
        f.switches = {true, false, true};
        f.words = {"a", "", "c"};
        // References nested in a list of structs: one points up at the root that owns this
        // component, the other is null and must stay null.
        f.slots = {{1, "one", root}, {2, "two", nullptr}};
        f.probes = {target->GetComponent<Probe>(), nullptr};
        // The empty middle row must keep its place; dropping it would shift {3} from index 2 to
        // index 1.
        f.grid = {{1, 2}, {}, {3}};
        root->GetTransform().SetLocalPosition({1, 2, 3});
        root->GetTransform().SetLocalEulerAngles({0, 45, 0});
        root->GetTransform().SetLocalScale({2, 2, 2});
    }

    SceneObject* root = nullptr;
    SceneObject* target = nullptr;
    AllFields* fields = nullptr;
};

TEST_P(RoundTripTest, EveryFieldKindSurvives) {
    // If the note failed to load, both sides would be null and the comparison below would pass
    // without testing a shared resource.
    ASSERT_NE(fields->note, nullptr);
    Engine::LogCapture log;
    SceneObject* copy = GetParam().copy(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    const AllFields& a = *fields;
    const AllFields* b = copy->GetComponent<AllFields>();
    ASSERT_NE(b, nullptr);
    SceneObject* copyTarget = &copy->GetTransform().GetChild(0)->GetSceneObject();

    EXPECT_EQ(b->flag, a.flag);
    EXPECT_EQ(b->whole, a.whole);
    EXPECT_EQ(b->mask, a.mask);
    EXPECT_EQ(b->ratio, a.ratio);
    EXPECT_EQ(b->precise, a.precise);
    EXPECT_EQ(b->text, a.text);
    EXPECT_EQ(b->v2, a.v2);
    EXPECT_EQ(b->v3, a.v3);
    EXPECT_EQ(b->v4, a.v4);
    EXPECT_EQ(b->turn, a.turn);
    EXPECT_EQ(b->tint, a.tint);
    EXPECT_EQ(b->area, a.area);
    EXPECT_EQ(b->mood, a.mood);
    // References are compared with the copy's own objects, since equality with a.object would mean
    // that the copy still points into the source tree.
    EXPECT_EQ(b->object, copyTarget);
    EXPECT_EQ(b->transform, &copyTarget->GetTransform());
    EXPECT_EQ(b->probe, copyTarget->GetComponent<Probe>());
    EXPECT_EQ(b->note, a.note) << "resources are shared, not copied";
    EXPECT_EQ(b->slot.count, 7);
    EXPECT_EQ(b->slot.label, "seven");
    EXPECT_EQ(b->slot.target, copyTarget);
    EXPECT_EQ(b->numbers, a.numbers);
    EXPECT_EQ(b->switches, a.switches);
    EXPECT_EQ(b->words, a.words);
    ASSERT_EQ(b->slots.size(), 2u);
    EXPECT_EQ(b->slots[0].label, "one");
    EXPECT_EQ(b->slots[0].target, copy);
    EXPECT_EQ(b->slots[1].count, 2);
    EXPECT_EQ(b->slots[1].target, nullptr);
    EXPECT_EQ(b->probes,
              (std::vector<Engine::Ref<Probe>>{copyTarget->GetComponent<Probe>(), nullptr}));
    EXPECT_EQ(b->grid, a.grid);
    EXPECT_EQ(copyTarget->GetComponent<Probe>()->authored, 9);

    const Engine::Transform& t = copy->GetTransform();
    EXPECT_EQ(t.LocalPosition(), root->GetTransform().LocalPosition());
    EXPECT_EQ(t.LocalRotation(), root->GetTransform().LocalRotation());
    EXPECT_EQ(t.LocalScale(), root->GetTransform().LocalScale());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoundTripTest,
                         ::testing::Values(CopyWay{"Instantiate",
                                                   [](SceneObject& o) {
                                                       return Engine::Instantiate(&o);
                                                   }},
                                           CopyWay{"DumpLoadedAsTemplate",
                                                   [](SceneObject& o) {
                                                       // This way passes through text, so it also tests
                                                       // number formatting, escaping and the lookup of
                                                       // types by name, which a direct copy need not touch.
                                                       auto tmpl = Engine::Template::Parse(
                                                           Engine::DumpObjectTree(o), "dump.json");
                                                       return Engine::Instantiate(tmpl);
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerializeFixture, DumpOfTheWorldNamesScenesAndKeepsReferencesBetweenThem) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    // Takes B out of the scene's roots and lists it under "keepAlive", so the anchor set next
    // crosses from a scene to an object outside it.
    Engine::KeepAlive(*b);
    a->AddComponent<Probe>()->anchor = b;
    const std::string dump = Engine::DumpWorld(world);
    EXPECT_NE(dump.find("\"localScale\": [1.0, 1.0, 1.0]"), std::string::npos)
        << "vectors stay on one line for people reading the dump";
    const auto parsed = nlohmann::ordered_json::parse(dump);
    ASSERT_EQ(parsed["scenes"].size(), 1u);
    EXPECT_EQ(parsed["scenes"][0]["name"], "Main");
    const auto& probe = parsed["scenes"][0]["roots"][0]["components"][0];
    EXPECT_EQ(probe["type"], "SerializeTest.Probe");
    // A reference is written as the id of its object, which has to match the id the dump gives B.
    EXPECT_EQ(probe["fields"]["anchor"]["object"], parsed["keepAlive"][0]["id"]);

    const int section = Engine::RegisterSceneDump();
    const auto state = Engine::StateDump::Collect();
    // Removed before the check so that the section doesn't stay registered for later tests in this
    // process.
    Engine::StateDump::Remove(section);
    // The section named "scenes" holds the entire dump, including its own inner "scenes" list. The
    // two are equal because the world didn't change between the two dumps.
    EXPECT_EQ(state["scenes"], parsed);
}

}  // namespace
}  // namespace SerializeTest
