// The broadcast clock's rewriting of a looping stream: TDT and TOT carry the clock's time, the
// present/following sections follow the stream's own schedule at that time (decoded with
// libdvbpsi), and whatever cannot be rewritten in place passes untouched. The clock is held and
// driven by the tests, never waited for.
#include "platform/broadcast/PresentFollowing.h"
#include "platform/broadcast/SectionPacketizer.h"
#include "platform/broadcast/TimeSections.h"
#include "platform/frontends/ClockedTables.h"
#include "platform/frontends/PacketSource.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pthread.h>

namespace {

using sectionbuilder::Bytes;
using sectionbuilder::operator+;

const int64_t kStart = 1797228000;  // 2026-12-14 06:00:00 UTC
const eitwriter::Service kService{0x233A, 0x1001, 0x1041};
const eitwriter::Service kOtherService{0x233A, 0x2001, 0x2041};

// Two programmes back to back, a gap of half an hour, a third.
std::vector<eitwriter::Event> schedule() {
    std::vector<eitwriter::Event> events(3);
    const unsigned starts[] = {0, 1800, 5400};
    for (unsigned i = 0; i < 3; ++i) {
        events[i].id = 101 + i;
        events[i].start = unsigned(kStart) + starts[i];
        events[i].duration = 1800;
        events[i].runningStatus = 1;
        events[i].descriptors = eitwriter::shortEvent("eng", "Programme " + std::to_string(i + 1), "What it is about.") +
                                eitwriter::content(0x20);
    }
    return events;
}

// The 40-bit MJD and BCD time libdvbpsi reports for utc.
unsigned long long packedUtc(int64_t utc) {
    Bytes b = sectionbuilder::utcBytes(utc);
    unsigned long long v = 0;
    for (unsigned char c : b) v = v << 8 | c;
    return v;
}

std::vector<eitwriter::Bytes> sectionsOf(const Bytes& packets, unsigned pid) {
    std::vector<eitwriter::Bytes> out;
    for (const testsupport::TsSection& s : testsupport::reassembleSections(packets, {pid})) out.push_back(s.bytes);
    return out;
}

// A stream of the clocked tables as the demo broadcast carries them: the schedule of the
// service (actual) and of another (other), their present/following sections at kStart in a
// packet each, a TDT and a TOT.
struct Stream {
    Bytes packets;
    SectionPacketizer eit{0x12};
    SectionPacketizer time{0x14};

    Stream() {
        for (const Bytes& s : eitwriter::schedule(true, kService, 0, unsigned(kStart), schedule())) add(eit.packetize(s));
        for (const Bytes& s : eitwriter::schedule(false, kOtherService, 0, unsigned(kStart), schedule())) add(eit.packetize(s));
        for (const Bytes& s : PresentFollowing::sections(true, kService, schedule(), kStart)) add(eit.packetize(s));
        for (const Bytes& s : PresentFollowing::sections(false, kOtherService, schedule(), kStart)) add(eit.packetize(s));
        add(time.packetize(sectionbuilder::tdt(kStart)));
        add(time.packetize(sectionbuilder::tot(kStart, sectionbuilder::localTimeOffsets({{"GBR", 0, 0, 1806195600, 60}}))));
    }
    void add(const Bytes& more) { packets = packets + more; }
};

ClockedTables tablesOf(const Bytes& packets) {
    ClockedTables tables;
    tables.analyse(packets.data(), packets.size());
    return tables;
}

TEST(ClockedTablesTest, TheTimeTablesCarryTheClocksTimeAndTheTotANewCrc) {
    Stream stream;
    ClockedTables tables = tablesOf(stream.packets);
    Bytes out = stream.packets;
    const int64_t now = kStart + 86400 * 3 + 3723;
    tables.restamp(out.data(), out.size() / 188, now);

    dvbpsipeer::SiDecoder decoder;
    std::vector<dvbpsipeer::TimeRecord> times;
    for (const Bytes& s : sectionsOf(out, 0x14)) {
        dvbpsipeer::SiDecoder::Completed done = decoder.feed(s);
        times.insert(times.end(), done.times.begin(), done.times.end());
        if (s[0] == 0x73) {
            EXPECT_TRUE(dvbpsipeer::crcValid(s));
        }
    }
    ASSERT_EQ(2u, times.size());
    EXPECT_EQ(0x70u, times[0].tableId);
    EXPECT_EQ(packedUtc(now), times[0].utc);
    EXPECT_EQ(0x73u, times[1].tableId);
    EXPECT_EQ(packedUtc(now), times[1].utc);
    // The offsets are the file's: the UK in winter, summer time from the end of March.
    ASSERT_EQ(1u, times[1].offsets.size());
    EXPECT_EQ("GBR", times[1].offsets[0].country);
    EXPECT_EQ(0u, times[1].offsets[0].offset);
    EXPECT_EQ(0x100u, times[1].offsets[0].nextOffset);
    EXPECT_EQ(packedUtc(1806195600), times[1].offsets[0].timeOfChange);
}

TEST(ClockedTablesTest, PresentAndFollowingFollowTheScheduleAtTheClocksTime) {
    struct Case {
        int64_t offset;  // seconds after the schedule's start
        unsigned present, following;  // event ids, 0: none
    };
    const Case cases[] = {
        {-60, 0, 101},     // before the first programme
        {0, 101, 102},     // it starts
        {1799, 101, 102},  // its last second
        {1800, 102, 103},  // the next one starts
        {3600, 0, 103},    // in the gap
        {5400, 103, 0},    // the last programme
        {7200, 0, 0},      // the schedule has run out
        {1799, 101, 102},  // the clock set back: the first programme's last second again
        {1800, 102, 103},
    };
    Stream stream;
    ClockedTables tables = tablesOf(stream.packets);
    unsigned lastVersion = 99, lastPresent = 99, lastFollowing = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Bytes out = stream.packets;
        tables.restamp(out.data(), out.size() / 188, kStart + c.offset);
        for (unsigned tableId : {0x4Eu, 0x4Fu}) {
            unsigned ids[2] = {0, 0};
            unsigned version = 0;
            for (const Bytes& s : sectionsOf(out, 0x12)) {
                if (s[0] != tableId) continue;
                version = (s[5] >> 1) & 0x1F;
                std::vector<dvbpsipeer::EitEventRecord> events = dvbpsipeer::decodeEitSection(s);
                ASSERT_LE(events.size(), 1u);
                if (events.empty()) continue;
                ids[s[6]] = events[0].eventId;
                EXPECT_EQ(s[6] == 0 ? 4u : 1u, events[0].runningStatus);
                const eitwriter::Event scheduled = schedule()[events[0].eventId - 101];
                EXPECT_EQ(packedUtc(scheduled.start), events[0].start);
                ASSERT_FALSE(events[0].descriptors.empty());
                EXPECT_EQ(0x4D, events[0].descriptors[0][0]);
            }
            EXPECT_EQ(c.present, ids[0]) << std::hex << tableId;
            EXPECT_EQ(c.following, ids[1]) << std::hex << tableId;
            // Every change of now and next comes with a new version, and only a change does.
            if (tableId == 0x4E) {
                bool changed = ids[0] != lastPresent || ids[1] != lastFollowing;
                EXPECT_EQ(changed, version != lastVersion) << version;
                lastVersion = version;
                lastPresent = ids[0];
                lastFollowing = ids[1];
            }
        }
    }
}

TEST(ClockedTablesTest, WhatCannotBeRewrittenInPlacePassesUntouched) {
    const std::vector<eitwriter::Event> events = schedule();
    const Bytes present = PresentFollowing::sections(true, kService, events, kStart)[0];
    auto onePacket = [](unsigned pid, const Bytes& section) { return SectionPacketizer(pid).packetize(section); };
    Bytes badCrc = present;
    badCrc[20] ^= 0x01;
    Bytes tot = sectionbuilder::tot(kStart, sectionbuilder::localTimeOffsets({{"GBR", 0, 0, 1806195600, 60}}));
    Bytes badTot = tot;
    badTot.back() ^= 0x01;
    Bytes longTdt = sectionbuilder::tdt(kStart) + Bytes{0x00};
    longTdt[2] = 6;
    Bytes pointerOne = onePacket(0x12, present);
    pointerOne[4] = 1;
    Bytes followedBySection = onePacket(0x12, present);
    const Bytes tdt = sectionbuilder::tdt(kStart);
    std::copy(tdt.begin(), tdt.end(), followedBySection.begin() + 5 + std::ptrdiff_t(present.size()));
    Bytes scrambled = onePacket(0x12, present);
    scrambled[3] |= 0x80;
    Bytes third = sectionbuilder::make({0x4E, kService.sid, 0, 2, 2}, Bytes(present.begin() + 8, present.end() - 4));

    struct Case {
        const char* what;
        Bytes packets;
    };
    const Case cases[] = {
        {"a present section spread over two packets", SectionPacketizer(0x12).packetize(present, 2)},
        {"a present section failing its CRC", onePacket(0x12, badCrc)},
        {"a TOT failing its CRC", onePacket(0x14, badTot)},
        {"a TDT of the wrong length", onePacket(0x14, longTdt)},
        {"a service without a schedule", onePacket(0x12, PresentFollowing::sections(true, {0x233A, 0x1001, 0x1077}, events, kStart)[0])},
        {"a section after a pointer field of 1", pointerOne},
        {"a packet holding a second section", followedBySection},
        {"a scrambled packet", scrambled},
        {"a section number beyond following", onePacket(0x12, third)},
    };
    // The tables read from a stream with the service's schedule.
    ClockedTables tables = tablesOf(Stream().packets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0u, c.packets.size() % 188);
        Bytes out = c.packets;
        tables.restamp(out.data(), out.size() / 188, kStart + 1800);
        EXPECT_EQ(c.packets, out);
    }
}

TEST(ClockedTablesTest, AFileCutMidPacketGivesTheScheduleOfItsWholeSections) {
    TempRoot root;
    Stream stream;
    // Cut inside the first packet of the other service's schedule: the service's own schedule
    // is whole, the other's is lost.
    size_t cut = 0;
    for (size_t at = 0; at < stream.packets.size(); at += 188) {
        if ((stream.packets[at + 1] & 0x40) != 0 && stream.packets[at + 5] == 0x60) {
            cut = at + 100;
            break;
        }
    }
    ASSERT_NE(0u, cut);
    std::string path = root.broadcast("cut.ts");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.packets.data()), std::streamsize(cut));

    ClockedTables tables;
    std::string error;
    ASSERT_TRUE(tables.analyse(path, 0, &error)) << error;
    EXPECT_EQ(1u, tables.serviceCount());
    const std::vector<eitwriter::Event>* own = tables.schedule(kService.onid, kService.tsid, kService.sid, true);
    ASSERT_NE(nullptr, own);
    ASSERT_EQ(3u, own->size());
    EXPECT_EQ(103u, (*own)[2].id);
    EXPECT_EQ(nullptr, tables.schedule(kOtherService.onid, kOtherService.tsid, kOtherService.sid, false));

    EXPECT_FALSE(tables.analyse(root.broadcast("missing.ts"), 0, &error));
    EXPECT_NE(std::string::npos, error.find("missing.ts")) << error;
}

// The headend is loaded by the first tune, on the tuner controller's thread, whose stack is the
// smallest a thread gets (32 KiB): reading a stream's schedules fits in it.
TEST(ClockedTablesTest, AStreamIsReadOnAThreadWithTheSmallestStack) {
    TempRoot root;
    Stream stream;
    std::string path = root.broadcast("small-stack.ts");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.packets.data()), std::streamsize(stream.packets.size()));
    struct Job {
        std::string path;
        bool analysed = false;
        size_t services = 0;
    } job{path};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 0x8000));
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(
                     &thread, &attributes,
                     [](void* argument) -> void* {
                         Job& job = *static_cast<Job*>(argument);
                         ClockedTables tables;
                         std::string error;
                         job.analysed = tables.analyse(job.path, 0, &error);
                         job.services = tables.serviceCount();
                         return nullptr;
                     },
                     &job));
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    EXPECT_TRUE(job.analysed);
    EXPECT_EQ(2u, job.services);
}

// A sink that moves the held broadcast clock on by ten minutes after every delivery.
class ClockDrivingSink : public CollectingSink {
public:
    explicit ClockDrivingSink(BroadcastClock& clock) : m_clock(clock), m_time(kStart) { m_clock.hold(m_time); }
    void deliverPackets(const uint8_t* packets, unsigned count) override {
        CollectingSink::deliverPackets(packets, count);
        m_time += 600;
        m_clock.hold(m_time);
    }

private:
    BroadcastClock& m_clock;
    int64_t m_time;
};

TEST(ClockedTablesTest, AcrossLoopsOfTheFileTimeNeverRunsBackAndNowNextMovesOn) {
    TempRoot root;
    Stream stream;
    std::string path = root.broadcast("clocked.ts");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.packets.data()), std::streamsize(stream.packets.size()));
    auto file = std::make_shared<TransportStreamFile>();
    std::string error;
    ASSERT_TRUE(file->analyse(path, 0, &error)) << error;
    auto tables = std::make_shared<ClockedTables>();
    ASSERT_TRUE(tables->analyse(path, 0, &error)) << error;

    BroadcastClock clock;
    ClockDrivingSink sink(clock);
    const unsigned passes = 14;  // over two hours of the clock, beyond the schedule
    {
        PacketSource source("clocked", &sink);
        // Unpaced, a pass of this small file is one delivery: one clock time.
        ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), false, tables, &clock));
        ASSERT_TRUE(sink.waitFor(passes * file->packetCount(), 60000));
        source.stop();
    }
    Bytes got = sink.bytes();
    got.resize(passes * file->packetCount() * 188);

    dvbpsipeer::SiDecoder decoder;
    unsigned long long lastTime = 0;
    unsigned timesSeen = 0;
    for (const Bytes& s : sectionsOf(got, 0x14)) {
        for (const dvbpsipeer::TimeRecord& t : decoder.feed(s).times) {
            EXPECT_GE(t.utc, lastTime);
            lastTime = t.utc;
            ++timesSeen;
        }
    }
    EXPECT_EQ(2 * passes, timesSeen);
    EXPECT_EQ(packedUtc(kStart + 600 * (passes - 1)), lastTime);

    // Pass n went out at kStart + 600 n: its present event is the schedule's then.
    const std::vector<eitwriter::Event> events = schedule();
    for (unsigned pass = 0; pass < passes; ++pass) {
        SCOPED_TRACE(pass);
        Bytes one(got.begin() + std::ptrdiff_t(pass * file->packetCount() * 188),
                  got.begin() + std::ptrdiff_t((pass + 1) * file->packetCount() * 188));
        PresentFollowing::Choice expected = PresentFollowing::at(events, kStart + 600 * pass);
        unsigned present = 0;
        for (const Bytes& s : sectionsOf(one, 0x12)) {
            if (s[0] != 0x4E || s[6] != 0) continue;
            std::vector<dvbpsipeer::EitEventRecord> decoded = dvbpsipeer::decodeEitSection(s);
            if (!decoded.empty()) present = decoded[0].eventId;
        }
        EXPECT_EQ(expected.present != nullptr ? expected.present->id : 0u, present);
    }
}

}  // namespace
