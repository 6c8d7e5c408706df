// Whole streams through the demux and the filter bank, against independent readers of the same
// files: libdvbpsi's packet layer for the PAT on PID 0, and the tests' own section walker
// (tests/support/SectionReassembler) for every section of every PID.
#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"
#include "tests/porting/media/FilterBankTestSupport.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/TempRoot.h"
#include "utilities/QuoltCrc.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdbool.h>
#include <string>
#include <sys/types.h>
#include <tuple>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
}

namespace {

using banktest::Bytes;
using banktest::Requester;

const char* const kFixtureStreams[] = {"uk-dvbt-bbcnews-mheg-hbbtv.ts", "au-dvbt-abcnews-hbbtv.ts",
                                       "astra19e-canalplus-excerpt.ts", "fr-dvbt-r4-si-epg.ts"};

std::string fixture(const std::string& name) { return std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name; }

// The sections libdvbpsi's packet layer gathers from the packets of one PID.
std::vector<Bytes> libdvbpsiSections(const Bytes& ts, unsigned pid) {
    struct Collected {
        std::vector<Bytes> sections;
    } collected;
    dvbpsi_t* handle = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    handle->p_sys = &collected;
    handle->p_decoder = static_cast<dvbpsi_decoder_t*>(dvbpsi_decoder_new(
        [](dvbpsi_t* h, dvbpsi_psi_section_t* section) {
            Collected* c = static_cast<Collected*>(h->p_sys);
            for (dvbpsi_psi_section_t* s = section; s != nullptr; s = s->p_next) c->sections.emplace_back(s->p_data, s->p_data + 3 + s->i_length);
            dvbpsi_DeletePSISections(section);
        },
        4096, true, sizeof(dvbpsi_decoder_t)));
    for (size_t i = 0; i + 188 <= ts.size(); i += 188) {
        unsigned packetPid = ((ts[i + 1] & 0x1Fu) << 8) | ts[i + 2];
        if (ts[i] == 0x47 && packetPid == pid) dvbpsi_packet_push(handle, const_cast<uint8_t*>(&ts[i]));
    }
    dvbpsi_decoder_delete(handle->p_decoder);
    handle->p_decoder = nullptr;
    dvbpsi_delete(handle);
    return collected.sections;
}

typedef std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned> SectionKey;  // PID, table id, extension, version, number

SectionKey keyOf(unsigned pid, const Bytes& s) {
    unsigned extension = s.size() >= 5 ? (unsigned(s[3]) << 8) | s[4] : 0;
    unsigned version = s.size() >= 6 ? (s[5] >> 1) & 0x1F : 0;
    unsigned number = s.size() >= 7 ? s[6] : 0;
    return SectionKey(pid, s[0], extension, version, number);
}

bool crcPasses(const Bytes& s) { return Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size())) == 0; }

class StreamSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Demux::instance().reset();
        m_bank = ZAZ_FilterBankInit(ZAZ_SOURCE_TS_FILE_PLAYER);
        ASSERT_NE(nullptr, m_bank);
    }
    void TearDown() override {
        ZAZ_FilterBankReset(ZAZ_SOURCE_TS_FILE_PLAYER);
        Demux::instance().reset();
    }

    DemuxInput* input() { return Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER); }

    // Every section the bank delivers from the stream on the PIDs, with a catch-all filter per PID
    // (25 PIDs at a time, the stream played once per round).
    std::vector<Requester::Received> deliver(const Bytes& ts, const std::vector<unsigned>& pids) {
        std::vector<Requester::Received> all;
        for (size_t first = 0; first < pids.size(); first += ZAZ_FILTERS_PER_BANK) {
            Requester requester;
            std::vector<ZAZ_FilterHandle> filters;
            for (size_t i = first; i < pids.size() && i < first + ZAZ_FILTERS_PER_BANK; ++i) {
                ZAZ_SectionFilterRequest q = requester.request(pids[i]);
                filters.push_back(ZAZ_RequestFilter(m_bank, &q));
                EXPECT_NE(nullptr, filters.back());
            }
            EXPECT_TRUE(banktest::pushDrained(input(), ts));
            for (ZAZ_FilterHandle f : filters) ZAZ_CancelFilter(f, nullptr);
            std::vector<Requester::Received> got = requester.received();
            all.insert(all.end(), got.begin(), got.end());
            EXPECT_EQ(0u, Demux::instance().openPidChannelCount()) << "the next round starts on fresh channels";
        }
        return all;
    }

    // The stream's sections by the walker and by the bank compared as sets of section keys, on
    // every PID where the walker finds a section with a good CRC_32 (so that audio and video
    // PIDs, which carry no sections, stay out).
    void compareWithWalk(const std::string& path) {
        SCOPED_TRACE(path);
        Bytes ts = testsupport::readFile(path);
        ASSERT_FALSE(ts.empty());
        std::vector<testsupport::TsSection> walked = testsupport::reassembleSections(ts);
        std::set<unsigned> sectionPids;
        for (const testsupport::TsSection& s : walked) {
            if ((s.bytes[1] & 0x80) != 0 && crcPasses(s.bytes)) sectionPids.insert(s.pid);
        }
        ASSERT_FALSE(sectionPids.empty());
        std::set<SectionKey> expected;
        for (const testsupport::TsSection& s : walked) {
            if (sectionPids.count(s.pid)) expected.insert(keyOf(s.pid, s.bytes));
        }
        std::set<SectionKey> got;
        size_t count = 0;
        for (const Requester::Received& r : deliver(ts, std::vector<unsigned>(sectionPids.begin(), sectionPids.end()))) {
            got.insert(keyOf(r.pid, r.bytes));
            ++count;
        }
        EXPECT_EQ(expected, got);
        size_t walkedCount = 0;
        for (const testsupport::TsSection& s : walked) walkedCount += sectionPids.count(s.pid);
        EXPECT_EQ(walkedCount, count) << "every section, not only every kind of section";
    }

    ZAZ_FilterBankHandle m_bank = nullptr;
};

// libdvbpsi's packet layer glues a section that starts while another is open in the same packet
// onto the open one, so it is trusted only where that never happens: on PID 0, where each PAT
// section of these streams starts a packet of its own and ends in it.
TEST_F(StreamSectionsTest, APatFilterYieldsByteForByteThePatSectionsOfLibdvbpsi) {
    size_t compared = 0;
    for (const char* name : kFixtureStreams) {
        SCOPED_TRACE(name);
        Bytes ts = testsupport::readFile(fixture(name));
        std::vector<Bytes> reference = libdvbpsiSections(ts, 0);
        if (reference.empty()) continue;  // no PAT in this capture
        std::vector<Requester::Received> got = deliver(ts, {0});
        std::vector<Bytes> sections;
        for (const Requester::Received& r : got) {
            EXPECT_EQ(0u, r.pid);
            sections.push_back(r.bytes);
        }
        EXPECT_EQ(reference, sections);
        compared += reference.size();
    }
    EXPECT_GE(compared, 615u) << "the French capture alone repeats its PAT 615 times";
}

TEST_F(StreamSectionsTest, EveryFixtureStreamDeliversTheSectionsOfAnIndependentWalk) {
    for (const char* name : kFixtureStreams) compareWithWalk(fixture(name));
}

// Streams made by ffmpeg: one service, and two programmes in one multiplex (a PMT each).
TEST_F(StreamSectionsTest, StreamsMadeByFfmpegDeliverTheSectionsOfAnIndependentWalk) {
    TempRoot root;
    const std::string one = root.path() + "/one.ts";
    const std::string two = root.path() + "/two.ts";
    std::string common = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25:duration=2 "
                         "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -c:v mpeg2video -b:v 300k -c:a mp2 -b:a 64k ";
    ASSERT_EQ(0, system((common + "-f mpegts -mpegts_service_id 17 -metadata service_name=One '" + one + "'").c_str()));
    ASSERT_EQ(0, system((common + "-map 0:v -map 1:a -program program_num=21:title=A:st=0 -program program_num=22:title=B:st=1 "
                                  "-f mpegts -mpegts_flags resend_headers '" + two + "'").c_str()));
    compareWithWalk(one);
    compareWithWalk(two);
}

}  // namespace
