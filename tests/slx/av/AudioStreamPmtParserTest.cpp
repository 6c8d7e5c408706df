// Reading a PMT's audio streams: PMTs that libdvbpsi builds with the descriptors of each case
// (AC-3 and E-AC-3, AAC levels, receiver-mix audio description, language descriptors), streams
// that ffmpeg makes with chosen PIDs, languages and dispositions, and the supplementary audio of
// two broadcast captures, each against what ffprobe reads in them.
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/slx/av/AudioTestSupport.h"
#include "tests/slx/av/PmtTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace audiostreampmtparsertest {

namespace {

using namespace audiotest;
// A PMT of one programme that libdvbpsi generates from the streams.
std::unique_ptr<PMT> generated(const std::vector<dvbpsipeer::EsRecord>& streams) {
    dvbpsipeer::PmtRecord record;
    record.programme = 1;
    record.pcrPid = 0x100;
    record.streams = streams;
    return pmtOf(dvbpsipeer::generatePmt(record));
}

Bytes iso639(std::initializer_list<std::pair<const char*, unsigned char>> languages) {
    Bytes d = {0x0A, 0};
    for (const auto& l : languages) {
        d.insert(d.end(), l.first, l.first + 3);
        d.push_back(l.second);
    }
    d[1] = static_cast<unsigned char>(d.size() - 2);
    return d;
}

// Supplementary audio descriptor: mix type, editorial classification, optional language.
Bytes supplementary(bool independent, unsigned editorial, const char* language = nullptr) {
    Bytes d = {0x7F, 0, 0x06, static_cast<unsigned char>((independent ? 0x80 : 0) | (editorial << 2) | 0x02 | (language ? 1 : 0))};
    if (language) d.insert(d.end(), language, language + 3);
    d[1] = static_cast<unsigned char>(d.size() - 2);
    return d;
}

struct Parsed {
    std::string type;  // "pid:type"
    AC3ComponentType ac3;
    AACType aac;
    std::string languages;
    std::string second;
};

std::map<unsigned, Parsed> parse(const PMT& pmt, AudioStreamStore& store) {
    AudioStreamPmtParser(store).parse(pmt);
    std::map<unsigned, Parsed> out;
    for (const Audio::Stream& s : store) {
        out[s.pid] = Parsed{std::to_string(s.type), s.ac3Type, s.aacType, describe(s.firstLanguages), describe(s.secondLanguages)};
    }
    return out;
}

TEST(AudioStreamPmtParserTest, StreamTypesAndComponentTypes) {
    const Bytes ac3WithType = {0x6A, 0x02, 0x80, 0x82};
    const Bytes ac3WithoutType = {0x6A, 0x01, 0x00};
    const Bytes eac3WithType = {0x7A, 0x02, 0x80, 0x94};
    const Bytes eac3WithoutType = {0x7A, 0x01, 0x00};
    auto aacDescriptor = [](unsigned char profileAndLevel) { return Bytes{0x7C, 0x01, profileAndLevel}; };
    const Bytes aacWithType = {0x7C, 0x03, 0x51, 0x80, 0x05};
    std::unique_ptr<PMT> pmt = generated({
        {0x02, 0x40, {}},                                 // video: not audio
        {0x03, 0x41, {}},                                 // MPEG-1 audio
        {0x04, 0x42, {}},                                 // MPEG-2 audio
        {0x06, 0x43, {ac3WithType}},                      // AC-3
        {0x06, 0x44, {eac3WithType}},                     // E-AC-3
        {0x06, 0x45, {ac3WithType, eac3WithType}},        // both: AC-3 with the E-AC-3 component type
        {0x06, 0x46, {ac3WithType, eac3WithoutType}},     // both, E-AC-3 without a type: the AC-3 one
        {0x06, 0x47, {ac3WithoutType}},                   // AC-3 without a type: the default
        {0x06, 0x48, {}},                                 // private data, no descriptor: not audio
        {0x11, 0x49, {}},                                 // LATM without AAC descriptor: HE-AAC level 2
        {0x0F, 0x4A, {}},                                 // ADTS without AAC descriptor: HE-AAC ADTS
        {0x11, 0x4B, {aacDescriptor(0x51)}},              // LATM, not high-efficiency
        {0x0F, 0x4C, {aacDescriptor(0x51)}},              // ADTS, not high-efficiency
        {0x11, 0x4D, {aacDescriptor(0x5C)}},              // LATM, high-efficiency of no level 2 to 5
        {0x11, 0x4E, {aacDescriptor(0x61)}},              // level 3
        {0x11, 0x4F, {aacDescriptor(0x62)}},              // level 4
        {0x11, 0x50, {aacDescriptor(0x5B)}},              // level 5
        {0x0F, 0x51, {aacDescriptor(0x60)}},              // ADTS at level 2: HE-AAC ADTS
        {0x11, 0x52, {aacWithType}},                      // AAC type given
        {0x81, 0x53, {ac3WithType}},                      // ATSC AC-3 stream type: not read
        {0x03, 0x54, {ac3WithType}},                      // MPEG audio keeps its type
    });
    ASSERT_TRUE(pmt);
    AudioStreamStore store;
    std::map<unsigned, Parsed> parsed = parse(*pmt, store);
    struct Case {
        unsigned pid;
        int type;  // -1: skipped
        unsigned char ac3;
        unsigned char profileAndLevel;
        unsigned char aacType;
    } cases[] = {
        {0x40, -1, 0, 0, 0},       {0x41, 0, 0x80, 0x0F, 0x80}, {0x42, 0, 0x80, 0x0F, 0x80}, {0x43, 1, 0x82, 0x0F, 0x80},
        {0x44, 2, 0x94, 0x0F, 0x80}, {0x45, 1, 0x94, 0x0F, 0x80}, {0x46, 1, 0x82, 0x0F, 0x80}, {0x47, 1, 0x80, 0x0F, 0x80},
        {0x48, -1, 0, 0, 0},       {0x49, 5, 0x80, 0x58, 0x80}, {0x4A, 9, 0x80, 0x58, 0x80}, {0x4B, 3, 0x80, 0x51, 0x80},
        {0x4C, 10, 0x80, 0x51, 0x80}, {0x4D, 4, 0x80, 0x5C, 0x80}, {0x4E, 6, 0x80, 0x61, 0x80}, {0x4F, 7, 0x80, 0x62, 0x80},
        {0x50, 8, 0x80, 0x5B, 0x80}, {0x51, 9, 0x80, 0x60, 0x80}, {0x52, 3, 0x80, 0x51, 0x05}, {0x53, -1, 0, 0, 0},
        {0x54, 0, 0x82, 0x0F, 0x80},
    };
    for (const Case& c : cases) {
        if (c.type < 0) {
            EXPECT_EQ(0u, parsed.count(c.pid)) << std::hex << c.pid;
            continue;
        }
        ASSERT_EQ(1u, parsed.count(c.pid)) << std::hex << c.pid;
        const Parsed& p = parsed[c.pid];
        EXPECT_EQ(std::to_string(c.type), p.type) << std::hex << c.pid;
        EXPECT_EQ(c.ac3, p.ac3.type()) << std::hex << c.pid;
        EXPECT_EQ(c.profileAndLevel, p.aac.profileAndLevel()) << std::hex << c.pid;
        EXPECT_EQ(c.aacType, p.aac.type()) << std::hex << c.pid;
    }
    // PMT order is kept; the flags follow the kinds (the last stream added is not HE-AAC level 2).
    EXPECT_EQ(0x41u, store.begin()->pid);
    EXPECT_TRUE(store.isAC3Available() && store.isEAC3Available() && store.isAACAvailable() && store.isHEAACAvailable());
    EXPECT_FALSE(store.isHEAACLevel2Available());
    EXPECT_FALSE(store.isAudioDescriptionAvailable());
}

TEST(AudioStreamPmtParserTest, LanguagesAndAudioDescriptionMarks) {
    std::unique_ptr<PMT> pmt = generated({
        {0x03, 0x60, {iso639({{"eng", 0}, {"fre", 2}}), supplementary(false, 1)}},           // receiver mix: all AD
        {0x03, 0x61, {iso639({{"eng", 0}, {"fre", 0}}), supplementary(false, 1, "fre")}},    // only "fre" is AD
        {0x03, 0x62, {iso639({{"eng", 0}}), supplementary(true, 1, "eng")}},                 // broadcast mix: as coded
        {0x03, 0x63, {iso639({{"eng", 0}}), supplementary(false, 2)}},                       // clean audio: not AD
        {0x03, 0x64, {iso639({{"DEU", 7}})}},                                                // normalised, type 7 read as 0
        {0x03, 0x65, {iso639({{"ger", 0}}), iso639({{"eng", 1}}), iso639({{"fre", 0}})}},    // second list; third ignored
        {0x03, 0x66, {}},                                                                    // no language: "und"
        {0x03, 0x67, {supplementary(false, 1), iso639({{"spa", 0}})}},                       // descriptor order does not matter
    });
    ASSERT_TRUE(pmt);
    AudioStreamStore store;
    std::map<unsigned, Parsed> parsed = parse(*pmt, store);
    struct Case {
        unsigned pid;
        const char* first;
        const char* second;
        const char* offered;
    } cases[] = {
        {0x60, "eng/3/2 fre/3/2", "", "eng/3/0 fre/3/1"},
        {0x61, "eng/0/2 fre/3/2", "", "eng/0/0 fre/3/1"},
        {0x62, "eng/0/2", "", "eng/0/2"},
        {0x63, "eng/0/2", "", "eng/0/2"},
        {0x64, "ger/0/2", "", "ger/0/2"},
        {0x65, "ger/0/2", "eng/1/2", "ger/0/0 eng/1/1"},
        {0x66, "", "", "und/0/2"},
        {0x67, "spa/3/2", "", "spa/3/2"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1u, parsed.count(c.pid)) << std::hex << c.pid;
        EXPECT_EQ(c.first, parsed[c.pid].languages) << std::hex << c.pid;
        EXPECT_EQ(c.second, parsed[c.pid].second) << std::hex << c.pid;
        EXPECT_EQ(c.offered, describe(store.getStreamFromPid(c.pid)->languages())) << std::hex << c.pid;
    }
    EXPECT_TRUE(store.isAudioDescriptionAvailable());
    ArrayOfAudioSource sources;
    store.getAvailableSources(sources);
    EXPECT_EQ("97:eng/0 98:eng/0 99:eng/0 100:ger/0 101:ger/0 101:eng/1", describe(sources));
}

// The middleware stream type ffprobe's codec and PMT stream type stand for, as this receiver reads
// a PMT without AAC descriptors (ffmpeg writes none): AAC in ADTS is then HE-AAC (9), in LATM
// HE-AAC level 2 (5).
int expectedType(const std::string& codec, long pmtStreamType) {
    if (pmtStreamType == 0x0F) return 9;
    if (pmtStreamType == 0x11) return 5;
    if (codec == "mp2" || codec == "mp3") return 0;
    if (codec == "ac3") return 1;
    if (codec == "eac3") return 2;
    return -1;
}

// Every audio stream ffprobe reads in a file against the store: PID, type, first language,
// whether it is audio description (visual impaired).
void checkAgainstProbe(const std::string& path, const std::string& probePath, bool languageFromSupplementary) {
    std::unique_ptr<PMT> pmt = pmtOfFile(path);
    ASSERT_TRUE(pmt) << path;
    mediatest::Probe probe(probePath);
    ASSERT_TRUE(probe.loaded()) << probePath;
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(*pmt);
    unsigned audio = 0;
    for (unsigned i = 0; i < 8; ++i) {
        long pmtType = probe.number(i, "codec_tag");
        int type = expectedType(probe.text(i, "codec_name"), pmtType);
        if (type < 0) continue;
        ++audio;
        unsigned pid = static_cast<unsigned>(probe.number(i, "id"));
        const Audio::Stream* stream = store.getStreamFromPid(pid);
        ASSERT_NE(nullptr, stream) << path << " pid " << pid;
        EXPECT_EQ(static_cast<unsigned>(type), stream->type) << path << " pid " << pid;
        bool ad = probe.number(i, "disposition_visual_impaired") == 1;
        Audio::Iso639::VectorOfLanguage offered = stream->languages();
        EXPECT_EQ(ad, offered[0].audioType == ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY) << path << " pid " << pid;
        if (!languageFromSupplementary || !ad) {
            std::string language = probe.text(i, "tags_language").substr(0, 3);
            EXPECT_EQ(language, offered[0].code.charArray()) << path << " pid " << pid;
        }
    }
    EXPECT_EQ(audio, store.size()) << path;
}

TEST(AudioStreamPmtParserTest, FfmpegStreamsAgreeWithFfprobe) {
    std::string folder = mediatest::audioStreamsFolder();
    ASSERT_FALSE(folder.empty());
    for (const char* name : {"languages.ts", "latm.ts", "dual-mono-two.ts", "dual-mono-one.ts"}) {
        checkAgainstProbe(folder + "/" + name, folder + "/" + name, false);
    }
    // Types and languages of the language stream in full, as the receiver offers them.
    std::unique_ptr<PMT> pmt = pmtOfFile(folder + "/languages.ts");
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(*pmt);
    std::string all;
    for (const Audio::Stream& s : store) all += std::to_string(s.pid - 0x100) + ":" + std::to_string(s.type) + ":" + describe(s.languages()) + " ";
    EXPECT_EQ("1:0:ger/0/2 2:1:eng/0/2 3:2:fre/0/2 4:9:ita/0/2 5:0:eng/3/2 6:0:ger/2/2 7:0:spa/1/2 ", all);
    EXPECT_TRUE(store.isAC3Available() && store.isEAC3Available() && store.isHEAACAvailable() && store.isAudioDescriptionAvailable());
    EXPECT_FALSE(store.isAACAvailable());
    // Two languages in one descriptor: dual mono from the PMT alone.
    pmt = pmtOfFile(folder + "/dual-mono-two.ts");
    store.removeStreams();
    AudioStreamPmtParser(store).parse(*pmt);
    ASSERT_EQ(1u, store.size());
    EXPECT_EQ(AUDIO_CHANNELS_DUAL_MONO, store.begin()->channelInfo);
    EXPECT_EQ("ger/0/0 eng/0/1", describe(store.begin()->languages()));
}

// The supplementary audio of two broadcast captures: the UK stream's descriptor says broadcast mix
// main audio (not AD); the Australian AAC stream is broadcast-mix audio description in HE-AAC
// level 2 whose ISO 639 descriptor says "aus" with audio type 3. ffprobe names that stream by its
// supplementary descriptor's language ("eng"); the receiver reads the ISO 639 descriptor.
TEST(AudioStreamPmtParserTest, SupplementaryAudioOfBroadcastCaptures) {
    std::string folder = mediatest::audioStreamsFolder();
    ASSERT_FALSE(folder.empty());
    std::string fixtures = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
    checkAgainstProbe(fixtures + "uk-dvbt-bbcnews-mheg-hbbtv.ts", folder + "/uk-dvbt-bbcnews-mheg-hbbtv.ts", true);
    checkAgainstProbe(fixtures + "au-dvbt-abcnews-hbbtv.ts", folder + "/au-dvbt-abcnews-hbbtv.ts", true);

    std::unique_ptr<PMT> pmt = pmtOfFile(fixtures + "au-dvbt-abcnews-hbbtv.ts");
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(*pmt);
    ASSERT_EQ(2u, store.size());
    EXPECT_EQ("eng/0/2", describe(store.getStreamFromPid(0x90B)->languages()));
    const Audio::Stream* ad = store.getStreamFromPid(0x96F);
    ASSERT_NE(nullptr, ad);
    EXPECT_EQ(5u, ad->type);
    EXPECT_EQ("aus/3/2", describe(ad->languages()));
    EXPECT_TRUE(store.isHEAACAvailable() && store.isHEAACLevel2Available() && store.isAudioDescriptionAvailable());
    ArrayOfAudioSource sources;
    store.getAvailableSources(sources, &AudioStreamStore::audioDescriptionSelector);
    EXPECT_EQ("2415:aus/3", describe(sources));

    pmt = pmtOfFile(fixtures + "uk-dvbt-bbcnews-mheg-hbbtv.ts");
    store.removeStreams();
    AudioStreamPmtParser(store).parse(*pmt);
    ASSERT_EQ(1u, store.size());
    EXPECT_EQ(0x1F6u, store.begin()->pid);
    EXPECT_FALSE(store.isAudioDescriptionAvailable());
}

}  // namespace

}  // namespace audiostreampmtparsertest
