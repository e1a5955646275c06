// The shipped table and the screens together: every text a label shows from the table, in
// every language, fits the label on a 540×960 screen, has a translation of its own and is
// drawn from the shipped faces.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <utility>

#include "engine/core/EngineScene.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Font.h"
#include "engine/render/FontFace.h"
#include "engine/render/RenderContent.h"
#include "engine/render/TextLayout.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/TextAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "game/framework/CSVReader.h"
#include "game/framework/FrameworkComponents.h"
#include "game/framework/Localization.h"
#include "game/framework/UILocalization.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/TempFolder.h"

namespace {

using Tavi::Language;

// Lists the scene files by name without their extension. Directory order is not specified, so the
// names are sorted to visit the scenes in the same order on each run.
std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FROSTING_ASSETS_DIR) / "Scenes"))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LocalizedTextTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so both tests share the registrations instead
    // of repeating them.
    static void SetUpTestSuite() {
        Engine::RegisterRenderContent();
        Engine::RegisterUIComponents();
        Tavi::RegisterFrameworkComponents();
    }
    void SetUp() override {
        // The canvases take their size from the screen, so the boxes measured below hold for
        // 540×960 only.
        Engine::Testing::UseHeadlessScreen(540, 960);
        Engine::DataFolder::SetPath(data.Path());
        Engine::InstallSceneFiles(world);
        localization = Tavi::Localization::Instance();
    }
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    Testing::TempFolder data;
    Engine::World world;
    Tavi::Localization* localization = nullptr;
};

TEST_F(LocalizedTextTest, EveryLabelFitsItsTextInEveryLanguage) {
    // Counts the labels that were really checked. Without the test at the end, a run that found no
    // scenes or no labels would pass.
    int labels = 0;
    for (const std::string& name : SceneNames()) {
        SCOPED_TRACE(name);
        Engine::EngineScene* scene = world.LoadSceneNow(name);
        ASSERT_NE(scene, nullptr);
        world.Tick(1.0f / 60.0f);  // canvases take the screen's size
        std::vector<Tavi::UILocalization*> labelsOfScene;
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            const auto found = root->GetComponentsInChildren<Tavi::UILocalization>(true);
            labelsOfScene.insert(labelsOfScene.end(), found.begin(), found.end());
        }
        for (Tavi::UILocalization* label : labelsOfScene) {
            Engine::Text* text = label->GetSceneObject().GetComponent<Engine::Text>();
            // A label without a Text or without a key shows nothing from the table, so there is
            // nothing to measure.
            if (!text || label->key.empty())
                continue;
            ++labels;
            EXPECT_TRUE(localization->HasKey(label->key))
                << label->GetSceneObject().Name() << ": no key " << label->key;
            // Read once, before the language loop, so the texts of a label are compared with one
            // and the same box.
            const Engine::Rect rect = text->GetRectTransform().GetRect();
            const Engine::Vector2 box(rect.width, rect.height);
            for (int i = 0; i < Tavi::LANGUAGE_COUNT; ++i) {
                localization->SetLanguage(static_cast<Language>(i));
                // Called directly so that the label takes its text in the new language right away,
                // without an event and a tick.
                label->Set({});
                const Engine::Vector2 size = text->LaidOutSize();
                // One unit of slack absorbs rounding: in a box 200 wide a text of 200.8 passes and
                // one of 201.5 fails. The height check also compares with the preferred size: a
                // wrapped text 60 high in a box of 40 fails if its preferred height is 30, but
                // passes if that is 60 as well, since then wrapping did not add the height.
                const bool tooWide = size.x > box.x + 1.0f;
                // One line may stand out of a flat box; a wrapped text may not run out of it.
                const bool tooTall = size.y > box.y + 1.0f && text->Wrap() &&
                                     size.y > text->PreferredSize().y + 1.0f;
                // A failure does not end the loops, so one run reports the texts that do not fit
                // in all scenes and languages.
                EXPECT_FALSE(tooWide || tooTall)
                    << "'" << label->key << "' in " << Tavi::LANGUAGE_NAMES[i] << " needs "
                    << size.x << "x" << size.y << " in a box of " << box.x << "x" << box.y << ": \""
                    << text->GetText() << "\"";
            }
        }
        // The loop ends in the last language of the list; going back lets the next scene load in
        // English.
        localization->SetLanguage(Language::English);
    }
    EXPECT_GT(labels, 0);
}

TEST_F(LocalizedTextTest, EveryKeyHasItsOwnTextInEveryLanguage) {
    const auto table = Engine::Resources::Load<Engine::TextAsset>(
        std::string(Tavi::Localization::LOCALIZATION_FILE));
    ASSERT_NE(table, nullptr);
    // Words that read the same in the other alphabets' texts too.
    const std::set<std::string> shared = {"x", "OK", "NEW"};
    // Each exception holds for one language: Vibration is accepted in German and French, but in
    // Spanish it would count as untranslated.
    const std::set<std::pair<Language, std::string>> sameWord = {{Language::German, "Vibration"},
                                                                 {Language::French, "Vibration"},
                                                                 {Language::French, "Collection"},
                                                                 {Language::Spanish, "No"}};
    const std::regex latinWord("[A-Za-z]+");
    const std::filesystem::path fonts = std::filesystem::path(FROSTING_ASSETS_DIR) / "Fonts";
    Tavi::CSVReader::LoadFromString(table->Text(), [&](int line, std::vector<std::string>& cells) {
        // Row 0 is the header and row 1 is the row that Localization does not read either.
        if (line < 2)
            return;
        // The cells below are read by index without a check, so the width must be exact. A failed
        // ASSERT here leaves only the callback for this row; the reader goes on with the next one.
        ASSERT_EQ(cells.size(), 2u + Tavi::LANGUAGE_COUNT) << "row " << line;
        for (int i = 0; i < Tavi::LANGUAGE_COUNT; ++i) {
            // Two columns, key and note, come before the languages, so German, number 4, is cell
            // 6.
            const std::string& text = cells[2 + static_cast<std::size_t>(i)];
            const std::string where = cells[0] + " in " + std::string(Tavi::LANGUAGE_NAMES[i]);
            EXPECT_FALSE(text.empty()) << where;
            // Drawn from the faces the game ships, not whatever the machine has installed
            // (tools/fonts/subset-cjk.sh cuts the CJK face to the table's characters).
            for (const Engine::LaidOutGlyph& glyph :
                 Engine::TextLayout::Glyphs(Engine::TextSettings{}, text)) {
                // The glyph's face is an index into the default font's list of faces.
                const auto& face =
                    Engine::Font::Default()->Faces()[static_cast<std::size_t>(glyph.face)];
                // Index 0 is the glyph a font face draws for a character it lacks. The face's file
                // must also lie directly in the Fonts folder; one in a subfolder would fail.
                EXPECT_TRUE(glyph.index != 0 &&
                            std::filesystem::path(face->Path()).parent_path() == fonts)
                    << where << ": character " << glyph.character << " of \"" << text << "\" from "
                    << face->Path();
            }
            const auto language = static_cast<Language>(i);
            // These languages are checked for stray Latin words instead of being compared with the
            // English cell. Vietnamese is not among them, since it is written in Latin letters.
            const bool otherAlphabet =
                language == Language::Russian || language == Language::Thai ||
                language == Language::Korean || language == Language::ChineseSimplified ||
                language == Language::ChineseTraditional || language == Language::Japanese ||
                language == Language::Arabic;
            if (!otherAlphabet) {
                // A Latin-alphabet text that reads as the English one was left untranslated,
                // unless the language writes the word the same way.
                const std::string& english = cells[2 + static_cast<std::size_t>(Language::English)];
                // The English column equals itself and needs its own way out. For the others,
                // equal text passes only if it is listed as shared or as the same word in that
                // language.
                EXPECT_TRUE(language == Language::English || text != english ||
                            shared.contains(text) || sameWord.contains({language, text}))
                    << where << " is still English: \"" << text << "\"";
                continue;
            }
            const std::string unplaced = std::regex_replace(text, std::regex("\\{0\\}"), "");
            // The iterator refers to the string and the regex without copying them, so both are
            // named variables that outlive the loop. A run of Latin letters must be a shared word
            // as a whole: OK passes, OKAY does not.
            for (auto it = std::sregex_iterator(unplaced.begin(), unplaced.end(), latinWord);
                 it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(shared.contains(it->str())) << where << " reads \"" << text << "\"";
        }
    });
}

}  // namespace
