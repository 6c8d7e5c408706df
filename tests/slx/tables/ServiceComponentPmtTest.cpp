// Service components against real PMTs: the elementary streams of broadcast captures and of
// ffmpeg-made multiplexes classified as video, audio, subtitles and teletext, and component
// requests matched by tag and by PID on PMTs that libdvbpsi rebuilds with component tags and
// descriptors added.
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/ServiceComponentPmtMatcher.h"
#include "slx/tables/ServiceComponentPmtParser.h"
#include "tests/slx/tables/TablesTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

typedef std::vector<unsigned char> Bytes;
typedef ServiceComponent SC;

// The PMTs of a stream as libdvbpsi reads them, with their PIDs, by programme.
struct Programme {
    unsigned pmtPid;
    dvbpsipeer::PmtRecord record;
    // The raw bytes stay beside the decoded record so that the PMT class can parse the same input
    // that libdvbpsi did.
    std::vector<Bytes> sections;
};

// Works in two passes, because a stream may carry a PMT before the PAT that announces it. The
// first pass collects the PMT PIDs from the PATs, the second decodes the PMTs found on them. A
// programme whose PMT libdvbpsi does not complete is absent from the result.
std::map<unsigned, Programme> programmesOf(const std::vector<testsupport::TsSection>& sections) {
    std::map<unsigned, unsigned> pmtPids;  // PID -> programme
    dvbpsipeer::PatDecoder pat;
    for (const testsupport::TsSection& s : sections) {
        // Table id 0 marks a PAT. Selection goes by table id and not by PID, so it also works on
        // raw sections without a real PID.
        if (s.bytes.empty() || s.bytes[0] != 0x00) continue;
        for (const dvbpsipeer::PatRecord& r : pat.feed(s.bytes)) {
            for (const auto& p : r.programmes) {
                // Programme number 0 in a PAT names the network PID, not a PMT.
                if (p.first != 0) pmtPids[p.second] = p.first;
            }
        }
    }
    std::map<unsigned, Programme> out;
    std::map<unsigned, std::unique_ptr<dvbpsipeer::PmtDecoder>> decoders;
    for (const testsupport::TsSection& s : sections) {
        // Table id 2 marks a PMT. The size check comes first because bytes 3 and 4 are read next.
        if (s.bytes.size() < 5 || s.bytes[0] != 0x02) continue;
        // The programme number is the big-endian table id extension: bytes 0x11 0x00 give 0x1100,
        // programme 4352.
        unsigned programme = (s.bytes[3] << 8) | s.bytes[4];
        // count is asked before the index operator, which would otherwise add an entry for each
        // unknown PID.
        bool ours = pmtPids.count(s.pid) != 0 && pmtPids[s.pid] == programme;
        if (!ours && s.pid != 0x1FFF) continue;  // 0x1FFF: a file of raw sections
        // The first decoded PMT of a programme is kept; later repeats and new versions are
        // skipped.
        if (out.count(programme) != 0) continue;
        std::unique_ptr<dvbpsipeer::PmtDecoder>& d = decoders[programme];
        // Each programme has its own decoder, created at its first PMT section and kept across the
        // loop, since libdvbpsi holds state between sections.
        if (!d) d.reset(new dvbpsipeer::PmtDecoder(programme));
        // A PMT is a single section, so the section that completes the record is the whole table.
        for (const dvbpsipeer::PmtRecord& r : d->feed(s.bytes)) out[programme] = Programme{s.pid, r, {s.bytes}};
    }
    return out;
}

// The PMT and its sections both get PID 0x100, whatever PID the stream used, because table and
// section must agree on it. A refused section is reported as a test failure, but the table is
// still returned.
std::unique_ptr<PMT> pmtOf(unsigned programme, const std::vector<Bytes>& sections) {
    std::unique_ptr<PMT> pmt(new PMT(0x100, programme));
    for (const Bytes& b : sections) EXPECT_TRUE(pmt->insert(RawSection(0x100, b.data(), static_cast<unsigned>(b.size()))));
    return pmt;
}

// How one stream classifies when looked for as any kind.
struct Classified {
    SC::Type type;
    unsigned coding;
    // A high-efficiency stream sets aac and heAac together. The flags are not exclusive: one
    // stream can also be ac3 and eac3 at once.
    bool ac3, eac3, aac, heAac;
};

// The kind is what the caller is looking for, and NO_TYPE leaves the choice to the parser. Streams
// without a recognised kind are entered too, with type NO_TYPE, so the map can be compared with
// the full stream list. Indexing the result with a PID it lacks adds a default component, which
// also has type NO_TYPE.
std::map<unsigned, SC> classifyAll(const PMT& pmt, SC::Type kind = SC::NO_TYPE) {
    std::map<unsigned, SC> out;
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        // A new component for each stream keeps flags set for one from showing up in the next.
        SC c;
        ServiceComponentPmtParser::parse(it, kind, c);
        out[c.pid] = c;
    }
    return out;
}

void expectClassified(const SC& c, const Classified& want, const std::string& what) {
    EXPECT_EQ(want.type, c.type) << what;
    EXPECT_EQ(want.coding, c.coding) << what;
    EXPECT_EQ(want.ac3, c.ac3) << what;
    EXPECT_EQ(want.eac3, c.eac3) << what;
    EXPECT_EQ(want.aac, c.aac) << what;
    EXPECT_EQ(want.heAac, c.heAac) << what;
}

// The component tag libdvbpsi reads from a stream's first stream identifier descriptor.
unsigned tagOf(const dvbpsipeer::EsRecord& es) {
    for (const Bytes& d : es.descriptors) {
        // Three bytes are the minimum that holds tag, length and the component tag itself.
        if (d.size() >= 3 && d[0] == 0x52) return d[2];
    }
    // 511 doesn't fit in the one-byte tag field, so it can't collide with a real tag; a default
    // ServiceComponent carries the same value.
    return 511;
}

using tablestest::fixture;

// Values follow the field order of Classified: type, coding, ac3, eac3, aac, heAac. Coding is 1
// for MPEG video, 2 for H.264 and 0 for the other kinds.
const Classified VIDEO_MPEG = {SC::VIDEO, 1, false, false, false, false};
const Classified VIDEO_H264 = {SC::VIDEO, 2, false, false, false, false};
const Classified AUDIO = {SC::AUDIO, 0, false, false, false, false};
const Classified AUDIO_AC3 = {SC::AUDIO, 0, true, false, false, false};
const Classified AUDIO_EAC3 = {SC::AUDIO, 0, false, true, false, false};
const Classified AUDIO_AC3_EAC3 = {SC::AUDIO, 0, true, true, false, false};
const Classified AUDIO_AAC = {SC::AUDIO, 0, false, false, true, false};
const Classified AUDIO_HE_AAC = {SC::AUDIO, 0, false, false, true, true};
const Classified SUBTITLE = {SC::SUBTITLE, 0, false, false, false, false};
const Classified TELETEXT = {SC::TELETEXT, 0, false, false, false, false};
const Classified NOTHING = {SC::NO_TYPE, 0, false, false, false, false};

// Classifies every stream of a capture's programme against the expected kinds, and checks that
// tag, PID and stream type are those libdvbpsi reads.
void checkCapture(const std::string& path, unsigned programme, const std::map<unsigned, Classified>& expected) {
    std::map<unsigned, Programme> programmes = programmesOf(testsupport::sectionsOfFixture(path));
    ASSERT_EQ(1u, programmes.count(programme)) << path;
    const Programme& p = programmes[programme];
    std::unique_ptr<PMT> pmt = pmtOf(programme, p.sections);
    std::map<unsigned, SC> classified = classifyAll(*pmt);
    // The map has one entry per PID, so equal sizes mean that no stream was lost and that no two
    // share a PID.
    ASSERT_EQ(p.record.streams.size(), classified.size());
    for (const dvbpsipeer::EsRecord& es : p.record.streams) {
        const SC& c = classified[es.pid];
        EXPECT_EQ(es.type, c.streamType);
        EXPECT_EQ(tagOf(es), c.componentTag);
        auto want = expected.find(es.pid);
        // Each stream in the PMT needs an expectation, even if it is NOTHING, so an unlisted
        // stream fails instead of passing unseen.
        ASSERT_TRUE(want != expected.end()) << "PID " << es.pid;
        expectClassified(c, want->second, path + " PID " + std::to_string(es.pid));
    }
}

TEST(ServiceComponentPmt, UkTerrestrialCapture) {
    // The last four PIDs are streams that fit none of the four kinds and must stay unclassified.
    checkCapture(fixture("uk-dvbt-bbcnews-mheg-hbbtv.ts"), 4352,
                 {{0x1F5, VIDEO_MPEG}, {0x1F6, AUDIO}, {0x1F9, SUBTITLE}, {0x1C21, NOTHING}, {0x1C33, NOTHING},
                  {0x1BBF, NOTHING}, {0x1BC1, NOTHING}});
}

TEST(ServiceComponentPmt, AustralianCaptureWithLatmAudioAndTeletextSubtitles) {
    // The teletext stream lists only subtitle pages (type 2).
    checkCapture(fixture("au-dvbt-abcnews-hbbtv.ts"), 560,
                 {{0x90A, VIDEO_MPEG}, {0x90B, AUDIO}, {0x96F, AUDIO_HE_AAC}, {0x90C, SUBTITLE}, {0x157C, NOTHING}});
    std::map<unsigned, Programme> programmes = programmesOf(testsupport::sectionsOfFixture(fixture("au-dvbt-abcnews-hbbtv.ts")));
    std::unique_ptr<PMT> pmt = pmtOf(560, programmes[560].sections);
    // Asking explicitly for teletext finds nothing, since a subtitle page doesn't count as a
    // teletext page; asking for subtitles finds the stream.
    EXPECT_EQ(SC::NO_TYPE, classifyAll(*pmt, SC::TELETEXT)[0x90C].type);
    EXPECT_EQ(SC::SUBTITLE, classifyAll(*pmt, SC::SUBTITLE)[0x90C].type);
}

TEST(ServiceComponentPmt, SatelliteCaptureEveryProgramme) {
    std::map<unsigned, Programme> programmes = programmesOf(testsupport::sectionsOfFixture(fixture("astra19e-canalplus-sections.bin")));
    ASSERT_GE(programmes.size(), 5u);
    // Expectations come from the stream types and descriptors libdvbpsi reads, not from a list of
    // PIDs. The counters show how often each branch ran.
    unsigned h264 = 0, ac3 = 0, subtitles = 0;
    for (const auto& entry : programmes) {
        std::unique_ptr<PMT> pmt = pmtOf(entry.first, entry.second.sections);
        std::map<unsigned, SC> classified = classifyAll(*pmt);
        for (const dvbpsipeer::EsRecord& es : entry.second.record.streams) {
            const SC& c = classified[es.pid];
            EXPECT_EQ(tagOf(es), c.componentTag);
            bool hasAc3 = false, hasSubtitling = false;
            for (const Bytes& d : es.descriptors) {
                // 0x6A is the AC-3 descriptor and 0x59 the subtitling descriptor. Stream type 6
                // only says private data, so the descriptor has to tell the kind.
                hasAc3 = hasAc3 || d[0] == 0x6A;
                hasSubtitling = hasSubtitling || d[0] == 0x59;
            }
            // Streams that fit none of the branches have only their component tag compared. AC-3
            // is tested before subtitling, so a stream with both descriptors would be expected as
            // audio.
            if (es.type == 0x1B) {
                expectClassified(c, VIDEO_H264, "H.264");
                ++h264;
            } else if (es.type == 0x06 && hasAc3) {
                expectClassified(c, AUDIO_AC3, "AC-3");
                ++ac3;
            } else if (es.type == 0x06 && hasSubtitling) {
                expectClassified(c, SUBTITLE, "subtitles");
                ++subtitles;
            }
        }
    }
    // Without these minimums the test would pass on a capture in which no branch ran.
    EXPECT_GE(h264, 5u);
    EXPECT_GE(ac3, 10u);
    EXPECT_GE(subtitles, 10u);
}

// ffmpeg multiplexes in a folder removed at the end.
class FfmpegPmt : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/quolt-components-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override {
        // m_dir is still empty if the folder could not be created, and then there is nothing to
        // remove.
        if (!m_dir.empty()) std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    // The one programme of an ffmpeg multiplex made with the arguments.
    Programme make(const std::string& arguments) {
        // A second call in one test overwrites the same file, which does no harm because the first
        // result was already read into memory.
        std::string out = m_dir + "/out.ts";
        // The inputs are generated: 0.4 seconds at 25 frames per second is ten frames of video,
        // with a 440 Hz tone beside it. The timeout stops a hanging ffmpeg after 60 seconds, which
        // then fails the exit status check.
        std::string command = "timeout 60 ffmpeg -nostdin -hide_banner -loglevel error -y "
                              "-f lavfi -i testsrc=size=176x144:rate=25:duration=0.4 -f lavfi -i sine=frequency=440:duration=0.4 " +
                              arguments + " -mpegts_service_id 100 -f mpegts '" + out + "'";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        std::map<unsigned, Programme> programmes = programmesOf(testsupport::reassembleSections(testsupport::readFile(out)));
        EXPECT_EQ(1u, programmes.count(100));
        // If ffmpeg failed, the index operator gives an empty Programme. Tests therefore assert
        // the number of streams before they index into the record.
        return programmes[100];
    }
    std::string m_dir;
};

// A DVB stream identifier descriptor: tag 0x52, length 1 and the component tag, cut to one byte.
Bytes tag(unsigned t) { return Bytes{0x52, 0x01, static_cast<unsigned char>(t)}; }

// MPEG-2 video, MP2, AAC in ADTS, and AC-3 and E-AC-3 as stream type 6 (DVB signalling).
const char* const SYSTEM_B =
    "-map 0:v -map 1:a -map 1:a -map 1:a -map 1:a -c:v mpeg2video -c:a:0 mp2 -c:a:1 aac -c:a:2 ac3 -c:a:3 eac3 "
    "-mpegts_flags system_b";

TEST_F(FfmpegPmt, StreamsClassifiedAsMade) {
    Programme p = make(SYSTEM_B);
    ASSERT_EQ(5u, p.record.streams.size());
    std::unique_ptr<PMT> pmt = pmtOf(100, p.sections);
    std::map<unsigned, SC> c = classifyAll(*pmt);
    // Streams stand in the order of the -map options: video, MP2, AAC, AC-3, E-AC-3.
    const std::vector<dvbpsipeer::EsRecord>& es = p.record.streams;
    EXPECT_EQ(0x02u, es[0].type);
    EXPECT_EQ(0x06u, es[3].type);
    EXPECT_EQ(0x06u, es[4].type);
    expectClassified(c[es[0].pid], VIDEO_MPEG, "MPEG-2");
    expectClassified(c[es[1].pid], AUDIO, "MP2");
    // ffmpeg writes no AAC descriptor: an ADTS stream (type 15) stays unclassified.
    EXPECT_EQ(0x0Fu, es[2].type);
    expectClassified(c[es[2].pid], NOTHING, "AAC without descriptor");
    expectClassified(c[es[3].pid], AUDIO_AC3, "AC-3");
    expectClassified(c[es[4].pid], AUDIO_EAC3, "E-AC-3");
    // These streams carry no stream identifier descriptor, so each component keeps the value for
    // no tag.
    for (const auto& entry : c) EXPECT_EQ(511u, entry.second.componentTag);

    // The second multiplex covers H.264 and AAC in LATM. As with ADTS, the stream type alone
    // (0x11) doesn't make it audio.
    Programme h = make("-map 0:v -map 1:a -c:v libx264 -preset ultrafast -c:a aac -mpegts_flags latm");
    ASSERT_EQ(2u, h.record.streams.size());
    std::unique_ptr<PMT> h264 = pmtOf(100, h.sections);
    std::map<unsigned, SC> hc = classifyAll(*h264);
    expectClassified(hc[h.record.streams[0].pid], VIDEO_H264, "H.264");
    EXPECT_EQ(0x11u, h.record.streams[1].type);
    expectClassified(hc[h.record.streams[1].pid], NOTHING, "LATM without descriptor");
}

// The ffmpeg PMT rebuilt by libdvbpsi with component tags 1 to 5, AAC descriptors on the AAC
// stream (plain) and on a LATM copy (high efficiency), an E-AC-3 descriptor beside the AC-3 one,
// a subtitling stream and two teletext streams.
class TaggedPmt : public FfmpegPmt {
protected:
    void SetUp() override {
        // The base class must run first, since make writes into the folder it creates.
        FfmpegPmt::SetUp();
        Programme p = make(SYSTEM_B);
        // The code below indexes streams 2 and 3, and the tests use all five PIDs. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_EQ(5u, p.record.streams.size());
        dvbpsipeer::PmtRecord r = p.record;
        // The version is a five-bit field, so 31 is followed by 0.
        r.version = (r.version + 1) % 32;
        for (unsigned i = 0; i < r.streams.size(); ++i) {
            pids.push_back(r.streams[i].pid);
            // Tags start at 1, so the stream at pids[3] carries tag 4.
            r.streams[i].descriptors.push_back(tag(i + 1));
        }
        // 0x7C is the AAC descriptor. The byte 0x50 must classify as plain AAC, while 0x58 on the
        // LATM stream below must also set heAac.
        r.streams[2].descriptors.push_back(Bytes{0x7C, 0x01, 0x50});
        // Added beside the AC-3 signalling that ffmpeg wrote, so this stream must report both ac3
        // and eac3.
        r.streams[3].descriptors.push_back(Bytes{0x7A, 0x01, 0x00});
        dvbpsipeer::EsRecord latm;
        latm.type = 0x11;
        latm.pid = 0x300;
        latm.descriptors = {tag(6), Bytes{0x7C, 0x01, 0x58}};
        dvbpsipeer::EsRecord subtitles;
        subtitles.type = 0x06;
        subtitles.pid = 0x301;
        // The length 8 covers one entry: three language letters, the subtitling type and two
        // 16-bit page ids.
        subtitles.descriptors = {tag(7), Bytes{0x59, 0x08, 'e', 'n', 'g', 0x10, 0x00, 0x01, 0x00, 0x01}};
        // Teletext: an initial page (type 1) and a subtitle page (type 2); and an initial page only.
        dvbpsipeer::EsRecord mixed;
        mixed.type = 0x06;
        mixed.pid = 0x302;
        // Each teletext entry takes five bytes: three language letters, a byte with the page type
        // in its upper five bits and the magazine in the lower three, and the page number. 0x09 is
        // type 1, magazine 1; 0x10 is type 2, magazine 0. Two entries make the length 0x0A.
        mixed.descriptors = {tag(8), Bytes{0x56, 0x0A, 'e', 'n', 'g', 0x09, 0x00, 'e', 'n', 'g', 0x10, 0x88}};
        dvbpsipeer::EsRecord pagesOnly;
        pagesOnly.type = 0x06;
        pagesOnly.pid = 0x303;
        pagesOnly.descriptors = {tag(9), Bytes{0x56, 0x05, 'g', 'e', 'r', 0x09, 0x00}};
        r.streams.push_back(latm);
        r.streams.push_back(subtitles);
        r.streams.push_back(mixed);
        r.streams.push_back(pagesOnly);
        // The extended record becomes section bytes again through libdvbpsi, so the PMT class
        // parses a table it had no part in writing.
        pmt = pmtOf(100, dvbpsipeer::generatePmt(r));
        ASSERT_EQ(r.pcrPid, pmt->pcrPid());
    }

    // Matches a request and returns whether it succeeded; out is left untouched on failure.
    bool match(const SC& request, SC& out) { return ServiceComponentPmtMatcher().matchComponent(*pmt, request, out); }

    std::vector<unsigned> pids;  // the five ffmpeg streams
    std::unique_ptr<PMT> pmt;
};

TEST_F(TaggedPmt, DescriptorsDecideTheKind) {
    std::map<unsigned, SC> c = classifyAll(*pmt);
    expectClassified(c[pids[2]], AUDIO_AAC, "AAC with descriptor");
    expectClassified(c[pids[3]], AUDIO_AC3_EAC3, "AC-3 and E-AC-3");
    expectClassified(c[0x300], AUDIO_HE_AAC, "HE-AAC LATM");
    expectClassified(c[0x301], SUBTITLE, "subtitling");
    // Tag i + 1 must come back on the PID it was added to.
    for (unsigned i = 0; i < pids.size(); ++i) EXPECT_EQ(i + 1, c[pids[i]].componentTag);

    // Teletext pages by kind.
    struct Case {
        unsigned pid;
        // kind is what the stream is looked for as, want the resulting type. Stream 0x302 has both
        // page types: it answers as subtitles or teletext on request, and as subtitles when no
        // kind is given. Stream 0x303 has only an initial page, so it is teletext or nothing.
        SC::Type kind, want;
    } cases[] = {
        {0x302, SC::NO_TYPE, SC::SUBTITLE}, {0x302, SC::SUBTITLE, SC::SUBTITLE}, {0x302, SC::TELETEXT, SC::TELETEXT},
        {0x302, SC::AUDIO, SC::NO_TYPE},    {0x303, SC::NO_TYPE, SC::TELETEXT},  {0x303, SC::SUBTITLE, SC::NO_TYPE},
        {0x303, SC::TELETEXT, SC::TELETEXT},
    };
    for (const Case& k : cases) EXPECT_EQ(k.want, classifyAll(*pmt, k.kind)[k.pid].type) << k.pid << " as " << k.kind;
}

TEST_F(TaggedPmt, MatchingByTagThenPid) {
    const LanguageCode eng("eng");
    struct Case {
        const char* what;
        SC::Type type;
        // 511 asks for no particular tag, and then only the PID counts. A real tag is tried first
        // and the PID is the fallback: tag 4 with pids[1] finds pids[3], but tag 42, which no
        // stream carries, falls back to pids[1]. The value 256 is neither a one-byte tag nor 511,
        // and it fails without trying the PID.
        unsigned tag;
        // 8192 stands for no PID, so a request with it can succeed only by tag.
        unsigned pid;
        bool found;
        unsigned foundPid;
        // Stream 0x303 isn't a subtitle stream by its own pages. Requested as subtitles by PID it
        // still matches, and the result then carries the requested type.
        SC::Type foundType;
    } cases[] = {
        {"tag wins over another stream's PID", SC::AUDIO, 4, pids[1], true, pids[3], SC::AUDIO},
        {"tag alone", SC::VIDEO, 1, 8192, true, pids[0], SC::VIDEO},
        {"tag nobody carries, PID present", SC::AUDIO, 42, pids[1], true, pids[1], SC::AUDIO},
        {"tag nobody carries, no PID", SC::AUDIO, 42, 8192, false, 0, SC::NO_TYPE},
        {"untagged by PID", SC::AUDIO, 511, pids[4], true, pids[4], SC::AUDIO},
        {"untagged, PID absent", SC::AUDIO, 511, 0x1234, false, 0, SC::NO_TYPE},
        {"untagged, invalid PID", SC::AUDIO, 511, 8192, false, 0, SC::NO_TYPE},
        {"tag 256 never, even with its PID", SC::AUDIO, 256, pids[1], false, 0, SC::NO_TYPE},
        {"teletext page as subtitles by PID takes the requested type", SC::SUBTITLE, 511, 0x303, true, 0x303, SC::SUBTITLE},
        {"kind decides the teletext stream", SC::TELETEXT, 8, 8192, true, 0x302, SC::TELETEXT},
        {"unknown stream, untyped request", SC::NO_TYPE, 511, 0x303, true, 0x303, SC::TELETEXT},
    };
    for (const Case& c : cases) {
        SC request(0, c.type, c.tag, c.pid, 0, eng);
        // The output starts with values that occur in no request or stream, so a failed match can
        // be seen to leave it alone and a successful one to replace them.
        SC out(7, SC::OTHER, 99, 99, 99, LanguageCode("fre"));
        ASSERT_EQ(c.found, match(request, out)) << c.what;
        if (!c.found) {
            EXPECT_EQ(99u, out.pid) << c.what;
            continue;
        }
        EXPECT_EQ(c.foundPid, out.pid) << c.what;
        EXPECT_EQ(c.foundType, out.type) << c.what;
        // The request has stream type 0, so a non-zero value must come from the PMT.
        EXPECT_NE(0u, out.streamType) << c.what;
        // The language comes from the request and not from the earlier "fre". The programme number
        // reads 0 as in the request, not 100 as in the PMT.
        EXPECT_EQ(eng, out.language) << c.what;
        EXPECT_EQ(0u, out.programNumber) << c.what;
    }
}

TEST_F(FfmpegPmt, UnclassifiedStreamTakesTheRequestedType) {
    // The AAC stream of the original ffmpeg PMT carries no AAC descriptor and stays untyped: asked
    // for as audio by PID it matches with the requested type and coding.
    Programme plain = make(SYSTEM_B);
    std::unique_ptr<PMT> original = pmtOf(100, plain.sections);
    // Without a tag (511) the match can only go by the PID of the AAC stream.
    SC request(0, SC::AUDIO, 511, plain.record.streams[2].pid, 0, LanguageCode());
    request.coding = 0;
    SC out;
    ASSERT_TRUE(ServiceComponentPmtMatcher().matchComponent(*original, request, out));
    EXPECT_EQ(SC::AUDIO, out.type);
    EXPECT_EQ(0x0Fu, out.streamType);
    // Taking the requested type doesn't set codec flags: the stream type 0x0F is reported, but aac
    // stays false without a descriptor.
    EXPECT_FALSE(out.aac);
    // An untyped request for it fails: nobody knows what it is.
    SC untyped(0, SC::NO_TYPE, 511, plain.record.streams[2].pid, 0, LanguageCode());
    EXPECT_FALSE(ServiceComponentPmtMatcher().matchComponent(*original, untyped, out));
}

TEST(ServiceComponent, EqualityIgnoresCoding) {
    SC a(5, SC::VIDEO, 1, 0x100, 2, LanguageCode("eng"));
    SC b = a;
    b.coding = 2;
    // coding is 2 in one and untouched in the other, and they still compare equal.
    EXPECT_TRUE(a == b);
    struct Change {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each row can hold
        // its own change.
        void (*apply)(SC&);
    } changes[] = {
        {"programme", [](SC& c) { c.programNumber = 6; }}, {"type", [](SC& c) { c.type = SC::AUDIO; }},
        {"tag", [](SC& c) { c.componentTag = 2; }},        {"PID", [](SC& c) { c.pid = 0x101; }},
        {"auto", [](SC& c) { c.autoSelected = true; }},    {"language", [](SC& c) { c.language = "ger"; }},
        {"stream type", [](SC& c) { c.streamType = 27; }}, {"ac3", [](SC& c) { c.ac3 = true; }},
        {"aac", [](SC& c) { c.aac = true; }},              {"heAac", [](SC& c) { c.heAac = true; }},
        {"eac3", [](SC& c) { c.eac3 = true; }},
    };
    for (const Change& c : changes) {
        // Starting from a fresh copy of a means that exactly one field differs, so a failure names
        // the field that the comparison leaves out.
        SC d = a;
        c.apply(d);
        EXPECT_TRUE(a != d) << c.what;
    }
    SC empty;
    // The defaults for tag and PID lie just outside what a stream can carry: 511 exceeds the
    // one-byte tag and 8192 the 13-bit PID. A default component therefore can't be mistaken for
    // one that names a stream.
    EXPECT_EQ(511u, empty.componentTag);
    EXPECT_EQ(8192u, empty.pid);
    EXPECT_EQ(SC::NO_TYPE, empty.type);
    EXPECT_STREQ("", empty.language.charArray());
}

}  // namespace
