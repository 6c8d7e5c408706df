// The tables of the demo broadcast (tools/make-demo-broadcast.sh), decoded with libdvbpsi, against
// the plan the tool was given: PAT and PMTs, the NIT with its frequencies, service lists, channel
// numbers and HD simulcast numbers, SDT actual and other, EIT present/following and schedule,
// TDT and TOT; the related content table by the receiver's decoder and by a reader of its own;
// ffprobe lists every service's streams. Then a tuner on the broadcast with its
// clock held: the time and now/next it delivers are the clock's. And the search schedule's
// broadcast against the schedule it was made from.
#include "platform/broadcast/PresentFollowing.h"
#include "platform/frontends/Headend.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RawSection.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoSearchSchedule.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace {

using demobroadcast::Multiplex;
using demobroadcast::Plan;
using demobroadcast::Service;
using dvbpsipeer::Bytes;

const Plan& plan() { return demobroadcast::demoPlan(); }

// The 40-bit MJD and BCD time libdvbpsi reports for utc.
unsigned long long packedUtc(int64_t utc) {
    Bytes b = sectionbuilder::utcBytes(utc);
    unsigned long long v = 0;
    for (unsigned char c : b) v = v << 8 | c;
    return v;
}

std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The descriptors of a list with a tag (and for 0x7F an extension tag).
std::vector<Bytes> withTag(const std::vector<Bytes>& descriptors, unsigned tag, int extension = -1) {
    std::vector<Bytes> out;
    for (const Bytes& d : descriptors) {
        if (d[0] == tag && (extension < 0 || (d.size() > 2 && d[2] == extension))) out.push_back(d);
    }
    return out;
}

// The fewest packets from one packet of pid to its next in ts (0 when it has fewer than two).
size_t leastGapOfPid(const Bytes& ts, unsigned pid) {
    size_t least = 0, last = 0;
    bool seen = false;
    for (size_t i = 0; (i + 1) * 188 <= ts.size(); ++i) {
        if ((((ts[i * 188 + 1] & 0x1Fu) << 8) | ts[i * 188 + 2]) != pid) continue;
        if (seen && (least == 0 || i - last < least)) least = i - last;
        last = i;
        seen = true;
    }
    return least;
}

// The demo broadcast, made once for the whole program.
class DemoBroadcastTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = new TempRoot();
        s_made = testsupport::makeDemoBroadcast(s_root->broadcast(""));
    }
    static void TearDownTestSuite() {
        delete s_root;
        s_root = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_made); }

    static std::string file(const Multiplex& mux) { return s_root->broadcast(mux.fileName()); }
    static std::vector<testsupport::TsSection> sections(const Multiplex& mux) {
        return testsupport::reassembleSections(testsupport::readFile(file(mux)));
    }

    static TempRoot* s_root;
    static bool s_made;
};

TempRoot* DemoBroadcastTablesTest::s_root = nullptr;
bool DemoBroadcastTablesTest::s_made = false;

TEST_F(DemoBroadcastTablesTest, TheHeadendPutsThePlansMultiplexesOnAirWithTheClock) {
    Headend headend;
    std::string error;
    ASSERT_TRUE(headend.load(s_root->broadcast("headend.txt"), &error)) << error;
    ASSERT_EQ(plan().multiplexes.size(), headend.multiplexes().size());
    ASSERT_GE(plan().multiplexes.size(), 4u);
    EXPECT_TRUE(headend.hasClock());
    EXPECT_EQ(plan().clockUtc, headend.clockUtc());
    bool t2 = false;
    for (size_t i = 0; i < plan().multiplexes.size(); ++i) {
        const Multiplex& planned = plan().multiplexes[i];
        const ::Multiplex& onAir = *headend.multiplexes()[i];
        SCOPED_TRACE(planned.fileName());
        EXPECT_EQ(planned.frequencyKHz(), onAir.frequencyKHz);
        EXPECT_GE(planned.channel, 21u);
        EXPECT_LE(planned.channel, 68u);
        EXPECT_EQ(planned.t2 ? DeliverySystem::T2 : DeliverySystem::T, onAir.system);
        EXPECT_EQ(planned.strength, onAir.strength);
        ASSERT_NE(nullptr, onAir.clockedTables);
        // The schedule of every service of the broadcast (thirteen) is in every multiplex.
        EXPECT_EQ(13u, onAir.clockedTables->serviceCount());
        t2 = t2 || planned.t2;
    }
    EXPECT_TRUE(t2);
}

TEST_F(DemoBroadcastTablesTest, PatAndPmtsNameEachServicesStreams) {
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        std::vector<testsupport::TsSection> all = sections(mux);
        dvbpsipeer::PatDecoder patDecoder;
        std::vector<dvbpsipeer::PatRecord> pats;
        std::map<unsigned, std::unique_ptr<dvbpsipeer::PmtDecoder>> pmtDecoders;
        std::map<unsigned, dvbpsipeer::PmtRecord> pmts;
        for (const Service& s : mux.services) pmtDecoders[s.pmtPid].reset(new dvbpsipeer::PmtDecoder(s.id));
        for (const testsupport::TsSection& section : all) {
            if (section.pid == 0) {
                for (const auto& p : patDecoder.feed(section.bytes)) pats.push_back(p);
            } else if (pmtDecoders.count(section.pid)) {
                for (const auto& p : pmtDecoders[section.pid]->feed(section.bytes)) pmts[section.pid] = p;
            }
        }
        ASSERT_FALSE(pats.empty());
        std::vector<std::pair<unsigned, unsigned>> programmes = {{0, 0x10}};
        for (const Service& s : mux.services) programmes.push_back({s.id, s.pmtPid});
        EXPECT_EQ(mux.tsid, pats[0].tsid);
        EXPECT_EQ(programmes, pats[0].programmes);
        for (const Service& s : mux.services) {
            SCOPED_TRACE(s.name);
            ASSERT_EQ(1u, pmts.count(s.pmtPid));
            const dvbpsipeer::PmtRecord& pmt = pmts[s.pmtPid];
            EXPECT_EQ(s.pcrPid(), pmt.pcrPid);
            std::vector<std::pair<unsigned, unsigned>> streams, expected;
            for (const dvbpsipeer::EsRecord& es : pmt.streams) streams.push_back({es.type, es.pid});
            if (s.video != demobroadcast::Video::NONE) expected.push_back({s.videoStreamType(), s.videoPid});
            expected.push_back({s.audioStreamType(), s.audioPid});
            if (s.adPid != 0) expected.push_back({s.audioStreamType(), s.adPid});
            if (s.secondAdPid != 0) expected.push_back({s.audioStreamType(), s.secondAdPid});
            if (s.subtitlePid != 0) expected.push_back({0x06, s.subtitlePid});
            if (s.rctPid != 0) expected.push_back({0x05, s.rctPid});
            EXPECT_EQ(expected, streams);
            // The related content table's stream says what it carries (an empty related content
            // descriptor), which is how a receiver finds it.
            for (const dvbpsipeer::EsRecord& es : pmt.streams) {
                if (es.type != 0x05) continue;
                EXPECT_EQ(std::vector<Bytes>{Bytes({0x74, 0})}, es.descriptors) << "PID " << es.pid;
            }
            // A scrambled service names its conditional-access system on its video and audio, and
            // only there.
            const Bytes ca = {0x09, 4, uint8_t(demobroadcast::kDemoCaSystem >> 8), uint8_t(demobroadcast::kDemoCaSystem),
                              uint8_t(0xE0 | demobroadcast::kDemoCaPid >> 8), uint8_t(demobroadcast::kDemoCaPid)};
            for (const dvbpsipeer::EsRecord& es : pmt.streams) {
                bool named = std::find(es.descriptors.begin(), es.descriptors.end(), ca) != es.descriptors.end();
                EXPECT_EQ(s.scrambled && (es.pid == s.videoPid || es.pid == s.audioPid), named) << "PID " << es.pid;
            }
            // Each audio description track names its language with audio type 3 (visually
            // impaired commentary).
            const std::pair<unsigned, std::string> descriptions[] = {{s.adPid, "eng"}, {s.secondAdPid, s.secondAdLanguage}};
            for (const auto& description : descriptions) {
                if (description.first == 0) continue;
                Bytes language = {0x0A, 4};
                language.insert(language.end(), description.second.begin(), description.second.end());
                language.push_back(0x03);
                auto es = std::find_if(pmt.streams.begin(), pmt.streams.end(), [&](const dvbpsipeer::EsRecord& e) { return e.pid == description.first; });
                ASSERT_NE(pmt.streams.end(), es) << "PID " << description.first;
                EXPECT_NE(es->descriptors.end(), std::find(es->descriptors.begin(), es->descriptors.end(), language)) << "PID " << description.first;
            }
        }
    }
}

TEST_F(DemoBroadcastTablesTest, TheNitGivesFrequenciesServicesAndChannelNumbers) {
    std::map<unsigned, unsigned> holdersOfNumber;
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        dvbpsipeer::SiDecoder decoder;
        std::vector<dvbpsipeer::NitRecord> nits;
        for (const testsupport::TsSection& section : sections(mux)) {
            if (section.pid != 0x10) continue;
            EXPECT_TRUE(dvbpsipeer::crcValid(section.bytes));
            for (const auto& n : decoder.feed(section.bytes).nits) nits.push_back(n);
        }
        ASSERT_FALSE(nits.empty());
        const dvbpsipeer::NitRecord& nit = nits[0];
        EXPECT_EQ(0x40u, nit.tableId);
        EXPECT_EQ(plan().networkId, nit.networkId);
        EXPECT_EQ(plan().networkName, textOf(nit.networkName));
        ASSERT_EQ(plan().multiplexes.size(), nit.streams.size());
        for (size_t i = 0; i < nit.streams.size(); ++i) {
            const Multiplex& described = plan().multiplexes[i];
            const dvbpsipeer::TsRecord& ts = nit.streams[i];
            SCOPED_TRACE(described.fileName());
            EXPECT_EQ(described.tsid, ts.tsid);
            EXPECT_EQ(plan().originalNetworkId, ts.onid);
            if (described.t2) {
                // The T2 delivery system descriptor: PLP, system, cell and its centre frequency.
                EXPECT_TRUE(ts.terrestrial.empty());
                std::vector<Bytes> t2 = withTag(ts.descriptors, 0x7F, 0x04);
                ASSERT_EQ(1u, t2.size());
                ASSERT_EQ(15u, t2[0].size());
                EXPECT_EQ(described.plpId, t2[0][3]);
                EXPECT_EQ(described.t2SystemId, unsigned(t2[0][4] << 8 | t2[0][5]));
                EXPECT_EQ(described.cellId, unsigned(t2[0][8] << 8 | t2[0][9]));
                uint32_t centre = uint32_t(t2[0][10]) << 24 | uint32_t(t2[0][11]) << 16 | uint32_t(t2[0][12]) << 8 | t2[0][13];
                EXPECT_EQ(described.frequencyKHz() * 100, centre);
                EXPECT_EQ(5u, (t2[0][7] >> 2) & 7);  // 32k
            } else {
                ASSERT_EQ(1u, ts.terrestrial.size());
                EXPECT_EQ(described.frequencyKHz() * 100, ts.terrestrial[0].centreFrequency);
                EXPECT_EQ(0u, ts.terrestrial[0].bandwidth);       // 8 MHz
                EXPECT_EQ(2u, ts.terrestrial[0].constellation);   // 64-QAM
                EXPECT_EQ(1u, ts.terrestrial[0].codeRateHP);      // 2/3
                EXPECT_EQ(1u, ts.terrestrial[0].transmissionMode);  // 8k
            }
            std::vector<std::pair<unsigned, unsigned>> services;
            std::vector<dvbpsipeer::LcnRecord> lcns;
            std::vector<dvbpsipeer::LcnRecord> hd;
            for (const Service& s : described.services) {
                services.push_back({s.id, s.type});
                lcns.push_back({s.id, true, s.lcn});
                if (s.hdLcn >= 0) hd.push_back({s.id, true, unsigned(s.hdLcn)});
            }
            EXPECT_EQ(services, ts.services);
            EXPECT_EQ(lcns, ts.lcns);
            // The numbers are in the UK's private data specifier's scope.
            auto specifier = std::find(ts.descriptors.begin(), ts.descriptors.end(), Bytes{0x5F, 4, 0x00, 0x00, 0x23, 0x3A});
            auto numbers = std::find_if(ts.descriptors.begin(), ts.descriptors.end(), [](const Bytes& d) { return d[0] == 0x83; });
            EXPECT_TRUE(specifier < numbers && numbers != ts.descriptors.end());
            std::vector<Bytes> simulcast = withTag(ts.descriptors, 0x88);
            std::vector<dvbpsipeer::LcnRecord> hdDecoded;
            for (const Bytes& d : simulcast) {
                for (size_t at = 2; at + 4 <= d.size(); at += 4) {
                    hdDecoded.push_back({unsigned(d[at] << 8 | d[at + 1]), (d[at + 2] & 0x80) != 0, unsigned((d[at + 2] & 3) << 8 | d[at + 3])});
                }
            }
            EXPECT_EQ(hd, hdDecoded);
            if (&mux == &plan().multiplexes[0]) {
                for (const dvbpsipeer::LcnRecord& l : ts.lcns) ++holdersOfNumber[l.number];
            }
        }
    }
    // Two regional services share a number; one HD simulcast service takes the number of its SD twin.
    EXPECT_EQ(2u, holdersOfNumber[8]);
    EXPECT_EQ(1u, holdersOfNumber[1]);
    unsigned simulcasts = 0;
    for (const Multiplex& mux : plan().multiplexes) {
        for (const Service& s : mux.services) simulcasts += s.hdLcn == 1 ? 1 : 0;
    }
    EXPECT_EQ(1u, simulcasts);
}

TEST_F(DemoBroadcastTablesTest, SdtActualAndOtherNameEveryService) {
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        dvbpsipeer::SiDecoder decoder;
        std::map<std::pair<unsigned, unsigned>, dvbpsipeer::SdtRecord> sdts;  // (table, tsid)
        for (const testsupport::TsSection& section : sections(mux)) {
            if (section.pid != 0x11) continue;
            for (const auto& sdt : decoder.feed(section.bytes).sdts) sdts[{sdt.tableId, sdt.tsid}] = sdt;
        }
        ASSERT_EQ(plan().multiplexes.size(), sdts.size());
        for (const Multiplex& described : plan().multiplexes) {
            unsigned table = described.tsid == mux.tsid ? 0x42 : 0x46;
            SCOPED_TRACE(described.fileName());
            ASSERT_EQ(1u, sdts.count({table, described.tsid}));
            const dvbpsipeer::SdtRecord& sdt = sdts[{table, described.tsid}];
            EXPECT_EQ(plan().originalNetworkId, sdt.onid);
            ASSERT_EQ(described.services.size(), sdt.services.size());
            for (size_t i = 0; i < sdt.services.size(); ++i) {
                EXPECT_EQ(described.services[i].id, sdt.services[i].id);
                EXPECT_EQ(described.services[i].type, sdt.services[i].type);
                EXPECT_EQ(described.services[i].name, textOf(sdt.services[i].name));
                EXPECT_EQ(plan().provider, textOf(sdt.services[i].provider));
                EXPECT_EQ(4u, sdt.services[i].runningStatus);
                EXPECT_EQ(described.services[i].scrambled ? 1u : 0u, sdt.services[i].freeCa);
                EXPECT_EQ(1u, sdt.services[i].eitPresentFollowing);
            }
        }
    }
}

TEST_F(DemoBroadcastTablesTest, TheEitCarriesNowNextAndTheWholeScheduleOfEveryService) {
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        // (table kind, service) -> events; present/following by section number.
        std::map<std::pair<bool, unsigned>, std::map<std::pair<unsigned, unsigned>, dvbpsipeer::EitEventRecord>> schedules;
        std::map<std::pair<unsigned, unsigned>, unsigned> presentFollowing;  // (table, sid) <- id of section 0
        std::map<std::pair<unsigned, unsigned>, unsigned> following;
        size_t scheduleBytes = 0, presentFollowingSections = 0;
        for (const testsupport::TsSection& section : sections(mux)) {
            if (section.pid != 0x12) continue;
            if (section.bytes[0] == 0x4E || section.bytes[0] == 0x4F) {
                ++presentFollowingSections;
            } else {
                scheduleBytes += section.bytes.size();
            }
            std::vector<dvbpsipeer::EitEventRecord> events = dvbpsipeer::decodeEitSection(section.bytes);
            ASSERT_TRUE(dvbpsipeer::crcValid(section.bytes));
            unsigned table = section.bytes[0];
            unsigned sid = unsigned(section.bytes[3] << 8 | section.bytes[4]);
            if (table == 0x4E || table == 0x4F) {
                ASSERT_EQ(1u, events.size());
                (section.bytes[6] == 0 ? presentFollowing : following)[{table, sid}] = events[0].eventId;
                continue;
            }
            for (const dvbpsipeer::EitEventRecord& e : events) schedules[{table < 0x60, sid}][{e.eventId, 0}] = e;
        }
        // The schedule's sections share packets, as a multiplexer packs them: beside the
        // present/following sections (a packet each, rewritten in place by the broadcast clock)
        // the PID's packets hold the schedule with less than a tenth of them stuffing and
        // padding. One section from a packet of its own each would take a fifth more.
        const Bytes ts = testsupport::readFile(file(mux));
        size_t eitPackets = 0;
        for (size_t at = 0; at + 188 <= ts.size(); at += 188) eitPackets += (((ts[at + 1] & 0x1Fu) << 8) | ts[at + 2]) == 0x12;
        EXPECT_LT(double(eitPackets - presentFollowingSections), 1.1 * double(scheduleBytes) / 184);
        // And paced, as a multiplexer paces a PID of many sections: never two of its packets
        // back to back (a schedule group in one burst would fill a receiver's section buffer).
        EXPECT_LE(2u, leastGapOfPid(ts, 0x12));
        for (const Multiplex& other : plan().multiplexes) {
            const bool actual = other.tsid == mux.tsid;
            for (const Service& s : other.services) {
                SCOPED_TRACE(s.name);
                std::vector<eitwriter::Event> planned = demobroadcast::scheduleOf(plan(), s);
                ASSERT_GT(planned.size(), 8u * 10);
                EXPECT_GE(int64_t(planned.back().start) + planned.back().duration, plan().clockUtc + 8 * 86400);
                EXPECT_EQ(planned[0].id, (presentFollowing[{actual ? 0x4Eu : 0x4Fu, s.id}]));
                EXPECT_EQ(planned[1].id, (following[{actual ? 0x4Eu : 0x4Fu, s.id}]));
                const auto& decoded = schedules[{actual, s.id}];
                ASSERT_EQ(planned.size(), decoded.size());
                for (const eitwriter::Event& e : planned) {
                    auto found = decoded.find({e.id, 0});
                    ASSERT_NE(decoded.end(), found) << e.id;
                    EXPECT_EQ(packedUtc(e.start), found->second.start);
                    ASSERT_FALSE(found->second.descriptors.empty());
                    EXPECT_EQ(0x4D, found->second.descriptors[0][0]);
                }
            }
        }
    }
}

TEST_F(DemoBroadcastTablesTest, TdtAndTotTellTheScheduleStartAndTheUkOffsets) {
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        dvbpsipeer::SiDecoder decoder;
        std::vector<dvbpsipeer::TimeRecord> times;
        for (const testsupport::TsSection& section : sections(mux)) {
            if (section.pid != 0x14) continue;
            for (const auto& t : decoder.feed(section.bytes).times) times.push_back(t);
        }
        unsigned tots = 0;
        ASSERT_FALSE(times.empty());
        for (const dvbpsipeer::TimeRecord& t : times) {
            EXPECT_GE(t.utc, packedUtc(plan().clockUtc));
            EXPECT_LE(t.utc, packedUtc(plan().clockUtc + plan().seconds));
            if (t.tableId != 0x73) continue;
            ++tots;
            ASSERT_EQ(1u, t.offsets.size());
            EXPECT_EQ("GBR", t.offsets[0].country);
            EXPECT_EQ(0u, t.offsets[0].offset);
            EXPECT_EQ(0x100u, t.offsets[0].nextOffset);
        }
        EXPECT_GT(tots, 0u);
    }
}

TEST_F(DemoBroadcastTablesTest, FfprobeListsTheStreamsOfEveryService) {
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        std::string command = "ffprobe -v error -show_entries program=program_id,pcr_pid:program_tags=service_name:stream=codec_name,id "
                              "-of compact=p=0:nk=0 '" + file(mux) + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        std::string out;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
        for (const Service& s : mux.services) {
            SCOPED_TRACE(s.name);
            char pid[16];
            std::string programme = "program_id=" + std::to_string(s.id) + "|pcr_pid=" + std::to_string(s.pcrPid());
            size_t at = out.find(programme);
            ASSERT_NE(std::string::npos, at) << out;
            size_t end = out.find("program_id=", at + 1);
            std::string block = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_NE(std::string::npos, block.find("service_name=" + s.name)) << block;
            if (s.video != demobroadcast::Video::NONE) {
                std::snprintf(pid, sizeof pid, "0x%x", s.videoPid);
                const char* codec = s.video == demobroadcast::Video::H264 ? "h264" : "mpeg2video";
                EXPECT_NE(std::string::npos, block.find(std::string("codec_name=") + codec + "|id=" + pid)) << block;
            }
            std::snprintf(pid, sizeof pid, "0x%x", s.audioPid);
            const char* codec = s.audio == demobroadcast::Audio::AAC ? "aac" : "mp2";
            if (s.scrambled) {
                // ffprobe cannot read the scrambled audio's codec: only its PID is listed for sure.
                EXPECT_NE(std::string::npos, block.find(std::string("|id=") + pid)) << block;
            } else {
                EXPECT_NE(std::string::npos, block.find(std::string("codec_name=") + codec + "|id=" + pid)) << block;
            }
            for (unsigned description : {s.adPid, s.secondAdPid}) {
                if (description == 0) continue;
                std::snprintf(pid, sizeof pid, "0x%x", description);
                EXPECT_NE(std::string::npos, block.find(std::string("codec_name=") + codec + "|id=" + pid)) << block;
            }
            if (s.subtitlePid != 0) {
                std::snprintf(pid, sizeof pid, "0x%x", s.subtitlePid);
                EXPECT_NE(std::string::npos, block.find(std::string("codec_name=dvb_subtitle|id=") + pid)) << block;
            }
        }
    }
}

// The related content table of the service that has one (Quolt Three), as the receiver's own
// decoder reads it (slx/tables: the links it offers for booking, with term, URI, promotional text
// and event name) and as a reader of its own written from the table's definition reads it
// (read_rct.py: every field of the section and its links, the CRC checked). No other PID of any
// multiplex carries table 0x76.
TEST_F(DemoBroadcastTablesTest, TheRelatedContentTableOffersItsTrailersToBothReaders) {
    const Service* promoting = nullptr;
    const Multiplex* carrying = nullptr;
    for (const Multiplex& mux : plan().multiplexes) {
        for (const testsupport::TsSection& section : sections(mux)) {
            const Service* owner = nullptr;
            for (const Service& s : mux.services) {
                if (s.rctPid != 0 && s.rctPid == section.pid) owner = &s;
            }
            EXPECT_EQ(owner != nullptr, section.bytes[0] == 0x76) << mux.fileName() << " PID " << section.pid;
            if (owner == nullptr) continue;
            promoting = owner;
            carrying = &mux;
        }
    }
    ASSERT_NE(nullptr, promoting) << "a service with related content is on air";
    const Service& s = *promoting;
    ASSERT_EQ(3u, s.trailers.size());

    // The receiver's decoder: one entry of every link; each a programme or series it can book.
    const testsupport::TsSection* first = nullptr;
    std::vector<testsupport::TsSection> all = sections(*carrying);
    for (const testsupport::TsSection& section : all) {
        if (section.pid == s.rctPid && first == nullptr) first = &section;
    }
    ASSERT_NE(nullptr, first);
    RawSection raw(s.rctPid, first->bytes.data(), unsigned(first->bytes.size()));
    EXPECT_TRUE(RCT::validRCTSection(raw, s.rctPid));
    RCT rct(s.rctPid, s.id, RCT::ignoreServiceId(raw));
    EXPECT_FALSE(rct.ignoreServiceId());
    ASSERT_TRUE(rct.insert(raw));
    EXPECT_EQ(s.id, rct.serviceId());
    unsigned entries = 0;
    for (RCTSubtableConstIterator it = rct.begin(); it != rct.end(); ++it, ++entries) {
        ASSERT_EQ(s.trailers.size(), it.linkCount());
        for (unsigned k = 0; k < it.linkCount(); ++k) {
            SCOPED_TRACE(k);
            RCTLinkInfo info;
            ASSERT_TRUE(it.getLinkInfo(k, info));
            EXPECT_EQ(int(s.trailers[k].term), info.termId);
            EXPECT_EQ(UString(s.trailers[k].uri.c_str()), info.mediaUri);
            EXPECT_EQ(UString(s.trailers[k].eventName.c_str()), info.eventName);
            ASSERT_EQ(1u, info.texts.size());
            EXPECT_EQ(UString(s.trailers[k].promotion.c_str()), info.texts[0].text);
            EXPECT_STREQ("eng", info.texts[0].language.charArray());
            EXPECT_FALSE(info.defaultIconFlag);
            EXPECT_EQ(0u, info.iconId);
        }
    }
    EXPECT_EQ(1u, entries);

    // The reader of its own, over the multiplex's file.
    const std::string command = "/usr/bin/python3 '" + std::string(QUOLT_SOURCE_DIR) + "/tests/porting/tuners/broadcast/read_rct.py' '" +
                                file(*carrying) + "' " + std::to_string(s.rctPid);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    EXPECT_EQ(0, pclose(pipe)) << out;
    char id[8];
    std::snprintf(id, sizeof id, "0x%04x", s.id);
    std::string expected = std::string("section service ") + id + " version 0 number 0/0 year 2026 links 3 own 0\n";
    for (const demobroadcast::Trailer& t : s.trailers) {
        expected += "link type 0 scheme 2 term " + std::to_string(t.term) + " group 0 precedence 0 uri '" + t.uri + "' items eng:'" +
                    t.promotion + "' icon 0 default 0 descriptors 4d\n";
        expected += "name eng '" + t.eventName + "'\n";
    }
    EXPECT_EQ(expected, out);
}

// The recommendation CRIDs (content identifier type 0x33) of the service's first programme(s), in
// the plan's order after the programme and series CRIDs; no other event carries one.
TEST_F(DemoBroadcastTablesTest, TheFirstProgrammesOfTheRelatedContentServiceRecommendOthers) {
    const Multiplex& mux = plan().multiplexes[2];
    const Service& s = mux.services[0];
    ASSERT_FALSE(s.recommendations.empty());
    std::map<unsigned, std::vector<std::string>> recommended;  // event id -> its recommendation CRIDs
    for (const testsupport::TsSection& section : sections(mux)) {
        if (section.pid != 0x12 || section.bytes[0] < 0x50 || section.bytes[0] > 0x5F) continue;
        for (const dvbpsipeer::EitEventRecord& e : dvbpsipeer::decodeEitSection(section.bytes)) {
            for (const Bytes& d : withTag(e.descriptors, 0x76)) {
                // crid_type (6 bits) and location (2 bits), the length, the CRID.
                ASSERT_GE(d.size(), 4u);
                if (d[2] >> 2 != 0x33) continue;
                EXPECT_EQ(s.id, e.serviceId);
                recommended[e.eventId].push_back(std::string(d.begin() + 4, d.begin() + 4 + d[3]));
            }
        }
    }
    std::map<unsigned, std::vector<std::string>> planned;
    std::vector<eitwriter::Event> events = demobroadcast::scheduleOf(plan(), s);
    for (unsigned n = 0; n < s.recommendingEvents; ++n) planned[events[n].id] = s.recommendations;
    EXPECT_EQ(planned, recommended);
}

// The scrambled service's video and audio packets that carry payload are all marked scrambled
// (under the even key); no other packet of the broadcast is.
TEST_F(DemoBroadcastTablesTest, OnlyTheScrambledServicesPacketsAreScrambled) {
    unsigned scrambledServices = 0;
    for (const Multiplex& mux : plan().multiplexes) {
        SCOPED_TRACE(mux.fileName());
        std::set<unsigned> pids;
        for (const Service& s : mux.services) {
            if (!s.scrambled) continue;
            ++scrambledServices;
            pids.insert(s.audioPid);
            if (s.video != demobroadcast::Video::NONE) pids.insert(s.videoPid);
        }
        std::ifstream in(file(mux), std::ios::binary);
        std::vector<uint8_t> ts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(ts.empty());
        std::map<unsigned, unsigned> scrambledOf, clearOf;  // payload packets by PID
        for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
            const uint8_t* p = &ts[at];
            if ((p[3] & 0x10) == 0) continue;
            unsigned pid = unsigned(p[1] & 0x1F) << 8 | p[2];
            ++((p[3] >> 6) == 2 ? scrambledOf : clearOf)[pid];
            EXPECT_NE(1u, unsigned(p[3] >> 6)) << "PID " << pid;
            EXPECT_NE(3u, unsigned(p[3] >> 6)) << "PID " << pid;
        }
        for (unsigned pid : pids) {
            EXPECT_GT(scrambledOf[pid], 0u) << "PID " << pid;
            EXPECT_EQ(0u, clearOf[pid]) << "PID " << pid;
        }
        for (const auto& entry : scrambledOf) EXPECT_EQ(1u, pids.count(entry.first)) << "PID " << entry.first;
    }
    EXPECT_EQ(1u, scrambledServices);
}

TEST_F(DemoBroadcastTablesTest, ATunerDeliversTheHeldClocksTimeAndNowNextEvenFromAFileCutMidPacket) {
    TunerLayerReset reset;
    AttachedProfiles profiles;
    ASSERT_TRUE(profiles.attach(pcHardwareProfile()));
    // The first multiplex, its file cut inside a packet of its last stretch.
    const Multiplex& mux = plan().multiplexes[0];
    Bytes bytes = testsupport::readFile(file(mux));
    ASSERT_GT(bytes.size(), 188u * 100);
    bytes.resize(bytes.size() - 188 * 20 - 77);
    std::string cut = s_root->broadcast("cut.ts");
    FILE* out = fopen(cut.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), out));
    fclose(out);
    std::string headend = s_root->broadcast("cut-headend.txt");
    FILE* text = fopen(headend.c_str(), "w");
    ASSERT_NE(nullptr, text);
    fprintf(text, "T %u bandwidth=8 clock=%s file=cut.ts\n", unsigned(mux.frequencyKHz()), demobroadcast::utcText(plan().clockUtc).c_str());
    fclose(text);
    SimulatedBroadcast& broadcast = SimulatedBroadcast::instance();
    ASSERT_TRUE(broadcast.loadHeadend(headend)) << broadcast.lastError();
    broadcast.setLockDelayMs(0);
    broadcast.setPaced(false);

    // Two days and a quarter into the schedule.
    const int64_t held = plan().clockUtc + 2 * 86400 + 6 * 3600 + 15 * 60;
    broadcast.clock().hold(held);
    RegisteredSink sink(0);
    ZAZ_TunerHandle tuner = tuneToMultiplex(0, *broadcast.headend()->multiplexes()[0]);
    ASSERT_NE(nullptr, tuner);
    const uint64_t pass = bytes.size() / 188;
    ASSERT_TRUE(sink.waitFor(2 * pass, 60000));
    ZAZ_TunerClose(tuner);

    Bytes got = sink.bytes();
    dvbpsipeer::SiDecoder decoder;
    unsigned times = 0;
    std::map<unsigned, unsigned> present;  // service -> event id
    for (const testsupport::TsSection& section : testsupport::reassembleSections(got, {0x12, 0x14})) {
        if (section.pid == 0x14) {
            for (const dvbpsipeer::TimeRecord& t : decoder.feed(section.bytes).times) {
                EXPECT_EQ(packedUtc(held), t.utc);
                ++times;
            }
        } else if (section.bytes[0] == 0x4E && section.bytes[6] == 0) {
            std::vector<dvbpsipeer::EitEventRecord> events = dvbpsipeer::decodeEitSection(section.bytes);
            ASSERT_EQ(1u, events.size());
            present[events[0].serviceId] = events[0].eventId;
        }
    }
    EXPECT_GT(times, 4u);
    for (const Service& s : mux.services) {
        SCOPED_TRACE(s.name);
        std::vector<eitwriter::Event> events = demobroadcast::scheduleOf(plan(), s);
        PresentFollowing::Choice now = PresentFollowing::at(events, held);
        ASSERT_NE(nullptr, now.present);
        EXPECT_EQ(now.present->id, present[s.id]);
        EXPECT_LE(int64_t(now.present->start), held);
    }
}


// The guide load's tables (make-demo-si --guide-load), straight from the tool's table writer: a
// hundred services overflow one SDT section and one service list or channel number descriptor,
// so they come in several, each within its limit, and libdvbpsi reads every service back.
TEST(DemoGuideLoadTables, AHundredServicesSpreadOverSectionsAndDescriptorsWithinTheirLimits) {
    const Plan& load = demobroadcast::guideLoadPlan();
    ASSERT_EQ(1u, load.multiplexes.size());
    const Multiplex& mux = load.multiplexes[0];
    ASSERT_EQ(100u, mux.services.size());
    demobroadcast::MultiplexTables tables = demobroadcast::tablesOf(load, mux);

    dvbpsipeer::SiDecoder decoder;
    std::vector<dvbpsipeer::SdtRecord> sdts;
    EXPECT_LT(1u, tables.sdtActual.size());
    for (const Bytes& section : tables.sdtActual) {
        EXPECT_GE(1024u, section.size());
        for (const auto& sdt : decoder.feed(section).sdts) sdts.push_back(sdt);
    }
    ASSERT_EQ(1u, sdts.size());
    ASSERT_EQ(mux.services.size(), sdts[0].services.size());
    for (size_t i = 0; i < mux.services.size(); ++i) {
        EXPECT_EQ(mux.services[i].id, sdts[0].services[i].id);
        EXPECT_EQ(mux.services[i].name, textOf(sdts[0].services[i].name));
    }

    ASSERT_EQ(1u, tables.nit.size());
    EXPECT_GE(1024u, tables.nit[0].size());
    std::vector<dvbpsipeer::NitRecord> nits = decoder.feed(tables.nit[0]).nits;
    ASSERT_EQ(1u, nits.size());
    ASSERT_EQ(1u, nits[0].streams.size());
    const dvbpsipeer::TsRecord& ts = nits[0].streams[0];
    EXPECT_EQ(2u, withTag(ts.descriptors, 0x41).size());
    EXPECT_EQ(2u, withTag(ts.descriptors, 0x83).size());
    ASSERT_EQ(mux.services.size(), ts.services.size());
    ASSERT_EQ(mux.services.size(), ts.lcns.size());
    for (size_t i = 0; i < mux.services.size(); ++i) {
        EXPECT_EQ(mux.services[i].id, ts.services[i].first);
        EXPECT_EQ(mux.services[i].id, ts.lcns[i].serviceId);
        EXPECT_EQ(mux.services[i].lcn, ts.lcns[i].number);
    }
    // Every PMT names the PID ffmpeg writes the PCR on: the first service's.
    ASSERT_EQ(mux.services.size(), tables.pmts.size());
    for (size_t i = 0; i < mux.services.size(); ++i) {
        std::vector<dvbpsipeer::PmtRecord> decoded = dvbpsipeer::PmtDecoder(mux.services[i].id).feed(tables.pmts[i].second);
        ASSERT_EQ(1u, decoded.size());
        EXPECT_EQ(mux.services[0].audioPid, decoded[0].pcrPid);
        ASSERT_EQ(1u, decoded[0].streams.size());
        EXPECT_EQ(mux.services[i].audioPid, decoded[0].streams[0].pid);
    }
    EXPECT_EQ(mux.services.size(), tables.presentFollowingActual.size());
    EXPECT_EQ(mux.services.size() * load.days * 8, tables.scheduleActual.size());  // a section per 3-hour segment
}

// The list load's NIT (make-demo-si --list-load): three multiplexes of a hundred services each
// overflow one section, so their entries come in several sections within 1,024 bytes each, and
// libdvbpsi reads back every multiplex with its 300 channel numbers.
TEST(DemoListLoadTables, ThreeHundredChannelNumbersSpreadOverNetworkSections) {
    const Plan& load = demobroadcast::listLoadPlan();
    ASSERT_EQ(3u, load.multiplexes.size());
    demobroadcast::MultiplexTables tables = demobroadcast::tablesOf(load, load.multiplexes[0]);
    EXPECT_LT(1u, tables.nit.size());
    dvbpsipeer::SiDecoder decoder;
    std::vector<dvbpsipeer::TsRecord> streams;
    for (const Bytes& section : tables.nit) {
        EXPECT_GE(1024u, section.size());
        for (const auto& nit : decoder.feed(section).nits) streams.insert(streams.end(), nit.streams.begin(), nit.streams.end());
    }
    ASSERT_EQ(load.multiplexes.size(), streams.size());
    for (size_t m = 0; m < streams.size(); ++m) {
        const Multiplex& mux = load.multiplexes[m];
        ASSERT_EQ(mux.services.size(), streams[m].lcns.size());
        for (size_t i = 0; i < mux.services.size(); ++i) {
            EXPECT_EQ(mux.services[i].id, streams[m].lcns[i].serviceId);
            EXPECT_EQ(100 * m + i + 1, streams[m].lcns[i].number);
        }
    }
}

// A duration as the EIT writes it and libdvbpsi reports it: hours, minutes and seconds in BCD.
unsigned bcdDuration(unsigned seconds) {
    const unsigned parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    unsigned v = 0;
    for (unsigned p : parts) v = v << 8 | (p / 10) << 4 | p % 10;
    return v;
}

// The search schedule's broadcast (tools/make-demo-broadcast.sh --search-schedule), decoded with
// libdvbpsi: its SDT names the schedule's services with their types in its order, its EIT
// schedule carries every event of the schedule and nothing else (overlapping revised events
// included) with its start, duration, name and content nibbles, and the description beside it is
// the schedule's.
TEST(DemoSearchScheduleBroadcast, TheMultiplexCarriesEveryEventOfTheDescribedSchedule) {
    const std::string folder = std::string(QUOLT_BINARY_DIR) + "/search-schedule-broadcast";
    ASSERT_TRUE(testsupport::makeSearchScheduleBroadcast(folder));
    const demobroadcast::SearchSchedule& schedule = demobroadcast::searchSchedule();
    EXPECT_EQ(demobroadcast::searchScheduleDescription(schedule), textOf(testsupport::readFile(folder + "/search-schedule.json")));
    const Plan& plan = demobroadcast::searchSchedulePlan();
    ASSERT_EQ(1u, plan.multiplexes.size());
    const Multiplex& mux = plan.multiplexes[0];

    dvbpsipeer::SiDecoder decoder;
    std::vector<dvbpsipeer::SdtRecord> sdts;
    std::map<std::pair<unsigned, unsigned>, dvbpsipeer::EitEventRecord> events;  // (service, event id)
    for (const testsupport::TsSection& section : testsupport::reassembleSections(testsupport::readFile(folder + "/" + mux.fileName()))) {
        if (section.pid == 0x11) {
            for (const auto& sdt : decoder.feed(section.bytes).sdts) sdts.push_back(sdt);
        } else if (section.pid == 0x12 && section.bytes[0] >= 0x50 && section.bytes[0] <= 0x5F) {
            for (const dvbpsipeer::EitEventRecord& e : dvbpsipeer::decodeEitSection(section.bytes)) events[{e.serviceId, e.eventId}] = e;
        }
    }
    ASSERT_FALSE(sdts.empty());
    EXPECT_EQ(mux.tsid, sdts[0].tsid);
    ASSERT_EQ(schedule.services.size(), sdts[0].services.size());
    size_t described = 0, overlapping = 0;
    for (size_t i = 0; i < schedule.services.size(); ++i) {
        const demobroadcast::SearchScheduleService& s = schedule.services[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.id, sdts[0].services[i].id);
        EXPECT_EQ(s.type, sdts[0].services[i].type);
        EXPECT_EQ(s.name, textOf(sdts[0].services[i].name));
        EXPECT_GE(s.events.back().start + s.events.back().duration, schedule.clockUtc + 8 * 86400);
        for (size_t k = 0; k < s.events.size(); ++k) {
            const demobroadcast::SearchScheduleEvent& e = s.events[k];
            auto found = events.find({s.id, e.id});
            ASSERT_NE(events.end(), found) << e.id;
            EXPECT_EQ(packedUtc(e.start), found->second.start) << e.id;
            EXPECT_EQ(bcdDuration(e.duration), found->second.duration) << e.id;
            std::vector<Bytes> names = withTag(found->second.descriptors, 0x4D), genres = withTag(found->second.descriptors, 0x54);
            ASSERT_EQ(1u, names.size());
            ASSERT_EQ(1u, genres.size());
            // Short event: language, then the name led by its length; content: the nibbles.
            ASSERT_GT(names[0].size(), 6u + e.name.size());
            EXPECT_EQ(e.name, std::string(names[0].begin() + 6, names[0].begin() + 6 + std::ptrdiff_t(names[0][5])));
            EXPECT_EQ(e.content, unsigned(genres[0][2]));
            if (k > 0 && e.start < s.events[k - 1].start + s.events[k - 1].duration) ++overlapping;
        }
        described += s.events.size();
    }
    EXPECT_EQ(described, events.size());
    EXPECT_GT(overlapping, 10u);
}

}  // namespace
