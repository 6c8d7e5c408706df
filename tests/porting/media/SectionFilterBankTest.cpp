// The section filter bank over the simulated demux: banks and their limits, shared PIDs, request
// forms and their filter bytes, sections split by the chip's ring, bank resets, and cancel and
// restart while sections stream.
#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"
#include "tests/porting/media/FilterBankTestSupport.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TsPacketizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using banktest::Bytes;
using banktest::Requester;
using testsupport::TsPacketizer;

Bytes section(unsigned tid, unsigned tidxt, unsigned version, unsigned bodyBytes, unsigned char fill = 0x11, unsigned sectionNo = 0) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tidxt;
    h.version = version;
    h.sectionNo = sectionNo;
    h.lastSectionNo = sectionNo;
    return testsection::make(h, Bytes(bodyBytes, fill));
}

// A section carrying a running number in its body, to tell lost and repeated sections apart.
Bytes numbered(unsigned tid, unsigned tidxt, uint32_t number, unsigned bodyBytes = 24) {
    Bytes body(bodyBytes, 0x5A);
    body[0] = static_cast<uint8_t>(number >> 24);
    body[1] = static_cast<uint8_t>(number >> 16);
    body[2] = static_cast<uint8_t>(number >> 8);
    body[3] = static_cast<uint8_t>(number);
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tidxt;
    return testsection::make(h, body);
}

uint32_t numberOf(const Bytes& s) { return (uint32_t(s[8]) << 24) | (uint32_t(s[9]) << 16) | (uint32_t(s[10]) << 8) | s[11]; }

// Counts the threads of this process with the name.
int threadsNamed(const std::string& name) {
    int count = 0;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string text;
        std::getline(comm, text);
        if (text == name) ++count;
    }
    closedir(dir);
    return count;
}

// Waits up to two seconds for the number of threads with the name (a new thread names itself once
// it runs); true when it is reached.
bool threadCountBecomes(const std::string& name, int expected) {
    for (int i = 0; i < 200; ++i) {
        if (threadsNamed(name) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class SectionFilterBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        Demux::instance().reset();
        m_bank = ZAZ_FilterBankInit(ZAZ_SOURCE_TS_FILE_PLAYER);
        ASSERT_NE(nullptr, m_bank);
    }
    void TearDown() override {
        for (ZAZ_DeviceSource source : {0u, 1u, 8u}) ZAZ_FilterBankReset(source);
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        EXPECT_EQ(0u, counters.blocksInUse);
        EXPECT_EQ(0u, counters.bytesInUse);
        EXPECT_EQ(0u, Demux::instance().openSectionFilterCount()) << "every chip filter closed by the resets";
        Demux::instance().reset();
    }

    // The playback input of the transport-stream file player, which bank 2 filters.
    DemuxInput* input() { return Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER); }

    ZAZ_FilterHandle request(Requester& r, unsigned pid, int tid = -1, int extension = -1, int excludedVersion = -1) {
        ZAZ_SectionFilterRequest q = r.request(pid, tid, extension, excludedVersion);
        return ZAZ_RequestFilter(m_bank, &q);
    }

    ZAZ_FilterBankHandle m_bank = nullptr;
};

TEST_F(SectionFilterBankTest, ThreeBanksOf25FiltersAndThe26thRequestIsRefused) {
    ZAZ_FilterBankHandle banks[3] = {ZAZ_FilterBankInit(0), ZAZ_FilterBankInit(1), m_bank};
    ASSERT_NE(nullptr, banks[0]);
    ASSERT_NE(nullptr, banks[1]);
    EXPECT_NE(banks[0], banks[1]);
    EXPECT_NE(banks[1], banks[2]);
    EXPECT_EQ(banks[0], ZAZ_FilterBankInit(5)) << "any other source uses bank 0";
    EXPECT_EQ(banks[2], ZAZ_FilterBankInit(8)) << "an initialised bank comes back unchanged";

    Requester requester;
    for (ZAZ_FilterBankHandle bank : banks) {
        std::vector<ZAZ_FilterHandle> filters;
        for (unsigned i = 0; i < 25; ++i) {
            ZAZ_SectionFilterRequest q = requester.request(0x100 + i);
            filters.push_back(ZAZ_RequestFilter(bank, &q));
            ASSERT_NE(nullptr, filters.back()) << i;
        }
        ZAZ_SectionFilterRequest q = requester.request(0x200);
        EXPECT_EQ(nullptr, ZAZ_RequestFilter(bank, &q)) << "26th";
        ZAZ_CancelFilter(filters[7], nullptr);
        ZAZ_FilterHandle again = ZAZ_RequestFilter(bank, &q);
        EXPECT_EQ(filters[7], again) << "the lowest free slot";
        filters[7] = again;
        for (ZAZ_FilterHandle f : filters) ZAZ_CancelFilter(f, nullptr);
    }
    ZAZ_FilterBankCounters counters;
    zaz_filter_bank_counters(&counters);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(0u, counters.filtersInUse[i]);
        EXPECT_TRUE(counters.initialised[i]);
    }

    ZAZ_SectionFilterRequest q = requester.request(8191);
    ZAZ_FilterHandle stuffing = ZAZ_RequestFilter(m_bank, &q);
    EXPECT_NE(nullptr, stuffing) << "PID 8191 is a PID";
    ZAZ_CancelFilter(stuffing, nullptr);
    q = requester.request(8192);
    EXPECT_EQ(nullptr, ZAZ_RequestFilter(m_bank, &q));
    EXPECT_EQ(nullptr, ZAZ_RequestFilter(nullptr, &q));
    ZAZ_CancelFilter(nullptr, nullptr);
}

// Requests and the sections each passes, from one stream of one PID.
TEST_F(SectionFilterBankTest, RequestsSelectTableIdExtensionAndChangedVersionsOnly) {
    std::vector<Bytes> stream = {section(0x4E, 1, 0, 10), section(0x4E, 2, 0, 10), section(0x4F, 1, 0, 10),
                                 section(0x50, 1, 4, 10), section(0x5F, 1, 5, 10), section(0x60, 1, 6, 10),
                                 section(0x4E, 1, 1, 10), section(0x4E, 1, 2, 10)};
    struct Case {
        const char* what;
        int tid, extension, excludedVersion;
        std::vector<int> expected;  // indexes into stream
    } cases[] = {
        {"everything", -1, -1, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"table 0x4E", 0x4E, -1, -1, {0, 1, 6, 7}},
        {"table 0x4E, extension 1", 0x4E, 1, -1, {0, 6, 7}},
        {"table 0x4E, extension 1, version 0 excluded", 0x4E, 1, 0, {6, 7}},
        {"any table, version 0 excluded", -1, -1, 0, {3, 4, 5, 6, 7}},
        {"table 0x4F, extension 2: nothing", 0x4F, 2, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Requester requester;
        ZAZ_FilterHandle f = request(requester, 0x12, c.tid, c.extension, c.excludedVersion);
        ASSERT_NE(nullptr, f);
        TsPacketizer packetizer(0x12);
        ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
        std::vector<Bytes> expected;
        for (int i : c.expected) expected.push_back(stream[i]);
        EXPECT_EQ(expected, requester.sections());
        ZAZ_CancelFilter(f, nullptr);
    }

    // Ranges through the other request forms: a CA filter on the table id's high nibble (0x50 to
    // 0x5F) and a positive/negative filter refusing table 0x4E.
    Requester ranged, negative;
    ZAZ_CaFilterRequest ca;
    std::memset(&ca, 0, sizeof ca);
    ca.pid = 0x12;
    ca.filterLength = 1;
    ca.coefficient[0] = 0x50;
    ca.mask[0] = 0xF0;
    ca.anyTableId = ca.anyExtension = ca.anyVersion = 1;
    ca.userData = &ranged;
    ca.requestBuffer = Requester::requestBuffer;
    ca.sectionReady = Requester::sectionReady;
    ZAZ_FilterHandle caFilter = ZAZ_RequestCaFilter(m_bank, &ca);
    ASSERT_NE(nullptr, caFilter);
    ZAZ_PosNegFilterRequest posNeg;
    std::memset(&posNeg, 0, sizeof posNeg);
    posNeg.pid = 0x13;
    posNeg.negativeCoefficient[0] = 0x4E;
    posNeg.negativeMask[0] = 0xFF;
    posNeg.userData = &negative;
    posNeg.requestBuffer = Requester::requestBuffer;
    posNeg.sectionReady = Requester::sectionReady;
    ZAZ_FilterHandle posNegFilter = ZAZ_RequestPosNegFilter(m_bank, &posNeg);
    ASSERT_NE(nullptr, posNegFilter);
    TsPacketizer p12(0x12), p13(0x13);
    Bytes packets = p12.packets(stream);
    Bytes more = p13.packets(stream);
    packets.insert(packets.end(), more.begin(), more.end());
    ASSERT_TRUE(banktest::pushDrained(input(), packets));
    EXPECT_EQ((std::vector<Bytes>{stream[3], stream[4]}), ranged.sections());
    EXPECT_EQ((std::vector<Bytes>{stream[2], stream[3], stream[4], stream[5]}), negative.sections());
    ZAZ_CancelFilter(caFilter, nullptr);
    ZAZ_CancelFilter(posNegFilter, nullptr);

    ca.filterLength = 0;
    EXPECT_EQ(nullptr, ZAZ_RequestCaFilter(m_bank, &ca));
    ca.filterLength = 17;
    EXPECT_EQ(nullptr, ZAZ_RequestCaFilter(m_bank, &ca));
}

// Three and more filters on one PID (two programmes whose PMTs share a PID, and a catch-all):
// each receives the sections its own request selects, whichever of them holds the chip filter.
TEST_F(SectionFilterBankTest, EveryFilterOnASharedPidGetsItsSections) {
    Requester first, second, third, any;
    ZAZ_FilterHandle f1 = request(first, 0x100, 0x02, 1);
    ZAZ_FilterHandle f2 = request(second, 0x100, 0x02, 2);
    ZAZ_FilterHandle f3 = request(third, 0x100, 0x02, 3, 7);
    ZAZ_FilterHandle f4 = request(any, 0x100);
    ASSERT_TRUE(f1 && f2 && f3 && f4);
    std::vector<Bytes> stream = {section(0x02, 1, 0, 20), section(0x02, 2, 0, 20), section(0x02, 3, 7, 20),
                                 section(0x02, 3, 8, 20), section(0x03, 1, 0, 20)};
    TsPacketizer packetizer(0x100);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    EXPECT_EQ(std::vector<Bytes>{stream[0]}, first.sections());
    EXPECT_EQ(std::vector<Bytes>{stream[1]}, second.sections());
    EXPECT_EQ(std::vector<Bytes>{stream[3]}, third.sections());
    EXPECT_EQ(stream, any.sections());

    // Without the catch-all and the first filter (which held the chip filter since the start,
    // set to take every section once others joined) the rest keep receiving.
    ZAZ_CancelFilter(f4, nullptr);
    ZAZ_CancelFilter(f1, nullptr);
    for (Requester* r : {&first, &second, &third}) r->clear();
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    EXPECT_TRUE(first.sections().empty());
    EXPECT_EQ(std::vector<Bytes>{stream[1]}, second.sections());
    EXPECT_EQ(std::vector<Bytes>{stream[3]}, third.sections());

    // A restart of the bank keeps every filter of the chain.
    EXPECT_EQ(0, ZAZ_FilterBankRestart(ZAZ_SOURCE_TS_FILE_PLAYER));
    second.clear();
    third.clear();
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    EXPECT_EQ(std::vector<Bytes>{stream[1]}, second.sections());
    EXPECT_EQ(std::vector<Bytes>{stream[3]}, third.sections());
    ZAZ_CancelFilter(f2, nullptr);
    ZAZ_CancelFilter(f3, nullptr);
    EXPECT_EQ(1, ZAZ_FilterBankRestart(1)) << "bank 1 was never initialised";
}

TEST_F(SectionFilterBankTest, SectionsSplitByTheChipRingArriveWholeAndARequesterWithoutBufferLosesOnlyThat) {
    Requester requester;
    ZAZ_FilterHandle f = request(requester, 0x30);
    ASSERT_NE(nullptr, f);
    // 3000-byte sections: in the 8 KiB chip ring every third one crosses the end.
    std::vector<Bytes> stream;
    for (unsigned i = 0; i < 12; ++i) stream.push_back(section(0x80, i, 0, 3000 - 12, static_cast<unsigned char>(i)));
    stream.push_back(section(0x80, 99, 0, 4096 - 12));
    TsPacketizer packetizer(0x30);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream), 4));
    EXPECT_EQ(stream, requester.sections());

    requester.clear();
    requester.refuseBuffers(true);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets({stream[0]})));
    requester.refuseBuffers(false);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets({stream[1]})));
    EXPECT_EQ(std::vector<Bytes>{stream[1]}, requester.sections());
    ZAZ_CancelFilter(f, nullptr);
}

// Packets handed over faster than the bank reads them: one hand-off carrying about three chip
// rings of sections. The ring takes what fits and refuses the rest; what it holds is delivered
// in order, and every refused section is counted as lost by the bank.
TEST_F(SectionFilterBankTest, AHandOffLargerThanTheChipRingDeliversWhatTheRingHoldsAndCountsTheRestAsLost) {
    Requester requester;
    ZAZ_FilterHandle f = request(requester, 0x32);
    ASSERT_NE(nullptr, f);
    ZAZ_FilterBankCounters before;
    zaz_filter_bank_counters(&before);
    std::vector<Bytes> stream;
    for (uint32_t i = 0; i < 200; ++i) stream.push_back(numbered(0x80, 7, i, 100));
    TsPacketizer packetizer(0x32);
    Bytes packets = packetizer.packets(stream);
    input()->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
    ASSERT_TRUE(banktest::waitIdle());
    ZAZ_FilterBankCounters after;
    zaz_filter_bank_counters(&after);
    unsigned lost = after.sectionsLost[2] - before.sectionsLost[2];
    std::vector<Bytes> received = requester.sections();
    // 8 KiB of 112-byte sections: 73 fit.
    EXPECT_EQ(73u, received.size());
    EXPECT_EQ(stream.size(), received.size() + lost);
    EXPECT_EQ(std::vector<Bytes>(stream.begin(), stream.begin() + received.size()), received);
    EXPECT_EQ(0u, after.blocksLost[2] - before.blocksLost[2]);

    // Fed in steps the ring can take, nothing more is lost.
    requester.clear();
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream), 16));
    zaz_filter_bank_counters(&after);
    EXPECT_EQ(lost, after.sectionsLost[2] - before.sectionsLost[2]);
    EXPECT_EQ(stream, requester.sections());
    ZAZ_CancelFilter(f, nullptr);
}

// Waiting for the bank to be idle returns once every section fed has reached the requester.
TEST_F(SectionFilterBankTest, WaitingForIdleReturnsOnceEverySectionFedHasBeenHandedOut) {
    Requester requester;
    ZAZ_FilterHandle f = request(requester, 0x33);
    ASSERT_NE(nullptr, f);
    std::vector<Bytes> stream;
    for (uint32_t i = 0; i < 40; ++i) stream.push_back(numbered(0x80, 9, i, 100));
    TsPacketizer packetizer(0x33);
    Bytes packets = packetizer.packets(stream);
    for (size_t i = 0; i < packets.size(); i += 188 * 8) {
        input()->deliverPackets(&packets[i], static_cast<unsigned>(std::min<size_t>(8, (packets.size() - i) / 188)));
        ASSERT_TRUE(zaz_filter_bank_wait_idle(20000));
        EXPECT_EQ(0u, Demux::instance().heldBytes());
    }
    EXPECT_EQ(stream, requester.sections());
    ZAZ_CancelFilter(f, nullptr);
}

// Each bank has a partition of its own: bank 0 reset again and again while bank 2 streams.
// Resetting also ends the bank's distribution thread.
TEST_F(SectionFilterBankTest, ResettingOneBankLeavesAnotherStreamingAndEndsBothItsThreads) {
    // Bank 2 runs; the names are the first 15 characters, as the system keeps them.
    ASSERT_TRUE(threadCountBecomes("filterbank task", 1));
    ASSERT_TRUE(threadCountBecomes("SA_SectionReady", 1));
    ZAZ_FilterBankHandle bank0 = ZAZ_FilterBankInit(0);
    ASSERT_NE(nullptr, bank0);
    EXPECT_TRUE(threadCountBecomes("filterbank task", 2));
    EXPECT_TRUE(threadCountBecomes("SA_SectionReady", 2));

    Requester streaming;
    ZAZ_FilterHandle f = request(streaming, 0x40);
    ASSERT_NE(nullptr, f);
    std::atomic<bool> done(false);
    std::thread resets([&] {
        Requester other;
        while (!done) {
            ZAZ_FilterBankHandle b = ZAZ_FilterBankInit(0);
            ZAZ_SectionFilterRequest q = other.request(0x40);
            ZAZ_FilterHandle g = ZAZ_RequestFilter(b, &q);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ZAZ_CancelFilter(g, nullptr);
            ZAZ_FilterBankReset(0);
        }
    });
    std::vector<Bytes> stream;
    for (uint32_t i = 0; i < 3000; ++i) stream.push_back(numbered(0x80, 1, i, 200));
    TsPacketizer packetizer(0x40);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream), 8));
    done = true;
    resets.join();
    EXPECT_EQ(stream, streaming.sections());
    ZAZ_FilterBankCounters counters;
    zaz_filter_bank_counters(&counters);
    EXPECT_FALSE(counters.initialised[0]);
    // The reset bank's threads end on their own after the reset returns.
    EXPECT_TRUE(threadCountBecomes("filterbank task", 1));
    EXPECT_TRUE(threadCountBecomes("SA_SectionReady", 1));
    ZAZ_CancelFilter(f, nullptr);
}

// Filters cancelled and requested again while sections stream, on the PIDs of filters left alone:
// the chip filter of a PID moves between the filters sharing it, and still the filters left alone
// lose and repeat nothing, a filter requested again receives each section at most once and in
// order, and when it is all over no block, buffer or chip filter is left behind.
TEST_F(SectionFilterBankTest, CancelAndRestartUnderLoadLoseNothingRepeatNothingAndLeakNothing) {
    Requester steady, steadyCatchAll, churned;
    ZAZ_FilterHandle s1 = request(steady, 0x50, 0x80);
    ZAZ_FilterHandle s2 = request(steadyCatchAll, 0x51);
    ASSERT_TRUE(s1 && s2);
    const uint32_t count = 4000;
    std::vector<Bytes> a, b;
    for (uint32_t i = 0; i < count; ++i) {
        a.push_back(numbered(0x80, 1, i));
        b.push_back(numbered(0x81, 2, i));
    }
    TsPacketizer pa(0x50), pb(0x51);
    Bytes packets;
    for (uint32_t i = 0; i < count; i += 20) {
        Bytes x = pa.packets(std::vector<Bytes>(a.begin() + i, a.begin() + i + 20));
        Bytes y = pb.packets(std::vector<Bytes>(b.begin() + i, b.begin() + i + 20));
        packets.insert(packets.end(), x.begin(), x.end());
        packets.insert(packets.end(), y.begin(), y.end());
    }
    std::atomic<bool> done(false);
    std::atomic<int> cycles(0);
    std::thread churn([&] {
        Requester spare;
        while (!done) {
            // A filter of its own on 0x50 (joining its chain), one sharing 0x51 with a catch-all,
            // and the churned requester's own filter on 0x51 for table 0x81.
            ZAZ_FilterHandle x = request(spare, 0x50, 0x80);
            ZAZ_FilterHandle y = request(spare, 0x51, 0x81, 2);
            ZAZ_FilterHandle z = request(churned, 0x51, 0x81);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            ZAZ_CancelFilter(z, nullptr);
            ZAZ_CancelFilter(x, nullptr);
            ZAZ_CancelFilter(y, nullptr);
            ++cycles;
        }
    });
    ASSERT_TRUE(banktest::pushDrained(input(), packets, 4));
    done = true;
    churn.join();
    EXPECT_GT(cycles.load(), 3);

    // The filters left alone, each on a PID that others joined and left again all the time.
    EXPECT_EQ(a, steady.sections());
    EXPECT_EQ(b, steadyCatchAll.sections());
    // The filter requested again and again: what it got, it got once and in order.
    std::vector<Bytes> churnedGot = churned.sections();
    for (size_t i = 1; i < churnedGot.size(); ++i) ASSERT_LT(numberOf(churnedGot[i - 1]), numberOf(churnedGot[i])) << i;
    for (const Bytes& s : churnedGot) EXPECT_EQ(0x81, s[0]);

    ZAZ_CancelFilter(s1, nullptr);
    ZAZ_CancelFilter(s2, nullptr);
    ZAZ_FilterBankCounters counters;
    zaz_filter_bank_counters(&counters);
    EXPECT_EQ(0u, counters.blocksInUse);
    EXPECT_EQ(0u, counters.filtersInUse[2]);
    EXPECT_EQ(0u, Demux::instance().openPidChannelCount());
}

}  // namespace

namespace {

// A requester that, on its first section, cancels its own filter from inside the call-back and
// tries to request another filter there.
class CancellingRequester : public Requester {
public:
    static void sectionReady(void* user, uint32_t pid, void* buffer) {
        CancellingRequester* self = static_cast<CancellingRequester*>(user);
        Requester::sectionReady(user, pid, buffer);
        if (self->m_cancelled.exchange(true)) return;
        ZAZ_CancelFilter(self->m_filter.load(), nullptr);
        ZAZ_SectionFilterRequest again = self->request(pid);
        self->m_requestedFromCallback = ZAZ_RequestFilter(self->m_bank, &again);
        self->m_restartFromCallback = ZAZ_FilterBankRestart(ZAZ_SOURCE_TS_FILE_PLAYER);
    }

    ZAZ_FilterHandle start(ZAZ_FilterBankHandle bank, unsigned pid) {
        m_bank = bank;
        ZAZ_SectionFilterRequest q = request(pid);
        q.sectionReady = sectionReady;
        m_filter = ZAZ_RequestFilter(bank, &q);
        return m_filter.load();
    }

    std::atomic<ZAZ_FilterHandle> m_filter{nullptr};
    std::atomic<bool> m_cancelled{false};
    ZAZ_FilterBankHandle m_bank = nullptr;
    ZAZ_FilterHandle m_requestedFromCallback = reinterpret_cast<ZAZ_FilterHandle>(1);
    int m_restartFromCallback = -1;
};

// A requester that also posts a notice per section to a queue of its own, as a hub does, and the
// thread that takes them: it counts the times it found its queue empty and waited.
class PostingRequester : public Requester {
public:
    static void sectionReady(void* user, uint32_t pid, void* buffer) {
        Requester::sectionReady(user, pid, buffer);
        ZIDAD_Message notice = {{NOTICE, 0, 0}};
        ZIDAD_MessageSend(static_cast<PostingRequester*>(user)->m_queue, &notice, 0);
    }

    PostingRequester() : m_queue(ZIDAD_MessageQueueCreate(64)), m_thread([this] { run(); }) {}
    ~PostingRequester() {
        ZIDAD_Message end = {{END, 0, 0}};
        ZIDAD_MessageSend(m_queue, &end, -1);
        m_thread.join();
        ZIDAD_MessageQueueDestroy(m_queue);
    }

    ZAZ_FilterHandle start(ZAZ_FilterBankHandle bank, unsigned pid) {
        ZAZ_SectionFilterRequest q = request(pid);
        q.sectionReady = sectionReady;
        return ZAZ_RequestFilter(bank, &q);
    }

    // Waits up to two seconds until the thread has taken that many notices and sleeps in its
    // queue (the system shows the thread asleep once it waits there); true when it does.
    bool asleepAfter(int notices) {
        for (int i = 0; i < 2000; ++i) {
            if (taken == notices && m_waiting && asleep()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::atomic<int> waits{0};
    std::atomic<int> taken{0};

private:
    enum { END = 0, NOTICE = 1 };

    bool asleep() const {
        std::ifstream stat("/proc/self/task/" + std::to_string(m_tid.load()) + "/stat");
        std::string line;
        std::getline(stat, line);
        size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
    }

    void run() {
        m_tid = static_cast<long>(syscall(SYS_gettid));
        ZIDAD_Message message;
        for (;;) {
            m_waiting = true;
            if (!ZIDAD_MessageGet(m_queue, &message, -1)) continue;
            m_waiting = false;
            ++waits;
            do {
                if (message.word[0] == END) return;
                ++taken;
            } while (ZIDAD_MessageGet(m_queue, &message, 0));
        }
    }

    ZIDAD_MessageQueue* m_queue;
    std::atomic<long> m_tid{0};
    std::atomic<bool> m_waiting{false};
    std::thread m_thread;
};

unsigned filtersInUseOnBank2() {
    ZAZ_FilterBankCounters counters;
    zaz_filter_bank_counters(&counters);
    return counters.filtersInUse[2];
}

bool filtersInUseBecome(unsigned expected) {
    for (int i = 0; i < 2000 && filtersInUseOnBank2() != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return filtersInUseOnBank2() == expected;
}

}  // namespace

TEST_F(SectionFilterBankTest, ARequesterCancellingItsOwnFilterFromItsCallBackGetsNoMoreAndItsSlotIsFreed) {
    CancellingRequester requester;
    ASSERT_NE(nullptr, requester.start(m_bank, 0x200));
    std::vector<Bytes> stream;
    for (uint32_t n = 0; n < 6; ++n) stream.push_back(numbered(0x42, 1, n));
    TsPacketizer packetizer(0x200);
    // All six sections in one step: they reach the bank together, and the five after the cancel
    // are never handed out.
    input()->deliverPackets(packetizer.packets(stream).data(), static_cast<unsigned>(packetizer.packets(stream).size() / 188));
    ASSERT_TRUE(banktest::waitIdle());
    ASSERT_TRUE(filtersInUseBecome(0)) << "the cancelled filter's slot is freed after the block";
    EXPECT_EQ(std::vector<Bytes>{stream[0]}, requester.sections());
    EXPECT_EQ(nullptr, requester.m_requestedFromCallback) << "a request from a call-back of the bank is refused";
    EXPECT_EQ(1, requester.m_restartFromCallback) << "a restart from a call-back of the bank is refused";
    // The freed slot serves a new request at once.
    Requester later;
    ZAZ_FilterHandle f = request(later, 0x200);
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    EXPECT_EQ(stream, later.sections());
    ZAZ_CancelFilter(f, nullptr);
}

// A hand-off whose bytes wrap the chip's ring is read as two blocks, the first holding a whole
// section: the distribution thread hands out both blocks queued together in one round, and the
// requester's thread, asleep in its queue, is woken once for the sections of both.
TEST_F(SectionFilterBankTest, TwoBlocksQueuedTogetherWakeTheRequestersThreadOnce) {
    PostingRequester requester;
    ZAZ_FilterHandle f = requester.start(m_bank, 0x34);
    ASSERT_NE(nullptr, f);
    TsPacketizer packetizer(0x34);
    // 6000 bytes into the 8 KiB ring, then 1000 bytes that end before its end and 3000 that cross it.
    std::vector<Bytes> filling = {section(0x80, 1, 0, 3000 - 12, 1), section(0x80, 2, 0, 3000 - 12, 2)};
    std::vector<Bytes> wrapping = {section(0x80, 3, 0, 1000 - 12, 3), section(0x80, 4, 0, 3000 - 12, 4)};
    Bytes packets = packetizer.packets(filling);
    input()->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
    ASSERT_TRUE(banktest::waitIdle());
    ASSERT_TRUE(requester.asleepAfter(2));
    int waits = requester.waits;

    packets = packetizer.packets(wrapping);
    input()->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
    ASSERT_TRUE(banktest::waitIdle());
    ASSERT_TRUE(requester.asleepAfter(4));
    EXPECT_EQ(waits + 1, requester.waits.load());
    std::vector<Bytes> all = filling;
    all.insert(all.end(), wrapping.begin(), wrapping.end());
    EXPECT_EQ(all, requester.sections());
    ZAZ_CancelFilter(f, nullptr);
}

TEST_F(SectionFilterBankTest, TheHolderOfASharedPidCancellingFromItsCallBackHandsThePidOn) {
    CancellingRequester holder;
    Requester other;
    ASSERT_NE(nullptr, holder.start(m_bank, 0x210));
    ZAZ_FilterHandle f = request(other, 0x210);
    ASSERT_NE(nullptr, f);
    std::vector<Bytes> stream;
    for (uint32_t n = 0; n < 4; ++n) stream.push_back(numbered(0x42, 1, n));
    TsPacketizer packetizer(0x210);
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    ASSERT_TRUE(filtersInUseBecome(1));
    ASSERT_TRUE(banktest::pushDrained(input(), packetizer.packets(stream)));
    EXPECT_EQ(std::vector<Bytes>{stream[0]}, holder.sections());
    std::vector<Bytes> twice = stream;
    twice.insert(twice.end(), stream.begin(), stream.end());
    EXPECT_EQ(twice, other.sections()) << "the other filter on the PID loses nothing";
    ZAZ_CancelFilter(f, nullptr);
}
