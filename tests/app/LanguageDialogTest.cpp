// The languages a country offers and their names; the language screen run modally with keys at
// the simulated remote (rows moved with up/down, a language changed with left/right, "select"
// stores all three, "exit" stores nothing, "previous" stores nothing and asks for the menu it came
// from), read with PIL and by the texts it draws; the build
// information message.
#include "app/BuildInformationDialog.h"
#include "app/LanguageDialog.h"
#include "app/LanguageHelper.h"
#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRASoftwareVersionInfo.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

std::vector<std::string> languageNames(const LanguageHelper& helper, const ArrayOfLanguageCodeItem& languages) {
    std::vector<std::string> names;
    for (const LanguageCode& code : languages) names.push_back(helper.languageCodeToVerboseString(code).charArray());
    return names;
}

TEST(LanguageHelper, PermittedLanguagesAndNames) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    LanguageHelper helper(run.ui(), preferences);
    struct Case {
        const char* country;
        std::vector<std::string> names;
        const char* countryName;
    } cases[] = {
        {"gbr", {"English", "Welsh", "Gaelic", "Irish"}, "United Kingdom"},
        {"fra", {"French", "English"}, "France"},
        {"deu", {"German", "English"}, "Germany"},
        {"irl", {"Irish", "English"}, "Ireland"},
        {"aus", {"English"}, "Australia"},
    };
    for (const Case& c : cases) {
        CountryCode country = CountryIF::getCountryCode(c.country);
        EXPECT_EQ(c.names, languageNames(helper, helper.getPermittedLanguagesForCountry(country))) << c.country;
        EXPECT_STREQ(c.countryName, helper.countryCodeToVerboseString(country).charArray());
    }
    EXPECT_EQ(std::vector<std::string>{"English"}, languageNames(helper, helper.getPermittedLanguagesForCountry(CountryIF::OTHER)));
    EXPECT_STREQ("Other", helper.countryCodeToVerboseString(CountryIF::OTHER).charArray());
    // Terminology and bibliographic codes are one language; an unknown code shows as itself.
    EXPECT_STREQ("Welsh", helper.languageCodeToVerboseString(LanguageCode("cym")).charArray());
    EXPECT_STREQ("French", helper.languageCodeToVerboseString(LanguageCode("fra")).charArray());
    EXPECT_STREQ("qaa", helper.languageCodeToVerboseString(LanguageCode("qaa")).charArray());
    ArrayOfLanguageCodeItem uk = helper.getPermittedLanguagesForCountry(CountryIF::getCountryCode("gbr"));
    EXPECT_EQ(1, LanguageHelper::indexOf(uk, LanguageCode("cym")));
    EXPECT_EQ(-1, LanguageHelper::indexOf(uk, LanguageCode("fre")));
}

// The language screen made on the UI thread and run modally.
struct LanguageRun {
    LanguageRun(AppScreenRun& run, UserPreferences& preferences)
        : run(run), dialog(languageMade(run, preferences)), modal(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }), opened(modal.opened) {}
    ~LanguageRun() {
        if (!modal.ended()) {
            modal.key(ZAZ_KEY_EXIT);
            modal.result.wait();
        }
        run.run([&] { dialog.reset(); });
    }
    static LanguageDialog* languageMade(AppScreenRun& run, UserPreferences& preferences) {
        LanguageDialog* made = nullptr;
        run.run([&] { made = new LanguageDialog(run.ui(), *run.context, preferences); });
        return made;
    }
    void key(int k) { modal.key(k); }
    int end() { return modal.end(); }
    AppScreenRun& run;
    std::unique_ptr<LanguageDialog> dialog;
    appscreen::AppModalRun modal;
    bool opened;
};

TEST(LanguageDialog, RowsKeysAndStoredChoices) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
        const char* menu;
        const char* audio;
        const char* subtitle;
        bool back = false;  // left with "previous": one level back
    } cases[] = {
        {"select stores what is shown", {ZAZ_KEY_SELECT}, 1, "eng", "eng", "eng"},
        {"menu row to Welsh", {ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1, "wel", "eng", "eng"},
        {"audio row twice right, subtitle row once", {ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1, "eng", "gla", "wel"},
        {"exit stores nothing", {ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_EXIT}, 0, "eng", "eng", "eng"},
        {"previous stores nothing and goes back", {ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, AppKeys::PREVIOUS}, 0, "eng", "eng", "eng", true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        run.run([&] {
            preferences.setCountry(CountryIF::getCountryCode("gbr"));
            preferences.setMenuLanguage(LanguageCode("eng"));
            preferences.setAudioLanguage(LanguageCode("eng"));
            preferences.setSubtitleLanguage(LanguageCode("eng"));
        });
        LanguageRun dialog(run, preferences);
        ASSERT_TRUE(dialog.opened) << c.what;
        if (&c == &cases[2]) {
            dialog.key(ZAZ_KEY_DOWN);
            dialog.key(ZAZ_KEY_RIGHT);
            dialog.key(ZAZ_KEY_RIGHT);
            ASSERT_TRUE(testsupport::waitFor([&] {
                int row = -1, chosen = -1;
                run.run([&] {
                    row = dialog.dialog->focusedRow();
                    chosen = dialog.dialog->chooser(LanguageDialog::AUDIO_ROW).getSelectedItem();
                });
                return row == 1 && chosen == 2;
            }));
            run.run([&] {
                // The title, then each row's label and the choice shown in it.
                EXPECT_EQ((std::vector<std::string>{"Language", "Menu language", "English", "Audio language", "Gaelic", "Subtitle language", "English"}),
                          drawntexts::of(*dialog.dialog));
                EXPECT_EQ(std::vector<std::string>{"Gaelic"}, drawntexts::of(dialog.dialog->chooser(LanguageDialog::AUDIO_ROW)));
            });
            std::string shot = AppScreenRun::shot("language_dialog");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The panel, its title band, and the focused chooser in the audio row only; the rows
            // 48 apart from under the title band, as in the other settings dialogs.
            EXPECT_TRUE(AppScreenRun::check(shot, {"250,140,1030,580~14233a", "260,145,1020,188~22477a", "580,254,1016,294~f0a830",
                                                   "580,206,1016,246!f0a830", "580,302,1016,342!f0a830", "264,210,560,242~f2f2f2", "0,0,230,720!14233a"}))
                << shot;
            dialog.key(ZAZ_KEY_DOWN);
            dialog.key(ZAZ_KEY_RIGHT);
            dialog.key(ZAZ_KEY_SELECT);
        } else {
            for (int k : c.keys) dialog.key(k);
        }
        EXPECT_EQ(c.result, dialog.end()) << c.what;
        run.run([&] {
            EXPECT_EQ(c.back, dialog.dialog->wasLeftByPrevious()) << c.what;
            EXPECT_STREQ(c.menu, preferences.getMenuLanguage().charArray()) << c.what;
            EXPECT_STREQ(c.audio, preferences.getAudioLanguage().charArray()) << c.what;
            EXPECT_STREQ(c.subtitle, preferences.getSubtitleLanguage().charArray()) << c.what;
        });
    }
}

TEST(BuildInformationDialog, ShowsTheReportedVersions) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    IVRASoftwareVersionInfo info;
    bool reported = run.screen.facade->getSoftwareVersionInfo(info);
    UString text = BuildInformationDialog::informationText(*run.screen.facade);
    if (!reported) {
        EXPECT_STREQ("Build information unavailable", text.charArray());
        return;
    }
    std::string expected = "Version " + std::to_string(info.softwareVersion) + "." + std::to_string(info.minorVersion);
    EXPECT_EQ(0u, std::string(text.charArray()).find(expected)) << text.charArray();
    if (info.buildId.length() > 0) EXPECT_NE(std::string::npos, std::string(text.charArray()).find(info.buildId.charArray()));
    std::unique_ptr<BuildInformationDialog> dialog;
    run.run([&] {
        dialog.reset(new BuildInformationDialog(run.ui(), *run.context, *run.screen.facade));
        EXPECT_EQ(AutoMessagePrompt::OK_MESSAGE, dialog->mode());
        EXPECT_STREQ(text.charArray(), dialog->text().charArray());
        dialog.reset();
    });
}

}  // namespace
