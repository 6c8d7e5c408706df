// A channel change on the demo broadcast (tools/make-demo-broadcast.sh) received by tuner 0 of the
// PC board, as the service runner makes it: the PCR PID on the clock, then video, then audio. The
// stream plays at the pace of its PCR; nothing here is timed against the wall clock, only waited
// for with generous bounds.
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/Demux.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/Headend.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video_private.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/support/DemoBroadcast.h"

#include <gtest/gtest.h>

namespace {

using mediatest::EventLog;
using mediatest::waitFor;

// ffprobe's reading of a file, with its programs.
std::map<std::string, std::string> probe(const std::string& path) {
    return mediatest::keyValues("ffprobe -v error -show_streams -show_programs -of flat=s=_ '" + path + "'");
}

VideoDecoder::Status videoStatus() {
    VideoDecoder::Status status;
    get_video_decode_handle()->getStatus(&status);
    return status;
}

// The last of the monitor's events (9 or 10), 0 when none.
uint32_t lastMonitorEvent() {
    uint32_t last = 0;
    for (uint32_t event : EventLog::instance().of(0)) {
        if (event == ZAZ_VIDEO_DECODING_RESTARTED || event == ZAZ_VIDEO_DECODING_STOPPED) last = event;
    }
    return last;
}

class ChannelChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string command = testsupport::demoBroadcastCommand(m_root.broadcast(""));
        ASSERT_EQ(0, system(command.c_str())) << command;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    }
    void TearDown() override {
        mediatest::MediaLayer::reset();
        FrontendBoard::instance().reset();
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    mediatest::MediaLayer m_layer;
};

TEST_F(ChannelChangeTest, PcrVideoAndAudioOfTheDemoMultiplex) {
    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    ASSERT_TRUE(headend != nullptr);
    const Multiplex& mux = *headend->multiplexes()[0];
    std::map<std::string, std::string> p = probe(mux.stream->path());
    unsigned pcrPid = static_cast<unsigned>(std::stoul(p["programs_program_0_pcr_pid"]));
    // The first service's streams (the file's own list of streams begins with the EIT's).
    const std::string videoKey = "programs_program_0_streams_stream_0_", audioKey = "programs_program_0_streams_stream_1_";
    unsigned videoPid = static_cast<unsigned>(std::stoul(p[videoKey + "id"], nullptr, 16));
    unsigned audioPid = static_cast<unsigned>(std::stoul(p[audioKey + "id"], nullptr, 16));
    ASSERT_EQ("mpeg2video", p[videoKey + "codec_name"]);
    ASSERT_EQ("mp2", p[audioKey + "codec_name"]);

    ZAZ_TunerHandle tuner = tuneToMultiplex(0, mux);
    ASSERT_NE(nullptr, tuner);

    // The channel change: the PCR PID on the clock, then video, then audio.
    zaz_video_set_monitor_period(100);
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ZAZ_StcSelectSource(stc, 0);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, pcrPid));
    ZAZ_VideoHandle video = mediatest::MediaLayer::video();
    ZAZ_VideoSelectSource(video, 0);
    ASSERT_EQ(1, ZAZ_VideoStart(video, videoPid, 2));
    ZAZ_AudioHandle audio = mediatest::MediaLayer::audio(0);
    ZAZ_AudioSelectSource(audio, 0);
    ASSERT_EQ(1, ZAZ_AudioStart(audio, audioPid, reinterpret_cast<void*>(1), EventLog::audio, ZAZ_AUDIO_MPEG));

    ASSERT_TRUE(waitFor([] { return EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STARTED) > 0; }, 60000));
    ASSERT_TRUE(waitFor([] { return EventLog::instance().count(1, ZAZ_AUDIO_PLAYABLE) > 0; }, 60000));
    EXPECT_EQ(0u, EventLog::instance().count(1, ZAZ_AUDIO_ERROR));
    EXPECT_EQ(std::to_string(ZAZ_DecodeWidth(video)), p[videoKey + "width"]);
    EXPECT_EQ(std::to_string(ZAZ_DecodeHeight(video)), p[videoKey + "height"]);
    const std::string& rate = p[videoKey + "r_frame_rate"];
    unsigned long rateNum = std::stoul(rate), rateDen = std::stoul(rate.substr(rate.find('/') + 1));
    EXPECT_EQ(rateNum * 1000 / rateDen, zaz_ConvertFrequency(videoStatus().source.frameRate));

    // The picture count advances at the frame rate: over a stretch of the stream, one picture per
    // frame period of the timestamps presented (a stretch across the loop of the file is skipped).
    bool measured = false;
    for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
        VideoDecoder::Status first = videoStatus();
        ASSERT_TRUE(waitFor([&] { return videoStatus().picturesDecoded >= first.picturesDecoded + 25; }, 60000));
        VideoDecoder::Status second = videoStatus();
        int64_t ticks = static_cast<int64_t>(second.pts) - static_cast<int64_t>(first.pts);
        if (!first.ptsValid || ticks <= 0 || ticks > 5 * 90000 || second.ptsErrors != first.ptsErrors) continue;
        double expected = double(ticks) * rateNum / rateDen / 90000.0;
        EXPECT_NEAR(expected, double(second.picturesDecoded - first.picturesDecoded), 1.0);
        measured = true;
    }
    EXPECT_TRUE(measured);
    EXPECT_EQ(1u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STARTED));

    // The monitor: decoding reported, 10 when the stream stops, 9 when pictures return.
    ASSERT_TRUE(waitFor([] { return lastMonitorEvent() == ZAZ_VIDEO_DECODING_RESTARTED; }, 60000));
    FrontendBoard::instance().registerSink(0, nullptr);
    ASSERT_TRUE(waitFor([] { return lastMonitorEvent() == ZAZ_VIDEO_DECODING_STOPPED; }, 60000));
    uint64_t stopped = videoStatus().picturesDecoded;
    EventLog::instance().clear();
    FrontendBoard::instance().registerSink(0, Demux::instance().parserBand(0));
    ASSERT_TRUE(waitFor([] { return lastMonitorEvent() == ZAZ_VIDEO_DECODING_RESTARTED; }, 60000));
    EXPECT_GT(videoStatus().picturesDecoded, stopped);

    ZAZ_AudioStop(audio);
    ZAZ_VideoStop(video);
    ZAZ_StcClearPcrPid(stc);
    ZAZ_TunerClose(tuner);
}

}  // namespace
