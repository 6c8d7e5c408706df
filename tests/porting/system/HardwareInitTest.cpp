// Hardware start-up on the simulated chip, the hardware state values and the resets.
#include "tests/porting/system/KeyTestSupport.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipPower.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/FrontPanelDevice.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_hardware_init.h"
#include "porting/system/zaz_hardware_state.h"

#include <algorithm>

namespace hardwareinittest {

namespace {

using namespace keytest;

// Every test here starts from reset simulator objects, because the chip, its power and the panel
// device are reached through instance() and outlive the fixture object. A test that needs running
// hardware calls ZAZ_HardwareInit itself; SetUp never does.
class HardwareInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A chip as at power-on, whatever an earlier test of the process wired.
        ChipPlatform::instance().reset();
        ChipPower::instance().reset();
        FrontPanelDevice::instance().reset();
        zaz_front_panel_reset();
        m_profiles.attach();
    }
    // Only the panel module and the chip's power are reset here. The platform's wiring and the
    // panel device stay as the test left them until the next SetUp clears them.
    void TearDown() override {
        zaz_front_panel_reset();
        ChipPower::instance().reset();
    }

    // Declared before the profiles, so the folder is constructed first and destroyed last.
    RootFolder m_folder;
    Profiles m_profiles;
};

TEST_F(HardwareInitTest, StartsTheChipAndWiresTheDefaultPaths) {
    ASSERT_EQ(1, ZAZ_InitialiseSystemMemory());
    // Starting from 0 makes the later check for 1 prove that the start-up itself set the power
    // mode.
    zaz_set_power_mode(0);
    ASSERT_EQ(1, ZAZ_HardwareInit());
    EXPECT_TRUE(ChipPower::instance().isStarted());
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    // Both windows show video decoder 0, scaled before the capture, without the deinterlacer.
    VideoDecoder* video = get_video_decode_handle();
    ASSERT_NE(nullptr, video);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(video, get_window_handle(i)->input()) << i;
        VideoWindow::ScalerSettings scaler;
        get_window_handle(i)->getScalerSettings(&scaler);
        EXPECT_EQ(1, scaler.bandwidthBias);
        EXPECT_EQ(1000000u, scaler.bandwidthDelta);
        VideoWindow::DeinterlaceSettings deinterlace;
        get_window_handle(i)->getDeinterlaceSettings(&deinterlace);
        EXPECT_FALSE(deinterlace.enabled);
    }
    Display::Settings display;
    get_display_handle(0)->getSettings(&display);
    EXPECT_EQ(27u, display.format);
    EXPECT_EQ(Display::ASPECT_16X9, display.aspectRatio);
    get_display_handle(1)->getSettings(&display);
    EXPECT_EQ(13u, display.format);
    // Audio decoder 0's stereo output feeds the DAC and SPDIF.
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    // The connector only has to be among each output's inputs, so further inputs on the DAC or
    // SPDIF don't fail the test.
    AudioConnector stereo = get_audio_decode_handle(0)->connector(AudioConnector::STEREO);
    for (AudioOutput* output : {configuration.audioDac, configuration.spdifOutput}) {
        std::vector<AudioConnector> inputs = output->inputs();
        EXPECT_NE(inputs.end(), std::find(inputs.begin(), inputs.end(), stereo));
    }
    // The browser engine's folders are under the root folder.
    EXPECT_EQ(m_folder.path("/root/rootfs_frequent_rw/browser/daved_dir"), getenv("DAVED_DIR"));
    EXPECT_EQ(m_folder.path("/root/rootfs_frequent_rw/browser/fonts"), getenv("DAVED_FONTS"));
    EXPECT_EQ(m_folder.path("/root/rootfs_frequent_rw/browser/daved_home"), getenv("DAVED_HOME"));
    // The front panel greets and the production protocol's commands wait.
    EXPECT_EQ("init", FrontPanelDevice::instance().shownText());
    EXPECT_NE(nullptr, DebugCommandList::instance().find("testmenu"));
    EXPECT_NE(nullptr, DebugCommandList::instance().find("7250913"));
}

TEST_F(HardwareInitTest, APlatformThatDoesNotStartOpensNothing) {
    zaz_set_power_mode(0);
    // Arms the failure before the start-up call. The injected result has to come out as "err 6" in
    // the printed message.
    ChipPower::instance().failNextStart(CHIP_ERROR_INJECTED);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_HardwareInit());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Unable to initialize nexus, err 6\n")) << output;
    // Still the 0 set above: a failed start must return before it touches the power mode, the
    // windows, the displays or the panel.
    EXPECT_EQ(0, ZAZ_GetPowerMode());
    EXPECT_EQ(nullptr, get_window_handle(0)->input());
    Display::Settings display;
    get_display_handle(1)->getSettings(&display);
    // 13 is the format a successful start gives display 1, so finding it here would mean the
    // displays were set up despite the failure.
    EXPECT_NE(13u, display.format);
    EXPECT_FALSE(FrontPanelDevice::instance().isOpen());
    // The fixture doesn't restore the power mode, so the test puts back the 1 that a successful
    // start leaves.
    zaz_set_power_mode(1);
}

// Runs without the fixture and expects both state words to be 0 at first, so it depends on no
// earlier test having left a value in them.
TEST(HardwareStateTest, StateWordsAndFixedAnswers) {
    int value = 7;
    EXPECT_EQ(0, ZAZ_HardwareGetState(ZAZ_HW_STATE_1, nullptr));
    EXPECT_EQ(0, ZAZ_HardwareGetState(3, &value));
    EXPECT_EQ(0, ZAZ_HardwareSetState(3, &value));
    EXPECT_EQ(0, ZAZ_HardwareSetState(ZAZ_HW_STATE_2, nullptr));
    // Reading into -1 shows that the getter really stores the 0. The second word must still read 0
    // after the first was given 40 + kind, which shows that the two are stored separately.
    for (int kind : {ZAZ_HW_STATE_1, ZAZ_HW_STATE_2}) {
        int read = -1;
        EXPECT_EQ(1, ZAZ_HardwareGetState(kind, &read));
        EXPECT_EQ(0, read);
        int written = 40 + kind;
        EXPECT_EQ(1, ZAZ_HardwareSetState(kind, &written));
        EXPECT_EQ(1, ZAZ_HardwareGetState(kind, &read));
        EXPECT_EQ(written, read);
    }
    EXPECT_EQ(get_video_decode_handle(), get_video_decode_handle());
    EXPECT_EQ(0, ZAZ_HardwareWatchdog(1));
    EXPECT_EQ(2, ZAZ_ImageReadAndDecode(nullptr));
    EXPECT_EQ(100, ZAZ_ImageGetWidth(nullptr));
    EXPECT_EQ(100, ZAZ_ImageGetHeight(nullptr));
    EXPECT_EQ(0, ZAZ_HotplugInit());
    // Clears the values written above, so that later tests find the words at 0 again.
    zaz_hardware_state_reset();
}

// The same fresh chip, panel and profiles as the start-up's tests.
class ResetTest : public HardwareInitTest {};

TEST_F(ResetTest, AResetDuringStartUpLeavesTheOutputsToIt) {
    // This file makes the simulated restart fail. It must exist before the reset call, since a
    // restart that succeeds ends the process and the test with it.
    m_folder.writeFile("/sys/quolt/refuse/reboot", "");
    ASSERT_FALSE(zaz_hardware_started());
    testing::internal::CaptureStdout();
    ZAZ_HardwareReset();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("reboot failed\n")) << output;
    // Before start-up the reset must not write to the panel at all, whereas after start-up
    // ZAZ_HardwareReset leaves it showing four blanks.
    EXPECT_TRUE(FrontPanelDevice::instance().writes().empty());
}

TEST_F(ResetTest, AResetWhoseRestartFailsSaysSoAndReturns) {
    ASSERT_EQ(1, ZAZ_HardwareInit());
    m_folder.writeFile("/sys/quolt/refuse/reboot", "");
    struct Case {
        void (*reset)();
        const char* function;
        const char* shown;
    };
    // The two resets differ in what the panel shows afterwards: blanks for the hardware reset,
    // "init" for the warm one.
    const Case cases[] = {{ZAZ_HardwareReset, "ZAZ_HardwareReset", "    "}, {ZAZ_WarmReset, "ZAZ_WarmReset", "init"}};
    for (const Case& test : cases) {
        // Sent before each reset so that both cases begin from the same panel request, not from
        // the "init" of the start-up or the text left by the previous case.
        ZAZ_FrontPanelData scan{ZAZ_FP_SCAN, nullptr};
        ZAZ_FrontPanelDisplay(&scan);
        testing::internal::CaptureStdout();
        test.reset();
        std::string output = testing::internal::GetCapturedStdout();
        // The message is matched in pieces because the text between the prefix and the function
        // name isn't fixed here. For the warm reset the line has to end in ":  ZAZ_WarmReset()
        // reboot failed".
        EXPECT_NE(std::string::npos, output.find(std::string("() ") + "reboot failed\n")) << output;
        EXPECT_NE(std::string::npos, output.find(std::string("ZAZ_HARDWARE ERROR: ")));
        EXPECT_NE(std::string::npos, output.find(std::string(":  ") + test.function + "() ")) << output;
        EXPECT_EQ(test.shown, FrontPanelDevice::instance().shownText()) << test.function;
    }
}

TEST_F(ResetTest, ARestartEndsTheProcessAsTheBoxResets) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The reset runs in a child process, so its exit doesn't end the test run. The threadsafe
    // style starts the test program afresh for that child, which avoids forking with other
    // threads' locks held. No refusal file is written here, so the restart goes through.
    EXPECT_EXIT(ZAZ_HardwareReset(), ::testing::ExitedWithCode(ZAZ_PC_RESET_EXIT_STATUS), "");
}

}  // namespace

}  // namespace hardwareinittest
