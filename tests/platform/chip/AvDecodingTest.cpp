// The decoding of the simulated chip's decoders on streams made by ffmpeg (a colour a second, the
// frame number burnt in): the picture presented is the stream's own, in full and key frames only
// (and decoded in full from the last key frame for a screen); the picture goes into a window at
// the rectangle its content mode gives; a still picture equals ffmpeg's own decoding of it;
// damaged streams are counted as decoding errors, never a crash. The sound through the WAV sink,
// read by sox: the tone's frequency, its level following the volume, mute, the dual-mono choice,
// the audio description at its level; pictures and samples presented together.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/AudioSink.h"
#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/WavFileSink.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/Demux.h"
#include "platform/chip/DisplayScreen.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/Timestamp.h"
#include "platform/chip/VideoDecodeEngine.h"
#include "platform/chip/VideoDecoder.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/PictureCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace avdecoding {
namespace {

using mediatest::Bytes;

const unsigned kInput = 1;
const unsigned kVideoPid = 0x101;

struct ManualClock {
    ManualClock() { ChipClock::instance().setManual(true); }
    ~ManualClock() { ChipClock::instance().setManual(false); }
};

struct DecodingMode {
    explicit DecodingMode(ChipVideoDecoding mode) : was(chipVideoDecoding()) { setChipVideoDecoding(mode); }
    ~DecodingMode() { setChipVideoDecoding(was); }
    ChipVideoDecoding was;
};

// The RGB of each second of the pattern (colours.txt).
std::vector<uint32_t> patternColours() {
    std::vector<uint32_t> colours;
    std::ifstream in(mediatest::avStreamsFolder() + "/colours.txt");
    unsigned second, r, g, b;
    while (in >> second >> r >> g >> b) colours.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    return colours;
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

std::string hex(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", c & 0xFFFFFF);
    return text;
}

// A stream fed through the demux into a video decoder against a clock that follows its PCR.
struct PatternDecoding {
    explicit PatternDecoding(const std::string& name, unsigned codec) : decoder(7), codec(codec) {
        Demux::instance().reset();
        packets = mediatest::packetsOf(mediatest::readFile(mediatest::avStreamsFolder() + "/" + name));
        channel = Demux::instance().openPidChannel(Demux::instance().playback(kInput), kVideoPid);
        StcChannel::Settings settings;
        StcChannel::getDefaultSettings(0, &settings);
        settings.mode = StcChannel::MODE_PCR;
        settings.pcrPidChannel = channel;
        stc.reset(new StcChannel(5, settings));
    }
    ~PatternDecoding() {
        decoder.stop();
        Demux::instance().reset();
    }
    bool start() {
        VideoDecoder::StartSettings s = {channel, codec, stc.get()};
        return decoder.start(s) == 0;
    }
    // Delivers the next `fraction` of the stream's packets and runs the refresh.
    void deliver(double fraction) {
        const size_t total = packets.size() / 188;
        size_t count = std::min(total - position, static_cast<size_t>(total * fraction));
        Demux::instance().playback(kInput)->deliverPackets(packets.data() + position * 188, static_cast<unsigned>(count));
        position += count;
        ChipClock::instance().advance(0);
    }
    // The timestamp of the stream's first video PES.
    uint64_t firstPts() const {
        for (size_t i = 0; i + 188 <= packets.size(); i += 188) {
            const uint8_t* p = &packets[i];
            if (mediatest::pidOf(p) != kVideoPid || !(p[1] & 0x40)) continue;
            size_t at = 4 + ((p[3] & 0x20) ? 1 + p[4] : 0);
            if (!(p[at + 7] & 0x80)) continue;
            return (uint64_t(p[at + 9] & 0x0E) << 29) | (uint64_t(p[at + 10]) << 22) | (uint64_t(p[at + 11] & 0xFE) << 14) |
                   (uint64_t(p[at + 12]) << 7) | (p[at + 13] >> 1);
        }
        return 0;
    }
    size_t position = 0;
    ManualClock manual;
    Bytes packets;
    PidChannel* channel;
    std::unique_ptr<StcChannel> stc;
    VideoDecoder decoder;
    unsigned codec;
};

// The colour at the middle of a picture (scaled whole into 64 x 64).
uint32_t middleColour(const AvPicture& picture) {
    std::vector<uint32_t> image(64 * 64, 0);
    if (!picture.scaleInto(0, 0, int(picture.width()), int(picture.height()), image.data(), 64, 0, 0, 64, 64, 0, 0, 64, 64)) return 0;
    return image[32 * 64 + 32];
}

struct StreamCase {
    const char* file;
    unsigned codec;
    unsigned width;
    unsigned height;
};

// Whether the stream was made and the chip decodes its codec.
bool streamMade(const StreamCase& c) {
    return AvDecoder::hasVideoCodec(c.codec) && !mediatest::readFile(mediatest::avStreamsFolder() + "/" + c.file).empty();
}

class PatternTest : public ::testing::TestWithParam<std::tuple<StreamCase, ChipVideoDecoding>> {
protected:
    void SetUp() override {
        ASSERT_FALSE(mediatest::avStreamsFolder().empty()) << "the picture test streams cannot be made";
        if (!streamMade(std::get<0>(GetParam()))) GTEST_SKIP() << std::get<0>(GetParam()).file << ": no encoder or no decoder here";
    }
};

// The picture a screen takes is the stream's own of the presented time: its size and its
// timestamp (decoded in full from the last key frame when only key frames are decoded).
TEST_P(PatternTest, TheScreensPictureIsThatOfThePresentedTime) {
    const StreamCase& c = std::get<0>(GetParam());
    DecodingMode mode(std::get<1>(GetParam()));
    PatternDecoding d(c.file, c.codec);
    ASSERT_TRUE(d.start());
    unsigned checked = 0;
    for (int step = 0; step < 10; ++step) {
        d.deliver(0.1);
        VideoDecoder::Status status;
        d.decoder.getStatus(&status);
        if (!status.ptsValid) continue;
        std::shared_ptr<AvPicture> picture = d.decoder.screenPicture(true);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(c.width, picture->width());
        EXPECT_EQ(c.height, picture->height());
        EXPECT_EQ(status.pts, static_cast<uint64_t>(picture->pts())) << "the picture of the presented time";
        ++checked;
    }
    EXPECT_GT(checked, 3u);
}

// Decoding the whole stream and looking at the picture at each second's middle.
TEST_P(PatternTest, EachSecondShowsItsColour) {
    const StreamCase& c = std::get<0>(GetParam());
    DecodingMode mode(std::get<1>(GetParam()));
    std::vector<uint32_t> colours = patternColours();
    PatternDecoding d(c.file, c.codec);
    ASSERT_TRUE(d.start());
    std::set<uint32_t> seen;
    // The stream's first picture in display order starts its first second (B-pictures come first
    // in display order but after it in the stream: a frame or two of the pattern's time).
    const uint64_t first = d.firstPts() - 2 * 3600;
    while (d.position < d.packets.size() / 188) {
        d.deliver(0.02);
        VideoDecoder::Status status;
        d.decoder.getStatus(&status);
        if (!status.ptsValid) continue;
        std::shared_ptr<AvPicture> picture = d.decoder.screenPicture(true);
        ASSERT_NE(nullptr, picture);
        // Frames within 2 of a second's change may show either colour.
        const double at = double(status.pts - first) / 90000.0;
        const double fraction = at - std::floor(at);
        if (fraction < 0.1 || fraction > 0.9) continue;
        const uint32_t expected = colours[static_cast<size_t>(at) % colours.size()];
        const uint32_t got = middleColour(*picture);
        EXPECT_TRUE(near(expected, got, 12)) << c.file << " at " << at << " s: " << hex(got) << " for " << hex(expected);
        seen.insert(expected);
    }
    EXPECT_GE(seen.size(), 3u) << "several seconds looked at";
    VideoDecoder::Status status;
    d.decoder.getStatus(&status);
    EXPECT_FALSE(status.undecodable);
    EXPECT_EQ(0u, status.decodeErrors);
}

// HEVC only where ffmpeg could make it (libx265) and libavcodec decodes it: skipped otherwise.
const StreamCase kStreams[] = {{"mpeg2-sd-4x3-mp2.ts", VIDEO_CODEC_MPEG2, 720, 576},
                               {"h264-hd-aac.ts", VIDEO_CODEC_H264, 1920, 1080},
                               {"hevc-hd-aac.ts", VIDEO_CODEC_HEVC, 1920, 1080}};

INSTANTIATE_TEST_SUITE_P(Streams, PatternTest,
                         ::testing::Combine(::testing::ValuesIn(kStreams), ::testing::Values(CHIP_DECODE_FULL, CHIP_DECODE_KEY_FRAMES)),
                         [](const ::testing::TestParamInfo<PatternTest::ParamType>& info) {
                             const unsigned codec = std::get<0>(info.param).codec;
                             std::string name = codec == VIDEO_CODEC_H264 ? "H264" : codec == VIDEO_CODEC_HEVC ? "Hevc" : "Mpeg2";
                             return name + (std::get<1>(info.param) == CHIP_DECODE_FULL ? "Full" : "KeyFrames");
                         });

// Flipped bytes and a stream cut short: the codec's errors are counted in the status, the decoder
// goes on (the ASan build runs this too).
TEST(AvDecodingDamageTest, FlippedAndTruncatedStreamsCountErrorsNeverCrash) {
    ASSERT_FALSE(mediatest::avStreamsFolder().empty());
    for (const StreamCase& c : kStreams) {
        if (!streamMade(c)) continue;
        for (ChipVideoDecoding m : {CHIP_DECODE_FULL, CHIP_DECODE_KEY_FRAMES}) {
            DecodingMode mode(m);
            PatternDecoding d(c.file, c.codec);
            ASSERT_TRUE(d.start());
            uint32_t seed = 12345;
            // Every 50th packet of the video gets bytes of its payload flipped.
            for (size_t i = 0; i < d.packets.size() / 188; ++i) {
                uint8_t* p = &d.packets[i * 188];
                if (mediatest::pidOf(p) != kVideoPid || i % 50 != 7) continue;
                for (int k = 0; k < 12; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    p[20 + (seed >> 8) % 160] ^= static_cast<uint8_t>(seed >> 16) | 1;
                }
            }
            // And cut short in the middle of a packet run.
            d.deliver(0.77);
            VideoDecoder::Status status;
            d.decoder.getStatus(&status);
            // (libavcodec's HEVC decoder conceals such damage in its slices without reporting it:
            // there the decoder only has to go on.)
            if (c.codec != VIDEO_CODEC_HEVC) EXPECT_GT(status.decodeErrors + status.headerErrors, 0u) << c.file;
            d.decoder.screenPicture(true);
        }
    }
}

// A stream joined anywhere (a channel change mid-way through the loop), in each mode: the
// pictures come from the next key frame on.
TEST(AvDecodingDamageTest, AStreamJoinedAnywhereDecodesFromTheNextKeyFrame) {
    ASSERT_FALSE(mediatest::avStreamsFolder().empty());
    for (const StreamCase& c : kStreams) {
        if (!streamMade(c)) continue;
        for (ChipVideoDecoding m : {CHIP_DECODE_FULL, CHIP_DECODE_KEY_FRAMES}) {
            for (double at : {0.13, 0.31, 0.57}) {
                DecodingMode mode(m);
                PatternDecoding d(c.file, c.codec);
                d.position = static_cast<size_t>(d.packets.size() / 188 * at);
                ASSERT_TRUE(d.start());
                for (int i = 0; i < 8; ++i) d.deliver(0.05);
                VideoDecoder::Status status;
                d.decoder.getStatus(&status);
                EXPECT_NE(nullptr, d.decoder.screenPicture(true)) << c.file << " from " << at;
            }
        }
    }
}

// A stream that changes codec on its PID (the PMT names another stream type and the decoder is
// started anew with it): the pictures that follow are the new codec's.
TEST(AvDecodingDamageTest, ACodecChangeOnThePidIsFollowed) {
    ASSERT_FALSE(mediatest::avStreamsFolder().empty());
    PatternDecoding d("mpeg2-sd-4x3-mp2.ts", VIDEO_CODEC_MPEG2);
    ASSERT_TRUE(d.start());
    d.deliver(0.5);
    std::shared_ptr<AvPicture> before = d.decoder.screenPicture(true);
    ASSERT_NE(nullptr, before);
    EXPECT_EQ(720u, before->width());
    d.decoder.stop();
    // The same PID now carries H.264 in high definition.
    d.packets = mediatest::packetsOf(mediatest::readFile(mediatest::avStreamsFolder() + "/h264-hd-aac.ts"));
    d.position = 0;
    d.codec = VIDEO_CODEC_H264;
    ASSERT_TRUE(d.start());
    for (int i = 0; i < 10; ++i) d.deliver(0.05);
    std::shared_ptr<AvPicture> after = d.decoder.screenPicture(true);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(1920u, after->width());
    VideoDecoder::Status status;
    d.decoder.getStatus(&status);
    EXPECT_EQ(1920u, status.source.width);
}

// The codec is the one the decoder is started with, never guessed: a stream of another codec gives
// no picture of its own but errors, and never a crash.
TEST(AvDecodingDamageTest, AStreamOfAnotherCodecIsNotTakenForItsOwn) {
    ASSERT_FALSE(mediatest::avStreamsFolder().empty());
    for (ChipVideoDecoding m : {CHIP_DECODE_FULL, CHIP_DECODE_KEY_FRAMES}) {
        DecodingMode mode(m);
        {
            PatternDecoding d("h264-hd-aac.ts", VIDEO_CODEC_MPEG2);
            ASSERT_TRUE(d.start());
            d.deliver(1.0);
            d.decoder.screenPicture(true);
        }
        {
            PatternDecoding d("mpeg2-sd-4x3-mp2.ts", VIDEO_CODEC_H264);
            ASSERT_TRUE(d.start());
            d.deliver(1.0);
            EXPECT_EQ(nullptr, d.decoder.screenPicture(true));
        }
    }
}

// The content modes place the picture in the window: box keeps its shape with bars, zoom fills
// the window and cuts the picture, full stretches it; the clip takes the part shown first.
TEST(PlacePictureTest, ContentModesAndClips) {
    struct Case {
        const char* what;
        int mode;
        unsigned aspect;           // of the source
        double displayAspect;      // of the whole display
        VideoRect position;
        VideoRect clip;            // in 720 x 576
        VideoRect from;
        VideoRect to;
    } cases[] = {
        {"4:3 boxed on a 16:9 display: pillarbox", VideoWindow::CONTENT_BOX, VIDEO_ASPECT_4X3, 16.0 / 9, {0, 0, 1920, 1080}, {0, 0, 720, 576},
         {0, 0, 720, 576}, {240, 0, 1440, 1080}},
        {"16:9 boxed on a 4:3 display: letterbox", VideoWindow::CONTENT_BOX, VIDEO_ASPECT_16X9, 4.0 / 3, {0, 0, 720, 576}, {0, 0, 720, 576},
         {0, 0, 720, 576}, {0, 72, 720, 432}},
        {"16:9 boxed on a 16:9 display: the whole window", VideoWindow::CONTENT_BOX, VIDEO_ASPECT_16X9, 16.0 / 9, {0, 0, 1920, 1080},
         {0, 0, 720, 576}, {0, 0, 720, 576}, {0, 0, 1920, 1080}},
        {"4:3 zoomed on a 16:9 display: cut top and bottom", VideoWindow::CONTENT_ZOOM, VIDEO_ASPECT_4X3, 16.0 / 9, {0, 0, 1920, 1080},
         {0, 0, 720, 576}, {0, 72, 720, 432}, {0, 0, 1920, 1080}},
        {"16:9 zoomed on a 4:3 display: cut at the sides", VideoWindow::CONTENT_ZOOM, VIDEO_ASPECT_16X9, 4.0 / 3, {0, 0, 720, 576},
         {0, 0, 720, 576}, {90, 0, 540, 576}, {0, 0, 720, 576}},
        {"4:3 full on a 16:9 display: stretched", VideoWindow::CONTENT_FULL, VIDEO_ASPECT_4X3, 16.0 / 9, {0, 0, 1920, 1080}, {0, 0, 720, 576},
         {0, 0, 720, 576}, {0, 0, 1920, 1080}},
        {"14:9 of a 16:9 picture on a 4:3 display, clipped at the sides", VideoWindow::CONTENT_FULL, VIDEO_ASPECT_16X9, 4.0 / 3,
         {0, 36, 720, 504}, {45, 0, 630, 576}, {45, 0, 630, 576}, {0, 36, 720, 504}},
        {"the 4:3 window the policy pillarboxes itself", VideoWindow::CONTENT_BOX, VIDEO_ASPECT_4X3, 16.0 / 9, {240, 0, 1440, 1080},
         {0, 0, 720, 576}, {0, 0, 720, 576}, {240, 0, 1440, 1080}},
    };
    for (const Case& c : cases) {
        VideoWindow::Settings window = {};
        window.visible = true;
        window.contentMode = c.mode;
        window.position = c.position;
        window.clipRect = c.clip;
        window.clipBase = VideoRect{0, 0, 720, 576};
        VideoStreamInfo source = {};
        source.aspectRatio = c.aspect;
        const unsigned w = c.displayAspect > 1.5 ? 1920 : 720, h = c.displayAspect > 1.5 ? 1080 : 576;
        VideoRect from, to;
        ASSERT_TRUE(DisplayScreen::placePicture(window, source, 720, 576, c.displayAspect * h / w, &from, &to)) << c.what;
        EXPECT_EQ(c.from, from) << c.what << ": from " << from.x << "," << from.y << " " << from.width << "x" << from.height;
        EXPECT_EQ(c.to, to) << c.what << ": to " << to.x << "," << to.y << " " << to.width << "x" << to.height;
    }
}

// A still picture fed as an elementary stream with the end-of-stream marker (as the porting
// layer's still pictures are) is the intra picture decoded: PIL finds it within 2 levels on
// average of ffmpeg's own decoding.
TEST(AvDecodingStillTest, TheStillPictureIsFfmpegsDecodingOfTheIntraPicture) {
    ASSERT_FALSE(mediatest::avStreamsFolder().empty());
    ManualClock manual;
    VideoDecodeEngine engine(VIDEO_CODEC_MPEG2, nullptr, true);
    Bytes still = mediatest::readFile(mediatest::avStreamsFolder() + "/iframe.m2v");
    ASSERT_FALSE(still.empty());
    for (int copy = 0; copy < 2; ++copy) engine.elementaryData(still.data(), static_cast<unsigned>(still.size()));
    unsigned markerSize = 0;
    const uint8_t* marker = AnyVideoParser::endOfStreamMarker(&markerSize);
    Bytes pes = {0x00, 0x00, 0x01, 0xE0, 0x00, static_cast<uint8_t>(3 + markerSize), 0x80, 0x00, 0x00};
    pes.insert(pes.end(), marker, marker + markerSize);
    engine.elementaryData(pes.data(), static_cast<unsigned>(pes.size()));
    for (int i = 0; i < 10; ++i) {
        ChipClock::instance().advance(ChipClock::REFRESH_INTERVAL_TICKS);
        engine.refresh(ChipClock::instance().now());
    }
    std::shared_ptr<AvPicture> picture = engine.screenPicture(true);
    ASSERT_NE(nullptr, picture);
    const std::string ours = std::string(QUOLT_BINARY_DIR) + "/av-still-ours.png";
    ASSERT_TRUE(picturecompare::writePicture(*picture, ours));
    const double difference = picturecompare::meanDifference(ours, mediatest::avStreamsFolder() + "/iframe.png");
    EXPECT_GE(difference, 0) << "the sizes differ";
    EXPECT_LT(difference, 2.0);
}


// What sox reads in a WAV file (through a filter when given): RMS amplitude and rough frequency.
struct SoxStat {
    double rms = -1;
    double frequency = -1;
    double maximum = -1;
    double seconds = -1;
};

SoxStat soxStat(const std::string& wav, const std::string& filter = std::string()) {
    SoxStat stat;
    const std::string command = "sox '" + wav + "' -n " + filter + " stat 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return stat;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        size_t colon = text.find(':');
        if (colon == std::string::npos) continue;
        double value = std::atof(text.c_str() + colon + 1);
        if (text.rfind("RMS     amplitude", 0) == 0) stat.rms = value;
        if (text.rfind("Rough   frequency", 0) == 0) stat.frequency = value;
        if (text.rfind("Maximum amplitude", 0) == 0) stat.maximum = value;
        if (text.rfind("Length (seconds)", 0) == 0) stat.seconds = value;
    }
    pclose(pipe);
    return stat;
}

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// The chip's main audio decoder (and the description decoder) playing streams of the test folder
// into a WAV sink, the DAC taking the main decoder, with the chip's time stopped.
class SoundPlay {
public:
    SoundPlay() : main(ChipPlatform::instance().audioDecoder(0)), description(ChipPlatform::instance().audioDecoder(2)) {
        ChipPlatform::instance().reset();
        Demux::instance().reset();
        ChipPlatform::Configuration configuration;
        ChipPlatform::instance().getConfiguration(&configuration);
        dac = configuration.audioDac;
        dac->addInput(main->connector(AudioConnector::STEREO));
    }
    ~SoundPlay() {
        main->stop();
        description->stop();
        setChipAudioSink(nullptr);
        ChipPlatform::instance().reset();
        Demux::instance().reset();
    }
    // Plays a stream's audio (PID 0x102) on a decoder from a demux input, with the settings given.
    bool start(AudioDecoder* decoder, unsigned input, const std::string& file, const AudioDecoder::Settings& settings,
               unsigned codec = AUDIO_CODEC_MPEG) {
        decoder->setSettings(settings);
        PidChannel* channel = Demux::instance().openPidChannel(Demux::instance().playback(input), 0x102);
        AudioDecoder::StartSettings start = {channel, codec, nullptr};
        if (decoder->start(start) != 0) return false;
        streams.push_back({input, mediatest::packetsOf(mediatest::readFile(mediatest::avStreamsFolder() + "/" + file))});
        return true;
    }
    // Into a WAV file: the streams delivered whole, then the chip's time moved on over them.
    std::string play(const std::string& name) {
        const std::string wav = std::string(QUOLT_BINARY_DIR) + "/av-sound-" + name + ".wav";
        {
            std::shared_ptr<WavFileSink> sink = std::make_shared<WavFileSink>(wav);
            setChipAudioSink(sink);
            for (auto& stream : streams)
                Demux::instance().playback(stream.first)->deliverPackets(stream.second.data(), static_cast<unsigned>(stream.second.size() / 188));
            for (int i = 0; i < 80; ++i) ChipClock::instance().advance(9000);
            main->stop();
            description->stop();
            setChipAudioSink(nullptr);
        }
        return wav;
    }
    static AudioDecoder::Settings level(double volume, int dualMono = 0) {
        AudioDecoder::Settings settings;
        AudioDecoder::getDefaultSettings(&settings);
        settings.volumeMatrix[0][0] = settings.volumeMatrix[1][1] = static_cast<int32_t>(volume * AudioDecoder::UNITY_VOLUME);
        settings.dualMonoMode = dualMono;
        return settings;
    }

    ManualClock manual;
    AudioDecoder* main;
    AudioDecoder* description;
    AudioOutput* dac;
    std::vector<std::pair<unsigned, Bytes>> streams;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mediatest::avStreamsFolder().empty()) << "the sound test streams cannot be made";
        ASSERT_EQ(0, std::system("command -v sox > /dev/null")) << "sox is missing (tools/setup-deps.sh installs it)";
    }
};

// The 1 kHz tone at the levels of the porting layer's volume table (volume / 100 of unity): each
// within 0.5 dB of the table; mute (the decoder's and the DAC's) is silence.
TEST_F(SoundTest, TheToneFollowsTheVolumeAndMuteIsSilence) {
    double full = 0;
    for (int volume : {100, 80, 50, 25, 10, 4}) {
        SCOPED_TRACE(volume);
        SoundPlay p;
        ASSERT_TRUE(p.start(p.main, 1, "mpeg2-sd-4x3-mp2.ts", SoundPlay::level(volume / 100.0)));
        const std::string wav = p.play("volume" + std::to_string(volume));
        SoxStat stat = soxStat(wav);
        EXPECT_NEAR(1000, soxStat(wav, "remix 1").frequency, 20);
        EXPECT_GT(stat.seconds, 4.0);
        if (volume == 100) {
            full = stat.rms;
            ASSERT_GT(full, 0.03);
            continue;
        }
        EXPECT_NEAR(decibels(volume / 100.0), decibels(stat.rms / full), 0.5) << "rms " << stat.rms << " of " << full;
    }
    {
        SoundPlay p;
        AudioDecoder::Settings muted = SoundPlay::level(1.0);
        muted.muted = true;
        ASSERT_TRUE(p.start(p.main, 1, "mpeg2-sd-4x3-mp2.ts", muted));
        SoxStat stat = soxStat(p.play("muted"));
        EXPECT_GT(stat.seconds, 4.0) << "silence is written, not nothing";
        EXPECT_EQ(0.0, stat.maximum);
    }
    {
        SoundPlay p;
        AudioOutput::Settings dac;
        p.dac->getSettings(&dac);
        dac.muted = true;
        p.dac->setSettings(dac);
        ASSERT_TRUE(p.start(p.main, 1, "mpeg2-sd-4x3-mp2.ts", SoundPlay::level(1.0)));
        EXPECT_EQ(0.0, soxStat(p.play("dac-muted")).maximum);
    }
}

// An MPEG-1 layer II clip of a 440 Hz tone made by ffmpeg, as a clip held in memory is.
Bytes toneClip(const std::string& name, double seconds) {
    const std::string clip = std::string(QUOLT_BINARY_DIR) + "/av-sound-" + name + ".mp2";
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
                                " -ar 48000 -ac 2 -c:a mp2 -b:a 128k '" + clip + "'";
    if (std::system(command.c_str()) != 0) return Bytes();
    return mediatest::readFile(clip);
}

// Playpump 1 in elementary-stream mode feeding the main decoder, as the porting layer's clip
// player feeds it.
class ClipPump {
public:
    explicit ClipPump(SoundPlay& play) : m_play(play), m_playpump(ChipPlatform::instance().openPlaypump(1)) {}
    ~ClipPump() {
        m_play.main->stop();
        if (m_playpump == nullptr) return;
        m_playpump->stop();
        if (m_channel != nullptr) m_playpump->closePidChannel(m_channel);
    }
    bool start() {
        if (m_playpump == nullptr) return false;
        Playpump::Settings settings;
        m_playpump->getSettings(&settings);
        settings.transportType = Playpump::TRANSPORT_ES;
        if (m_playpump->setSettings(settings) != 0) return false;
        m_channel = m_playpump->openPidChannel(0x1FFE);
        if (m_channel == nullptr || m_playpump->start() != 0) return false;
        m_play.main->setSettings(SoundPlay::level(1.0));
        AudioDecoder::StartSettings start = {m_channel, AUDIO_CODEC_MPEG, nullptr};
        return m_play.main->start(start) == 0;
    }
    // Writes as much of the rest as the playpump has room for; the bytes written.
    unsigned write(const Bytes& bytes, size_t from) {
        void* buffer = nullptr;
        unsigned room = 0;
        if (m_playpump->getBuffer(&buffer, &room) != 0) return 0;
        const unsigned n = static_cast<unsigned>(std::min<size_t>(room, bytes.size() - from));
        std::memcpy(buffer, bytes.data() + from, n);
        return m_playpump->writeComplete(n) == 0 ? n : 0;
    }

private:
    SoundPlay& m_play;
    Playpump* m_playpump;
    PidChannel* m_channel = nullptr;
};

// A clip held in memory, fed as an elementary stream through a playpump, is heard as a stream's
// sound is: half a second of tone reaches the sink whole (it was silent: only timestamped streams
// were decoded for the sink).
TEST_F(SoundTest, AClipFedAsAnElementaryStreamIsHeard) {
    const Bytes bytes = toneClip("clip", 0.5);
    ASSERT_FALSE(bytes.empty());
    SoundPlay p;
    const std::string wav = std::string(QUOLT_BINARY_DIR) + "/av-sound-clip.wav";
    {
        ClipPump pump(p);
        ASSERT_TRUE(pump.start());
        std::shared_ptr<WavFileSink> sink = std::make_shared<WavFileSink>(wav);
        setChipAudioSink(sink);
        size_t written = 0;
        for (int round = 0; round < 1000 && written < bytes.size(); ++round) {
            const unsigned n = pump.write(bytes, written);
            ASSERT_GT(n, 0u);
            written += n;
            ChipClock::instance().advance(9000);
        }
        for (int i = 0; i < 20; ++i) ChipClock::instance().advance(9000);
        p.main->stop();
        setChipAudioSink(nullptr);
    }
    SoxStat stat = soxStat(wav);
    EXPECT_NEAR(440, soxStat(wav, "remix 1").frequency, 20);
    EXPECT_NEAR(0.5, stat.seconds, 0.03);
    EXPECT_GT(stat.rms, 0.03);
}

// The seconds of sound a sink was handed.
class CountingSink : public AudioSink {
public:
    void writePcm(const int16_t*, size_t frames, unsigned, unsigned sampleRate, int64_t) override {
        if (sampleRate > 0) seconds += double(frames) / sampleRate;
    }
    double seconds = 0;
};

// A clip is fed far ahead of its playing (the playpump takes it whole), yet its sound goes out as
// its frames play: a window's sound device keeps only half a second waiting, so sound handed over
// as it was fed lost all but a clip's first half second, and a paused or stopped clip went on
// sounding.
TEST_F(SoundTest, AClipIsHeardAsItPlaysNotAsItIsFed) {
    const Bytes bytes = toneClip("paced", 2.0);
    ASSERT_FALSE(bytes.empty());
    SoundPlay p;
    ClipPump pump(p);
    ASSERT_TRUE(pump.start());
    std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
    setChipAudioSink(sink);
    ASSERT_EQ(bytes.size(), pump.write(bytes, 0));
    const auto run = [](double seconds) {
        for (int i = 0; i < int(seconds * 100); ++i) ChipClock::instance().advance(900);
    };
    run(0.5);
    EXPECT_NEAR(0.5, sink->seconds, 0.1);
    ASSERT_EQ(0, p.main->setTrickRate(0));
    const double paused = sink->seconds;
    run(0.5);
    EXPECT_DOUBLE_EQ(paused, sink->seconds);
    ASSERT_EQ(0, p.main->setTrickRate(1000));
    run(1.0);
    EXPECT_NEAR(1.5, sink->seconds, 0.1);
    run(1.0);
    EXPECT_NEAR(2.0, sink->seconds, 0.05);
}

// A dual-channel stream (1 kHz first, 500 Hz second): the choice plays one programme on both sides.
TEST_F(SoundTest, TheDualMonoChoicePicksTheProgramme) {
    if (!std::ifstream(mediatest::avStreamsFolder() + "/dual-mono-mp2.ts").good()) GTEST_SKIP() << "ffmpeg has no libtwolame";
    struct Case {
        int mode;
        double frequency;
    } cases[] = {{1, 1000}, {2, 500}};
    for (const Case& c : cases) {
        SoundPlay p;
        ASSERT_TRUE(p.start(p.main, 1, "dual-mono-mp2.ts", SoundPlay::level(1.0, c.mode)));
        const std::string wav = p.play("dual" + std::to_string(c.mode));
        EXPECT_NEAR(c.frequency, soxStat(wav, "remix 1").frequency, c.frequency * 0.02) << "mode " << c.mode << ", left";
        EXPECT_NEAR(c.frequency, soxStat(wav, "remix 2").frequency, c.frequency * 0.02) << "mode " << c.mode << ", right";
    }
}

// The audio description (a 500 Hz tone) mixed into the main 1 kHz at its own decoder's level.
TEST_F(SoundTest, TheDescriptionMixesAtItsLevel) {
    SoundPlay alone;
    ASSERT_TRUE(alone.start(alone.description, 2, "tone-500-mp2.ts", SoundPlay::level(1.0)));
    AudioDecoder::Settings mainSettings = SoundPlay::level(1.0);
    mainSettings.descriptionDecoder = alone.description;
    ASSERT_TRUE(alone.start(alone.main, 1, "mpeg2-sd-4x3-mp2.ts", mainSettings));
    const std::string full = alone.play("description-full");
    const double mainFull = soxStat(full, "sinc 900-1100").rms, descriptionFull = soxStat(full, "sinc 400-600").rms;
    ASSERT_GT(descriptionFull, 0.01) << "the description is heard";
    ASSERT_GT(mainFull, 0.01);

    for (double level : {0.5, 0.25}) {
        SoundPlay p;
        ASSERT_TRUE(p.start(p.description, 2, "tone-500-mp2.ts", SoundPlay::level(level)));
        AudioDecoder::Settings settings = SoundPlay::level(1.0);
        settings.descriptionDecoder = p.description;
        ASSERT_TRUE(p.start(p.main, 1, "mpeg2-sd-4x3-mp2.ts", settings));
        const std::string wav = p.play("description-" + std::to_string(int(level * 100)));
        EXPECT_NEAR(decibels(level), decibels(soxStat(wav, "sinc 400-600").rms / descriptionFull), 0.5) << level;
        EXPECT_NEAR(0.0, decibels(soxStat(wav, "sinc 900-1100").rms / mainFull), 0.5) << "the main programme stays";
    }
}

// The AC-3 dynamic range word as the porting layer sets it (1, line mode) brings the dialogue level
// the stream signals (-20 dBFS) to -31 dBFS: 11 dB down from the stream as coded (word 0); RF mode
// (2) brings it to -20 dBFS, as coded here (the tone carries no compression of its own).
TEST_F(SoundTest, TheAc3DynamicRangeWordNormalisesTheDialogueLevel) {
    double coded = 0;
    for (int word : {0, 1, 2}) {
        SCOPED_TRACE(word);
        SoundPlay p;
        AudioDecoder::CodecSettings codec = {word, 1};
        ASSERT_EQ(0, p.main->setCodecSettings(AUDIO_CODEC_AC3, codec));
        ASSERT_TRUE(p.start(p.main, 1, "tone-ac3-dialnorm-20.ts", SoundPlay::level(1.0), AUDIO_CODEC_AC3));
        const std::string wav = p.play("ac3-range" + std::to_string(word));
        SoxStat stat = soxStat(wav);
        EXPECT_NEAR(1000, soxStat(wav, "remix 1").frequency, 20);
        EXPECT_GT(stat.seconds, 4.0);
        if (word == 0) {
            coded = stat.rms;
            ASSERT_GT(coded, 0.03);
            continue;
        }
        EXPECT_NEAR(word == 1 ? -11.0 : 0.0, decibels(stat.rms / coded), 0.5) << "rms " << stat.rms << " of " << coded;
    }
}

// Without a sink the samples are only counted: as many as the frames carry.
TEST_F(SoundTest, WithoutASinkTheSamplesAreCounted) {
    SoundPlay p;
    ASSERT_TRUE(p.start(p.main, 1, "mpeg2-sd-4x3-mp2.ts", SoundPlay::level(1.0)));
    Demux::instance().playback(1)->deliverPackets(p.streams[0].second.data(), static_cast<unsigned>(p.streams[0].second.size() / 188));
    for (int i = 0; i < 80; ++i) ChipClock::instance().advance(9000);
    AudioDecoder::Status status;
    p.main->getStatus(&status);
    EXPECT_EQ(status.framesDecoded * 1152, status.samplesPlayed);
    EXPECT_GT(status.samplesPlayed, 4u * 48000);
    EXPECT_EQ(0u, status.samplesOutput);
}

// Pictures and samples against the same clock (the PCR): at every instant of a minute of broadcast
// the presented picture's timestamp and the audio's differ by at most a frame period. The chip's
// clock stands (it moves with the stream's PCR as the packets are given), so the minute takes
// only the time of its decoding.
TEST(AvSyncTest, PictureAndSoundStayWithinAFramePeriodOverAMinute) {
    const std::string folder = mediatest::longAvStreamsFolder();
    ASSERT_FALSE(folder.empty());
    ManualClock manual;
    Demux::instance().reset();
    Bytes packets = mediatest::packetsOf(mediatest::readFile(folder + "/mpeg2-sd-4x3-mp2.ts"));
    DemuxInput* input = Demux::instance().playback(kInput);
    PidChannel* video = Demux::instance().openPidChannel(input, kVideoPid);
    PidChannel* audio = Demux::instance().openPidChannel(input, 0x102);
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(0, &settings);
    settings.mode = StcChannel::MODE_PCR;
    settings.pcrPidChannel = video;
    StcChannel stc(6, settings);
    VideoDecoder videoDecoder(8);
    AudioDecoder audioDecoder(8);
    VideoDecoder::StartSettings v = {video, VIDEO_CODEC_MPEG2, &stc};
    AudioDecoder::StartSettings a = {audio, AUDIO_CODEC_MPEG, &stc};
    ASSERT_EQ(0, videoDecoder.start(v));
    ASSERT_EQ(0, audioDecoder.start(a));
    unsigned compared = 0;
    int64_t largest = 0;
    uint64_t firstPts = 0, lastPts = 0;
    for (size_t i = 0; i < packets.size(); i += 188) {
        input->deliverPackets(&packets[i], 1);
        uint64_t pcr = 0;
        if (!PesAssembler::readPcr(&packets[i], &pcr, nullptr)) continue;
        ChipClock::instance().advance(0);
        VideoDecoder::Status vs;
        AudioDecoder::Status as;
        videoDecoder.getStatus(&vs);
        audioDecoder.getStatus(&as);
        if (!vs.ptsValid || !as.ptsValid) continue;
        const int64_t offset = timestamp::difference(vs.pts, as.pts);
        largest = std::max<int64_t>(largest, std::abs(offset));
        EXPECT_LE(std::abs(offset), 3600) << "at packet " << i / 188;
        if (compared++ == 0) firstPts = vs.pts;
        lastPts = vs.pts;
    }
    // PCRs come at least every 0.1 s: ten comparisons a second at the least.
    EXPECT_GT(compared, 590u);
    EXPECT_GE(timestamp::difference(lastPts, firstPts), 59 * 90000) << "a minute of pictures compared";
    RecordProperty("largest_offset_ticks", static_cast<int>(largest));
    videoDecoder.stop();
    audioDecoder.stop();
    Demux::instance().reset();
}

}  // namespace
}  // namespace avdecoding
