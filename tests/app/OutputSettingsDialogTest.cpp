// The output settings dialog run modally with keys at the simulated remote over the HDMI module
// with its simulated sink: rows and help modes, TV type with the forced 576p of a 4:3 set, HDMI
// resolutions taken or refused (the mend: a refused one is neither stored nor written), the S/PDIF
// delay applied only on "select", digital audio, and the writes of block 100 counted at the store.
#include "app/AnyConfigModeHost.h"
#include "app/AppKeys.h"
#include "app/OutputSettingsDialog.h"
#include "app/UserPreferences.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/HdmiOutput.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_hdmi_private.h"
#include "porting/media/zaz_output_volume.h"

#include "tests/app/AppScreenRun.h"
#include "tests/app/ConfigSubDialogBox.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The S/PDIF output of the receiver takes delays up to 400 ms; the test world has no audio output.
class OutputDialogUnderTest : public OutputSettingsDialog {
public:
    using OutputSettingsDialog::OutputSettingsDialog;

protected:
    int maximumSPDIFDelay() override { return 400; }
};

HdmiOutput::Status outputSinkOf(std::initializer_list<unsigned> formats) {
    HdmiOutput::Status s = {};
    s.connected = true;
    s.maxPcmChannels = 2;
    s.hdmiReceiver = true;
    for (unsigned f : formats) s.videoFormatSupported[f] = true;
    s.preferredVideoFormat = formats.size() > 0 ? *formats.begin() : 0;
    return s;
}

// The screen, the preferences over a store that counts its writes, the HDMI output with a sink
// that shows every resolution, and the dialog run modally over a recording menu.
struct OutputBox : configsub::ConfigSubDialogBox<OutputDialogUnderTest> {
    explicit OutputBox(unsigned aspect, unsigned resolution, bool sink = true) {
        zaz_output_set_settle_waits(false);
        ZAZ_HDMIInit();
        zaz_hdmi_reset_for_test();
        hdmi_output()->reset();
        if (sink) {
            hdmi_output()->attachSink(outputSinkOf({25, 35, 27, 32}));
            zaz_hdmi_on_off(1);
            // No copy protection on this cable: the picture is not held behind a blue screen.
            ZAZ_HDMIHDCPEnableDisable(0);
        }
        ZAZ_HDMISetResolution(resolution, 1, 0);
        preferences.setTVAspectRatio(aspect);
        preferences.setHDMIOutputResolution(resolution);
        preferences.setSPDIFAudioDelay(20);
        countWritesFromNow();
    }
    ~OutputBox() {
        close();
        zaz_hdmi_reset_for_test();
        ChipNotifier::instance().waitIdle();
        hdmi_output()->reset();
        ChipPlatform::instance().display(0)->reset();
    }
};

TEST(OutputSettingsDialog, RowsItemsAndHelpModes) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    OutputBox box(1, ZAZ_HDMI_1080I);
    ASSERT_TRUE(box.open());
    box.run.run([&] {
        OutputSettingsDialog& d = *box.dialog;
        EXPECT_STREQ("16:9", d.tvTypeBox().getSelectedItemText().charArray());
        EXPECT_EQ(4, d.tvOutBox().numberOfItems() + d.ac3Box().numberOfItems());
        EXPECT_STREQ("RGB", d.tvOutBox().getSelectedItemText().charArray());
        EXPECT_STREQ("Off", d.ac3Box().getSelectedItemText().charArray());
        EXPECT_STREQ("20", d.spdifDelayEntry().getText().charArray());
        EXPECT_STREQ("PCM", d.digitalAudioBox().getSelectedItemText().charArray());
        EXPECT_STREQ("HDMI 1080i", d.hdmiResolutionBox().getSelectedItemText().charArray());
        EXPECT_FALSE(d.hdmiResolutionBox().isDisabled());
        EXPECT_EQ(OutputSettingsDialog::TV_TYPE_ROW, d.focusedRow());
        // Ids: the entry takes 4, so digital audio and HDMI take 5 and 6.
        EXPECT_EQ(4, d.spdifDelayEntry().id());
        EXPECT_EQ(5, d.digitalAudioBox().id());
        EXPECT_EQ(6, d.hdmiResolutionBox().id());
    });
    std::string shot = AppScreenRun::shot("output_settings_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The title band, the focused TV type row highlighted, the HDMI row (last) plain.
    EXPECT_TRUE(AppScreenRun::check(shot, {"400,230,1500,260~f0a830", "850,320,1500,345~f0a830", "850,620,1500,650!f0a830", "440,620,800,650~f2f2f2"}))
        << shot;
    // Down through every row and round to the first; up wraps to the last.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_UP});
    EXPECT_EQ((std::vector<int>{2, 4, 5, 6, 8, 1, 8}), box.menu.modes);
    EXPECT_EQ(OutputSettingsDialog::HDMI_RESOLUTION_ROW, box.onUI([&] { return box.dialog->focusedRow(); }));
    // "info" and "mute" go to the menu below; other keys are consumed.
    box.keys({AppKeys::INFO, AppKeys::MUTE, AppKeys::EPG});
    EXPECT_EQ((std::vector<int>{AppKeys::INFO, AppKeys::MUTE}), box.menu.keys);
    EXPECT_FALSE(box.modal->ended());
    EXPECT_EQ(0, box.writes()) << "moving between rows writes nothing";
}

TEST(OutputSettingsDialog, EndingsAndKeysPassedOn) {
    struct Case {
        int key;
        bool passedOn;
    } cases[] = {{AppKeys::PREVIOUS, false}, {AppKeys::BACK, false}, {AppKeys::MENU, true}, {AppKeys::EXIT, true}, {ZAZ_KEY_POWER, true}};
    for (const Case& c : cases) {
        OutputBox box(1, ZAZ_HDMI_720P);
        ASSERT_TRUE(box.open()) << c.key;
        box.modal->key(c.key);
        EXPECT_EQ(0, box.modal->end()) << c.key;
        EXPECT_EQ(c.passedOn, box.modal->appSawKey(c.key)) << c.key;
    }
}

TEST(OutputSettingsDialog, FourByThreeForces576pAndDisablesTheHdmiRow) {
    OutputBox box(1, ZAZ_HDMI_1080I);
    ASSERT_TRUE(box.open());
    ASSERT_EQ(ZAZ_HDMI_1080I, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
    box.keys({ZAZ_KEY_RIGHT});
    EXPECT_EQ(0u, box.onUI([&] { return box.preferences.getTVAspectRatio(); }));
    EXPECT_EQ(ZAZ_HDMI_576P, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution()) << "the output runs 576p";
    EXPECT_EQ(unsigned(ZAZ_HDMI_576P), box.onUI([&] { return box.preferences.getHDMIOutputResolution(); }));
    EXPECT_TRUE(box.onUI([&] { return box.dialog->hdmiResolutionBox().isDisabled(); }));
    EXPECT_EQ(2, box.writes()) << "the TV type and the resolution, each written at once";
    // The disabled row does not move.
    box.keys({ZAZ_KEY_UP, ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT});
    EXPECT_EQ(ZAZ_HDMI_576P, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
    EXPECT_EQ(2, box.writes());
    // Back to 16:9: the row is enabled again and keeps 576p.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_LEFT});
    EXPECT_EQ(1u, box.onUI([&] { return box.preferences.getTVAspectRatio(); }));
    EXPECT_FALSE(box.onUI([&] { return box.dialog->hdmiResolutionBox().isDisabled(); }));
    EXPECT_EQ(ZAZ_HDMI_576P, box.onUI([&] { return box.dialog->hdmiResolutionBox().getSelectedItemId(); }));
    EXPECT_EQ(3, box.writes());
}

TEST(OutputSettingsDialog, HdmiResolutionStoredOnlyWhenTheOutputTakesIt) {
    // Taken: right from 1080i is 1080p.
    {
        OutputBox box(1, ZAZ_HDMI_1080I);
        ASSERT_TRUE(box.open());
        box.keys({ZAZ_KEY_UP, ZAZ_KEY_RIGHT});
        EXPECT_EQ(ZAZ_HDMI_1080P, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
        EXPECT_EQ(unsigned(ZAZ_HDMI_1080P), box.onUI([&] { return box.preferences.getHDMIOutputResolution(); }));
        EXPECT_EQ(1, box.writes());
        // Round the end: 1080p to 576p.
        box.keys({ZAZ_KEY_RIGHT});
        EXPECT_EQ(ZAZ_HDMI_576P, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
        EXPECT_EQ(2, box.writes());
    }
    // Refused: no set on the cable. Preferences and output stay; the box shows the output's mode.
    {
        OutputBox box(1, ZAZ_HDMI_720P, false);
        ASSERT_TRUE(box.open());
        unsigned running = ZAZ_HDMIGetCurrentHDMIVideoOutputResolution();
        box.keys({ZAZ_KEY_UP, ZAZ_KEY_RIGHT});
        EXPECT_EQ(unsigned(ZAZ_HDMI_720P), box.onUI([&] { return box.preferences.getHDMIOutputResolution(); }));
        EXPECT_EQ(0, box.writes()) << "a refused resolution is not written";
        EXPECT_EQ(running, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
        EXPECT_EQ(int(running), box.onUI([&] { return box.dialog->hdmiResolutionBox().getSelectedItemId(); }));
    }
}

TEST(OutputSettingsDialog, SpdifDelayAppliedOnlyOnSelect) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int shown;
        int stored;
        int writes;
    } cases[] = {
        {"right three times, not saved", {ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT}, 23, 20, 0},
        {"left then select", {ZAZ_KEY_LEFT, ZAZ_KEY_SELECT}, 19, 19, 1},
        {"a full field starts a new number", {ZAZ_KEY_ZERO + 7, ZAZ_KEY_ZERO + 1, ZAZ_KEY_ZERO + 5, ZAZ_KEY_ZERO, ZAZ_KEY_SELECT}, 150, 150, 1},
        {"above the maximum is held at it", {ZAZ_KEY_ZERO + 9, ZAZ_KEY_ZERO + 9, ZAZ_KEY_ZERO + 9, ZAZ_KEY_ZERO + 9, ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 400, 400, 1},
    };
    for (const Case& c : cases) {
        OutputBox box(1, ZAZ_HDMI_720P);
        ASSERT_TRUE(box.open()) << c.what;
        box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN});
        EXPECT_EQ(5, box.menu.modes.back()) << c.what;
        for (int k : c.keys) box.modal->key(k);
        box.modal->settle();
        EXPECT_EQ(c.shown, box.onUI([&] { return box.dialog->spdifDelayEntry().getNumericContents(); })) << c.what;
        EXPECT_EQ(c.stored, box.onUI([&] { return box.preferences.getSPDIFAudioDelay(); })) << c.what;
        EXPECT_EQ(c.writes, box.writes()) << c.what;
        box.modal->key(AppKeys::PREVIOUS);
        EXPECT_EQ(0, box.modal->end());
        EXPECT_EQ(c.stored, box.onUI([&] { return box.preferences.getSPDIFAudioDelay(); })) << c.what << ": leaving keeps what was saved";
    }
    // Digits elsewhere are consumed and change nothing.
    OutputBox box(1, ZAZ_HDMI_720P);
    ASSERT_TRUE(box.open());
    box.keys({ZAZ_KEY_ZERO + 7, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_LEFT, ZAZ_KEY_LEFT});
    EXPECT_EQ(18, box.onUI([&] { return box.dialog->spdifDelayEntry().getNumericContents(); }));
}

TEST(OutputSettingsDialog, AudioRowsAppliedAndWrittenAsEachRowSays) {
    OutputBox box(1, ZAZ_HDMI_720P);
    ASSERT_TRUE(box.open());
    // TV out and AC-3: in memory, written by the menu when it closes.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT});
    EXPECT_EQ(1u, box.onUI([&] { return box.preferences.getScartVideoOutputMode(); }));
    EXPECT_TRUE(box.onUI([&] { return box.preferences.ac3Mode(); }));
    EXPECT_EQ(0, box.writes());
    // Bitstream on both digital outputs, written at once.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT});
    EXPECT_EQ(1u, box.onUI([&] { return box.preferences.getSPDIFAudioType(); }));
    EXPECT_EQ(1u, box.onUI([&] { return box.preferences.getHDMIAudioType(); }));
    EXPECT_EQ(1, box.writes());
    box.modal->key(AppKeys::PREVIOUS);
    EXPECT_EQ(0, box.modal->end());
    EXPECT_FALSE(box.onUI([&] { return box.preferences.writesDeferred(); })) << "the store is written by setters again";
}

}  // namespace
