// SCART and VBI over the simulated GPIO lines and the SD display: the slow-blanking line table,
// fast blanking for RGB, switching on and off with the asked mode and aspect, the aspect ratio on
// both displays, and the analogue copy protection (CGMS-A, APS, Macrovision, recordings) blanking
// the SD picture and muting the SCART audio.
#include "tests/porting/media/MediaTestSupport.h"

#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_vbi.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/profile/ProfileTestSupport.h"

#include <thread>

namespace {

// The lines the tests read back. SetUp writes the same numbers into the profile, so changing one
// here changes both sides together.
enum { FB = 20, SLB1 = 21, SLB2 = 22, HDMI_5V = 23 };

// Fixture for the tests below. The SCART and VBI state lives outside the fixture, so it is reset
// both before and after each test; otherwise a mode, ratio or protection set by one test would
// carry over into the next.
class Scart : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileImageBuilder builder("hwprofile");
        builder.setText("BoardConfig", "BoardType", "TEST_BOARD");
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_FB_CONT", FB);
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB1_CONT", SLB1);
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB2_CONT", SLB2);
        builder.setNumber("BoardConfig/TEST_BOARD", "HDMI_5V_CONT", HDMI_5V);
        // Attached before AVSwitchInit, so that the line numbers can already be looked up when the
        // initialisation runs.
        ASSERT_TRUE(m_profiles.attach(builder.build()));
        zaz_output_set_settle_waits(false);
        ChipPlatform::instance().clearEnvironment();
        zaz_scart_reset_for_test();
        zaz_vbi_reset_for_test();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
        ASSERT_EQ(1, AVSwitchInit());
        // Forgets what the initialisation itself wrote, so that an empty history in a test means
        // that the test's own calls drove nothing. The levels stay as they were left, and the
        // first test reads them.
        gpio().clearHistory();
    }
    void TearDown() override {
        // Runs while the profile is still attached, because m_profiles is destroyed only after
        // TearDown.
        ZAZ_ScartOnOff(0, 0);
        zaz_scart_reset_for_test();
        zaz_vbi_reset_for_test();
        ChipPlatform::instance().clearEnvironment();
    }
    static GpioBank& gpio() { return ChipPlatform::instance().gpio(); }
    static int line(unsigned pin) { return gpio().level(0, pin); }
    // Slow blanking as (line 2, line 1).
    static std::pair<int, int> slowBlanking() { return {line(SLB2), line(SLB1)}; }
    static Display* sd() { return ChipPlatform::instance().display(1); }
    static bool sdVideoVisible() {
        VideoWindow::Settings w;
        get_window_handle(1)->getSettings(&w);
        return w.visible;
    }
    static AudioOutput* dac() {
        ChipPlatform::Configuration c;
        ChipPlatform::instance().getConfiguration(&c);
        return c.audioDac;
    }
    // Gives -1 for a muted output whatever volume its settings hold, so one comparison covers both
    // mute and level. Only the left channel is read.
    static int32_t dacLevel() {
        AudioOutput::Settings s;
        dac()->getSettings(&s);
        return s.muted ? -1 : s.leftVolume;
    }

    AttachedProfiles m_profiles;
};

TEST_F(Scart, InitialisationLeavesTheLinesOffAndCvbs) {
    EXPECT_EQ((std::pair<int, int>{0, 1}), slowBlanking());
    EXPECT_EQ(0, line(FB));
    EXPECT_EQ(unsigned(ZAZ_SCART_CVBS), get_scart_video_output_mode());
}

TEST_F(Scart, SlowBlankingLineTable) {
    struct Case {
        const char* what;
        bool on;
        ZAZ_ScartAspectRatio aspect;
        std::pair<int, int> lines;  // slow blanking 2, slow blanking 1
        int displayAspect;
    } cases[] = {
        {"4:3", true, ZAZ_SCART_4X3, {0, 0}, Display::ASPECT_4X3},
        {"16:9", true, ZAZ_SCART_16X9, {1, 0}, Display::ASPECT_16X9},
        {"off", false, ZAZ_SCART_16X9, {0, 1}, Display::ASPECT_16X9},
    };
    // The rows share one fixture and build on each other. The last one switches off and then asks
    // for 16:9: the lines must stay at the off pair {0, 1} and not go to {1, 0}, so a ratio set
    // while off does not reach them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_ScartOnOff(0, c.on);
        ZAZ_ScartSetAspectRatio(0, c.aspect);
        EXPECT_EQ(c.lines, slowBlanking());
        if (c.on) {
            Display::Settings s;
            sd()->getSettings(&s);
            EXPECT_EQ(c.displayAspect, s.aspectRatio);
        }
    }
    EXPECT_EQ(0, line(FB));  // CVBS throughout
}

TEST_F(Scart, RgbAskedWhileOffDrivesFastBlankingOnSwitchingOn) {
    EXPECT_EQ(1, ZAZ_ScartSetVideoOutputMode(0, ZAZ_SCART_RGB));
    // The history is checked and not the level, since a level of 0 would look the same whether or
    // not the line had been written.
    EXPECT_TRUE(gpio().history(0, FB).empty());  // off: nothing driven
    ZAZ_ScartOnOff(0, 1);
    EXPECT_EQ(1, line(FB));
    EXPECT_EQ(unsigned(ZAZ_SCART_RGB), get_scart_video_output_mode());
    ChipPlatform::Configuration c;
    ChipPlatform::instance().getConfiguration(&c);
    EXPECT_TRUE(sd()->hasOutput(c.compositeOutput));
    EXPECT_TRUE(sd()->hasOutput(c.componentOutput));
    ZAZ_ScartOnOff(0, 0);  // off: CVBS, blanking off, the outputs detached
    EXPECT_EQ(0, line(FB));
    EXPECT_EQ((std::pair<int, int>{0, 1}), slowBlanking());
    EXPECT_FALSE(sd()->hasOutput(c.compositeOutput));
}

TEST_F(Scart, SwitchingOnCollapsesSVideoToCvbs) {
    ZAZ_ScartSetVideoOutputMode(0, ZAZ_SCART_SVIDEO);
    ZAZ_ScartOnOff(0, 1);
    EXPECT_EQ(unsigned(ZAZ_SCART_CVBS), get_scart_video_output_mode());
    EXPECT_EQ(0, line(FB));
    // Off and on again with no mode asked in between: S-Video must not come back.
    ZAZ_ScartOnOff(0, 0);
    ZAZ_ScartOnOff(0, 1);  // the asked mode is CVBS now
    EXPECT_EQ(unsigned(ZAZ_SCART_CVBS), get_scart_video_output_mode());
}

TEST_F(Scart, AspectRatioDrivesBothDisplaysOrIsOnlyStoredWhenDeferred) {
    ZAZ_ScartOnOff(0, 1);
    ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_4X3);
    gpio().clearHistory();
    EXPECT_EQ(1, ZAZ_ScartSetAspectRatio(1, ZAZ_SCART_16X9));  // deferred
    EXPECT_TRUE(gpio().history(0, SLB2).empty());
    // The ratio is the one already stored by the deferred call. It must still be driven: skipping
    // it as unchanged would leave slow blanking at (0, 0).
    EXPECT_EQ(1, ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_16X9));
    EXPECT_EQ((std::pair<int, int>{1, 0}), slowBlanking());
    Display::Settings s;
    sd()->getSettings(&s);
    EXPECT_EQ(Display::ASPECT_16X9, s.aspectRatio);
    sd()->failNextSettings(6);
    EXPECT_EQ(0, ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_4X3));  // the display refused
}

// The control task switches the output while the video's call-back thread sets the aspect
// ratio: both may run at once, and what the last calls asked holds.
TEST_F(Scart, SwitchingAndTheAspectRatioFromTwoThreads) {
    // Nothing is checked inside the loops, as the order in which the two threads' calls interleave
    // is open.
    std::thread video([] {
        for (int i = 0; i < 200; ++i) ZAZ_ScartSetAspectRatio(0, i % 2 == 0 ? ZAZ_SCART_4X3 : ZAZ_SCART_16X9);
    });
    for (int i = 0; i < 200; ++i) {
        ZAZ_ScartOnOff(0, i % 2 == 0 ? 1 : 0);
        ZAZ_ScartSetVideoOutputMode(0, i % 3 == 0 ? ZAZ_SCART_RGB : ZAZ_SCART_CVBS);
    }
    // Joined before the closing calls, or a late 16:9 from the thread could overwrite the 4:3
    // below. Both loops end at i = 199, which leaves the output off, in CVBS and at 16:9. The
    // closing calls therefore change both the switch and the ratio, and (0, 0) can come only from
    // both taking effect: off would give (0, 1) and 16:9 would give (1, 0).
    video.join();
    ZAZ_ScartOnOff(0, 1);
    ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_4X3);
    EXPECT_EQ((std::pair<int, int>{0, 0}), slowBlanking());
}

TEST_F(Scart, ReferenceBoardHasNoLines) {
    ChipPlatform::instance().setEnvironment("ref_board", "1");
    // Cleared before the second initialisation, unlike in SetUp, so a line driven by AVSwitchInit
    // itself would fail the test too. The profile still names all the lines, so it is the
    // environment variable that keeps them untouched.
    gpio().clearHistory();
    EXPECT_EQ(1, AVSwitchInit());
    ZAZ_ScartOnOff(0, 1);
    ZAZ_ScartSetVideoOutputMode(0, ZAZ_SCART_RGB);
    for (unsigned pin : {FB, SLB1, SLB2}) EXPECT_TRUE(gpio().history(0, pin).empty()) << pin;
}

TEST_F(Scart, CgmsaBlanksTheSdPictureAndMutesScartAudioUntilCleared) {
    ZAZ_VBIHandle handle = ZAZ_VBICopyProtectionOpen();
    EXPECT_EQ(reinterpret_cast<ZAZ_VBIHandle>(0x12345678), handle);
    // Picture and sound are first brought up, so that the blanking and muting below are real
    // changes and not the starting state.
    ASSERT_TRUE(zaz_scartVideoVisble(1));
    ASSERT_TRUE(zaz_scartSetVolume(dac(), 50, 0));
    const int32_t level = zaz_AudioCalculateVolume(50);
    EXPECT_EQ(level, dacLevel());

    EXPECT_EQ(1, ZAZ_VBICopyProtectionCGMSASet(handle, 2));
    EXPECT_FALSE(sdVideoVisible());
    EXPECT_EQ(-1, dacLevel());
    EXPECT_EQ(2u, ZAZ_VBICopyProtectionCGMSAGet(handle));
    EXPECT_TRUE(zaz_scartSetVolume(dac(), 70, 0));  // asked, still muted
    EXPECT_EQ(-1, dacLevel());

    EXPECT_EQ(1, ZAZ_VBICopyProtectionCGMSASet(handle, 0));
    EXPECT_TRUE(sdVideoVisible());
    // The level restored is the one for 70, asked during the mute, and not the one for 50 that was
    // in force when it began.
    EXPECT_EQ(zaz_AudioCalculateVolume(70), dacLevel());

    // A recording's copy protection blanks and restores the same way, without storing CGMS-A.
    EXPECT_EQ(1, ZAZ_SetCopyProtection(1));
    EXPECT_FALSE(sdVideoVisible());
    EXPECT_EQ(0u, ZAZ_VBICopyProtectionCGMSAGet(handle));
    EXPECT_EQ(1, ZAZ_SetCopyProtection(0));
    EXPECT_TRUE(sdVideoVisible());
}

TEST_F(Scart, ApsOnlyWhileOpenAndMacrovisionOnTheSdDisplay) {
    // Starts at a value the checks never expect, so reading 0 proves that the getter wrote it.
    int protection = -1;
    // The call reports 1 although it has no effect, so only the getter can tell the two cases
    // apart.
    EXPECT_EQ(1, ZAZ_VBICopyProtectionAPSSet(nullptr, 1, 3));  // not open: nothing
    ZAZ_GetAnalogueCopyProtection(&protection);
    EXPECT_EQ(0, protection);
    ZAZ_VBIHandle handle = ZAZ_VBICopyProtectionOpen();
    EXPECT_EQ(1, ZAZ_VBICopyProtectionAPSSet(handle, 0, 3));
    ZAZ_GetAnalogueCopyProtection(&protection);
    EXPECT_EQ(1, protection);
    ZAZ_VBICopyProtectionAPSSet(handle, 0, 0);
    ZAZ_GetAnalogueCopyProtection(&protection);
    EXPECT_EQ(0, protection);

    struct Case {
        uint32_t mode;
        bool enabled;
        int type;
    } cases[] = {{1, true, 2}, {0, false, 0}, {3, false, 0}};
    // Mode 1 comes first, so that mode 0 has something to switch off: type 2 must go back to 0.
    // Mode 3 then must not switch it on again.
    for (const Case& c : cases) {
        EXPECT_EQ(1, ZAZ_VBICopyProtectionSetMacrovision(c.mode));
        Display::VbiSettings vbi;
        sd()->getVbiSettings(&vbi);
        EXPECT_EQ(c.enabled, vbi.macrovisionEnabled) << c.mode;
        EXPECT_EQ(c.type, sd()->macrovisionType()) << c.mode;
    }
    // The refusals have to outlast the next call, because the CGMS call after it depends on
    // Macrovision still being refused.
    sd()->failNextMacrovision(6);
    EXPECT_EQ(0, ZAZ_VBICopyProtectionSetMacrovision(1));
    // CGMS with a refused Macrovision still allows the analogue output.
    EXPECT_EQ(1, ZAZ_VBICopyProtectionCGMSSet(handle, 1));
    EXPECT_TRUE(zaz_scart_analogue_allowed());
    ZAZ_VBICopyProtectionSetMacrovision(0);
    // The same CGMS value as before, and again a result of 1, but now the analogue output is not
    // allowed. The difference lies in whether Macrovision was refused, and the return value does
    // not show it.
    EXPECT_EQ(1, ZAZ_VBICopyProtectionCGMSSet(handle, 1));
    EXPECT_FALSE(zaz_scart_analogue_allowed());
    ZAZ_VBICopyProtectionClose();
}

}  // namespace
