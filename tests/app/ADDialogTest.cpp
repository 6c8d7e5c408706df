// The audio description dialog run modally with keys at the simulated remote: the sources row
// over a service with two audio-description tracks (or none), the preferred language among those
// of the country, the relative volume in steps of 10 between -100 and 100 written at each step,
// the help modes per row, the endings, and the key repeat of "left" and "right" on while open and
// off again after closing.
#include "app/ADDialog.h"
#include "app/AnyConfigModeHost.h"
#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"

#include "tests/app/AppScreenRun.h"
#include "tests/app/ConfigSubDialogBox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

Audio::Source adSource(const char* language, unsigned pid, bool selected) {
    Audio::Source s(Audio::LanguageSource(ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY, LanguageCode(language)), Audio::StreamSource());
    s.streamSource.pid = pid;
    s.selected = selected;
    return s;
}

// The current service's audio-description tracks as the control interface would offer them.
class ADDialogUnderTest : public ADDialog {
public:
    ADDialogUnderTest(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, std::vector<Audio::Source> offered)
        : ADDialog(framework, context, preferences, host), offered(std::move(offered)) {}
    std::vector<Audio::Source> offered;
    std::vector<unsigned> selectedPids;

protected:
    bool queryADAvailability(bool& available) override {
        available = !offered.empty();
        return true;
    }
    void getAvailableADSources(ArrayOfAudioSource& sources) override {
        for (const Audio::Source& s : offered) sources.push_back(s);
    }
    bool selectADSource(const Audio::Source& source) override {
        selectedPids.push_back(source.pid());
        return true;
    }
};

struct ADBox : configsub::ConfigSubDialogBox<ADDialogUnderTest> {
    ADBox() {
        preferences.setCountry(CountryIF::getCountryCode("gbr"));
        preferences.setAudioDescriptionLanguagePreference(LanguageCode("wel"));
        countWritesFromNow();
    }
    bool open(std::vector<Audio::Source> offered) { return ConfigSubDialogBox::open(offered); }
    bool repeating(ZAZ_keypressId key) { return onUI([&] { return run.screen.facade->isKeyRepeatOn(key); }); }
};

TEST(ADDialog, RowsOverTwoTracksHelpModesAndSources) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    ADBox box;
    ASSERT_TRUE(box.open({adSource("eng", 0x101, false), adSource("wel", 0x102, true)}));
    EXPECT_EQ("Off", box.shown(&ADDialog::onOffBox));
    EXPECT_EQ("wel", box.shown(&ADDialog::sourceBox)) << "the track marked selected, by its code";
    EXPECT_EQ("Welsh", box.shown(&ADDialog::preferredLanguageBox));
    EXPECT_EQ("0", box.onUI([&] { return std::string(box.dialog->relativeVolumeText().getText().charArray()); }));
    std::string shot = AppScreenRun::shot("audio_description_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"300,152,1000,178~f0a830", "600,212,1000,234~f0a830", "600,260,1000,282!f0a830", "290,360,540,380~f2f2f2"})) << shot;
    // The channel keys move like "up" and "down"; both wrap.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_PROGRAM_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_PROGRAM_UP, ZAZ_KEY_UP, ZAZ_KEY_UP, ZAZ_KEY_UP});
    EXPECT_EQ((std::vector<int>{23, 24, 25, 24, 23, 22, 25}), box.menu.modes);
    // Row 2: the track at the chosen item is selected; nothing is stored.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT});
    EXPECT_EQ((std::vector<unsigned>{0x101, 0x102}), box.dialog->selectedPids);
    // Row 1 and row 3: in memory, written by the menu when it closes.
    box.keys({ZAZ_KEY_UP, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_LEFT});
    EXPECT_TRUE(box.onUI([&] { return box.preferences.audioDescriptionOn(); }));
    EXPECT_STREQ("eng", box.onUI([&] { return box.preferences.getAudioDescriptionLanguagePreference(); }).charArray());
    EXPECT_EQ(0, box.writes());
}

TEST(ADDialog, NoTracksShowsNoneAndAnUnofferedLanguageTheFirst) {
    ADBox box;
    box.run.run([&] { box.preferences.setAudioDescriptionLanguagePreference(LanguageCode("fre")); });
    ASSERT_TRUE(box.open({}));
    EXPECT_EQ("None", box.shown(&ADDialog::sourceBox));
    EXPECT_EQ("English", box.shown(&ADDialog::preferredLanguageBox));
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT});
    EXPECT_TRUE(box.dialog->selectedPids.empty()) << "no track to select";
    // A track appearing meanwhile is taken on the next step: the first.
    box.dialog->offered.push_back(adSource("eng", 0x201, false));
    box.keys({ZAZ_KEY_LEFT});
    EXPECT_EQ((std::vector<unsigned>{0x201}), box.dialog->selectedPids);
}

TEST(ADDialog, RelativeVolumeStepsOfTenWrittenAtEachStep) {
    ADBox box;
    ASSERT_TRUE(box.open({adSource("eng", 0x101, true)}));
    box.keys({ZAZ_KEY_UP});
    for (int i = 0; i < 12; ++i) box.modal->key(ZAZ_KEY_RIGHT);
    box.modal->settle();
    EXPECT_EQ(100, box.onUI([&] { return box.preferences.getADVolume(); }));
    EXPECT_EQ(100, box.onUI([&] { return box.dialog->relativeVolumeBar().getSliderValue(); }));
    EXPECT_EQ("100", box.onUI([&] { return std::string(box.dialog->relativeVolumeText().getText().charArray()); }));
    EXPECT_EQ(10, box.writes()) << "one write per step; none at the end";
    for (int i = 0; i < 21; ++i) box.modal->key(ZAZ_KEY_LEFT);
    box.modal->settle();
    EXPECT_EQ(-100, box.onUI([&] { return box.preferences.getADVolume(); }));
    EXPECT_EQ("-100", box.onUI([&] { return std::string(box.dialog->relativeVolumeText().getText().charArray()); }));
    EXPECT_EQ(30, box.writes());
    EXPECT_EQ(-100, box.onUI([&] { return box.dialog->relativeVolume(); }));
}

TEST(ADDialog, EndingsAndKeyRepeat) {
    struct Case {
        int key;
        int result;
        bool passedOn;
    } cases[] = {{AppKeys::MENU, 0, true}, {AppKeys::EXIT, 0, false}, {AppKeys::PREVIOUS, 1, false}, {AppKeys::BACK, 1, false}};
    for (const Case& c : cases) {
        ADBox box;
        ASSERT_TRUE(box.open({}));
        EXPECT_TRUE(box.repeating(ZAZ_KEY_LEFT)) << c.key;
        EXPECT_TRUE(box.repeating(ZAZ_KEY_RIGHT)) << c.key;
        box.modal->key(c.key);
        EXPECT_EQ(c.result, box.modal->end()) << c.key;
        EXPECT_EQ(c.passedOn, box.modal->appSawKey(c.key)) << c.key;
        EXPECT_FALSE(box.repeating(ZAZ_KEY_LEFT)) << c.key << ": off again after closing";
        EXPECT_FALSE(box.repeating(ZAZ_KEY_RIGHT)) << c.key;
        EXPECT_FALSE(box.onUI([&] { return box.preferences.writesDeferred(); }));
    }
}

}  // namespace
