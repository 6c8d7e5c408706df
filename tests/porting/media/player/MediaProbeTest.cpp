// The media probe against ffprobe: for a file in each container the player maps, the container,
// the duration, the streams with their kind and codec name, the picture size, the frame-rate
// number and the bit rate; then what the player makes of it (DivX refused, the MPEG-1 program
// stream taken for an unreadable ".mpg").
#include "platform/chip/MediaProbe.h"
#include "porting/media/zaz_media_player_private.h"
#include "tests/porting/media/player/MediaPlayerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using namespace playertest;

// A row of the container table. The expected values are written out by hand because ffprobe knows
// neither the player's container numbers nor its frame-rate numbers.
struct ProbeCase {
    const char* file;
    unsigned container;
    const char* containerName;
    unsigned frameRateNumber;  // of the video stream, 0 without one
};

// The cases need no player: the probe works on the file alone, so this fixture does not build on
// PlayerTest.
class MediaProbeTest : public ::testing::TestWithParam<ProbeCase> {
protected:
    // A fatal failure here keeps the test body from running, so a folder that could not be made
    // shows up as one clear failure per case instead of many mismatches.
    void SetUp() override { ASSERT_FALSE(filesFolder().empty()); }
};

// Gives the rate in thousandths of a picture per second, cut to a whole number: 25/1 gives 25000
// and 30000/1001 gives 29970. A stream without a rate has a denominator of 0 and gives 0 instead
// of a division by zero.
unsigned frameRateOf(const mediatest::Probe& probe, unsigned stream) {
    long num = 0, den = 0;
    probe.ratio(stream, "r_frame_rate", &num, &den);
    return den > 0 ? static_cast<unsigned>(num * 1000 / den) : 0;
}

TEST_P(MediaProbeTest, DescribesTheFileAsFfprobeDoes) {
    const ProbeCase& c = GetParam();
    std::string path = filePath(c.file);
    mediatest::Probe probe(path);
    ASSERT_TRUE(probe.loaded());
    // The separator "_" makes ffprobe write keys such as format_duration, which the lookups below
    // rely on. The quotes keep a path with spaces in one shell word.
    std::map<std::string, std::string> format = mediatest::keyValues("ffprobe -v error -show_format -of flat=s=_ '" + path + "'");

    MediaStream stream;
    ASSERT_TRUE(MediaProbe::probeFile(path, &stream));
    EXPECT_EQ(c.container, stream.container);
    EXPECT_STREQ(c.containerName, MediaProbe::containerName(stream.container));
    double duration = std::atof(format["format_duration"].c_str());
    // The probe keeps whole milliseconds while ffprobe prints fractions of a second, so the two
    // may differ by the rounding of one millisecond.
    EXPECT_NEAR(duration * 1000, static_cast<double>(stream.durationMs), 1.0);
    // A key that ffprobe did not print reads as an empty string, which converts to 0; a file
    // without a bit rate is therefore expected to give 0.
    EXPECT_EQ(std::strtoull(format["format_bit_rate"].c_str(), nullptr, 10), stream.maxBitRate);
    // Fatal, because the loop pairs both sides by index and would compare unrelated streams if the
    // counts differed.
    ASSERT_EQ(static_cast<size_t>(std::atoi(format["format_nb_streams"].c_str())), stream.tracks.size());
    for (unsigned i = 0; i < stream.tracks.size(); ++i) {
        const MediaTrack& t = stream.tracks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(probe.text(i, "codec_name"), t.codecName);
        std::string type = probe.text(i, "codec_type");
        EXPECT_EQ(type == "video" ? MediaTrack::KIND_VIDEO : type == "audio" ? MediaTrack::KIND_AUDIO : MediaTrack::KIND_OTHER, t.kind);
        if (t.kind == MediaTrack::KIND_VIDEO) {
            EXPECT_EQ(probe.number(i, "width"), static_cast<long>(t.width));
            EXPECT_EQ(probe.number(i, "height"), static_cast<long>(t.height));
            // The number is checked twice: against the table, which pins the value itself, and
            // then against ffprobe's rate sent through the same mapping. Comparing mapped numbers
            // instead of raw rates lets the two sides differ slightly in how they round a rate.
            EXPECT_EQ(c.frameRateNumber, zaz_mp_frame_rate_number(t.frameRate));
            EXPECT_EQ(zaz_mp_frame_rate_number(frameRateOf(probe, i)), zaz_mp_frame_rate_number(t.frameRate));
        }
        // In a transport stream the id is the PID, which the decoders need to pick the stream out;
        // the ids of the other containers are not compared.
        if (c.container == MEDIA_CONTAINER_TS) {
            EXPECT_EQ(probe.number(i, "id"), static_cast<long>(t.id));
        }
    }
}

// The files with a picture all expect number 3, the one for 25 pictures a second. The two sound
// files carry 0, which is never compared because they have no video track. WAV has a container
// number of its own but no name, hence "unknown".
INSTANTIATE_TEST_SUITE_P(Containers, MediaProbeTest,
                         ::testing::Values(ProbeCase{"h264-aac.mp4", MEDIA_CONTAINER_MP4, "MP4", 3},
                                           ProbeCase{"h264-ac3.mkv", MEDIA_CONTAINER_MKV, "MKV", 3},
                                           ProbeCase{"mpeg2-mp2.ts", MEDIA_CONTAINER_TS, "MPEG2-TS", 3},
                                           ProbeCase{"mpeg1-mp2.mpg", MEDIA_CONTAINER_MPEG1, "MPEG1", 3},
                                           ProbeCase{"mpeg2-ac3.vob", MEDIA_CONTAINER_VOB, "DVD VOB", 3},
                                           ProbeCase{"xvid-mp3.avi", MEDIA_CONTAINER_AVI, "AVI", 3},
                                           ProbeCase{"wmv2-wma.asf", MEDIA_CONTAINER_ASF, "ASF", 3},
                                           ProbeCase{"flv1-mp3.flv", MEDIA_CONTAINER_FLV, "FLV", 3},
                                           ProbeCase{"tone.wav", MEDIA_CONTAINER_WAV, "unknown", 0},
                                           ProbeCase{"tone.mp3", MEDIA_CONTAINER_ES, "ES", 0}));

// The containers are given as plain numbers here, so a renumbering of the constants fails this
// test even though the table above would still pass.
TEST(MediaProbeNames, ContainerNamesAndFrameRateNumbers) {
    EXPECT_STREQ("ES", MediaProbe::containerName(1));
    EXPECT_STREQ("MKV", MediaProbe::containerName(13));
    EXPECT_STREQ("unknown", MediaProbe::containerName(0));
    EXPECT_STREQ("unknown", MediaProbe::containerName(14));
    // Pairs of a rate in thousandths and its expected number. A rate slightly off still matches:
    // 25010 counts as 25000 and gives 3, while 25030 is too far away and gives 0. Several rates
    // may share a number, as 12000 does with 24000, and 7493 with 8000.
    const unsigned rates[][2] = {{23976, 1}, {24000, 2}, {25000, 3}, {29970, 4}, {30000, 5}, {50000, 6}, {59940, 7},
                                 {60000, 8}, {14985, 9}, {7493, 10}, {8000, 10}, {12000, 2}, {25010, 3}, {25030, 0}, {0, 0}};
    for (const auto& r : rates) EXPECT_EQ(r[1], zaz_mp_frame_rate_number(r[0])) << r[0];
}

TEST(MediaProbeNames, DamagedDataIsRefusedWithoutACrash) {
    MediaStream stream;
    std::vector<uint8_t> garbage(5000);
    // A fixed formula instead of random bytes, so that a failure repeats on the next run. The
    // product is formed before the shift: index 1 gives 7919 >> 3 = 989, stored as 221.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7919 >> 3);
    EXPECT_FALSE(MediaProbe::probeMemory(garbage.data(), garbage.size(), "x.bin", &stream));
    EXPECT_FALSE(MediaProbe::probeMemory(nullptr, 0, "x.bin", &stream));
    // The head of an MP4 file cut short: no description, or one without a crash.
    std::vector<uint8_t> mp4 = mediatest::readFile(filePath("h264-aac.mp4"));
    for (size_t cut : {8u, 100u, 2000u}) MediaProbe::probeMemory(mp4.data(), cut, "cut.mp4", &stream);
}

// Adds nothing to PlayerTest; it gives these tests the opened player and a suite name of their
// own.
class MediaDetailsTest : public PlayerTest {};

// Flattens the stream list into pairs of kind and name, so that a test can compare the whole list,
// its order and its length in one step. The names are copied into strings and no longer depend on
// the description.
std::vector<std::pair<uint32_t, std::string>> entries(const ZAZ_MediaPlayerFileDetails* d) {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (unsigned i = 0; i < d->streamCount; ++i) out.emplace_back(d->streams[i].kind, d->streams[i].name);
    return out;
}

// The picture's entry has kind 0 and an empty name. The kind of a sound entry depends on its
// codec: AAC, MP3 and MPEG sound give 1, Dolby Digital gives 2. The duration is in whole seconds.
TEST_F(MediaDetailsTest, StreamListsNameTheAudioCodecs) {
    typedef std::vector<std::pair<uint32_t, std::string>> List;
    ZAZ_MediaPlayerFileDetails* d = ZAZ_MediaPlayerGetFileDetails(m_player, filePath("h264-aac.mp4").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(3u, d->duration);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((List{{0, ""}, {1, "AAC Audio"}}), entries(d));
    d = ZAZ_MediaPlayerGetFileDetails(m_player, filePath("h264-ac3.mkv").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((List{{0, ""}, {2, "DOLBY DIGITAL"}}), entries(d));
    d = ZAZ_MediaPlayerGetFileDetails(m_player, filePath("tone.mp3").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((List{{1, "MP3 Audio"}}), entries(d));
    d = ZAZ_MediaPlayerGetFileDetails(m_player, filePath("mpeg1-mp2.mpg").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((List{{0, ""}, {1, "MPEG Audio"}}), entries(d));
    // Probing only when asked; short names are refused.
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, filePath("h264-aac.mp4").c_str(), nullptr, 0));
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, "a.mp4", nullptr, 1));
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(nullptr, filePath("h264-aac.mp4").c_str(), nullptr, 1));
}

// A subtitle track is named by its title when it has no language; the entry holds 31 bytes, and a
// longer title is cut before the character its end would split (a name of whole characters).
TEST_F(MediaDetailsTest, LongSubtitleTitlesAreCutBetweenCharacters) {
    const std::string a29(29, 'A'), a30(30, 'A');
    // Of the 31 bytes, 30 letters leave one, too few for a two-byte letter; 29 leave two, which a
    // two-byte letter fills exactly and a three-byte sign overruns. Some literals are split
    // because a following "B" or "a" would be read as another hex digit of the escape.
    const struct {
        std::string title, name;
    } tracks[] = {
        {a30 + "\xC3\xA9t\xC3\xA9", a30},                 // a two-byte letter across the end
        {a29 + "\xE2\x82\xAC" "B", a29},                   // a three-byte sign across the end
        {a29 + "\xC3\xA9" "BBB", a29 + "\xC3\xA9"},        // the letter ends with the entry
        {"Fran\xC3\xA7" "ais", "Fran\xC3\xA7" "ais"},    // short enough
    };
    // The files folder is shared by all runs, so the process id keeps test processes running side
    // by side from overwriting each other's files.
    const std::string base = filesFolder() + "/titles-" + std::to_string(getpid());
    {
        // The enclosing block closes the stream, so the text is on disk before ffmpeg reads it.
        std::ofstream srt(base + ".srt");
        srt << "1\n00:00:00,500 --> 00:00:01,500\nLine\n";
    }
    // Input 0 is the film and inputs 1 to 4 are the same subtitle file. Mapping them in that order
    // makes subtitle stream i the one that gets title i below.
    std::string command = "/usr/bin/ffmpeg -loglevel error -y -i '" + filePath("h264-ac3.mkv") + "'";
    for (size_t i = 0; i < 4; ++i) command += " -i '" + base + ".srt'";
    command += " -map 0";
    for (size_t i = 0; i < 4; ++i) command += " -map " + std::to_string(i + 1);
    // The later, narrower option wins: picture and sound are copied, only the subtitles go through
    // the srt encoder.
    command += " -c copy -c:s srt";
    for (size_t i = 0; i < 4; ++i) {
        const std::string s = std::to_string(i);
        // The language "und" stands for undetermined, so the entry has to fall back on the title.
        command += " -metadata:s:s:" + s + " language=und -metadata:s:s:" + s + " 'title=" + tracks[i].title + "'";
    }
    command += " '" + base + ".mkv'";
    ASSERT_EQ(0, system(command.c_str())) << command;
    ZAZ_MediaPlayerFileDetails* d = ZAZ_MediaPlayerGetFileDetails(m_player, (base + ".mkv").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    std::vector<std::string> names;
    for (const auto& entry : entries(d))
        if (entry.first == ZAZ_MP_ENTRY_SUBTITLE) names.push_back(entry.second);
    // Fatal, since the loop below indexes the names up to 3.
    ASSERT_EQ(4u, names.size());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tracks[i].name, names[i]) << i;
    unlink((base + ".srt").c_str());
    unlink((base + ".mkv").c_str());
}

// The refusal covers the whole file: the result is null, not a description reduced to the sound.
TEST_F(MediaDetailsTest, DivxFourccsAreRefusedAndXvidIsNot) {
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, filePath("divx-mp3.avi").c_str(), nullptr, 1));
    EXPECT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, filePath("xvid-mp3.avi").c_str(), nullptr, 1));
    EXPECT_EQ(0, ZAZ_MediaPlayerIsCodecDivx());
}

TEST_F(MediaDetailsTest, AnUnreadableMpgIsTakenAsAnMpeg1ProgramStream) {
    std::string path = filesFolder() + "/unreadable-" + std::to_string(getpid()) + ".mpg";
    {
        std::ofstream out(path, std::ios::binary);
        // A run of one letter holds no start code or header, so only the ".mpg" ending is left to
        // decide the format.
        out << std::string(3000, 'z');
    }
    ZAZ_MediaPlayerFileDetails* d = ZAZ_MediaPlayerGetFileDetails(m_player, path.c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(2, d->streamCount);
    EXPECT_EQ(0u, d->streams[0].kind);
    EXPECT_EQ(1u, d->streams[1].kind);
    EXPECT_EQ(0u, d->duration);
    // 224 (0xE0) and 192 (0xC0) are the ids of the first video and the first audio stream in an
    // MPEG program stream. With nothing read from the file, the player has to assume them.
    EXPECT_EQ(224u, m_player->video[0].pid);
    EXPECT_EQ(192u, m_player->audio[0].pid);
    unlink(path.c_str());
}

// A VCD file: the MPEG-1 program stream in the user data of 2352-byte sectors of a RIFF "CDXA"
// file is described as the program stream itself; a wrapper whose data chunk claims more than the
// file holds gives what the sectors present hold, and one without sectors nothing.
TEST_F(MediaDetailsTest, AVcdFileIsDescribedByTheProgramStreamItWraps) {
    std::vector<uint8_t> inner = mediatest::readFile(filePath("mpeg1-mp2.mpg"));
    std::string sectors;
    // Each sector holds 12 sync bytes, 12 bytes of header and subheader, 2324 bytes of user data
    // from offset 24, and 4 closing bytes left at zero. An inner file of 5000 bytes would fill
    // sectors with 2324, 2324 and 352 bytes, the last one padded with zeros.
    for (size_t at = 0; at < inner.size(); at += 2324) {
        std::string sector(2352, '\0');
        // The length is given because the pattern starts with a zero byte, at which a plain C
        // string would already end.
        sector.replace(0, 12, "\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x00", 12);
        size_t count = std::min<size_t>(2324, inner.size() - at);
        sector.replace(24, count, reinterpret_cast<const char*>(inner.data() + at), count);
        sectors += sector;
    }
    // RIFF sizes are stored lowest byte first: 16 becomes 10 00 00 00 in hex.
    auto le32 = [](uint32_t v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}; };
    std::string fmt(16, '\0');
    // Takes the size the data chunk claims apart from the number of sector bytes really written,
    // so the two can disagree. The outer RIFF size always matches the file: 36 bytes of chunk
    // headers and format, plus the bytes kept.
    auto write = [&](const std::string& name, uint32_t claimed, size_t keep) {
        std::string body = "CDXA" + std::string("fmt ") + le32(16) + fmt + "data" + le32(claimed) + sectors.substr(0, keep);
        std::ofstream out(name, std::ios::binary);
        out << "RIFF" << le32(static_cast<uint32_t>(body.size())) << body;
    };
    std::string base = filesFolder() + "/vcd-" + std::to_string(getpid());
    write(base + ".dat", static_cast<uint32_t>(sectors.size()), sectors.size());
    write(base + "-cut.dat", static_cast<uint32_t>(sectors.size()), sectors.size() / 2);
    // 100 bytes are less than one sector. The claimed size lies just under the 32-bit limit, so
    // adding it to the data's offset of 44 in 32 bits would wrap round to 28 and look like a
    // small, valid end.
    write(base + "-empty.dat", 0xFFFFFFF0u, 100);

    ZAZ_MediaPlayerFileDetails* d = ZAZ_MediaPlayerGetFileDetails(m_player, (base + ".dat").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(3u, d->duration);
    EXPECT_EQ((std::vector<std::pair<uint32_t, std::string>>{{0, ""}, {1, "MPEG Audio"}}), entries(d));
    EXPECT_EQ(static_cast<unsigned>(MEDIA_CONTAINER_MPEG1), m_player->container);
    d = ZAZ_MediaPlayerGetFileDetails(m_player, (base + "-cut.dat").c_str(), nullptr, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(2u, d->streamCount);
    // No sector: taken for a program stream by its name, without a duration.
    d = ZAZ_MediaPlayerGetFileDetails(m_player, (base + "-empty.dat").c_str(), nullptr, 1);
    // A refusal passes too; a description is only required not to invent a duration.
    if (d != nullptr) {
        EXPECT_EQ(0u, d->duration);
    }
    for (const char* suffix : {".dat", "-cut.dat", "-empty.dat"}) unlink((base + suffix).c_str());
}

// The type must match as written: "video/matroska" is taken, the "x-" form is not. The list is
// separate from what the probe recognises, since FLV files are probed above while their type is
// refused here.
TEST(MediaPlayerTypes, MimeTypesThePlayerTakes) {
    EXPECT_EQ(1, ZAZ_MediaPlayerCanPlayType("video/matroska"));
    EXPECT_EQ(0, ZAZ_MediaPlayerCanPlayType("video/x-matroska"));
    EXPECT_EQ(1, ZAZ_MediaPlayerCanPlayType("application/vnd.apple.mpegurl"));
    EXPECT_EQ(1, ZAZ_MediaPlayerCanPlayType("audio/wav"));
    EXPECT_EQ(0, ZAZ_MediaPlayerCanPlayType("video/flv"));
    EXPECT_EQ(0, ZAZ_MediaPlayerCanPlayType(nullptr));
}

}  // namespace

// The header only declares this member, so one source file of the test program has to define it.
// It stands outside the unnamed namespace because a member can only be defined in a namespace that
// encloses its class. It stays null until make() runs, which is why SetUp tests it before clearing
// the calls.
FrameworkDouble* playertest::FrameworkDouble::instance = nullptr;
