// The test channels of the factory test menu on the simulated broadcast: an ffmpeg stream at
// 666000 kHz with video PID 600 and audio PID 601, tuned by tuner 0 of the PC board and shown
// with the test menu's own decoders. The listener's actions are recorded as the dialog sees them.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/frontends/FrontendBoard.h"
#include "porting/media/zaz_audio_private.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_video_private.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/porting/system/production/TestMenuTestSupport.h"
#include "porting/system/zaz_vcp.h"
#include "diagnostics/ProductionHooks.h"
#include "tests/diagnostics/ClearableStorage.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

namespace {

using testmenutest::Actions;
using testmenutest::picturesDecoded;
using testmenutest::takeActions;

class TestChannelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testmenutest::writeTestChannelStream(m_root.broadcast("test.ts"), 4));
        m_root.writeHeadend(testmenutest::testChannelHeadend("test.ts"));
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_output_set_settle_waits(false);
        ZAZ_HDMIInit();  // as hardware start-up does: the HDMI module's lock exists
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
        ASSERT_TRUE(testmenutest::startTestChannels());
    }
    void TearDown() override {
        if (zaz_test_channel_running()) stopAV();
        zaz_test_menu_set_listener(nullptr);
        zaz_test_channels_reset();
        zaz_vcp_reset_for_test();
        mediatest::MediaLayer::reset();
        FrontendBoard::instance().reset();
    }

    // The item's action with a key, the console's output kept out of the test's.
    static std::string press(int index, int key) {
        testing::internal::CaptureStdout();
        zaz_test_menu_items()[index].action(index, key, nullptr);
        return testing::internal::GetCapturedStdout();
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    mediatest::MediaLayer m_layer;
};

}  // namespace

TEST_F(TestChannelsTest, OkShowsTheTestChannelAndOkAgainShowsTheMenu) {
    std::string log = press(7, 526);
    EXPECT_NE(std::string::npos, log.find("Tuning Test: OK\n")) << log;
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_HIDE, 7}}), takeActions());
    EXPECT_STREQ("OK", testmenutest::menuValue(7));
    EXPECT_TRUE(zaz_test_channel_running());
    EXPECT_EQ(600u, zaz_video_record()->lastPid);
    EXPECT_EQ(601u, zaz_audio_record(0)->lastPid);
    EXPECT_TRUE(testsupport::waitFor([] { return picturesDecoded() > 0; }, 60000));

    // OK again: stopped, the menu shown, the value kept.
    press(7, 526);
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_SHOW, 7}}), takeActions());
    EXPECT_STREQ("OK", testmenutest::menuValue(7));
    EXPECT_FALSE(zaz_test_channel_running());

    // Leaving the item sets "select".
    press(7, ZAZ_TEST_MENU_LEAVE_KEY);
    EXPECT_STREQ("select", testmenutest::menuValue(7));
}

TEST_F(TestChannelsTest, LastTestChannelBeforeAnyIsTheTuningChannel) {
    ZAZ_TestChannelParameters last = {};
    ASSERT_TRUE(getTestChannelParameters(ZAZ_TEST_CHANNEL_LAST, &last));
    EXPECT_EQ(666000u, last.frequencyKHz);
    EXPECT_EQ(600u, last.videoPid);
    EXPECT_EQ(601u, last.audioPid);
    EXPECT_EQ(600u, last.pcrPid);
    EXPECT_EQ(0u, last.tuner);
    ZAZ_TestChannelParameters hd = {};
    ASSERT_TRUE(getTestChannelParameters(7, &hd));
    EXPECT_EQ(1u, hd.tuner);
    ASSERT_TRUE(getTestChannelParameters(ZAZ_TEST_CHANNEL_LAST, &last));
    EXPECT_EQ(706000u, last.frequencyKHz);
    EXPECT_EQ(0u, last.tuner);  // the last channel always on tuner 0
    for (int kind : {1, 5, 8}) EXPECT_FALSE(getTestChannelParameters(kind, &hd)) << kind;
}

// The production commands through the hooks the receiver installs: "channel" moves the menu's
// cursor to the kind's item and runs its test channel, "hdd 1" moves it to the disk test and runs
// the test's first step (which finds no recording drive here).
TEST_F(TestChannelsTest, ProductionCommandsRunTheTestsThroughTheReceiversHooks) {
    ClearableStorage storage(true);
    installProductionHooks(storage);
    struct Case {
        int value;
        int item;
        const char* log;
        const char* itemValue;
        bool running;
    } cases[] = {
        {800, 7, "Channel Test: NOK\n", "NOK", false},             // kind 8 has no channel
        {803, 7, "Channel Test: OK\n", "OK", true},                // kind 11: 666000 kHz, PIDs 600/601
        {801, 3, "#*FAILED TUNING TO: 546000\r\n", "NOK", false},  // kind 9: nothing broadcast there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (zaz_test_channel_running()) stopAV();
        zaz_test_channels_reset();
        int value = c.value;
        testing::internal::CaptureStdout();
        vcpChannel(&value);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find(c.log)) << output;
        Actions actions = takeActions();
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ((std::pair<uint32_t, int32_t>{ZAZ_TEST_MENU_MOVE_CURSOR, c.item}), actions.front());
        EXPECT_STREQ(c.itemValue, testmenutest::menuValue(c.item));
        EXPECT_EQ(c.running, zaz_test_channel_running());
        if (c.running) {
            EXPECT_EQ(600u, zaz_video_record()->lastPid);
            EXPECT_TRUE(testsupport::waitFor([] { return picturesDecoded() > 0; }, 30000));
        }
    }
    if (zaz_test_channel_running()) stopAV();

    int one = 1;
    testing::internal::CaptureStdout();
    vcpHdd(&one);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("#*hdd:nok\r\n")) << output;
    Actions actions = takeActions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ((std::pair<uint32_t, int32_t>{ZAZ_TEST_MENU_MOVE_CURSOR, 10}), actions.front());
    EXPECT_STREQ("NOK", testmenutest::menuValue(10));
    removeProductionHooks();
}

TEST_F(TestChannelsTest, AFrequencyWithoutSignalRepliesTheFailedTuning) {
    // Kind 2 (546000 kHz): nothing is broadcast there.
    std::string output = press(3, 526);
    EXPECT_NE(std::string::npos, output.find("#*FAILED TUNING TO: 546000\r\n")) << output;
    EXPECT_STREQ("NOK", testmenutest::menuValue(3));
    EXPECT_TRUE(takeActions().empty());
}
