/*
 * Loads files from the test content folder as templates, texts and data assets, and checks what
 * callers get back and what is logged. The fixture points Resources at that folder before each
 * test and clears the cache afterwards, so cached counts start from zero. Lookups that fail return
 * null or an empty list and log a warning instead of throwing. Several tests compare shared
 * pointers, not contents, because one path and type should give one shared object while someone
 * holds it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/serialize/Template.h"
#include "engine/serialize/TextAsset.h"
#include "tests/support/TempFolder.h"

namespace SerializeTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Resources;
using Engine::Template;
using Engine::TextAsset;

// Keeps the order of the input, so the callers' comparisons check the sorting as well as the
// contents.
template <class T>
std::vector<std::string> PathsOf(const std::vector<std::shared_ptr<T>>& resources) {
    std::vector<std::string> paths;
    for (const auto& r : resources)
        paths.push_back(r->ResourcePath());
    return paths;
}

TEST_F(SerializeFixture, LoadAllGivesTheFolderEntriesOfThatTypeSortedByName) {
    const auto templates = Resources::LoadAll<Template>("Presets");
    // Names sort as text, not as numbers: "10" comes before "2" because '1' is less than '2'.
    EXPECT_EQ(PathsOf(templates),
              (std::vector<std::string>{"Presets/10", "Presets/2", "Presets/a", "Presets/b"}));
    ASSERT_EQ(templates.size(), 4u);
    EXPECT_EQ(templates[2]->Name(), "Preset a");

    LogCapture log;
    const auto texts = Resources::LoadAll<TextAsset>("Presets/");
    // The same folder gives one more entry here: "notes" loads as text but isn't offered as a
    // template. The trailing slash in the request leaves no double slash in the paths.
    EXPECT_EQ(PathsOf(texts), (std::vector<std::string>{"Presets/10", "Presets/2", "Presets/a",
                                                        "Presets/b", "Presets/notes"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SerializeFixture, WithoutAChosenFolderTheWorkingFolderIsNotSearched) {
    Testing::TempFolder working;
    std::filesystem::create_directories(working / "Notes");
    // Puts a matching file in the working folder, so the lookups below would succeed if they fell
    // back to it.
    std::ofstream(working / "Notes" / "todo.txt") << "icing";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working.Path());
    Resources::SetRoot({});
    LogCapture log;
    // These checks are EXPECT and not ASSERT, so a failure still reaches the line that restores
    // the working folder. That folder belongs to the whole process, and it must be left before
    // TempFolder goes out of scope.
    EXPECT_FALSE(Resources::Load<TextAsset>("Notes/todo"));
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Notes").empty());
    EXPECT_FALSE(Resources::FindFile("Notes/todo", {"txt"}));
    std::filesystem::current_path(previous);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(SerializeFixture, LoadAllOfAMissingFolderGivesNothingAndAWarning) {
    LogCapture log;
    EXPECT_TRUE(Resources::LoadAll<Template>("NoSuchFolder").empty());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "NoSuchFolder"), 1u);
}

TEST_F(SerializeFixture, LoadedResourcesAreSharedUntilNothingHoldsThem) {
    struct Case {
        const char* name;
        void (*unload)();
    };
    // Both functions must pass the same steps. The second round can expect a count of 1 again
    // because the first one ends with an empty cache.
    for (const Case& c : {Case{"unload", &Resources::UnloadUnusedAssets},
                          Case{"drop only", &Resources::DropUnusedAssets}}) {
        SCOPED_TRACE(c.name);
        auto first = Resources::Load<TextAsset>("Texts/Hello");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Text(), "Hello, baker.\n");
        EXPECT_EQ(first->ResourcePath(), "Texts/Hello");
        EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello"), first);
        // With or without its extension the path leads to one cache entry, which the count of 1
        // below confirms.
        EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello.txt"), first)
            << "the file name works too";

        c.unload();
        EXPECT_EQ(Resources::CachedCount(), 1u) << "still held here";
        // Releases the last reference outside the cache; only then may the next call remove the
        // entry.
        first.reset();
        c.unload();
        EXPECT_EQ(Resources::CachedCount(), 0u);
    }
}

// The type is part of what identifies a loaded resource, so the text loaded first must not be
// handed out when a Template is requested for the same path.
TEST_F(SerializeFixture, TheSamePathLoadsAsDifferentTypes) {
    const auto text = Resources::Load<TextAsset>("Presets/a");
    const auto tmpl = Resources::Load<Template>("Presets/a");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_NE(text->Text().find("Preset a"), std::string::npos);
    EXPECT_EQ(tmpl->Name(), "Preset a");
}

// A path that can't be loaded, with a piece of text that its single warning must contain.
struct MissingCase {
    const char* name;
    const char* path;
    const char* fragment;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingResourceTest : public SerializeFixture,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResourceTest, GivesNullAndOneWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<TextAsset>(GetParam().path), nullptr);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(GetParam().fragment), std::string::npos) << warnings[0];
}

// "Texts/../../CMakeLists" starts inside the root, returns to it with the first ".." and leaves it
// with the second, so looking only at the start of a path wouldn't catch it. "Presets" does exist,
// but as a folder, so it fails as a missing file and not as a bad path.
INSTANTIATE_TEST_SUITE_P(
    Paths, MissingResourceTest,
    ::testing::Values(MissingCase{"Absent", "Texts/Nothing", "Texts/Nothing"},
                      MissingCase{"Empty", "", "not a path below"},
                      MissingCase{"Parent", "../CMakeLists", "not a path below"},
                      MissingCase{"ParentInside", "Texts/../../CMakeLists", "not a path below"},
                      MissingCase{"Absolute", "/etc/hostname", "not a path below"},
                      MissingCase{"Folder", "Presets", "Presets"},
                      MissingCase{"WrongExtension", "Texts/Hello.png", "Texts/Hello.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerializeFixture, AnAliasedBaseTypeGetsTheSameObjectAsTheDerivedType) {
    // Without the alias, a request for DataAsset would have to find a loader of its own; with it,
    // both requests share the Settings object.
    Resources::RegisterAlias<Engine::DataAsset, Settings>();
    const auto asBase = Resources::Load<Engine::DataAsset>("Settings/Plain");
    const auto asDerived = Resources::Load<Settings>("Settings/Plain");
    ASSERT_NE(asDerived, nullptr);
    EXPECT_EQ(asBase, asDerived);
    // The three are Plain, Brush and Loop, which other tests here load one by one.
    EXPECT_EQ(Resources::LoadAll<Engine::DataAsset>("Settings").size(), 3u);
}

TEST_F(SerializeFixture, ATypeWithoutALoaderGivesNullAndAWarning) {
    // Declared inside the test, so no loader can have been registered for it elsewhere.
    struct Unregistered : Engine::Resource {};
    LogCapture log;
    EXPECT_EQ(Resources::Load<Unregistered>("Texts/Hello"), nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "No loader"), 1u);
}

TEST_F(SerializeFixture, TextAssetsDropTheByteOrderMarkFromTheText) {
    const auto table = Resources::Load<TextAsset>("Texts/Bom");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Text(), "Level\nL01\n");
    // The UTF-8 byte order mark takes 3 bytes. Text() leaves it out while Bytes() keeps the file
    // as it is: 10 characters of text against 13 bytes.
    EXPECT_EQ(table->Bytes().size(), table->Text().size() + 3);
}

TEST_F(SerializeFixture, DataAssetsReadTheirFieldsAndReferencedResources) {
    LogCapture log;
    const auto brush = Resources::Load<Settings>("Settings/Brush");
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->speed, 2.5f);
    EXPECT_EQ(brush->title, "Soft cream");
    ASSERT_EQ(brush->palette.size(), 2u);
    EXPECT_EQ(brush->palette[0], Engine::Color::FromBytes(255, 128, 0));
    EXPECT_EQ(brush->palette[1], Engine::Color(0, 0.5f, 1));
    // Pointer equality: the reference inside the asset resolves to the same cached object as a
    // direct load.
    EXPECT_EQ(brush->note, Resources::Load<TextAsset>("Texts/Hello"));
    ASSERT_NE(brush->next, nullptr);
    EXPECT_EQ(brush->next->title, "Plain");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SerializeFixture, ADataAssetThatRefersToItselfWarnsInsteadOfLooping) {
    LogCapture log;
    const auto loop = Resources::Load<Settings>("Settings/Loop");
    ASSERT_NE(loop, nullptr);
    // The reference back to itself is left null. A shared pointer to its own object would also
    // keep that object alive forever.
    EXPECT_EQ(loop->next, nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "refers to itself"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace SerializeTest
