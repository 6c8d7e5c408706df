// Our section CRC check, PAT and PMT against libdvbpsi on the same whole sections: real
// broadcast captures and streams made by ffmpeg. Each section goes to both; every table that
// libdvbpsi completes must be what our table holds at that moment.
#include "slx/PAT.h"
#include "slx/PMT.h"
#include "slx/RawSection.h"
#include "tests/slx/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

using dvbpsipeer::Bytes;

namespace {

struct Totals {
    unsigned sections = 0;
    unsigned crcFailures = 0;
    unsigned flips = 0;
    unsigned pats = 0;
    unsigned pmts = 0;
};

std::vector<Bytes> descriptorBytes(const DescriptorList& list) {
    std::vector<Bytes> out;
    for (DescriptorList::const_iterator it = list.begin(); it != list.end(); ++it) out.push_back(Bytes(it.body(), it.body() + it.length()));
    return out;
}

dvbpsipeer::PatRecord recordOf(const PAT& pat) {
    dvbpsipeer::PatRecord r;
    r.tsid = pat.transportStreamId();
    r.version = pat.version();
    for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) r.programmes.push_back({it.programNo(), it.pmtPid()});
    return r;
}

dvbpsipeer::PmtRecord recordOf(const PMT& pmt) {
    dvbpsipeer::PmtRecord r;
    r.programme = pmt.programNo();
    r.version = pmt.version();
    r.pcrPid = pmt.pcrPid();
    r.descriptors = descriptorBytes(pmt.programmeDescriptors());
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        dvbpsipeer::EsRecord e;
        e.type = it.streamType();
        e.pid = it.pid();
        e.descriptors = descriptorBytes(it.descriptors());
        r.streams.push_back(e);
    }
    return r;
}

std::string describe(const dvbpsipeer::PmtRecord& r) {
    std::string s = "programme " + std::to_string(r.programme) + " v" + std::to_string(r.version) + " pcr " +
                    std::to_string(r.pcrPid) + " descriptors " + std::to_string(r.descriptors.size()) + " streams";
    for (const auto& e : r.streams) s += " [" + std::to_string(e.type) + " " + std::to_string(e.pid) + " d" + std::to_string(e.descriptors.size()) + "]";
    return s;
}

// Runs every section through both decoders.
Totals compareSections(const std::vector<testsupport::TsSection>& sections) {
    Totals totals;
    dvbpsipeer::PatDecoder theirPat;
    std::map<unsigned, std::unique_ptr<dvbpsipeer::PmtDecoder>> theirPmts;
    std::map<unsigned, std::unique_ptr<PAT>> ourPats;  // by transport stream id
    std::map<unsigned, std::unique_ptr<PMT>> ourPmts;  // by programme
    std::mt19937 random(42);
    for (const testsupport::TsSection& ts : sections) {
        const Bytes& bytes = ts.bytes;
        unsigned pid = ts.pid == 0x1FFF && !bytes.empty() && bytes[0] == 0x00 ? 0u : ts.pid;
        RawSection raw(pid, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (raw.sectionSyntaxIndicator() == 0 && raw.tid() != 0x73) continue;  // no CRC_32 (TDT)
        bool ours = raw.crcCheckPasses();
        EXPECT_EQ(dvbpsipeer::crcValid(bytes), ours) << "table " << int(bytes[0]) << " on PID " << pid;
        ++totals.sections;
        if (!ours) {
            ++totals.crcFailures;
            continue;
        }
        // A changed byte anywhere fails both checks: every byte of PAT and PMT sections, a
        // sample of the others.
        bool everyByte = bytes[0] == 0x00 || bytes[0] == 0x02;
        for (unsigned k = 0; k < (everyByte ? bytes.size() : 6u); ++k) {
            size_t at = everyByte ? k : random() % bytes.size();
            Bytes bad(bytes);
            bad[at] ^= static_cast<unsigned char>(1u << (random() % 8));
            if (at <= 2) continue;  // a changed length is another section, not a flipped byte
            EXPECT_FALSE(RawSection(pid, bad.data(), static_cast<unsigned>(bad.size())).crcCheckPasses()) << at;
            EXPECT_FALSE(dvbpsipeer::crcValid(bad)) << at;
            ++totals.flips;
        }
        if (bytes[0] == 0x00 && pid == 0) {
            std::unique_ptr<PAT>& ourPat = ourPats[raw.tidxt()];
            if (!ourPat || (ourPat->version() < 32 && ourPat->version() != raw.version())) ourPat.reset(new PAT(raw.tidxt()));
            ourPat->insert(raw);
            for (const dvbpsipeer::PatRecord& theirs : theirPat.feed(bytes)) {
                const std::unique_ptr<PAT>& mine = ourPats[theirs.tsid];
                EXPECT_TRUE(mine && mine->isComplete()) << "transport stream " << theirs.tsid;
                if (!mine) continue;
                EXPECT_TRUE(theirs == recordOf(*mine)) << "transport stream " << theirs.tsid;
                EXPECT_FALSE(theirs.programmes.empty());
                ++totals.pats;
            }
        } else if (bytes[0] == 0x02) {
            unsigned programme = raw.tidxt();
            std::unique_ptr<dvbpsipeer::PmtDecoder>& theirPmt = theirPmts[programme];
            if (!theirPmt) theirPmt.reset(new dvbpsipeer::PmtDecoder(programme));
            std::unique_ptr<PMT>& ourPmt = ourPmts[programme];
            if (!ourPmt || (ourPmt->version() < 32 && ourPmt->version() != raw.version())) ourPmt.reset(new PMT(pid, programme));
            ourPmt->insert(raw);
            for (const dvbpsipeer::PmtRecord& theirs : theirPmt->feed(bytes)) {
                EXPECT_TRUE(ourPmt->isComplete()) << "programme " << programme;
                dvbpsipeer::PmtRecord mine = recordOf(*ourPmt);
                EXPECT_TRUE(theirs == mine) << "libdvbpsi: " << describe(theirs) << "\nours:     " << describe(mine);
                ++totals.pmts;
            }
        }
    }
    return totals;
}

std::string fixture(const char* name) {
    return std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name;
}

// The PMT PIDs of a stream, from libdvbpsi's reading of its PAT.
std::set<unsigned> psiPids(const std::vector<unsigned char>& ts) {
    std::set<unsigned> pids = {0};
    dvbpsipeer::PatDecoder pat;
    for (const testsupport::TsSection& s : testsupport::reassembleSections(ts, {0})) {
        for (const dvbpsipeer::PatRecord& r : pat.feed(s.bytes)) {
            for (const auto& p : r.programmes) pids.insert(p.second);
        }
    }
    return pids;
}

// A folder for the ffmpeg streams, removed at the end.
class FfmpegStreams : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quolt-slx-ffmpeg-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override {
        if (!m_dir.empty()) std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    // Runs ffmpeg with the arguments and returns the stream it wrote.
    std::vector<unsigned char> make(const std::string& arguments) {
        std::string out = m_dir + "/out.ts";
        std::string command = "timeout 60 ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " -f mpegts '" + out + "'";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        return testsupport::readFile(out);
    }
    std::string m_dir;
};

const char* const SOURCES =
    "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 -f lavfi -i sine=frequency=440:duration=1 "
    "-f lavfi -i sine=frequency=660:duration=1 -f lavfi -i sine=frequency=880:duration=1 ";

}  // namespace

TEST(DvbpsiComparison, UkTerrestrialCapture) {
    Totals t = compareSections(testsupport::sectionsOfFixture(fixture("uk-dvbt-bbcnews-mheg-hbbtv.ts")));
    EXPECT_GT(t.sections, 300u);
    EXPECT_EQ(0u, t.crcFailures);
    EXPECT_GE(t.pats, 1u);
    EXPECT_GE(t.pmts, 1u);
}

TEST(DvbpsiComparison, AustralianTerrestrialCapture) {
    Totals t = compareSections(testsupport::sectionsOfFixture(fixture("au-dvbt-abcnews-hbbtv.ts")));
    EXPECT_GE(t.pats, 1u);
    EXPECT_GE(t.pmts, 1u);
}

TEST(DvbpsiComparison, SatelliteCaptureWithScrambledServices) {
    Totals t = compareSections(testsupport::sectionsOfFixture(fixture("astra19e-canalplus-excerpt.ts")));
    EXPECT_GE(t.pats, 1u);
    EXPECT_GE(t.pmts, 5u);
}

TEST(DvbpsiComparison, SatelliteSectionFile) {
    Totals t = compareSections(testsupport::sectionsOfFixture(fixture("astra19e-canalplus-sections.bin")));
    EXPECT_EQ(333u, t.sections);
    EXPECT_EQ(0u, t.crcFailures);
    EXPECT_EQ(1u, t.pats);
    EXPECT_EQ(11u, t.pmts);
}

// The French capture holds one EIT section with a broken CRC: both checks must drop it.
TEST(DvbpsiComparison, FrenchSiCaptureWithOneBadSection) {
    Totals t = compareSections(testsupport::sectionsOfFixture(fixture("fr-dvbt-r4-si-epg.ts")));
    EXPECT_GT(t.sections, 2000u);
    EXPECT_EQ(1u, t.crcFailures);
    EXPECT_GE(t.pats, 1u);
}

TEST_F(FfmpegStreams, TwoProgrammesWithMpegAc3AndAacAudio) {
    std::vector<unsigned char> ts = make(std::string(SOURCES) +
        "-map 0:v -map 1:a -map 2:a -map 3:a -c:v mpeg2video -c:a:0 mp2 -c:a:1 ac3 -c:a:2 aac "
        "-metadata:s:a:0 language=eng -metadata:s:a:1 language=fra -metadata:s:a:2 language=deu "
        "-program program_num=10:title=One:st=0:st=1:st=2 -program program_num=20:title=Two:st=3 "
        "-mpegts_pmt_start_pid 0x200");
    ASSERT_GT(ts.size(), 188u * 10);
    Totals t = compareSections(testsupport::reassembleSections(ts, psiPids(ts)));
    EXPECT_EQ(0u, t.crcFailures);
    EXPECT_GE(t.pats, 1u);
    EXPECT_GE(t.pmts, 2u);
}

TEST_F(FfmpegStreams, H264WithLatmAudio) {
    std::vector<unsigned char> ts = make(std::string(SOURCES) +
        "-map 0:v -map 1:a -c:v libx264 -preset ultrafast -c:a aac -mpegts_flags latm -metadata:s:a:0 language=spa "
        "-mpegts_service_id 0x1234 -mpegts_transport_stream_id 77");
    Totals t = compareSections(testsupport::reassembleSections(ts, psiPids(ts)));
    EXPECT_EQ(0u, t.crcFailures);
    EXPECT_GE(t.pats, 1u);
    EXPECT_GE(t.pmts, 1u);
}
