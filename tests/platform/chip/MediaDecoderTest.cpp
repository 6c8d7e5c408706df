// The decoders of the simulated chip on streams made by ffmpeg: what they read of each stream's
// headers is what ffprobe reads; damaged streams are dropped and counted, never read past; the
// system time clock follows the PCR; pictures are presented as they pass the clock.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/AudioFrameHeader.h"
#include "platform/chip/AudioFramer.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/Demux.h"
#include "platform/chip/H264Parser.h"
#include "platform/chip/Mpeg2VideoParser.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/PesPacketizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using mediatest::Bytes;
using mediatest::Probe;

const unsigned kInput = 1;  // the demux playback input the tests feed

unsigned videoCodecOf(const std::string& name) {
    if (name == "h264") return VIDEO_CODEC_H264;
    if (name == "mpeg1video") return VIDEO_CODEC_MPEG1;
    return VIDEO_CODEC_MPEG2;
}

unsigned audioCodecOf(const std::string& name) {
    if (name == "ac3") return AUDIO_CODEC_AC3;
    if (name == "eac3") return AUDIO_CODEC_EAC3;
    if (name == "aac") return AUDIO_CODEC_AAC_ADTS;
    if (name == "aac_latm") return AUDIO_CODEC_AAC_LOAS;
    return AUDIO_CODEC_MPEG;
}

// A stream of the test folder fed through the demux into a video and an audio decoder.
class StreamDecoding {
public:
    explicit StreamDecoding(const std::string& name) : probe(mediatest::streamPath(name + ".ts")), video(9), audio(9) {
        Demux::instance().reset();
        packets = mediatest::packetsOf(mediatest::readFile(mediatest::streamPath(name + ".ts")));
        videoStream = probe.streamOf("video");
        audioStream = probe.streamOf("audio");
        DemuxInput* input = Demux::instance().playback(kInput);
        videoChannel = Demux::instance().openPidChannel(input, static_cast<unsigned>(probe.number(videoStream, "id")));
        audioChannel = Demux::instance().openPidChannel(input, static_cast<unsigned>(probe.number(audioStream, "id")));
    }
    ~StreamDecoding() {
        video.stop();
        audio.stop();
        Demux::instance().reset();
    }

    bool start(StcChannel* stc = nullptr) {
        VideoDecoder::StartSettings v = {videoChannel, videoCodecOf(probe.text(videoStream, "codec_name")), stc};
        AudioDecoder::StartSettings a = {audioChannel, audioCodecOf(probe.text(audioStream, "codec_name")), stc};
        return video.start(v) == 0 && audio.start(a) == 0;
    }
    void deliver(const Bytes& bytes) { Demux::instance().playback(kInput)->deliverPackets(bytes.data(), static_cast<unsigned>(bytes.size() / 188)); }

    Probe probe;
    Bytes packets;
    int videoStream;
    int audioStream;
    PidChannel* videoChannel;
    PidChannel* audioChannel;
    VideoDecoder video;
    AudioDecoder audio;
};

const char* const kStreams[] = {"mpeg2-4x3-mp2-stereo",     "mpeg2-16x9-mp2-mono",     "mpeg2-16x9i-eac3-stereo",
                                "mpeg2-4x3-ac3-mono",       "mpeg2-16x9-eac3-5.1",     "mpeg1-ac3-stereo",
                                "h264-sar64x45-aac-stereo", "h264-sar12x11-aac-mono",  "h264-1080-latm-mono",
                                "h264-720p50-latm-stereo"};

class DecoderStreamTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_FALSE(mediatest::streamsFolder().empty()) << "the media test streams cannot be made"; }
};

TEST_P(DecoderStreamTest, ReadsWhatFfprobeReads) {
    StreamDecoding s(GetParam());
    ASSERT_TRUE(s.probe.loaded());
    ASSERT_TRUE(s.start());
    s.deliver(s.packets);

    VideoDecoder::Status v;
    ASSERT_EQ(0, s.video.getStatus(&v));
    const Probe& p = s.probe;
    int vs = s.videoStream;
    EXPECT_EQ(p.number(vs, "width"), long(v.source.width));
    EXPECT_EQ(p.number(vs, "height"), long(v.source.height));
    long rateNum = 0, rateDen = 0;
    p.ratio(vs, "r_frame_rate", &rateNum, &rateDen);
    EXPECT_EQ(videoFrameRateCode(double(rateNum) / double(rateDen)), v.source.frameRate);
    std::string order = p.text(vs, "field_order");  // MPEG-1 has none: it is progressive
    EXPECT_EQ(order == "tt" || order == "bb" || order == "tb" || order == "bt", v.source.interlaced);
    long sarX = 0, sarY = 0, darX = 0, darY = 0;
    p.ratio(vs, "sample_aspect_ratio", &sarX, &sarY);
    p.ratio(vs, "display_aspect_ratio", &darX, &darY);
    if (v.source.codec == VIDEO_CODEC_MPEG2) {
        // MPEG-2 signals the display aspect ratio.
        unsigned expected = darX * 3 == darY * 4 ? VIDEO_ASPECT_4X3 : (darX * 9 == darY * 16 ? VIDEO_ASPECT_16X9 : 0);
        EXPECT_EQ(expected, v.source.aspectRatio);
    } else {
        // H.264 and MPEG-1 signal the sample aspect ratio.
        EXPECT_EQ(sarX == sarY ? VIDEO_ASPECT_SQUARE_PIXEL : VIDEO_ASPECT_SAR, v.source.aspectRatio);
        EXPECT_EQ(sarX * long(v.source.sampleAspectY), sarY * long(v.source.sampleAspectX));
    }
    // A video PES of unbounded length is whole when the next one starts, and its picture when the
    // next picture begins: the last two pictures stay with the decoder until more data comes.
    EXPECT_EQ(p.number(vs, "nb_read_frames") - 2, long(v.picturesReceived));
    EXPECT_EQ(0u, v.headerErrors);
    EXPECT_EQ(0u, v.pes.badPes + v.pes.truncatedPes + v.pes.continuityErrors);

    AudioDecoder::Status a;
    ASSERT_EQ(0, s.audio.getStatus(&a));
    int as = s.audioStream;
    EXPECT_TRUE(a.locked);
    EXPECT_EQ(p.number(as, "sample_rate"), long(a.sampleRate));
    EXPECT_EQ(p.number(as, "channels"), long(a.channels));
    EXPECT_EQ(p.text(as, "channel_layout") == "mono", a.codec == AUDIO_CODEC_MPEG ? a.mpegMode == 3 : a.acmod == 1);
    // A frame is given out once the next one's sync word shows it whole, except the last.
    EXPECT_GE(long(a.framesReceived), p.number(as, "nb_read_frames") - 1);
    EXPECT_LE(long(a.framesReceived), p.number(as, "nb_read_frames"));
    EXPECT_EQ(0u, a.framing.badHeaders + a.framing.syncLosses);
}

INSTANTIATE_TEST_SUITE_P(Streams, DecoderStreamTest, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Streams cut and damaged at random points: every decoder drops what it cannot trust, counts it,
// and reads nothing past the data (the sanitizer build checks).
TEST_P(DecoderStreamTest, DamagedStreamsAreDroppedAndCounted) {
    StreamDecoding s(GetParam());
    ASSERT_TRUE(s.start());
    std::mt19937 random(12345);
    Bytes damaged = s.packets;
    // A packet of each elementary stream, halfway through it, goes missing whatever the random
    // damage below hits: a stream with few packets (mono audio) could otherwise escape it.
    for (int stream : {s.videoStream, s.audioStream}) {
        unsigned pid = static_cast<unsigned>(s.probe.number(stream, "id"));
        std::vector<size_t> ofPid;
        for (size_t i = 0; i < damaged.size() / 188; ++i) {
            if ((((damaged[i * 188 + 1] & 0x1F) << 8) | damaged[i * 188 + 2]) == static_cast<int>(pid)) ofPid.push_back(i);
        }
        ASSERT_GT(ofPid.size(), 2u) << pid;
        size_t at = ofPid[ofPid.size() / 2];
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at * 188), damaged.begin() + static_cast<std::ptrdiff_t>((at + 1) * 188));
    }
    size_t packets = damaged.size() / 188;
    // Cut runs of packets out and overwrite bytes (headers included) at random places.
    for (int cut = 0; cut < 12; ++cut) {
        size_t at = random() % packets;
        size_t run = 1 + random() % 6;
        if (at + run >= packets) continue;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at * 188), damaged.begin() + static_cast<std::ptrdiff_t>((at + run) * 188));
        packets -= run;
    }
    for (int hit = 0; hit < 400; ++hit) {
        size_t packet = random() % packets;
        size_t offset = 4 + random() % 184;
        damaged[packet * 188 + offset] = static_cast<uint8_t>(random());
    }
    s.deliver(damaged);
    VideoDecoder::Status v;
    s.video.getStatus(&v);
    AudioDecoder::Status a;
    s.audio.getStatus(&a);
    EXPECT_GT(v.pes.truncatedPes + v.pes.continuityErrors, 0u);
    EXPECT_GT(a.pes.truncatedPes + a.pes.continuityErrors, 0u);
    // Whole data after the damage decodes again.
    uint64_t pictures = v.picturesReceived;
    uint64_t frames = a.framesReceived;
    s.deliver(s.packets);
    s.video.getStatus(&v);
    s.audio.getStatus(&a);
    EXPECT_GT(v.picturesReceived, pictures + 10);
    EXPECT_GT(a.framesReceived, frames + 10);
}

// --- headers cut short --------------------------------------------------------------------------

// The units of an elementary stream (each from its start code value on).
std::vector<Bytes> unitsOf(const Bytes& es) {
    std::vector<Bytes> units;
    size_t start = std::string::npos;
    for (size_t i = 0; i + 2 < es.size(); ++i) {
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1) {
            if (start != std::string::npos) units.push_back(Bytes(es.begin() + start, es.begin() + i));
            start = i + 3;
            i += 2;
        }
    }
    if (start != std::string::npos) units.push_back(Bytes(es.begin() + start, es.end()));
    return units;
}

struct CountingOutput : AnyVideoParser::Output {
    void picture(const DecodedPicture& p) override {
        ++pictures;
        last = p;
    }
    void headerError() override { ++errors; }
    void endOfStream() override { ++ends; }
    unsigned pictures = 0, errors = 0, ends = 0;
    DecodedPicture last = DecodedPicture();
};

// Every header unit of a still picture, cut to every length: the parser reads only the bytes it is
// given (each cut copy is a heap block of exactly that size) and refuses what it cannot read whole.
TEST(VideoParserTest, HeadersCutShortAreRefusedWithoutReadingPast) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    struct Case {
        const char* file;
        std::unique_ptr<AnyVideoParser> parser;
    };
    Case cases[] = {{"still-1280x720.m2v", std::unique_ptr<AnyVideoParser>(new Mpeg2VideoParser())},
                    {"still-640x360.264", std::unique_ptr<AnyVideoParser>(new H264Parser())}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<Bytes> units = unitsOf(mediatest::readFile(mediatest::streamPath(c.file)));
        ASSERT_GT(units.size(), 2u);
        PtsTracker pts;
        CountingOutput out;
        for (const Bytes& unit : units) {
            for (size_t cut = 1; cut < std::min<size_t>(unit.size(), 64); ++cut) {
                std::unique_ptr<uint8_t[]> copy(new uint8_t[cut]);
                std::memcpy(copy.get(), unit.data(), cut);
                c.parser->unit(copy.get(), static_cast<unsigned>(cut), cut, 0, pts, out);
            }
        }
        EXPECT_GT(out.errors, 0u);
        // Whole again, the stream decodes to its picture.
        c.parser->reset();
        CountingOutput whole;
        for (const Bytes& unit : units) c.parser->unit(unit.data(), static_cast<unsigned>(unit.size()), unit.size(), 0, pts, whole);
        c.parser->flush(whole);
        EXPECT_EQ(0u, whole.errors);
        EXPECT_EQ(1u, whole.pictures);
        Probe probe(mediatest::streamPath(c.file));
        EXPECT_EQ(probe.number(0, "width"), long(whole.last.info.width));
        EXPECT_EQ(probe.number(0, "height"), long(whole.last.info.height));
    }
}

struct CountingFrames : AudioFramer::Output {
    void frame(const AudioFrameHeader::Info&, uint64_t) override { ++frames; }
    void lockChanged(bool locked) override { locks += locked; }
    unsigned frames = 0, locks = 0;
};

// An audio elementary stream cut at random points and fed in random pieces: the framer loses the
// lock at each cut, counts it, finds the next frame again, and gives out only whole frames.
TEST(AudioFramerTest, CutsLoseTheLockAndFramingResumes) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    Bytes clip = mediatest::readFile(mediatest::streamPath("clip.mp2"));
    ASSERT_FALSE(clip.empty());
    Bytes stream;
    for (int i = 0; i < 20; ++i) stream.insert(stream.end(), clip.begin(), clip.end());
    std::mt19937 random(7);
    for (int cut = 0; cut < 10; ++cut) {
        size_t at = random() % (stream.size() - 200);
        stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.begin() + static_cast<std::ptrdiff_t>(at + 1 + random() % 150));
    }
    AudioFramer framer(AudioFrameHeader::FORMAT_MPEG);
    CountingFrames out;
    for (size_t at = 0; at < stream.size();) {
        size_t n = std::min<size_t>(stream.size() - at, 1 + random() % 700);
        std::unique_ptr<uint8_t[]> piece(new uint8_t[n]);
        std::memcpy(piece.get(), &stream[at], n);
        framer.data(piece.get(), static_cast<unsigned>(n), out);
        at += n;
    }
    EXPECT_GE(framer.counters().syncLosses, 5u);
    EXPECT_GT(framer.counters().skippedBytes, 0u);
    EXPECT_EQ(out.locks, framer.counters().syncLosses + 1);
    // At most the ten cut frames and the last one are lost (and at most one more per cut while
    // the lock is found again).
    EXPECT_GE(out.frames, 200u - 10u * 3u - 1u);
    EXPECT_LE(out.frames, 200u);
}

// --- audio frame headers ----------------------------------------------------------------------

struct AudioHeaderCase {
    const char* what;
    AudioFrameHeader::Format format;
    Bytes header;
    AudioFrameHeader::Result result;
    unsigned length, sampleRate, samples, channels, mode;  // mode: MPEG mode, else acmod
};

const AudioHeaderCase kAudioHeaders[] = {
    // MPEG-1 layer II, 192 kbit/s, 48 kHz: 576 bytes; the mode in the top bits of byte 3.
    {"MPEG layer II stereo", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xFD, 0xA4, 0x04}, AudioFrameHeader::OK, 576, 48000, 1152, 2, 0},
    {"MPEG layer II dual channel", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xFD, 0xA4, 0x84}, AudioFrameHeader::OK, 576, 48000, 1152, 2, 2},
    {"MPEG layer II single channel", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xFD, 0xA4, 0xC4}, AudioFrameHeader::OK, 576, 48000, 1152, 1, 3},
    {"MPEG-2 layer III 22.05 kHz, padded", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xF3, 0x82, 0x44}, AudioFrameHeader::OK, 209, 22050, 576, 2, 1},
    {"MPEG free format refused", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xFD, 0x04, 0x04}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    {"MPEG reserved sample rate refused", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xFD, 0xAC, 0x04}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    {"MPEG reserved layer refused", AudioFrameHeader::FORMAT_MPEG, {0xFF, 0xF9, 0xA4, 0x04}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    // AC-3 48 kHz 448 kbit/s (frmsizecod 30): 1792 bytes; bsid 8; acmod 0 (1+1) and 7 (3/2) with lfe.
    {"AC-3 1+1", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0x1E, 0x40, 0x00, 0x00}, AudioFrameHeader::OK, 1792, 48000, 1536, 2, 0},
    {"AC-3 3/2 with LFE", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0x1E, 0x40, 0xE1, 0x00}, AudioFrameHeader::OK, 1792, 48000, 1536, 6, 7},
    {"AC-3 44.1 kHz odd size code", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0x5F, 0x40, 0x40, 0x00}, AudioFrameHeader::OK, 1952, 44100, 1536, 2, 2},
    {"AC-3 reserved sample rate refused", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0xDE, 0x40, 0x40, 0x00}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    {"AC-3 size code 38 refused", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0x26, 0x40, 0x40, 0x00}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    {"AC-3 cut before its coding mode", AudioFrameHeader::FORMAT_AC3, {0x0B, 0x77, 0, 0, 0x1E, 0x40, 0x40}, AudioFrameHeader::NEED_MORE, 0, 0, 0, 0, 0},
    // E-AC-3: frmsiz 0x17F (768 bytes), 48 kHz, six blocks, acmod 2; and 24 kHz by fscod2.
    {"E-AC-3 stereo", AudioFrameHeader::FORMAT_EAC3, {0x0B, 0x77, 0x01, 0x7F, 0x34, 0x80}, AudioFrameHeader::OK, 768, 48000, 1536, 2, 2},
    {"E-AC-3 reduced rate", AudioFrameHeader::FORMAT_EAC3, {0x0B, 0x77, 0x01, 0x7F, 0xC4, 0x80}, AudioFrameHeader::OK, 768, 24000, 1536, 2, 2},
    {"E-AC-3 reserved stream type refused", AudioFrameHeader::FORMAT_EAC3, {0x0B, 0x77, 0xC1, 0x7F, 0x34, 0x80}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    // ADTS: AAC LC 48 kHz, channel configuration 1 and 2, frame length 371.
    {"ADTS mono", AudioFrameHeader::FORMAT_ADTS, {0xFF, 0xF1, 0x4C, 0x40, 0x2E, 0x7F, 0xFC}, AudioFrameHeader::OK, 371, 48000, 1024, 1, 1},
    {"ADTS stereo", AudioFrameHeader::FORMAT_ADTS, {0xFF, 0xF1, 0x4C, 0x80, 0x2E, 0x7F, 0xFC}, AudioFrameHeader::OK, 371, 48000, 1024, 2, 2},
    {"ADTS reserved sample rate refused", AudioFrameHeader::FORMAT_ADTS, {0xFF, 0xF1, 0x7C, 0x80, 0x2E, 0x7F, 0xFC}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    {"ADTS length shorter than its header refused", AudioFrameHeader::FORMAT_ADTS, {0xFF, 0xF1, 0x4C, 0x80, 0x00, 0xDF, 0xFC}, AudioFrameHeader::INVALID, 0, 0, 0, 0, 0},
    // LOAS: StreamMuxConfig with AudioSpecificConfig AOT 2, 48 kHz, stereo; and AOT 5 (SBR) 24 -> 48 kHz.
    {"LOAS AAC stereo", AudioFrameHeader::FORMAT_LOAS, {0x56, 0xE0, 0x10, 0x20, 0x00, 0x11, 0x90, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     AudioFrameHeader::OK, 19, 48000, 1024, 2, 2},
    {"LOAS HE-AAC mono", AudioFrameHeader::FORMAT_LOAS, {0x56, 0xE0, 0x10, 0x20, 0x00, 0x2B, 0x09, 0x88, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     AudioFrameHeader::OK, 19, 48000, 2048, 1, 1},
};

TEST(AudioFrameHeaderTest, ReadsEachFormatsHeader) {
    for (const AudioHeaderCase& c : kAudioHeaders) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<uint8_t[]> copy(new uint8_t[c.header.size()]);
        std::memcpy(copy.get(), c.header.data(), c.header.size());
        AudioFrameHeader::Info info;
        AudioFrameHeader::LatmConfig config = AudioFrameHeader::LatmConfig();
        AudioFrameHeader::Result result =
            AudioFrameHeader::parse(c.format, copy.get(), static_cast<unsigned>(c.header.size()), &info, &config);
        ASSERT_EQ(c.result, result);
        if (result != AudioFrameHeader::OK) continue;
        EXPECT_EQ(c.length, info.length);
        EXPECT_EQ(c.sampleRate, info.sampleRate);
        EXPECT_EQ(c.samples, info.samples);
        EXPECT_EQ(c.channels, info.channels);
        EXPECT_EQ(c.mode, c.format == AudioFrameHeader::FORMAT_MPEG ? info.mpegMode : info.acmod);
    }
}

// --- PES assembly -------------------------------------------------------------------------------

struct CollectingPes : PesAssembler::Output {
    void pes(const PesAssembler::Pes& p) override {
        payloads.push_back(Bytes(p.payload, p.payload + p.payloadSize));
        pts.push_back(p.hasPts ? int64_t(p.pts) : -1);
    }
    std::vector<Bytes> payloads;
    std::vector<int64_t> pts;
};

TEST(PesAssemblerTest, LyingHeadersAndCutPesAreDroppedAndCounted) {
    testsupport::PesPacketizer packetizer(0x100);
    Bytes payload(400, 0x5A);
    struct Case {
        const char* what;
        Bytes (*make)(testsupport::PesPacketizer&, const Bytes&);
        uint64_t PesAssembler::Counters::*counter;
        size_t delivered;
    };
    const Case cases[] = {
        {"a whole PES", [](testsupport::PesPacketizer& z, const Bytes& p) { return z.packets(z.pes(0xC0, p, true, 900)); },
         &PesAssembler::Counters::pesPackets, 1},
        {"declared longer than what comes before the next start",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes pes = z.pes(0xC0, p, true, 900);
             pes[4] = 0x02;  // 512 + ... bytes declared
             Bytes out = z.packets(pes);
             Bytes next = z.packets(z.pes(0xC0, Bytes(10, 1), false, 0));
             out.insert(out.end(), next.begin(), next.end());
             return out;
         },
         &PesAssembler::Counters::truncatedPes, 1},
        {"header length past the PES",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes pes = z.pes(0xC0, Bytes(3, 0), true, 900);
             pes[8] = 200;
             return z.packets(pes);
         },
         &PesAssembler::Counters::badPes, 0},
        {"timestamp with a marker bit cleared",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes pes = z.pes(0xC0, p, true, 900);
             pes[11] &= 0xFE;
             return z.packets(pes);
         },
         &PesAssembler::Counters::badPes, 0},
        {"no start code",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes pes = z.pes(0xC0, p, true, 900);
             pes[2] = 0x02;
             return z.packets(pes);
         },
         &PesAssembler::Counters::badPes, 0},
        {"adaptation field longer than the packet",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes out = z.packets(z.pes(0xC0, p, true, 900));
             out[188 + 3] |= 0x20;
             out[188 + 4] = 190;
             return out;
         },
         &PesAssembler::Counters::errorPackets, 0},
        {"a packet lost in the middle",
         [](testsupport::PesPacketizer& z, const Bytes& p) {
             Bytes out = z.packets(z.pes(0xC0, p, true, 900));
             out.erase(out.begin() + 188, out.begin() + 376);
             Bytes next = z.packets(z.pes(0xC0, Bytes(10, 1), false, 0));
             out.insert(out.end(), next.begin(), next.end());
             return out;
         },
         &PesAssembler::Counters::continuityErrors, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PesAssembler assembler(1 << 16);
        CollectingPes out;
        Bytes packets = c.make(packetizer, payload);
        for (size_t i = 0; i + 188 <= packets.size(); i += 188) assembler.packet(&packets[i], out);
        EXPECT_EQ(1u, assembler.counters().*c.counter);
        EXPECT_EQ(c.delivered, out.payloads.size());
        if (c.delivered == 1 && c.counter == &PesAssembler::Counters::pesPackets) {
            EXPECT_EQ(payload, out.payloads[0]);
            EXPECT_EQ(900, out.pts[0]);
        }
    }
    // Longer than the assembler keeps.
    PesAssembler small(256);
    CollectingPes out;
    Bytes big = packetizer.packets(packetizer.pes(0xE0, Bytes(1000, 7), true, 0, false));
    for (size_t i = 0; i < big.size(); i += 188) small.packet(&big[i], out);
    EXPECT_EQ(1u, small.counters().oversizedPes);
    EXPECT_TRUE(out.payloads.empty());
}

// --- the system time clock and presentation ------------------------------------------------------

class ManualClock {
public:
    ManualClock() { ChipClock::instance().setManual(true); }
    ~ManualClock() { ChipClock::instance().setManual(false); }
};

TEST(StcChannelTest, FollowsThePcrOfItsChannelAndRunsWithTheChipClock) {
    ManualClock manual;
    Demux::instance().reset();
    DemuxInput* input = Demux::instance().playback(kInput);
    PidChannel* channel = Demux::instance().openPidChannel(input, 0x200);
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(0, &settings);
    settings.mode = StcChannel::MODE_PCR;
    settings.pcrPidChannel = channel;
    StcChannel stc(3, settings);
    uint64_t value = 0;
    EXPECT_FALSE(stc.value(&value));

    testsupport::PesPacketizer packetizer(0x200);
    Bytes pcr = packetizer.pcrPacket(27000000ull * 100 + 300 * 4500);  // 100.05 s
    input->deliverPackets(pcr.data(), 1);
    ASSERT_TRUE(stc.value(&value));
    EXPECT_EQ(90000ull * 100 + 4500, value);
    ChipClock::instance().advance(9000);  // the clock runs on between PCRs
    ASSERT_TRUE(stc.value(&value));
    EXPECT_EQ(90000ull * 100 + 4500 + 9000, value);
    // A PCR that jumps back sets the clock and counts as a discontinuity.
    pcr = packetizer.pcrPacket(27000000ull * 5);
    input->deliverPackets(pcr.data(), 1);
    ASSERT_TRUE(stc.value(&value));
    EXPECT_EQ(90000ull * 5, value);
    EXPECT_EQ(2u, stc.status().discontinuities);

    // Automatic mode: the first timestamp a decoder offers sets it; a video master ignores audio.
    settings.mode = StcChannel::MODE_AUTO;
    settings.pcrPidChannel = nullptr;
    settings.behaviour = StcChannel::BEHAVIOUR_VIDEO_MASTER;
    stc.setSettings(settings);
    EXPECT_FALSE(stc.value(&value));
    stc.offerTimestamp(1000, false);
    EXPECT_FALSE(stc.value(&value));
    stc.offerTimestamp(2000, true);
    ASSERT_TRUE(stc.value(&value));
    EXPECT_EQ(2000u, value);
    Demux::instance().reset();
}

// A stream of the media tests decoded against a clock that follows the PCR of its video PID, with
// the chip's time stopped.
StcChannel::Settings pcrSettings(PidChannel* pcrChannel) {
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(0, &settings);
    settings.mode = StcChannel::MODE_PCR;
    settings.pcrPidChannel = pcrChannel;
    return settings;
}

struct PcrLockedDecoding {
    ManualClock manual;
    StreamDecoding s{"mpeg2-4x3-mp2-stereo"};
    StcChannel stc{4, pcrSettings(s.videoChannel)};

    // Starts the decoders, delivers the whole stream and runs the rounds due: the video
    // decoder's status then, with the stream's last pictures queued ahead of its last PCR.
    VideoDecoder::Status deliverAll() {
        VideoDecoder::Status status = {};
        if (!s.start(&stc)) return status;
        s.deliver(s.packets);
        ChipClock::instance().advance(0);
        s.video.getStatus(&status);
        return status;
    }
};

// Pictures are presented once the clock has passed their timestamps: the count follows the PCR.
TEST(VideoDecoderTest, PicturesPassTheClockAtTheirTimestamps) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    PcrLockedDecoding d;
    StreamDecoding& s = d.s;
    StcChannel& stc = d.stc;
    ASSERT_TRUE(s.start(&stc));

    // Packets up to each PCR in turn: the clock stands at that PCR, and exactly the pictures whose
    // timestamps it has reached are presented.
    std::vector<uint64_t> pts;  // of every picture, from the PES headers
    uint64_t lastPresented = 0;
    unsigned checks = 0;
    for (size_t i = 0; i < s.packets.size(); i += 188) {
        const uint8_t* p = &s.packets[i];
        if (mediatest::pidOf(p) == unsigned(s.probe.number(s.videoStream, "id")) && (p[1] & 0x40)) {
            size_t at = 4 + ((p[3] & 0x20) ? 1 + p[4] : 0);
            if (p[at + 7] & 0x80) {
                pts.push_back((uint64_t(p[at + 9] & 0x0E) << 29) | (uint64_t(p[at + 10]) << 22) | (uint64_t(p[at + 11] & 0xFE) << 14) |
                              (uint64_t(p[at + 12]) << 7) | (p[at + 13] >> 1));
            }
        }
        s.deliver(Bytes(p, p + 188));
        uint64_t pcr = 0;
        if (!PesAssembler::readPcr(p, &pcr, nullptr)) continue;
        ChipClock::instance().advance(0);
        uint64_t stcNow = 0;
        ASSERT_TRUE(stc.value(&stcNow));
        VideoDecoder::Status status;
        s.video.getStatus(&status);
        // A video PES of unbounded length is whole when the next one starts, and its picture when
        // the picture after it begins: all but the last two pictures begun are decoded.
        uint64_t due = 0;
        for (size_t k = 0; k + 2 < pts.size(); ++k) due += pts[k] <= stcNow;
        EXPECT_EQ(due, status.picturesDecoded) << "at PCR " << pcr;
        EXPECT_GE(status.picturesDecoded, lastPresented);
        lastPresented = status.picturesDecoded;
        ++checks;
    }
    EXPECT_GT(checks, 20u);
    EXPECT_GT(lastPresented, 3u);
}

// With a stream's pictures queued ahead of the clock, the decoders ask the display refresh for a
// round when the queue will have run empty, not at every vertical sync: the whole queue is
// presented in one or two rounds (the audio decoder asks for one at least every second).
TEST(VideoDecoderTest, QueuedPicturesArePresentedInAFewPlannedRoundsNotOnePerTick) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    PcrLockedDecoding d;
    ChipClock& clock = ChipClock::instance();
    VideoDecoder::Status status = d.deliverAll();
    ASSERT_TRUE(status.started);
    ASSERT_GT(status.queuedPictures, 2u) << "the stream's last pictures lie ahead of its last PCR";
    const uint64_t decodedBefore = status.picturesDecoded;
    EXPECT_GT(clock.plannedRound(), clock.now() + ChipClock::REFRESH_INTERVAL_TICKS);
    unsigned rounds = 0;
    while (status.queuedPictures > 0 && rounds < 5) {
        uint64_t planned = clock.plannedRound();
        ASSERT_NE(ChipClock::NO_ROUND, planned);
        ASSERT_GT(planned, clock.now());
        clock.advance(planned - clock.now());
        ++rounds;
        d.s.video.getStatus(&status);
    }
    EXPECT_EQ(0u, status.queuedPictures);
    EXPECT_LE(rounds, 2u);
    EXPECT_GT(status.picturesDecoded, decodedBefore);
    EXPECT_EQ(status.picturesReceived - status.droppedPictures, status.picturesDecoded);
}

}  // namespace

namespace {

void countCall(void* counter, int) { ++*static_cast<std::atomic<unsigned>*>(counter); }

}  // namespace

// A clock that jumps back (a broadcast played in a loop starts its PCR over) leaves every queued
// picture and frame far ahead of it: each is presented and counted as a timestamp error, and the
// owner is told once per round, not once per picture.
TEST(VideoDecoderTest, AClockJumpBackCountsEachQueuedPictureAndNotifiesOncePerRound) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    PcrLockedDecoding d;
    std::atomic<unsigned> videoCalls{0}, audioCalls{0};
    VideoDecoder::Settings v;
    d.s.video.getSettings(&v);
    v.ptsError = ChipCallback{countCall, &videoCalls, 0};
    ASSERT_EQ(0, d.s.video.setSettings(v));
    AudioDecoder::Settings a;
    d.s.audio.getSettings(&a);
    a.ptsError = ChipCallback{countCall, &audioCalls, 0};
    ASSERT_EQ(0, d.s.audio.setSettings(a));
    ChipClock& clock = ChipClock::instance();
    VideoDecoder::Status before = d.deliverAll();
    ASSERT_TRUE(before.started);
    ASSERT_GT(before.queuedPictures, 2u) << "the stream's last pictures lie ahead of its last PCR";
    ASSERT_EQ(0u, before.ptsErrors);

    uint64_t stc = 0;
    ASSERT_TRUE(d.stc.value(&stc));
    testsupport::PesPacketizer pcr(unsigned(d.s.probe.number(d.s.videoStream, "id")));
    Bytes back = pcr.pcrPacket((stc - 10 * 90000) * 300);
    d.s.deliver(back);
    for (unsigned tick = 0; tick < 100; ++tick) {
        VideoDecoder::Status now;
        d.s.video.getStatus(&now);
        if (now.queuedPictures == 0) break;
        clock.advance(ChipClock::REFRESH_INTERVAL_TICKS);
    }
    ChipNotifier::instance().waitIdle();
    VideoDecoder::Status after;
    d.s.video.getStatus(&after);
    EXPECT_EQ(0u, after.queuedPictures);
    EXPECT_EQ(before.queuedPictures, after.ptsErrors);
    EXPECT_EQ(1u, videoCalls.load());
    AudioDecoder::Status audio;
    d.s.audio.getStatus(&audio);
    EXPECT_GT(audio.ptsErrors, 1u);
    EXPECT_EQ(1u, audioCalls.load());
}
