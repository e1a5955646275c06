/*
 * Tests the text table from loading to the label on screen. Most tests feed the small TABLE to
 * InitFromText, switch the language and look keys up; others let the first lookup or Init load the
 * table from the resources folder. The label tests at the end add UILocalization components, which
 * fetch their text when they are enabled and again when the language event is dispatched. The
 * language choice is stored and assets are cached outside the fixture's own objects, so SetUp and
 * TearDown redirect and restore those shared places.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/TextAsset.h"
#include "engine/ui/Text.h"
#include "game/framework/CSVReader.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/framework/UILocalization.h"
#include "tests/support/TempFolder.h"

using namespace Tavi;

namespace {

// Columns: key, note, then English, Vietnamese, Portuguese, Russian, German, ...
constexpr const char* TABLE =
    "Key,Note,English,Vietnamese,Portuguese,Russian,German\n"
    "ignored,row one is never read,Ignored\n"
    "play,,Tap to play,,Toque para jogar,,Tippen zum Spielen\n"
    "level,\"has a {0}\",\"Level {0}\",,\"Nível {0}\"\n"
    "untranslated,,,,,,\n"
    "play,,,,,,Zum Spielen tippen\n"
    "short,,Next\n"
    "short,,,,,,,,,Suivant\n";

// Gives each test its own data folder, world and Localization. The table is not loaded here,
// because some tests check what the first lookup does without one.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the tests set a language: the choice is written to storage, which
        // should land in the temporary folder.
        Engine::DataFolder::SetPath(data.Path());
        localization = Localization::Instance();
    }
    void TearDown() override {
        // Undoes what single tests change in shared state, the asset root, the asset cache and the
        // system language, so that the next test does not inherit it.
        Engine::Resources::SetRoot(FROSTING_ASSETS_DIR);
        Engine::Resources::ClearCache();
        Engine::SystemLanguage::SetChoice({});
        Engine::DataFolder::ResetPath();
    }

    Testing::TempFolder data;
    Engine::World world;
    Localization* localization = nullptr;
};

TEST_F(LocalizationTest, LooksKeysUpInTheCurrentLanguageWithoutFallingBackToEnglish) {
    localization->InitFromText(TABLE, "English");
    EXPECT_EQ(localization->Get("play"), "Tap to play");
    EXPECT_EQ(localization->Get("level"), "Level {0}");
    // A language's text is in the cell at 2 plus its number: Portuguese is 2, so its text is cell
    // 4, counted from 0.
    localization->SetLanguage(Language::Portuguese);
    EXPECT_EQ(localization->Get("level"), "Nível {0}");
    localization->SetLanguage(Language::Vietnamese);
    // The Vietnamese cell of this row is there but empty, and the English text is not used in its
    // place.
    EXPECT_EQ(localization->Get("play"), "");
    localization->SetLanguage(Language::German);
    EXPECT_EQ(localization->Get("level"), "");  // the row has no German cell at all
}

TEST_F(LocalizationTest, TheHeaderAndRowOneAreSkippedAndEmptyRowsMakeNoEntry) {
    localization->InitFromText(TABLE, "English");
    EXPECT_FALSE(localization->HasKey("Key"));
    EXPECT_FALSE(localization->HasKey("ignored"));
    EXPECT_FALSE(localization->HasKey("untranslated"));
    // The three are play, level and short. The repeated rows of play and short go into the entry
    // that is already there.
    EXPECT_EQ(localization->KeyCount(), 3u);
}

TEST_F(LocalizationTest, ALaterRowOfTheSameKeyOverwritesOnlyTheTextsItHas) {
    localization->InitFromText(TABLE, "German");
    // The second play row has only a German cell, so it replaces the German text while the
    // Portuguese one from the first row stays.
    EXPECT_EQ(localization->Get("play"), "Zum Spielen tippen");
    localization->SetLanguage(Language::Portuguese);
    EXPECT_EQ(localization->Get("play"), "Toque para jogar");
    // A later row wider than the first one grows the entry.
    localization->SetLanguage(Language::French);
    // The first short row ends after its English cell, at three cells, so the French text lies
    // beyond the room that row made.
    EXPECT_EQ(localization->Get("short"), "Suivant");
    localization->SetLanguage(Language::English);
    EXPECT_EQ(localization->Get("short"), "Next");
}

TEST_F(LocalizationTest, AMissingKeyIsEmptyWithOneWarning) {
    localization->InitFromText(TABLE, "English");
    Engine::LogCapture capture;
    EXPECT_EQ(localization->Get("nowhere"), "");
    EXPECT_EQ(localization->Get("nowhere"), "");
    // Two lookups of the same missing key give one warning, so a label that asks again and again
    // does not fill the log.
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "'nowhere'"), 1u);
}

struct LanguageCase {
    const char* systemLanguage;
    Language expected;
};

class LanguageMatching : public LocalizationTest,
                         public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageMatching, TheLastLanguageNameTheSystemNameContainsWins) {
    // Starts in Russian, a language that none of the system names in the table contains, so a
    // result of Russian means that nothing matched and the language was kept.
    localization->InitFromText(TABLE, "Russian");
    localization->ChangeLanguage(GetParam().systemLanguage);
    EXPECT_EQ(localization->CurrentLanguage(), GetParam().expected);
}

// The full language name has to occur in the system name, with the same capitals: Chinese alone
// contains neither ChineseTraditional nor ChineseSimplified, and english does not contain English.
// GermanFrench contains two names, and French wins because it comes later in the list.
INSTANTIATE_TEST_SUITE_P(
    Localization, LanguageMatching,
    testing::Values(LanguageCase{"ChineseTraditional", Language::ChineseTraditional},
                    LanguageCase{"ChineseSimplified", Language::ChineseSimplified},
                    LanguageCase{"Chinese", Language::Russian},  // keeps the previous one
                    LanguageCase{"Unknown", Language::Russian},
                    LanguageCase{"Portuguese", Language::Portuguese},
                    LanguageCase{"Arabic", Language::Arabic},
                    LanguageCase{"GermanFrench", Language::French},
                    LanguageCase{"english", Language::Russian}));

TEST_F(LocalizationTest, AFormattedTextFillsItsPlaceholderAndNeverLosesTheValue) {
    localization->InitFromText(
        "Key,Note,English\nignored,,x\nlevel,,Level {0}\ntwice,,{0} of {0}\n"
        "plain,,Done\nnested,,[{0}]\n",
        "English");
    struct Case {
        const char* key;
        const char* value;
        const char* expected;
    };
    // Both placeholders of twice are filled. In nested the value is itself {0} and must come out
    // as it is, without being filled again. A text with no placeholder, or a missing key, gives
    // the bare value, so the number is shown whatever the table says.
    for (const Case& c :
         {Case{"level", "8", "Level 8"}, Case{"twice", "3", "3 of 3"},
          Case{"nested", "{0}", "[{0}]"}, Case{"plain", "8", "8"}, Case{"missing", "12", "12"}})
        EXPECT_EQ(localization->Format(c.key, c.value), c.expected) << c.key;
    // Loading a second table into the same object puts both the new texts and the new language
    // into use.
    localization->InitFromText(TABLE, "Portuguese");
    EXPECT_EQ(localization->Format("level", "4"), "Nível 4");
}

TEST_F(LocalizationTest, TheChosenLanguageIsStored) {
    localization->InitFromText(TABLE, "English");
    localization->SetLanguage(Language::Korean);
    // The enum's number is what gets saved, and Korean is 6. Reordering the languages would make
    // saved choices mean another language. The -1 would show that nothing was stored.
    EXPECT_EQ(Engine::KeyValueStore::Shared().GetInt(Localization::LANGUAGE_KEY, -1), 6);
}

TEST_F(LocalizationTest, TheFirstLookupLoadsTheTableInTheDevicesLanguage) {
    Engine::SystemLanguage::SetChoice("pt_BR");
    EXPECT_FALSE(localization->Initialized());
    // No Init has been called: Get loads the table itself and takes the language from the device's
    // pt_BR.
    EXPECT_EQ(localization->Get("home_tap_to_play"), "Toque para jogar");
    EXPECT_TRUE(localization->Initialized());
    EXPECT_EQ(localization->CurrentLanguage(), Language::Portuguese);
}

TEST_F(LocalizationTest, AMissingOrEmptyTableLeavesEveryTextEmptyWithAWarning) {
    Testing::TempFolder assets;
    Engine::Resources::SetRoot(assets.Path());
    // Without this, a table cached by an earlier load could still be found although the root now
    // points to an empty folder.
    Engine::Resources::ClearCache();
    {
        Engine::LogCapture capture;
        EXPECT_EQ(localization->Get("home_tap_to_play"), "");
        EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "Localization"), 1u);
    }
    // The temporary stream closes at the end of this statement, so the empty file is on disk
    // before Init looks for it.
    std::ofstream(assets / "Localization.csv") << "";
    Engine::Resources::ClearCache();
    Engine::LogCapture capture;
    localization->Init("English");
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "localisation table is empty"),
              1u);
    // The quote is never closed, so the reader drops that row and only the header arrives: the
    // text is not empty, yet it gives no entries, which has a warning of its own.
    localization->InitFromText("Key,Note,English\n\"unterminated,\n", "English");
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "has no texts"), 1u);
    EXPECT_EQ(localization->Get("unterminated"), "");
}

// The authored table: every key the screens use, in every language of the list.
TEST_F(LocalizationTest, TheGamesTableTranslatesEveryKeyIntoEveryLanguage) {
    localization->Init("English");
    // A lower bound, so the table can grow without a change here.
    ASSERT_GE(localization->KeyCount(), 50u);
    for (const char* key : {"home_tap_to_play", "result_next", "home_level", "result_perfect",
                            "settings_title", "settings_sound", "settings_music",
                            "settings_vibration", "rate_title", "exit_message", "shop_title"}) {
        EXPECT_TRUE(localization->HasKey(key)) << key;
    }
    Engine::LogCapture capture;
    const auto table = Engine::Resources::Load<Engine::TextAsset>(Localization::LOCALIZATION_FILE);
    ASSERT_TRUE(table);
    std::vector<std::string> keys;
    CSVReader::LoadFromString(table->Text(), [&](int row, std::vector<std::string>& cells) {
        // Rows 0 and 1 are the header and the row that Localization skips. Taking the keys from
        // the table itself means that a new row is checked without being listed here, even one
        // whose cells are all empty and which therefore makes no entry.
        if (row >= 2)
            keys.push_back(cells[0]);
    });
    for (int value = 0; value < LANGUAGE_COUNT; ++value) {
        localization->SetLanguage(static_cast<Language>(value));
        for (const std::string& key : keys)
            EXPECT_FALSE(localization->Get(key).empty()) << key << " in " << LANGUAGE_NAMES[value];
    }
    // A missing key would have logged a warning, so this also shows that each key of the table was
    // found.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0u);
    localization->SetLanguage(Language::German);
    EXPECT_EQ(localization->Get("settings_sound"), "Ton");
    EXPECT_EQ(localization->Get("home_tap_to_play"), "Tippen zum Spielen");
}

class UILocalizationTest : public LocalizationTest {
protected:
    UILocalization* Label(const std::string& key, Engine::SceneObject*& object) {
        object = Engine::SceneObject::Create("Label");
        // The object is switched off before the component is added, so the label is not enabled
        // while its key is still empty. The caller activates it once the key is set.
        object->SetActive(false);
        object->AddComponent<Engine::Text>();
        auto* label = object->AddComponent<UILocalization>();
        label->key = key;
        return label;
    }
    std::string Shown(Engine::SceneObject* object) const {
        return object->GetComponent<Engine::Text>()->GetText();
    }
};

TEST_F(UILocalizationTest, ALabelEnabledBeforeTheTableIsLoadedLoadsItAndShowsItsText) {
    Engine::SceneObject* object = nullptr;
    Label("result_next", object);
    EXPECT_FALSE(localization->Initialized());
    object->SetActive(true);
    EXPECT_TRUE(localization->Initialized());
    EXPECT_EQ(Shown(object), "Next");
}

TEST_F(UILocalizationTest, TheLanguageChangedEventRefreshesEnabledLabelsOnly) {
    localization->Init("English");
    Engine::SceneObject* shown = nullptr;
    Engine::SceneObject* hidden = nullptr;
    Label("settings_music", shown);
    Label("settings_music", hidden);
    shown->SetActive(true);
    hidden->SetActive(true);
    // This label was enabled once, so it shows the English Music. Disabling it must end its
    // subscription, which is why one subscriber is left below and its text stays as it was.
    hidden->SetActive(false);
    localization->SetLanguage(Language::French);
    EventManager::Instance()->Annouce(EventType::OnChangeLanguage);
    // Delivers the queued event at once, without a world tick.
    EventManager::Instance()->Dispatch();
    EXPECT_EQ(Shown(shown), "Musique");
    EXPECT_EQ(Shown(hidden), "Music");
    EXPECT_EQ(EventManager::Instance()->SubscriberCount(EventType::OnChangeLanguage), 1u);
}

TEST_F(UILocalizationTest, WithoutAKeyOrALabelNothingChanges) {
    localization->Init("English");
    Engine::SceneObject* object = nullptr;
    Label("", object);
    object->GetComponent<Engine::Text>()->SetText("as authored");
    object->SetActive(true);
    EXPECT_EQ(Shown(object), "as authored");
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    // This object stays active and has no Text beside the label component, so Set has nowhere to
    // write and must simply return.
    bare->AddComponent<UILocalization>()->key = "result_next";
    EXPECT_NO_THROW(bare->GetComponent<UILocalization>()->Set({}));
}

}  // namespace
