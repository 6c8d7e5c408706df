// The video path on the simulated chip with streams made by ffmpeg (tools/make-video-test-streams.sh):
// a start reports decoding started, shows the picture and places it at the ETR 154 windows of its
// size; a 16:9 stream on a 4:3 TV follows the conversion scheme; a full "VideoMonitor" queue at
// the start still lets the picture show; a refused encoding mode answers false. A stream whose
// video an interaction-channel server scrambled (python3-cryptography, peers/scramble_ts.py) shows
// with the keys the MHEG client was given, and not with other keys.
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/Display.h"
#include "porting/media/zaz_descrambler.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video_private.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/OutputResolutionMonitor.h"
#include "slx/av/SolvaneClient.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/SolvaneIcsDecryptionData.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/av/VideoClientArbitrator.h"
#include "slx/av/VideoIF.h"
#include "slx/av/VideoScalingPolicy.h"
#include "slx/av/ZazVideoIF.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "utilities/CallbackMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <unistd.h>

namespace videoonchiptest {

namespace {

using namespace mediatest;

// The video module, clocks, displays and demux in their start state.
void resetMedia() {
    zaz_set_power_mode(1);
    zaz_video_set_monitor_period(0);
    zaz_video_reset_for_test();
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ZAZ_StcClearPcrPid(stc);
    ZAZ_StcSelectSource(stc, 0);
    ChipNotifier::instance().waitIdle();
    for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    Demux::instance().reset();
}

std::string videoStreamsFolder() { return madeFolder("make-video-test-streams.sh", "video-streams"); }

std::string text(const ZAZ_VideoRect& w) {
    return std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.width) + "," + std::to_string(w.height);
}

// Holds the monitor's thread until released.
class Blocker : public AnyCallbackHandler {
public:
    void handleCallback(const ZIDAD_Message&) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
    }
    void waitEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};

// Marks the point in the monitor's queue it was posted at: once handled, every call-back queued
// before it has run, and what those wrote may be read on the test's thread.
class Barrier : public AnyCallbackHandler {
public:
    void handleCallback(const ZIDAD_Message&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_passed = true;
        m_changed.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_passed; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_passed = false;
};

class VideoOnChipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(videoStreamsFolder().empty());
        resetMedia();
        ASSERT_TRUE(settings.initialise());
        settings.setNativeResolution(720, 576);
        settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{0, 0, 720, 576});
        settings.setAFDEnabled(true);
        ASSERT_TRUE(monitor.initialise("VideoMonitor", 16, 8192, 5));
        ASSERT_TRUE(monitor.run());
        // The video record takes one call-back; another test of this program may have given it one.
        m_savedCallback = record()->callback;
        m_savedUserData = record()->userData;
        ZAZ_VideoClose(record());
        ASSERT_TRUE(zaz.initialise(0, 1));
        policy.initialise(zaz, settings);
        ASSERT_TRUE(video.initialise(zaz, policy, arbitrator, monitor, resolution));
        ASSERT_TRUE(video.open());
        resolution.initialise(zaz);
        ASSERT_TRUE(video.setTransportStreamSource(0));
    }
    void TearDown() override {
        video.stopVideo();
        monitor.stop();
        video.close();
        resetMedia();
        record()->callback = m_savedCallback;
        record()->userData = m_savedUserData;
    }
    // Starts the stream's video (PID 0x100) with its PCR and feeds it all.
    void play(const std::string& name, bool waitShown = true) {
        std::string path = videoStreamsFolder() + "/" + name + ".ts";
        Probe probe(path);
        ASSERT_TRUE(probe.loaded());
        unsigned isoType = probe.text(0, "codec_name") == "h264" ? 27 : 2;
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
        ASSERT_TRUE(video.startDVBVideo(0x100, isoType, nullptr));
        EXPECT_TRUE(video.showVideo(AnyVideoClientArbitrator::MIDDLEWARE));
        deliver(packetsOf(readFile(path)));
        clock.advance(2 * 90000);
        if (waitShown) {
            ASSERT_TRUE(waitFor([&] { return video.videoShowing(); })) << name;
        }
        width = static_cast<unsigned>(probe.number(0, "width"));
        height = static_cast<unsigned>(probe.number(0, "height"));
    }
    static ZAZ_VideoRecord* record() { return zaz_video_record(); }
    // The picture's windows once the chip's notices and the monitor's queue have run dry.
    std::string input() { return settled() ? text(record()->input) : "unsettled"; }
    std::string output() { return settled() ? text(record()->output) : "unsettled"; }
    bool settled() {
        ChipNotifier::instance().waitIdle();
        Barrier barrier;
        ZIDAD_Message message{{0, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(&barrier)), 0}};
        // A full queue takes the barrier once the monitor has made room.
        return waitFor([&] { return monitor.signalCallback(message); }) && barrier.wait();
    }

    ManualClock clock;
    ApplicationDisplaySettings settings;
    CallbackMonitor monitor;
    ZazVideoIF zaz;
    VideoScalingPolicy policy;
    VideoClientArbitrator arbitrator;
    OutputResolutionMonitor resolution;
    VideoIF video;
    unsigned width = 0, height = 0;
    ZAZ_VideoEventCallback m_savedCallback = nullptr;
    void* m_savedUserData = nullptr;
};

TEST_F(VideoOnChipTest, EachSizeShowsAtItsEtr154Windows) {
    struct Case {
        const char* name;
        const char* input;
        const char* output;  // in the 1920x1080 output space
    } cases[] = {
        // A 16:9 TV shows the 16:9 H.264 streams full screen as well.
        {"mpeg2-352x576", "0,0,352,576", "21,0,1877,1080"},
        {"mpeg2-544x576", "2,0,540,576", "0,0,1920,1080"},
        {"mpeg2-720x576", "0,0,720,576", "0,0,1920,1080"},
        {"h264-1280x720", "0,0,1280,720", "0,0,1920,1080"},
        {"h264-1440x1080", "0,0,1440,1080", "0,0,1920,1080"},
    };
    settings.setTVAspectRatio(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.name);
        EXPECT_EQ(width, zaz.getDecodeWidth());
        EXPECT_EQ(height, zaz.getDecodeHeight());
        EXPECT_TRUE(video.isVideoShowing());
        EXPECT_EQ(c.input, input());
        EXPECT_EQ(c.output, output());
        ASSERT_TRUE(video.stopVideo());
        resetMedia();
        ASSERT_TRUE(video.setTransportStreamSource(0));
    }
}

// The MHEG client's keys for the stream's video PID 0x100 (the interaction channel's IV, odd and
// even keys) go to the descrambler's key slot on that PID: the even entry with the even key and the
// IV, the odd entry with the odd key and the IV. The packets scrambled under the even key (control
// 2) then reach the decoder clear, which finds the picture's headers and shows it; under other
// keys it finds none.
TEST_F(VideoOnChipTest, AScrambledStreamShowsWithItsKeysAndNotWithOthers) {
    ZAZ_DescramblerInitRequest init = {0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
    ASSERT_TRUE(ZAZ_DescramblerInit(&init));
    const std::string iv = "000102030405060708090a0b0c0d0e0f", odd = "101112131415161718191a1b1c1d1e1f",
                      even = "202122232425262728292a2b2c2d2e2f";
    const std::string clear = videoStreamsFolder() + "/mpeg2-720x576.ts";
    char folder[] = "/tmp/video_scrambled_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string scrambled = std::string(folder) + "/even.ts";
    ASSERT_EQ(0, std::system(("python3 '" + std::string(QUOLT_AV_PEERS) + "/scramble_ts.py' '" + clear + "' '" + scrambled + "' 0x100 " +
                              even + " " + iv + " 2")
                                 .c_str()));
    const Bytes packets = packetsOf(readFile(scrambled));
    std::remove(scrambled.c_str());
    rmdir(folder);
    ASSERT_FALSE(packets.empty());
    ASSERT_NE(packetsOf(readFile(clear)), packets);
    auto block = [](const std::string& hex) {
        SolvaneIcsDecryptionData::KeyBlock out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    };
    struct Case {
        const char* what;
        std::string iv, odd, even;
        bool shows;
    } cases[] = {
        {"its keys", iv, odd, even, true},
        {"another even key", iv, odd, odd, false},
        {"another IV", even, odd, even, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolvaneIcsDecryptionData decryption;
        decryption.encryptedPids = {0x100};
        decryption.keys[SolvaneIcsDecryptionData::INITIALISATION_VECTOR] = block(c.iv);
        decryption.keys[SolvaneIcsDecryptionData::ODD_KEY] = block(c.odd);
        decryption.keys[SolvaneIcsDecryptionData::EVEN_KEY] = block(c.even);
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
        ASSERT_TRUE(video.startDVBVideo(0x100, 2, &decryption));
        EXPECT_TRUE(video.showVideo(AnyVideoClientArbitrator::MIDDLEWARE));
        deliver(packets);
        clock.advance(2 * 90000);
        if (c.shows) {
            EXPECT_TRUE(waitFor([&] { return video.videoShowing(); }));
            EXPECT_EQ(720u, zaz.getDecodeWidth());
        } else {
            // Everything fed has been through the decoder and its notices through the monitor.
            ASSERT_TRUE(settled());
            EXPECT_FALSE(video.videoShowing());
        }
        ASSERT_TRUE(video.stopVideo());
        resetMedia();
        ASSERT_TRUE(video.setTransportStreamSource(0));
    }
}

// Keys the descrambler refuses (a block longer than any key) leave no key slot held for the PID;
// keys it takes hold one until the video stops.
TEST_F(VideoOnChipTest, RefusedStreamKeysHoldNoKeySlot) {
    ZAZ_DescramblerInitRequest init = {0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
    ASSERT_TRUE(ZAZ_DescramblerInit(&init));
    const unsigned before = ChipPlatform::instance().allocatedKeySlots();
    struct Case {
        const char* what;
        size_t evenBytes;
        unsigned held;
    } cases[] = {
        {"a key of 16 bytes", 16, 1},
        {"a key of 33 bytes", 33, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolvaneIcsDecryptionData decryption;
        decryption.encryptedPids = {0x100};
        decryption.keys[SolvaneIcsDecryptionData::INITIALISATION_VECTOR] = SolvaneIcsDecryptionData::KeyBlock(16, 1);
        decryption.keys[SolvaneIcsDecryptionData::ODD_KEY] = SolvaneIcsDecryptionData::KeyBlock(16, 2);
        decryption.keys[SolvaneIcsDecryptionData::EVEN_KEY] = SolvaneIcsDecryptionData::KeyBlock(c.evenBytes, 3);
        ASSERT_TRUE(video.startDVBVideo(0x100, 2, &decryption));
        EXPECT_EQ(before + c.held, ChipPlatform::instance().allocatedKeySlots());
        ASSERT_TRUE(video.stopVideo());
        EXPECT_EQ(before, ChipPlatform::instance().allocatedKeySlots());
        resetMedia();
        ASSERT_TRUE(video.setTransportStreamSource(0));
    }
}

TEST_F(VideoOnChipTest, A16By9StreamOnA4By3TvFollowsTheConversionScheme) {
    settings.setTVAspectRatio(0);
    settings.setVideoConversionScheme(3);  // letterbox
    play("mpeg2-720x576-16x9");
    EXPECT_EQ(ZAZ_VIDEO_ASPECT_16_9, zaz.getVideoAspectRatio());
    DecoderFormatConversion dfc = 0;
    video.getCurrentDfc(dfc);
    EXPECT_EQ(5u, dfc);
    EXPECT_EQ("0,0,720,576", input());
    EXPECT_EQ("0,135,1920,810", output());

    settings.setVideoConversionScheme(1);  // centre cut-out
    ASSERT_TRUE(video.updatePosition());
    video.getCurrentDfc(dfc);
    EXPECT_EQ(6u, dfc);
    EXPECT_EQ("90,0,540,576", input());
    EXPECT_EQ("0,0,1920,1080", output());
}

TEST_F(VideoOnChipTest, AFullVideoMonitorQueueAtAStartStillShowsThePicture) {
    Blocker blocker;
    ASSERT_TRUE(monitor.signalCallback(ZIDAD_Message{{0, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(&blocker)), 0}}));
    blocker.waitEntered();
    // The queue full of the interface's own earlier statuses.
    uintptr_t handler = reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(&video));
    while (monitor.signalCallback(ZIDAD_Message{{ZAZ_VIDEO_DECODING_RESTARTED, handler, 0}})) {
    }
    play("mpeg2-720x576", false);
    EXPECT_TRUE(video.holdsCallbacks());
    EXPECT_FALSE(video.isVideoShowing());
    blocker.release();
    ASSERT_TRUE(waitFor([&] { return video.videoShowing(); }));
    EXPECT_EQ("0,0,1920,1080", output());
}

TEST_F(VideoOnChipTest, ARefusedEncodingModeAnswersFalseAndKeepsTheMode) {
    EXPECT_EQ(1u, zaz.getVideoEncodingMode());
    get_display_handle(1)->failNextSettings(CHIP_ERROR_INJECTED);
    EXPECT_FALSE(video.setVideoEncodingMode(2));
    EXPECT_EQ(1u, video.videoEncodingMode());
    EXPECT_TRUE(video.setVideoEncodingMode(2));
    EXPECT_EQ(2u, video.videoEncodingMode());
    get_display_handle(1)->failNextSettings(CHIP_ERROR_INJECTED);
    EXPECT_TRUE(video.setVideoEncodingMode(2));   // the same mode makes no porting-layer call:
    EXPECT_FALSE(video.setVideoEncodingMode(1));  // the waiting failure meets the next change
    EXPECT_EQ(2u, video.videoEncodingMode());
}

ZAZ_VideoPrimeParameters stream(unsigned pid) { return ZAZ_VideoPrimeParameters{0, pid, 2}; }

TEST_F(VideoOnChipTest, PrimersGoToNewStreamsWithTheLeastDisturbance) {
    struct Case {
        const char* what;
        int primers;
        VideoPrimerManager::StoppingPolicy policy;
        int result;
        unsigned s1Primer;  // what the primer of S1 primes afterwards (0 for none)
        unsigned idlePrimer;  // what the third primer primes afterwards (0 for none)
    } cases[] = {
        {"policy 0", 2, VideoPrimerManager::STOP_UNWANTED, 2, 0x103, 0},
        {"policy 1", 2, VideoPrimerManager::REUSE_UNWANTED, 2, 0x103, 0},
        {"policy 1 with an idle primer", 3, VideoPrimerManager::REUSE_UNWANTED, 3, 0x101, 0x103},
        {"policy 2", 2, VideoPrimerManager::KEEP_UNWANTED, 2, 0x101, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoPrimerManager manager;
        ASSERT_TRUE(manager.initialise(c.primers));
        ASSERT_EQ(c.primers, manager.numberOfPrimers());
        ZAZ_VideoPrimeParameters first[2] = {stream(0x101), stream(0x102)};
        ASSERT_EQ(2, manager.start(first, 2, VideoPrimerManager::STOP_UNWANTED));
        ZAZ_VideoPrimeParameters wanted[2] = {stream(0x102), stream(0x103)};
        EXPECT_EQ(c.result, manager.start(wanted, 2, c.policy));
        EXPECT_EQ(0x102u, manager.primerParameters(1).pid);  // S2 untouched
        EXPECT_EQ(VideoPrimer::PRIMING, manager.primerState(1));
        EXPECT_EQ(c.s1Primer, manager.primerState(0) == VideoPrimer::PRIMING ? manager.primerParameters(0).pid : 0u);
        if (c.primers == 3) {
            EXPECT_EQ(c.idlePrimer, manager.primerState(2) == VideoPrimer::PRIMING ? manager.primerParameters(2).pid : 0u);
        }
        EXPECT_TRUE(manager.query(stream(0x102)));
        EXPECT_EQ(c.policy != VideoPrimerManager::KEEP_UNWANTED || c.primers == 3, manager.query(stream(0x103)));
        EXPECT_FALSE(manager.startDecoding(stream(0x1FF)));  // no primer holds it
    }
}

TEST_F(VideoOnChipTest, RegistrationKeepsOnlyWhatFitsTheFreePlaces) {
    VideoPrimerManager manager;
    ASSERT_TRUE(manager.initialise(2));
    ZAZ_VideoPrimeParameters three[3] = {stream(0x101), stream(0x102), stream(0x103)};
    manager.registerVideos(three, 1);
    manager.registerVideos(three + 1, 2);
    EXPECT_EQ(2, manager.start(VideoPrimerManager::STOP_UNWANTED));
    EXPECT_TRUE(manager.query(stream(0x101)));
    EXPECT_TRUE(manager.query(stream(0x102)));
    EXPECT_FALSE(manager.query(stream(0x103)));
    manager.clearRegisteredVideos();
    EXPECT_EQ(0, manager.start(VideoPrimerManager::STOP_UNWANTED));
    EXPECT_FALSE(manager.query(stream(0x101)));
}

TEST_F(VideoOnChipTest, AStartedPidThatAPrimerHoldsTakesOverThroughTheVideoClient) {
    VideoPrimerManager manager;
    ASSERT_TRUE(manager.initialise(2));
    ResourceArbitrator arbitrator;
    VideoResourceManager accessor(arbitrator);
    ASSERT_TRUE(accessor.initialise(1));
    ASSERT_TRUE(accessor.attachVideo(video));
    SolvaneClient client(accessor, &manager);
    ZAZ_VideoPrimeParameters primed = stream(0x100);
    ASSERT_EQ(1, manager.start(&primed, 1, VideoPrimerManager::STOP_UNWANTED));
    std::string path = videoStreamsFolder() + "/mpeg2-720x576.ts";
    deliver(packetsOf(readFile(path)));
    clock.advance(90000);

    ASSERT_TRUE(client.startDVBVideo(DECODER_SET_MAIN, 0x100, 2));
    EXPECT_EQ(VideoPrimer::DECODING, manager.primerState(0));
    EXPECT_EQ(0x100u, client.getVideoPid(DECODER_SET_MAIN));
    EXPECT_EQ(VideoIF::LIVE_VIDEO, video.mode());
    client.showVideo(DECODER_SET_MAIN);
    deliver(packetsOf(readFile(path)));
    clock.advance(2 * 90000);
    ASSERT_TRUE(waitFor([&] { return video.videoShowing(); }));
    EXPECT_EQ(720u, zaz.getDecodeWidth());

    // The next start: the primer that had the display is free again, and a PID no primer holds
    // starts the ordinary way.
    ASSERT_TRUE(client.startDVBVideo(DECODER_SET_MAIN, 0x1FF, 2));
    EXPECT_EQ(VideoPrimer::IDLE, manager.primerState(0));
    EXPECT_EQ(0x1FFu, video.getVideoPid());
    EXPECT_EQ(1, manager.start(&primed, 1, VideoPrimerManager::STOP_UNWANTED));
}

TEST_F(VideoOnChipTest, TheSecondDecoderSetIsAbsent) {
    ResourceArbitrator arbitrator;
    VideoResourceManager accessor(arbitrator);
    ASSERT_TRUE(accessor.initialise(1));
    ASSERT_TRUE(accessor.attachVideo(video));
    SolvaneClient client(accessor, nullptr);
    EXPECT_FALSE(client.startDVBVideo(DECODER_SET_SECOND, 0x100, 2));
    EXPECT_FALSE(client.stopVideo(DECODER_SET_SECOND));
    EXPECT_FALSE(client.showVideo(DECODER_SET_SECOND));
    EXPECT_FALSE(client.hideVideo(DECODER_SET_SECOND));
    EXPECT_FALSE(client.showIframe(DECODER_SET_SECOND));
    EXPECT_FALSE(client.videoToFront(DECODER_SET_SECOND));
    EXPECT_EQ(50u, client.getTransportStreamSource(DECODER_SET_SECOND));
    EXPECT_EQ(0x2000u, client.getVideoPid(DECODER_SET_SECOND));
    EXPECT_EQ(0u, client.getVideoStreamType(DECODER_SET_SECOND));
    EXPECT_EQ(nullptr, client.getVideoPrimerManager());
    EXPECT_EQ(0u, client.getTransportStreamSource(DECODER_SET_MAIN));
}

TEST_F(VideoOnChipTest, TheSourceGoesToThePortingLayerOnlyWhenItChanges) {
    // Set-up gave the first source, 0, which always goes through.
    record()->source = 3;
    zaz.setTransportStreamSource(0);  // the same source: no call
    EXPECT_EQ(3u, record()->source);
    zaz.setTransportStreamSource(1);
    EXPECT_EQ(1u, record()->source);
    EXPECT_EQ(1u, zaz.getTransportStreamSource());
}

}  // namespace

}  // namespace videoonchiptest
