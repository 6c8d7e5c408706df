// The disk test of the factory test menu: the test channel (an ffmpeg stream at 666000 kHz, PIDs
// 600 and 601, on tuner 0 of the PC board) recorded onto the fixed disk's partition b, checked,
// played back through the DVR and deleted, one step per OK as the dialog's timers drive it. The
// steps wait for the recording's own picture time, never for the wall clock. The broadcast is
// held from the tune until the recording has started, so the recording holds the stream's
// pictures from the first; they are followed by a minute of null packets, so that the recording
// has the same length however long after the wait the test stops it.
#include "platform/chip/VideoDecoder.h"
#include "platform/frontends/FrontendBoard.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_private.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_video_private.h"
#include "porting/system/KeyVerifierManager.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/porting/system/production/TestMenuTestSupport.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

namespace {

using testmenutest::Actions;
using testmenutest::picturesDecoded;
using testmenutest::takeActions;

class DiskTestTest : public PortingRootTest {
protected:
    // The test channel on air with seconds of pictures and sound, the board and its disk ready.
    void start(unsigned seconds) {
        makeFolder("/broadcast");
        ASSERT_TRUE(testmenutest::writeTestChannelStream(path("/broadcast/test.ts"), seconds, 60));
        writeFile("/broadcast/headend.txt", testmenutest::testChannelHeadend("test.ts"));
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(path("/broadcast/headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_output_set_settle_waits(false);
        ZAZ_HDMIInit();  // as hardware start-up does: the HDMI module's lock exists
        // The PC board's tuners and one fixed disk.
        ProfileImageBuilder builder = ProfileImageBuilder("hwprofile");
        builder.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
        builder.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 2);
        builder.setNumber("DVR", "NumberOfPhysicalDrives", 1);
        // Attached as the fixture's own profiles are: its tear-down detaches them.
        std::vector<uint8_t> bytes = builder.build();
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(
            new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false)));
        ProfileCacheEntry::resetAll();
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 4000000, false}};
        ASSERT_TRUE(plat_plug_disk("sda", 5000000, partitions, 2));
        ASSERT_EQ(1, ZAZ_FileSystemInit(2));
        dorevo_set_mac_text("02:00:5e:10:20:30");
        ASSERT_TRUE(testmenutest::startTestChannels());
    }
    void TearDown() override {
        SimulatedBroadcast::instance().setHeld(false);
        stopAV();
        zaz_test_menu_set_listener(nullptr);
        zaz_test_channels_reset();
        KeyVerifierManager::instance().change(nullptr);
        dorevo_reset_for_test();
        mediatest::MediaLayer::reset();
        FrontendBoard::instance().reset();
        PortingRootTest::TearDown();
    }

    static std::string ok() {
        testing::internal::CaptureStdout();
        hddTest(10, 526, nullptr);
        return testing::internal::GetCapturedStdout();
    }
    // The first OK, which tunes and starts the recording, with the stream held until it returns.
    static std::string okFromTheFirstPicture() {
        SimulatedBroadcast::instance().setHeld(true);
        std::string out = ok();
        SimulatedBroadcast::instance().setHeld(false);
        return out;
    }

    // Waits until the running recording holds at least ms of pictures.
    static bool recordedFor(uint32_t ms) {
        DOREVO_RecordingHandle h = dorevo_context(0);
        return h != nullptr && testsupport::waitFor([&] { return h->record != nullptr && h->record->status().lastPictureTimeMs >= ms; }, 60000);
    }

    // The recording's files anywhere in the root folder, one name a line.
    std::string recordingFiles() const {
        FILE* found = popen(("find '" + path("/") + "' -name 'hdd_test*' -printf '%f\\n'").c_str(), "r");
        std::string names;
        char line[256];
        while (found != nullptr && fgets(line, sizeof line, found) != nullptr) names += line;
        if (found != nullptr) pclose(found);
        return names;
    }

    TunerLayerReset m_reset;
    mediatest::MediaLayer m_layer;
};

}  // namespace

TEST_F(DiskTestTest, RecordsChecksPlaysAndDeletesTheTestChannel) {
    ASSERT_NO_FATAL_FAILURE(start(7));
    std::string out = okFromTheFirstPicture();
    EXPECT_NE(std::string::npos, out.find("#*hdd_recording\r\n")) << out;
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_TIMER, 8000}, {ZAZ_TEST_MENU_REDRAW, 10}}), takeActions());
    EXPECT_STREQ("RECORDING", testmenutest::menuValue(10));
    // The cursor stays on the item while the test runs.
    EXPECT_FALSE(KeyVerifierManager::instance().verify(522));
    EXPECT_FALSE(KeyVerifierManager::instance().verify(523));
    EXPECT_TRUE(KeyVerifierManager::instance().verify(526));

    // The recording holds the stream's seven seconds; the check takes five to eight.
    ASSERT_TRUE(recordedFor(6500));
    out = ok();
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_PRESS_OK, 10}, {ZAZ_TEST_MENU_HIDE, 10}}), takeActions()) << out;
    EXPECT_EQ(2, zaz_hdd_test_step());

    out = ok();
    EXPECT_NE(std::string::npos, out.find("#*hdd_playing\r\n")) << out;
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_TIMER, 6000}}), takeActions());
    EXPECT_STREQ("PLAYBACK", testmenutest::menuValue(10));
    EXPECT_EQ(600u, zaz_video_record()->lastPid);
    uint64_t before = picturesDecoded();
    EXPECT_TRUE(testsupport::waitFor([&] { return picturesDecoded() > before + 10; }, 30000));

    EXPECT_NE("", recordingFiles());
    out = ok();
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_SHOW, 10}}), takeActions()) << out;
    EXPECT_STREQ("OK", testmenutest::menuValue(10));
    EXPECT_EQ(0, zaz_hdd_test_step());
    EXPECT_TRUE(KeyVerifierManager::instance().verify(522));
    EXPECT_EQ("", recordingFiles());  // deleted
}

TEST_F(DiskTestTest, ARecordingOfNineSecondsFailsAndTheNextOkRepeatsTheCheck) {
    ASSERT_NO_FATAL_FAILURE(start(10));
    okFromTheFirstPicture();
    takeActions();
    // The stream's ten seconds of pictures, the last at 9.96 s.
    ASSERT_TRUE(recordedFor(9900));
    std::string out = ok();
    EXPECT_NE(std::string::npos, out.find("HDD read/write test: bad recording duration/size. Recorded file is 9 seconds")) << out;
    EXPECT_NE(std::string::npos, out.find("#*hdd:nok\r\n")) << out;
    EXPECT_EQ((Actions{{ZAZ_TEST_MENU_SHOW, 10}, {ZAZ_TEST_MENU_REDRAW, 10}}), takeActions());
    EXPECT_STREQ("NOK", testmenutest::menuValue(10));
    EXPECT_EQ(1, zaz_hdd_test_step());
    EXPECT_TRUE(KeyVerifierManager::instance().verify(522));  // the cursor is free again
    out = ok();
    EXPECT_NE(std::string::npos, out.find("Recorded file is 9 seconds")) << out;
    EXPECT_EQ(1, zaz_hdd_test_step());
}
