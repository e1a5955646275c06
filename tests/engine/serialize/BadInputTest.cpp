/*
 * Feeds damaged templates to the loader and checks that a mistake costs one warning and as little
 * of the content as possible. The cases come from resource files and from JSON text parsed in
 * place; both then go through Instantiate while a LogCapture collects the warnings. Some mistakes
 * are found while loading and others only while copying, so the table tests start the capture
 * before either step. The remaining tests look at what the partial copies hold, at the limit on
 * nesting depth, and at repeated copies of one bad template.
 */
#include <gtest/gtest.h>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"

namespace SerializeTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// One row of the table of damaged files. `name` becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* path;      // resource path of the template
    const char* file;      // what the warning names
    const char* fragment;  // the field, type or place it names
    bool loads;            // whether a (partial) copy is still made
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name; otherwise
// it would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTemplateTest : public SerializeFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplateTest, GivesOneWarningNamingFileAndFieldAndCarriesOn) {
    const BadCase& c = GetParam();
    LogCapture log;
    const auto tmpl = Engine::Resources::Load<Engine::Template>(c.path);
    // A failed load hands over a null template, for which Instantiate returns null without a
    // further warning. That keeps the count at one in those cases.
    Engine::SceneObject* copy = Engine::Instantiate(tmpl);
    EXPECT_EQ(copy != nullptr, c.loads);
    // Runs a frame so that a partial copy which complains only once it is live is caught by the
    // count as well.
    world.Tick(0.016f);

    const auto warnings = log.Texts(LogLevel::Warning);
    // This has to stop the test on failure, because the next checks read the first warning.
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find(c.file), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.fragment), std::string::npos) << warnings[0];
}

// Only a file that cannot be parsed or found yields no copy. An unknown component type, a field of
// the wrong kind or a reference that leads nowhere costs just that part. Places inside lists are
// named with a path counted from zero, so 'slots[1].count' is the second record.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadCase{"SyntaxError", "Bad/Syntax", "Bad/Syntax.json", "line 5", false},
        BadCase{"UnknownComponentType", "Bad/UnknownType", "Bad/UnknownType.json",
                "Tavi.NoSuchThing", true},
        BadCase{"WrongFieldType", "Bad/WrongType", "Bad/WrongType.json", "'authored'", true},
        BadCase{"WrongTypeInAListOfRecords", "Bad/NestedWrongType", "Bad/NestedWrongType.json",
                "'slots[1].count'", true},
        BadCase{"MissingResourceInAField", "Bad/MissingAsset", "Bad/MissingAsset.json", "'note'",
                true},
        BadCase{"ReferenceToAnUnknownId", "Bad/DanglingRef", "Bad/DanglingRef.json", "'partner'",
                true},
        BadCase{"UnknownFieldName", "Bad/UnknownField", "Bad/UnknownField.json", "'authord'", true},
        BadCase{"MissingTemplate", "Bad/NoSuchTemplate", "Bad/NoSuchTemplate", "not found", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerializeFixture, TheRestOfABadTemplateStillLoads) {
    LogCapture log;
    auto* unknown =
        Engine::Instantiate(Engine::Resources::Load<Engine::Template>("Bad/UnknownType"));
    ASSERT_NE(unknown, nullptr);
    ASSERT_NE(unknown->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(unknown->GetComponent<Probe>()->authored, 4);
    EXPECT_EQ(unknown->Components().size(), 2u);

    auto* wrong =
        Engine::Instantiate<Probe>(Engine::Resources::Load<Engine::Template>("Bad/WrongType"));
    ASSERT_NE(wrong, nullptr);
    // The rejected field keeps its default while `friends`, in the same component, is still read.
    EXPECT_EQ(wrong->authored, 0) << "the default stays";
    EXPECT_EQ(wrong->friends.size(), 1u);

    auto* nested = Engine::Instantiate<AllFields>(
        Engine::Resources::Load<Engine::Template>("Bad/NestedWrongType"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->whole, 4);
    ASSERT_EQ(nested->slots.size(), 2u);
    EXPECT_EQ(nested->slots[0].count, 1);
    // The damage stays within one field: the second record keeps the default count of 0 but still
    // gets its label, and the first record is complete.
    EXPECT_EQ(nested->slots[1].count, 0);
    EXPECT_EQ(nested->slots[1].label, "half");

    auto* missing = Engine::Instantiate<AllFields>(
        Engine::Resources::Load<Engine::Template>("Bad/MissingAsset"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->note, nullptr);
    EXPECT_EQ(missing->whole, 4);
}

// Each level of a hierarchy is an object and its list of children: two levels of JSON.
std::string NestedHierarchy(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

TEST_F(SerializeFixture, HierarchiesNestedTooDeeplyAreRefusedWithOneWarning) {
    LogCapture log;
    // 5000 levels make JSON 10001 deep, far past the limit of 64.
    EXPECT_EQ(Engine::Instantiate(Engine::Template::Parse(NestedHierarchy(5000), "Deep.json")),
              nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Deep.json: nested deeper than 64"), 1u);
}

TEST_F(SerializeFixture, AHierarchyJustInsideTheDepthLimitIsBuiltWhole) {
    LogCapture log;
    Engine::SceneObject* copy =
        Engine::Instantiate(Engine::Template::Parse(NestedHierarchy(31), "Deep.json"));
    ASSERT_NE(copy, nullptr);
    int depth = 0;
    // Follows the first child down to the object without children. The tree has 32 objects in a
    // single line, so there are 31 steps.
    for (Engine::Transform* t = &copy->GetTransform(); t->ChildCount() > 0; t = t->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, 31);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Deep.json"), 0u);
}

// The capture starts after the load, so the count covers the copies alone. Three copies with one
// warning mean that the template remembers having reported its mistakes, while each copy is still
// made.
TEST_F(SerializeFixture, ABadTemplateWarnsOnlyForItsFirstCopy) {
    const auto tmpl = Engine::Resources::Load<Engine::Template>("Bad/WrongType");
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Engine::Instantiate(tmpl), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Like BadCase, but with the JSON itself and without saying whether a copy is made, as that is not
// checked here.
struct BadTextCase {
    const char* name;
    const char* text;
    const char* fragment;
};

void PrintTo(const BadTextCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTemplateTextTest : public SerializeFixture,
                            public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTemplateTextTest, WarnsOnceAndKeepsDefaults) {
    const BadTextCase& c = GetParam();
    LogCapture log;
    const auto tmpl = Engine::Template::Parse(c.text, "Inline.json");
    // Text that cannot become a template has already given its warning in Parse; other mistakes
    // show up only when a copy is made.
    if (tmpl)
        Engine::Instantiate(tmpl);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Inline.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.fragment), std::string::npos) << warnings[0];
}

// The fragments are what a warning must contain to lead to the mistake: a quoted field name, a
// path such as components[0].type, a type name or a line. Values are not bent to fit: 1.5 is
// refused for a whole number and "yes" for a boolean. In DuplicateId a parent and its child both
// claim id 1, so a reference to 1 would have two targets. A reference by `instance` means a live
// object and is refused when it comes from text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTextTest,
    ::testing::Values(
        BadTextCase{"NotARecord", "[1, 2]", "array"}, BadTextCase{"Empty", "", "line 1"},
        BadTextCase{"LayerOutOfRange", R"({"layer": 40})", "'layer'"},
        BadTextCase{"ActiveNotABool", R"({"active": "yes"})", "'active'"},
        BadTextCase{"ComponentWithoutType", R"({"components": [{"fields": {}}]})",
                    "components[0].type"},
        BadTextCase{"ComponentsNotAList", R"({"components": {"type": "X"}})", "'components'"},
        BadTextCase{"ChildNotARecord", R"({"children": [{}, 3]})", "'children[1]'"},
        BadTextCase{"TransformAsComponent", R"({"components": [{"type": "Engine.Transform"}]})",
                    "transformType"},
        BadTextCase{"UnknownTransformType", R"({"transformType": "Engine.Nope"})", "Engine.Nope"},
        BadTextCase{"DuplicateId", R"({"id": 1, "children": [{"id": 1}]})", "id 1"},
        BadTextCase{"QuaternionOfFiveNumbers", R"({"transform": {"localRotation": [1,2,3,4,5]}})",
                    "'localRotation'"},
        BadTextCase{
            "WholeNumberWithFraction",
            R"({"components": [{"type": "SerializeTest.Probe", "fields": {"authored": 1.5}}]})",
            "'authored'"},
        BadTextCase{
            "ReferenceToWrongType",
            R"({"id": 1, "components": [{"type": "SerializeTest.Probe", "fields": {"partner": {"object": 1, "component": "Engine.Transform"}}}]})",
            "'partner'"},
        BadTextCase{
            "LiveReferenceFromAFile",
            R"({"components": [{"type": "SerializeTest.Probe", "fields": {"anchor": {"instance": 1}}}]})",
            "live object"},
        BadTextCase{
            "ResourcePathLeavingTheAssets",
            R"({"components": [{"type": "SerializeTest.AllFields", "fields": {"note": "../CMakeLists"}}]})",
            "'note'"},
        BadTextCase{"EnabledOnAPlainComponent",
                    R"({"components": [{"type": "SerializeTest.AllFields", "enabled": false}]})",
                    "enabled"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SerializeTest
