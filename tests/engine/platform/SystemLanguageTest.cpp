/*
 * Checks how the engine picks the user's language name. One group maps locale strings straight to
 * names, and the other goes through Name(), which weighs an explicit choice against the
 * environment variables. Those variables and the choice are shared by the whole process, so each
 * test must put back what it changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"

using Engine::SystemLanguage;

namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

class LocaleNames : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleNames, MapToTheEnginesLanguageNames) {
    EXPECT_EQ(SystemLanguage::FromLocale(GetParam().locale), GetParam().language);
}

// Chinese needs more than the language code: the region or the script tag picks the variant, and a
// bare "zh" stays general. An encoding suffix is ignored, the older code "iw" still means Hebrew,
// and C, POSIX and codes outside the table give "Unknown".
INSTANTIATE_TEST_SUITE_P(
    SystemLanguage, LocaleNames,
    testing::Values(LocaleCase{"en_US.UTF-8", "English"}, LocaleCase{"pt_BR.UTF-8", "Portuguese"},
                    LocaleCase{"de", "German"}, LocaleCase{"vi_VN", "Vietnamese"},
                    LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
                    LocaleCase{"zh_TW", "ChineseTraditional"},
                    LocaleCase{"zh-Hant-HK", "ChineseTraditional"}, LocaleCase{"zh", "Chinese"},
                    LocaleCase{"ru_RU.KOI8-R", "Russian"}, LocaleCase{"iw_IL", "Hebrew"},
                    LocaleCase{"C", "Unknown"}, LocaleCase{"POSIX", "Unknown"},
                    LocaleCase{"", "Unknown"}, LocaleCase{"xx_YY", "Unknown"}));

// Restores one environment variable when the test ends.
class ScopedVariable {
public:
    // The old value is copied, since setenv may invalidate the pointer from getenv. The name is
    // kept as a pointer, so it must outlive this object. An empty old_ means the variable was not
    // set, which the destructor restores by unsetting it.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguage, TheEnvironmentGivesTheLanguageInItsOrderOfPrecedence) {
    // Cleared first, or the machine's own settings could outrank LANG.
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable messages("LC_MESSAGES", nullptr);
    ScopedVariable lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(SystemLanguage::Name(), "French");
    // A second guard on LC_ALL works because guards are destroyed in reverse: this one unsets it
    // again, then the first restores the real value.
    ScopedVariable overrides("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(SystemLanguage::Name(), "Japanese");
}

TEST(SystemLanguage, TheCommandLineWinsAndABadOneIsIgnoredWithAWarning) {
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable lang("LANG", "es_ES.UTF-8");
    SystemLanguage::SetChoice("korean");
    EXPECT_EQ(SystemLanguage::Name(), "Korean");
    SystemLanguage::SetChoice("th_TH");
    EXPECT_EQ(SystemLanguage::Name(), "Thai");
    SystemLanguage::SetChoice("Klingon");
    Engine::LogCapture capture;
    // The bad choice was set before the capture began, so the one warning must come from Name(),
    // which then falls back to LANG.
    EXPECT_EQ(SystemLanguage::Name(), "Spanish");
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "Klingon"), 1u);
    // Clears the choice, which would otherwise carry over into later tests.
    SystemLanguage::SetChoice({});
}

}  // namespace
