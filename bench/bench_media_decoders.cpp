// Transport packets through the simulated demux into running video and audio decoder models,
// beside the same demux with no decoder started on the same PIDs, in the same run. Figure: packets
// (and bytes) per second of wall time.
//
// The streams are two of the media test streams (tools/make-media-test-streams.sh, made in the
// build tree on first use): MPEG-2 video with MPEG audio, and 1080p H.264 with AAC in LATM. Each
// iteration feeds one pass of the stream in steps of 256 packets into a demux playback input on
// which the video and the audio PID are open. With decoders, each decoder assembles its PES,
// reads the headers of every picture or audio frame and queues it against a system time clock
// following the stream's PCR; the chip's clock is stopped and moved on after each pass so that
// every picture and frame is presented.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/Demux.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "tests/support/MediaStreams.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* const kStreams[] = {"mpeg2-4x3-mp2-stereo.ts", "h264-1080-latm-mono.ts"};

struct Stream {
    mediatest::Bytes packets;
    unsigned videoPid;
    unsigned audioPid;
    unsigned videoCodec;
    unsigned audioCodec;
};

const Stream& stream(unsigned index) {
    static Stream streams[2];
    static bool loaded[2] = {false, false};
    if (!loaded[index]) {
        loaded[index] = true;
        std::string path = mediatest::streamPath(kStreams[index]);
        mediatest::Probe probe(path);
        Stream& s = streams[index];
        s.packets = mediatest::packetsOf(mediatest::readFile(path));
        int video = probe.streamOf("video");
        int audio = probe.streamOf("audio");
        s.videoPid = static_cast<unsigned>(probe.number(video, "id"));
        s.audioPid = static_cast<unsigned>(probe.number(audio, "id"));
        s.videoCodec = probe.text(video, "codec_name") == "h264" ? VIDEO_CODEC_H264 : VIDEO_CODEC_MPEG2;
        s.audioCodec = probe.text(audio, "codec_name") == "aac_latm" ? AUDIO_CODEC_AAC_LOAS : AUDIO_CODEC_MPEG;
    }
    return streams[index];
}

void run(benchmark::State& state, bool decoders) {
    if (mediatest::streamsFolder().empty()) {
        state.SkipWithError("the media test streams cannot be made (ffmpeg missing?)");
        return;
    }
    const Stream& s = stream(static_cast<unsigned>(state.range(0)));
    ChipClock::instance().setManual(true);
    Demux& demux = Demux::instance();
    demux.reset();
    DemuxInput* input = demux.playback(1);
    PidChannel* video = demux.openPidChannel(input, s.videoPid);
    PidChannel* audio = demux.openPidChannel(input, s.audioPid);
    std::unique_ptr<StcChannel> stc;
    std::unique_ptr<VideoDecoder> videoDecoder;
    std::unique_ptr<AudioDecoder> audioDecoder;
    if (decoders) {
        StcChannel::Settings settings;
        StcChannel::getDefaultSettings(0, &settings);
        settings.mode = StcChannel::MODE_PCR;
        settings.pcrPidChannel = video;
        stc.reset(new StcChannel(0, settings));
        videoDecoder.reset(new VideoDecoder(5));
        audioDecoder.reset(new AudioDecoder(5));
        videoDecoder->start(VideoDecoder::StartSettings{video, s.videoCodec, stc.get()});
        audioDecoder->start(AudioDecoder::StartSettings{audio, s.audioCodec, stc.get()});
    }
    unsigned total = static_cast<unsigned>(s.packets.size() / 188);
    for (auto _ : state) {
        for (unsigned at = 0; at < total; at += 256) {
            unsigned n = total - at < 256 ? total - at : 256;
            input->deliverPackets(&s.packets[size_t(at) * 188], n);
        }
        ChipClock::instance().advance(3 * 90000);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * total);
    state.SetBytesProcessed(int64_t(state.iterations()) * total * 188);
    if (decoders) {
        VideoDecoder::Status v;
        videoDecoder->getStatus(&v);
        AudioDecoder::Status a;
        audioDecoder->getStatus(&a);
        state.counters["pictures"] = benchmark::Counter(double(v.picturesReceived), benchmark::Counter::kIsRate);
        state.counters["frames"] = benchmark::Counter(double(a.framesReceived), benchmark::Counter::kIsRate);
        videoDecoder->stop();
        audioDecoder->stop();
    }
    stc.reset();
    demux.reset();
    ChipClock::instance().setManual(false);
}

void BM_DemuxWithoutDecoders(benchmark::State& state) { run(state, false); }
void BM_DemuxIntoVideoAndAudioDecoders(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_DemuxWithoutDecoders)->Arg(0)->Arg(1)->ArgName("stream")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemuxIntoVideoAndAudioDecoders)->Arg(0)->Arg(1)->ArgName("stream")->Unit(benchmark::kMicrosecond);

}  // namespace
