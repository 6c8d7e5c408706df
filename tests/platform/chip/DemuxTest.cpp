// The demux of the simulated chip: the filter byte rule, section reassembly from packets, and
// message filters delivering whole sections on the call-back thread with their CRC verdict and
// overflow reports.
#include "platform/chip/Demux.h"
#include "platform/chip/SectionAssembler.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TsPacketizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using testsupport::Bytes;
using testsupport::TsPacketizer;

Bytes section(unsigned tid, unsigned tidxt, unsigned version, unsigned bodyBytes, unsigned char fill = 0x11) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tidxt;
    h.version = version;
    return testsection::make(h, Bytes(bodyBytes, fill));
}

// --- the filter byte rule ------------------------------------------------------------------------

struct MatchCase {
    const char* what;
    void (*program)(SectionFilter::FilterBytes&);
    unsigned tid, tidxt, version;
    bool accepted;
};

void tableId(SectionFilter::FilterBytes& b, unsigned char tid) {
    b.mask[0] = 0;
    b.coefficient[0] = tid;
}

const MatchCase kMatchCases[] = {
    {"defaults take everything", [](SectionFilter::FilterBytes&) {}, 0x42, 7, 3, true},
    {"table id equal", [](SectionFilter::FilterBytes& b) { tableId(b, 0x42); }, 0x42, 7, 3, true},
    {"table id different", [](SectionFilter::FilterBytes& b) { tableId(b, 0x42); }, 0x46, 7, 3, false},
    {"table id range 0x50-0x5F, inside", [](SectionFilter::FilterBytes& b) { b.mask[0] = 0x0F; b.coefficient[0] = 0x50; }, 0x5C, 1, 0, true},
    {"table id range 0x50-0x5F, below", [](SectionFilter::FilterBytes& b) { b.mask[0] = 0x0F; b.coefficient[0] = 0x50; }, 0x4F, 1, 0, false},
    {"table id range 0x50-0x5F, above", [](SectionFilter::FilterBytes& b) { b.mask[0] = 0x0F; b.coefficient[0] = 0x50; }, 0x60, 1, 0, false},
    {"extension equal", [](SectionFilter::FilterBytes& b) { b.mask[2] = b.mask[3] = 0; b.coefficient[2] = 0x11; b.coefficient[3] = 0x00; }, 0x02, 0x1100, 0, true},
    {"extension low byte different", [](SectionFilter::FilterBytes& b) { b.mask[2] = b.mask[3] = 0; b.coefficient[2] = 0x11; b.coefficient[3] = 0x00; }, 0x02, 0x1101, 0, false},
    {"extension range 0x1100-0x11FF by the high byte", [](SectionFilter::FilterBytes& b) { b.mask[2] = 0; b.coefficient[2] = 0x11; }, 0x02, 0x11AB, 0, true},
    {"extension range, outside", [](SectionFilter::FilterBytes& b) { b.mask[2] = 0; b.coefficient[2] = 0x11; }, 0x02, 0x12AB, 0, false},
    {"excluded version refused", [](SectionFilter::FilterBytes& b) { b.coefficient[4] = 5 << 1; b.exclusion[4] = 0xC1; }, 0x00, 1, 5, false},
    {"other version passes", [](SectionFilter::FilterBytes& b) { b.coefficient[4] = 5 << 1; b.exclusion[4] = 0xC1; }, 0x00, 1, 6, true},
    {"version 0 excluded, version 16 passes", [](SectionFilter::FilterBytes& b) { b.exclusion[4] = 0xC1; }, 0x00, 1, 16, true},
    {"table id and excluded version: both must hold",
     [](SectionFilter::FilterBytes& b) { tableId(b, 0x00); b.coefficient[4] = 5 << 1; b.exclusion[4] = 0xC1; }, 0x02, 1, 6, false},
    {"not-match on the extension refuses that one extension",
     [](SectionFilter::FilterBytes& b) { b.coefficient[2] = 0x00; b.coefficient[3] = 0x07; b.exclusion[2] = b.exclusion[3] = 0x00; }, 0x42, 7, 0, false},
    {"not-match on the extension passes another (one differing byte is enough)",
     [](SectionFilter::FilterBytes& b) { b.coefficient[2] = 0x00; b.coefficient[3] = 0x07; b.exclusion[2] = b.exclusion[3] = 0x00; }, 0x42, 0x0107, 0, true},
    {"a compared byte past the section's end refuses", [](SectionFilter::FilterBytes& b) { b.mask[15] = 0; }, 0x70, 0, 0, false},
};

TEST(SectionFilterMatchTest, FilterBytesSelectByMatchMaskAndNotMatchBits) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(c.what);
        SectionFilter::FilterBytes bytes;
        SectionFilter::getDefaultFilterBytes(&bytes);
        c.program(bytes);
        // The last case needs a short section (a TDT is 8 bytes); the others have 16 bytes.
        Bytes s = c.tid == 0x70 ? Bytes{0x70, 0x70, 0x05, 0xE5, 0x7A, 0x12, 0x00, 0x00} : section(c.tid, c.tidxt, c.version, 4);
        EXPECT_EQ(c.accepted, SectionFilter::matches(bytes, s.data(), static_cast<unsigned>(s.size())));
    }
}

// --- reassembly ------------------------------------------------------------------------------

class Collect : public SectionAssembler::Output {
public:
    void section(const unsigned char* bytes, unsigned length) override { sections.emplace_back(bytes, bytes + length); }
    void sectionTooLong() override { ++tooLong; }
    std::vector<Bytes> sections;
    int tooLong = 0;
};

std::vector<Bytes> feed(SectionAssembler& assembler, const Bytes& packets, Collect& out) {
    for (size_t i = 0; i + 188 <= packets.size(); i += 188) assembler.packet(&packets[i], out);
    return out.sections;
}

std::vector<Bytes> someSections() {
    return {section(0x42, 1, 0, 10), section(0x42, 2, 0, 300), section(0x46, 3, 1, 1), section(0x4A, 4, 2, 600),
            section(0x42, 5, 0, 170), section(0x42, 6, 0, 176)};
}

TEST(SectionAssemblerTest, PackedSectionsSpanningPacketsAndSharingPacketsComeOutWhole) {
    std::vector<Bytes> sections = someSections();
    for (unsigned adaptation : {0u, 1u, 7u}) {
        SCOPED_TRACE(adaptation);
        for (bool packed : {true, false}) {
            TsPacketizer packetizer(0x12, adaptation);
            SectionAssembler assembler;
            Collect out;
            EXPECT_EQ(sections, feed(assembler, packetizer.packets(sections, packed), out));
        }
    }
}

TEST(SectionAssemblerTest, ContinuityLossDropsOnlyTheOpenSection) {
    std::vector<Bytes> sections = someSections();
    TsPacketizer packetizer(0x12);
    Bytes packets = packetizer.packets(sections);
    // Packet 3 carries the end of section 2 (300 bytes body) and more: drop packet 2, in the
    // middle of section 2 (which spans packets 0..2).
    Bytes cut(packets.begin(), packets.begin() + 2 * 188);
    cut.insert(cut.end(), packets.begin() + 3 * 188, packets.end());
    SectionAssembler assembler;
    Collect out;
    std::vector<Bytes> got = feed(assembler, cut, out);
    // The lost packet held the end of section 2 and the start of the next section that began
    // in it; every section starting after the gap is whole.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(sections[0], got[0]);
    EXPECT_EQ(sections.back(), got.back());
    for (const Bytes& s : got) EXPECT_NE(sections.end(), std::find(sections.begin(), sections.end(), s));
    EXPECT_EQ(1u, assembler.counters().continuityErrors);
    EXPECT_EQ(1u, assembler.counters().droppedSections);
}

TEST(SectionAssemblerTest, RepeatedPacketIsIgnoredAndErroredPacketDropsTheOpenSection) {
    std::vector<Bytes> sections = {section(0x42, 1, 0, 400), section(0x42, 2, 0, 400)};
    TsPacketizer packetizer(0x12, 0);
    Bytes packets = packetizer.packets(sections, false);
    Bytes withRepeat(packets.begin(), packets.begin() + 188);
    withRepeat.insert(withRepeat.end(), packets.begin(), packets.end());  // packet 0 twice
    SectionAssembler assembler;
    Collect out;
    EXPECT_EQ(sections, feed(assembler, withRepeat, out));
    EXPECT_EQ(1u, assembler.counters().duplicatePackets);

    Bytes errored = packets;
    errored[188 + 1] |= 0x80;  // transport error in the middle of section 1
    SectionAssembler second;
    Collect out2;
    EXPECT_EQ(std::vector<Bytes>{sections[1]}, feed(second, errored, out2));
}

TEST(SectionAssemblerTest, StuffingEndsThePacketAndPointerFieldSkipsTheTailOfALostSection) {
    Bytes s = section(0x42, 1, 0, 20);
    // pointer 5: five bytes of a section we never saw the start of, then s, then stuffing.
    Bytes packet(188, 0xFF);
    packet[0] = 0x47;
    packet[1] = 0x40;
    packet[2] = 0x12;
    packet[3] = 0x10;
    packet[4] = 5;
    for (unsigned i = 0; i < 5; ++i) packet[5 + i] = 0xAA;
    std::copy(s.begin(), s.end(), packet.begin() + 10);
    SectionAssembler assembler;
    Collect out;
    EXPECT_EQ(std::vector<Bytes>{s}, feed(assembler, packet, out));
}

TEST(SectionAssemblerTest, SectionsUpTo4096BytesPassAndLongerAreRefused) {
    Bytes largest = section(0x80, 1, 0, 4096 - 12);
    ASSERT_EQ(4096u, largest.size());
    Bytes tooLong = largest;
    tooLong[1] = static_cast<unsigned char>((tooLong[1] & 0xF0) | 0x0F);
    tooLong[2] = 0xFE;  // 4097 bytes
    TsPacketizer packetizer(0x12);
    Bytes packets = packetizer.packets({largest});
    Bytes more = packetizer.packets({tooLong, section(0x80, 2, 0, 8)}, false);
    packets.insert(packets.end(), more.begin(), more.end());
    SectionAssembler assembler;
    Collect out;
    std::vector<Bytes> got = feed(assembler, packets, out);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(largest, got[0]);
    EXPECT_EQ(1, out.tooLong);
}

// --- message filters ----------------------------------------------------------------------

// A message filter's owner: drains the ring on every data-ready call-back and keeps the bytes.
class Reader {
public:
    explicit Reader(bool drain = true) : m_drain(drain) {}

    static void onData(void* context, int) { static_cast<Reader*>(context)->dataReady(); }
    static void onOverflow(void* context, int) { ++static_cast<Reader*>(context)->overflows; }
    static void onCrc(void* context, int) { ++static_cast<Reader*>(context)->crcErrors; }
    static void onLength(void* context, int) { ++static_cast<Reader*>(context)->lengthErrors; }

    SectionFilter* open(unsigned bufferSize = SectionFilter::DEFAULT_BUFFER_SIZE, SectionFilter::AtOnceCallback atOnce = {}) {
        SectionFilter::OpenSettings settings;
        SectionFilter::getDefaultOpenSettings(&settings);
        settings.bufferSize = bufferSize;
        settings.dataReadyAtOnce = atOnce;
        settings.dataReady = {onData, this, 0};
        settings.overflow = {onOverflow, this, 0};
        settings.crcError = {onCrc, this, 0};
        settings.psiLengthError = {onLength, this, 0};
        filter = Demux::instance().openSectionFilter(settings);
        return filter;
    }

    void dataReady() {
        std::lock_guard<std::mutex> lock(m_mutex);
        callbackThread = std::this_thread::get_id();
        ++dataReadyCalls;
        if (!m_drain) return;
        drainLocked();
    }

    void drain() {
        std::lock_guard<std::mutex> lock(m_mutex);
        drainLocked();
    }

    // The sections read so far: each padded to 4 bytes in the ring.
    std::vector<Bytes> sections() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Bytes> out;
        size_t i = 0;
        while (i + 3 <= bytes.size()) {
            size_t length = 3 + (((bytes[i + 1] & 0x0F) << 8) | bytes[i + 2]);
            if (i + length > bytes.size()) break;
            out.emplace_back(bytes.begin() + i, bytes.begin() + i + length);
            i += (length + 3) / 4 * 4;
        }
        return out;
    }

    SectionFilter* filter = nullptr;
    Bytes bytes;
    std::vector<unsigned> pieces;
    int dataReadyCalls = 0;
    int overflows = 0;
    int crcErrors = 0;
    int lengthErrors = 0;
    std::thread::id callbackThread;

private:
    void drainLocked() {
        const void* data = nullptr;
        unsigned size = 0;
        while (filter->getBuffer(&data, &size) == SectionFilter::OK && size > 0) {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
            pieces.push_back(size);
            filter->readComplete(size);
        }
    }

    bool m_drain;
    std::mutex m_mutex;
};

class DemuxTest : public ::testing::Test {
protected:
    void SetUp() override { Demux::instance().reset(); }
    void TearDown() override { Demux::instance().reset(); }

    DemuxInput& input() { return *Demux::instance().playback(1); }

    void start(Reader& reader, PidChannel* channel, void (*program)(SectionFilter::FilterBytes&) = nullptr, bool checkCrc = false) {
        SectionFilter::StartSettings settings;
        SectionFilter::getDefaultStartSettings(&settings);
        settings.pidChannel = channel;
        settings.checkCrc = checkCrc;
        if (program != nullptr) program(settings.filter);
        ASSERT_EQ(Demux::OK, Demux::instance().startSectionFilter(reader.filter, settings));
    }

    void push(const Bytes& packets) {
        input().deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
        Demux::instance().waitForCallbacks();
    }
};

TEST_F(DemuxTest, WholeSectionsReachTheFiltersOfTheirPidOnTheCallBackThread) {
    Demux& demux = Demux::instance();
    PidChannel* pat = demux.openPidChannel(&input(), 0);
    PidChannel* sdt = demux.openPidChannel(&input(), 0x11);
    ASSERT_NE(nullptr, pat);
    ASSERT_NE(nullptr, sdt);
    EXPECT_NE(pat->index(), sdt->index());
    EXPECT_EQ(sdt, demux.openPidChannel(&input(), 0x11)) << "one channel per PID of an input, shared";
    demux.closePidChannel(sdt);

    Reader patReader, sdtReader, batReader;
    ASSERT_NE(nullptr, patReader.open());
    ASSERT_NE(nullptr, sdtReader.open());
    ASSERT_NE(nullptr, batReader.open());
    start(patReader, pat);
    start(sdtReader, sdt, [](SectionFilter::FilterBytes& b) { tableId(b, 0x42); });
    start(batReader, sdt, [](SectionFilter::FilterBytes& b) { tableId(b, 0x4A); });

    std::vector<Bytes> pats = {section(0x00, 1, 3, 8)};
    std::vector<Bytes> sdtPid = {section(0x42, 1, 0, 200), section(0x4A, 2, 0, 30), section(0x46, 3, 0, 10), section(0x42, 1, 1, 10)};
    TsPacketizer patPackets(0), sdtPackets(0x11), otherPackets(0x12);
    Bytes stream = patPackets.packets(pats);
    Bytes more = sdtPackets.packets(sdtPid);
    stream.insert(stream.end(), more.begin(), more.end());
    more = otherPackets.packets({section(0x42, 9, 0, 10)});
    stream.insert(stream.end(), more.begin(), more.end());
    push(stream);

    EXPECT_EQ(pats, patReader.sections());
    EXPECT_EQ((std::vector<Bytes>{sdtPid[0], sdtPid[3]}), sdtReader.sections());
    EXPECT_EQ(std::vector<Bytes>{sdtPid[1]}, batReader.sections());
    EXPECT_NE(std::this_thread::get_id(), patReader.callbackThread);
    EXPECT_EQ(5u, input().counters().sections) << "PID 0x12 has no channel: not reassembled";

    demux.closeSectionFilter(patReader.filter);
    demux.closeSectionFilter(sdtReader.filter);
    demux.closeSectionFilter(batReader.filter);
    demux.closePidChannel(pat);
    demux.closePidChannel(sdt);
    EXPECT_EQ(0u, demux.openPidChannelCount());
    EXPECT_EQ(0u, demux.openSectionFilterCount());
}

TEST_F(DemuxTest, ASectionAcrossTheEndOfTheRingComesInTwoPiecesThatMakeItWhole) {
    Demux& demux = Demux::instance();
    PidChannel* channel = demux.openPidChannel(&input(), 0x20);
    Reader reader;
    reader.open(1024);
    start(reader, channel);
    // 3 sections of 300 bytes (padded to 300) fill 900 bytes; the fourth crosses the end at 1024.
    std::vector<Bytes> sections;
    for (unsigned i = 0; i < 6; ++i) sections.push_back(section(0x80, i, 0, 300 - 12, static_cast<unsigned char>(i)));
    TsPacketizer packetizer(0x20);
    for (const Bytes& s : sections) push(packetizer.packets({s}));
    EXPECT_EQ(sections, reader.sections());
    ASSERT_GE(reader.pieces.size(), 5u);
    EXPECT_EQ(124u, reader.pieces[3]) << "the piece up to the end of the ring";
    EXPECT_EQ(176u, reader.pieces[4]) << "the rest from its start";
    demux.closeSectionFilter(reader.filter);
    demux.closePidChannel(channel);
}

TEST_F(DemuxTest, AFullRingReportsOverflowAndLosesOnlyWhatDidNotFit) {
    Demux& demux = Demux::instance();
    PidChannel* channel = demux.openPidChannel(&input(), 0x20);
    Reader reader(false);  // reads nothing until told
    reader.open(1024);
    start(reader, channel);
    std::vector<Bytes> sections;
    for (unsigned i = 0; i < 5; ++i) sections.push_back(section(0x80, i, 0, 300 - 12, static_cast<unsigned char>(i)));
    TsPacketizer packetizer(0x20);
    push(packetizer.packets(sections));
    EXPECT_GE(reader.overflows, 1);
    EXPECT_EQ(2u, reader.filter->status().overflows);
    reader.drain();
    EXPECT_EQ(std::vector<Bytes>(sections.begin(), sections.begin() + 3), reader.sections());
    demux.closeSectionFilter(reader.filter);
    demux.closePidChannel(channel);
}

TEST_F(DemuxTest, CrcVerdictIsReportedAndAFilterThatChecksDropsFailures) {
    Demux& demux = Demux::instance();
    PidChannel* channel = demux.openPidChannel(&input(), 0x30);
    Reader taking, checking;
    taking.open();
    checking.open();
    start(taking, channel);
    start(checking, channel, nullptr, true);
    Bytes good = section(0x42, 1, 0, 20);
    Bytes bad = good;
    bad[10] ^= 0x01;
    Bytes tdt = {0x70, 0x70, 0x05, 0xE5, 0x7A, 0x12, 0x00, 0x00};  // no CRC_32: always passes
    // The time offset table is a short-form section that carries a CRC_32 all the same.
    Bytes tot = {0x73, 0x70, 0x0B, 0xE5, 0x7A, 0x12, 0x00, 0x00, 0xF0, 0x00};
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, tot.data(), static_cast<unsigned>(tot.size()));
    for (int shift = 24; shift >= 0; shift -= 8) tot.push_back(static_cast<unsigned char>(crc >> shift));
    Bytes badTot = tot;
    badTot[6] ^= 0x40;
    TsPacketizer packetizer(0x30);
    push(packetizer.packets({good, bad, tdt, tot, badTot}));
    EXPECT_EQ((std::vector<Bytes>{good, bad, tdt, tot, badTot}), taking.sections());
    EXPECT_EQ((std::vector<Bytes>{good, tdt, tot}), checking.sections());
    EXPECT_GE(taking.crcErrors, 1);  // the events of one delivery may come as one
    EXPECT_GE(checking.crcErrors, 1);
    EXPECT_EQ(2u, checking.filter->status().crcFailures) << "the damaged TOT is counted too";
    demux.closeSectionFilter(taking.filter);
    demux.closeSectionFilter(checking.filter);
    demux.closePidChannel(channel);
}

TEST_F(DemuxTest, StoppedFilterGetsNothingAndClosingTheChannelStopsItsFilters) {
    Demux& demux = Demux::instance();
    PidChannel* channel = demux.openPidChannel(&input(), 0x40);
    Reader reader;
    reader.open();
    start(reader, channel);
    TsPacketizer packetizer(0x40);
    Bytes s = section(0x42, 1, 0, 20);
    push(packetizer.packets({s}));
    demux.stopSectionFilter(reader.filter);
    push(packetizer.packets({s}));
    EXPECT_EQ(1u, reader.sections().size());
    EXPECT_FALSE(reader.filter->isStarted());
    const void* data = nullptr;
    unsigned size = 0;
    EXPECT_EQ(SectionFilter::ERROR_NOT_STARTED, reader.filter->getBuffer(&data, &size));

    start(reader, channel);
    demux.closePidChannel(channel);
    EXPECT_FALSE(reader.filter->isStarted());
    Reader other;
    other.open();
    SectionFilter::StartSettings settings;
    SectionFilter::getDefaultStartSettings(&settings);
    settings.pidChannel = channel;  // closed: refused
    EXPECT_EQ(Demux::ERROR_BAD_ARGUMENT, demux.startSectionFilter(other.filter, settings));
    demux.closeSectionFilter(other.filter);
    demux.closeSectionFilter(reader.filter);
}

// An owner that takes the data-ready notice at once is told on the delivering thread, once per
// batch, and the call-back thread is not used; a notice it refuses, or a batch that also
// overflows the ring, goes to the call-back thread as before.
TEST_F(DemuxTest, DataReadyAtOnceRunsOnTheDeliveringThreadAndWhatItRefusesFollowsOnTheCallBackThread) {
    struct AtOnce {
        bool accept = true;
        int calls = 0;
        std::thread::id thread;
        static bool notice(void* context, int) {
            AtOnce* self = static_cast<AtOnce*>(context);
            ++self->calls;
            self->thread = std::this_thread::get_id();
            return self->accept;
        }
    };
    const struct {
        const char* what;
        bool accept;
        unsigned sections;  // of 288 bytes into a ring of 1024: more than 3 overflow it
        int atOnceCalls, dataReadyCalls;
    } cases[] = {
        {"taken at once", true, 2, 1, 0},
        {"refused: the call-back thread tells", false, 2, 1, 1},
        {"with an overflow in the batch: all on the call-back thread", true, 5, 0, 1},
    };
    Demux& demux = Demux::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PidChannel* channel = demux.openPidChannel(&input(), 0x20);
        AtOnce atOnce;
        atOnce.accept = c.accept;
        Reader reader;
        ASSERT_NE(nullptr, reader.open(1024, SectionFilter::AtOnceCallback{AtOnce::notice, &atOnce, 0}));
        start(reader, channel);
        std::vector<Bytes> sections;
        for (unsigned i = 0; i < c.sections; ++i) sections.push_back(section(0x80, i, 0, 300 - 12, static_cast<unsigned char>(i)));
        TsPacketizer packetizer(0x20);
        push(packetizer.packets(sections));
        EXPECT_EQ(c.atOnceCalls, atOnce.calls);
        if (c.atOnceCalls > 0) {
            EXPECT_EQ(std::this_thread::get_id(), atOnce.thread);
        }
        EXPECT_EQ(c.dataReadyCalls, reader.dataReadyCalls);
        if (c.dataReadyCalls > 0) {
            EXPECT_NE(std::this_thread::get_id(), reader.callbackThread);
        }
        reader.drain();
        size_t kept = std::min<size_t>(sections.size(), 3);
        EXPECT_EQ(std::vector<Bytes>(sections.begin(), sections.begin() + kept), reader.sections());
        demux.closeSectionFilter(reader.filter);
        demux.closePidChannel(channel);
    }
}

// A call-back context freed right after close: close waits for a call-back that is running.
TEST_F(DemuxTest, CloseWaitsForARunningCallBackOfTheFilter) {
    Demux& demux = Demux::instance();
    PidChannel* channel = demux.openPidChannel(&input(), 0x50);
    struct Slow {
        std::atomic<bool> inside{false};
        std::atomic<bool> done{false};
        static void onData(void* context, int) {
            Slow* self = static_cast<Slow*>(context);
            self->inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            self->done = true;
        }
    };
    std::unique_ptr<Slow> slow(new Slow);
    SectionFilter::OpenSettings open;
    SectionFilter::getDefaultOpenSettings(&open);
    open.dataReady = {Slow::onData, slow.get(), 0};
    SectionFilter* filter = demux.openSectionFilter(open);
    SectionFilter::StartSettings settings;
    SectionFilter::getDefaultStartSettings(&settings);
    settings.pidChannel = channel;
    ASSERT_EQ(Demux::OK, demux.startSectionFilter(filter, settings));
    TsPacketizer packetizer(0x50);
    Bytes packets = packetizer.packets({section(0x42, 1, 0, 20)});
    input().deliverPackets(packets.data(), 1);
    while (!slow->inside) std::this_thread::yield();
    demux.closeSectionFilter(filter);
    EXPECT_TRUE(slow->done);
    slow.reset();
    demux.closePidChannel(channel);
}

}  // namespace
