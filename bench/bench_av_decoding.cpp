// The decoding of the simulated chip: CPU time per second of broadcast for one SD MPEG-2 service
// (720 x 576, MPEG-1 layer II) and one HD H.264 service (1920 x 1080, AAC), fed through the demux
// into the video and audio decoders against a clock following the stream's PCR, the audio decoded
// into a sink that drops it:
//   Full         every picture decoded;
//   KeyFrames    the chip's headless default: intra pictures only;
//   Composed     every picture decoded and each presented one scaled into display 0's 1920 x 1080;
// beside the floor in the same run, `ffmpeg -threads 1 -i <the same stream> -f null -` (the
// decoding alone, on one thread). Figure: cpu_ms per second of broadcast (the process's CPU time,
// the decoding thread's included; the child's for ffmpeg).
//
// The streams are tools/make-av-test-streams.sh's (a colour a second, a 1 kHz tone), made in the
// build tree on first use.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/AudioSink.h"
#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/Demux.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "tests/support/MediaStreams.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char* const kStreams[] = {"mpeg2-sd-4x3-mp2.ts", "h264-hd-aac.ts"};
const unsigned kCodecs[] = {VIDEO_CODEC_MPEG2, VIDEO_CODEC_H264};
const unsigned kAudioCodecs[] = {AUDIO_CODEC_MPEG, AUDIO_CODEC_AAC_ADTS};
const unsigned kVideoPid = 0x101, kAudioPid = 0x102, kInput = 1;

enum Mode { FULL, KEY_FRAMES, COMPOSED };

class DroppingSink : public AudioSink {
public:
    void writePcm(const int16_t*, size_t, unsigned, unsigned, int64_t) override {}
};

double processCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double childrenCpuSeconds() {
    rusage use;
    getrusage(RUSAGE_CHILDREN, &use);
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
}

std::string streamPath(int index) { return mediatest::avStreamsFolder() + "/" + kStreams[index]; }

const mediatest::Bytes& packetsOf(int index) {
    static mediatest::Bytes packets[2];
    if (packets[index].empty()) packets[index] = mediatest::packetsOf(mediatest::readFile(streamPath(index)));
    return packets[index];
}

// The seconds of broadcast the stream holds: from its first PCR to its last.
double broadcastSeconds(const mediatest::Bytes& packets) {
    bool first = true;
    uint64_t from = 0, to = 0;
    for (size_t i = 0; i + 188 <= packets.size(); i += 188) {
        uint64_t pcr = 0;
        if (!PesAssembler::readPcr(&packets[i], &pcr, nullptr)) continue;
        if (first) from = pcr;
        first = false;
        to = pcr;
    }
    return to > from ? (to - from) / 27e6 : 0;
}

void decode(benchmark::State& state, Mode mode) {
    const int index = static_cast<int>(state.range(0));
    if (mediatest::avStreamsFolder().empty()) {
        state.SkipWithError("the picture test streams cannot be made (ffmpeg missing?)");
        return;
    }
    const mediatest::Bytes& packets = packetsOf(index);
    const double seconds = broadcastSeconds(packets);
    const ChipVideoDecoding was = chipVideoDecoding();
    setChipVideoDecoding(mode == KEY_FRAMES ? CHIP_DECODE_KEY_FRAMES : CHIP_DECODE_FULL);
    setChipAudioSink(std::make_shared<DroppingSink>());
    ChipClock::instance().setManual(true);
    std::vector<uint32_t> screen(1920 * 1080);
    double cpu = 0;
    uint64_t pictures = 0;
    for (auto _ : state) {
        Demux::instance().reset();
        DemuxInput* input = Demux::instance().playback(kInput);
        PidChannel* video = Demux::instance().openPidChannel(input, kVideoPid);
        PidChannel* audio = Demux::instance().openPidChannel(input, kAudioPid);
        StcChannel::Settings settings;
        StcChannel::getDefaultSettings(0, &settings);
        settings.mode = StcChannel::MODE_PCR;
        settings.pcrPidChannel = video;
        StcChannel stc(7, settings);
        VideoDecoder videoDecoder(9);
        AudioDecoder audioDecoder(9);
        VideoDecoder::StartSettings v = {video, kCodecs[index], &stc};
        AudioDecoder::StartSettings a = {audio, kAudioCodecs[index], &stc};
        videoDecoder.start(v);
        audioDecoder.start(a);
        const double begin = processCpuSeconds();
        for (size_t i = 0; i + 188 <= packets.size(); i += 188) {
            input->deliverPackets(&packets[i], 1);
            uint64_t pcr = 0;
            if (!PesAssembler::readPcr(&packets[i], &pcr, nullptr)) continue;
            ChipClock::instance().advance(0);
            if (mode != COMPOSED) continue;
            std::shared_ptr<AvPicture> picture = videoDecoder.screenPicture(false);
            if (picture == nullptr) continue;
            picture->scaleInto(0, 0, int(picture->width()), int(picture->height()), screen.data(), 1920, 0, 0, 1920, 1080, 0, 0, 1920, 1080);
            ++pictures;
        }
        cpu += processCpuSeconds() - begin;
        videoDecoder.stop();
        audioDecoder.stop();
        Demux::instance().reset();
    }
    ChipClock::instance().setManual(false);
    setChipAudioSink(nullptr);
    setChipVideoDecoding(was);
    state.counters["cpu_ms"] = seconds > 0 ? 1000.0 * cpu / (seconds * state.iterations()) : 0;
    state.counters["cpu_pct"] = seconds > 0 ? 100.0 * cpu / (seconds * state.iterations()) : 0;
    if (mode == COMPOSED) state.counters["composed"] = static_cast<double>(pictures) / state.iterations();
    state.SetLabel(std::string(index == 0 ? "SD MPEG-2 + MP2" : "HD H.264 + AAC") + ", cpu per second of broadcast");
}

void Full(benchmark::State& state) { decode(state, FULL); }
void KeyFrames(benchmark::State& state) { decode(state, KEY_FRAMES); }
void Composed(benchmark::State& state) { decode(state, COMPOSED); }

// The floor: ffmpeg decoding the same stream on one thread, its CPU time.
void FfmpegFloor(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    if (mediatest::avStreamsFolder().empty()) {
        state.SkipWithError("the picture test streams cannot be made (ffmpeg missing?)");
        return;
    }
    const double seconds = broadcastSeconds(packetsOf(index));
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -threads 1 -i '" + streamPath(index) + "' -f null - ";
    double cpu = 0;
    for (auto _ : state) {
        const double begin = childrenCpuSeconds();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        cpu += childrenCpuSeconds() - begin;
    }
    state.counters["cpu_ms"] = seconds > 0 ? 1000.0 * cpu / (seconds * state.iterations()) : 0;
    state.counters["cpu_pct"] = seconds > 0 ? 100.0 * cpu / (seconds * state.iterations()) : 0;
    state.SetLabel(std::string(index == 0 ? "SD MPEG-2 + MP2" : "HD H.264 + AAC") + ", ffmpeg on one thread");
}

}  // namespace

BENCHMARK(Full)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Composed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FfmpegFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
