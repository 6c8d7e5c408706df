// The filter bank adapter and the section filter pool over the file player's bank: patterns to
// porting-layer requests, the pool's filter entries across suspend and resume, its buffers and the
// hub queue the sections travel on.
#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/tables/RawSection.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/SectionMatchPattern.h"
#include "slx/acquisition/SectionMessage.h"
#include "tests/porting/media/FilterBankTestSupport.h"
#include "tests/slx/acquisition/HubTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include <map>

namespace {

using hubtest::Bytes;

Bytes section(unsigned tid, unsigned tidxt, unsigned version, unsigned bodyBytes) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tidxt;
    h.version = version;
    return testsection::make(h, Bytes(bodyBytes, 0x33));
}

class SectionFilterPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
        ASSERT_TRUE(m_queue.initialise(4));
    }
    void TearDown() override { drain(); }

    // Plays sections of a PID into the file player's input and lets the bank deliver them. The
    // PID's continuity counter runs on from one call to the next, so that no packet of a later
    // call looks like a repeat of the one before.
    void play(unsigned pid, const std::vector<Bytes>& sections) {
        testsupport::TsPacketizer& packetizer = m_packetizers.emplace(pid, testsupport::TsPacketizer(pid)).first->second;
        ASSERT_TRUE(banktest::pushDrained(Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER), packetizer.packets(sections)));
    }

    // The sections waiting in the queue, each buffer given back to its pool.
    std::vector<Bytes> drain() {
        std::vector<Bytes> out;
        while (AnyMessage* m = m_queue.receive(0)) {
            EXPECT_EQ(SectionMessage::MessageType, m->type());
            SectionMessage* s = static_cast<SectionMessage*>(m);
            RawSection raw(s->pid(), s->data());
            out.emplace_back(s->data(), s->data() + raw.length());
            s->filterPool()->releaseBuffer(s->data());
            delete m;
        }
        return out;
    }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    MessageQueue m_queue;
    std::map<unsigned, testsupport::TsPacketizer> m_packetizers;
};

TEST_F(SectionFilterPoolTest, AdapterRefusesWhatThePortingLayerRefusesAndLeaksNoHandle) {
    hubtest::RecordingClient unused;
    SectionFilterPool pool(m_bank, m_queue, "test", 1024, 4);
    ASSERT_TRUE(pool.initialise("test"));
    EXPECT_EQ(nullptr, m_bank.requestFilter(SectionMatchPattern(8192), &pool));
    class OtherPattern : public AnySectionMatchPattern {
    public:
        int type() const override { return 1; }
    };
    EXPECT_EQ(nullptr, m_bank.requestFilter(OtherPattern(), &pool));
    AnyFilterBank::FilterHandle* handle = m_bank.requestFilter(SectionMatchPattern(0x20, 0x42, 7), &pool);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(m_bank.filterBankHandle(), handle->bankHandle);
    m_bank.cancelFilter(handle);
    m_bank.cancelFilter(nullptr);

    // A bank that never initialised has no porting-layer bank: every request fails.
    FilterBank never(ZAZ_SOURCE_RECORDING_PLAYBACK);
    EXPECT_EQ(nullptr, never.filterBankHandle());
    EXPECT_EQ(nullptr, never.requestFilter(SectionMatchPattern(0x20), &pool));
}

TEST_F(SectionFilterPoolTest, PatternsReachTheBankAndSectionsTheQueue) {
    SectionFilterPool pool(m_bank, m_queue, "test", 1024, 8);
    ASSERT_TRUE(pool.initialise("test"));
    EXPECT_FALSE(pool.setupFilter(0x20, 0x42, -1, -1)) << "a new pool is suspended";
    pool.resume();
    EXPECT_FALSE(pool.setupFilter(-1, 0x42, -1, -1));
    ASSERT_TRUE(pool.setupFilter(0x20, 0x42, 5, 3));
    EXPECT_TRUE(pool.filterExist(0x20, 0x42, 5));
    EXPECT_FALSE(pool.filterExist(0x20, 0x42, -1));
    std::vector<Bytes> stream = {section(0x42, 5, 3, 10), section(0x42, 5, 4, 10), section(0x42, 6, 4, 10), section(0x46, 5, 4, 10)};
    play(0x20, stream);
    EXPECT_EQ(std::vector<Bytes>{stream[1]}, drain()) << "table 0x42, extension 5, any version but 3";
    EXPECT_EQ(0u, pool.buffersLent());
    pool.cancelFilter(-1, -1, -1);
}

TEST_F(SectionFilterPoolTest, CancelRemovesMatchingEntriesAndRestartRequestsEachAgain) {
    hubtest::RefusingFilterBank bank(m_bank);
    SectionFilterPool pool(bank, m_queue, "test", 1024, 8);
    ASSERT_TRUE(pool.initialise("test"));
    pool.resume();
    ASSERT_TRUE(pool.setupFilter(0x20, 0x42, -1, -1));
    ASSERT_TRUE(pool.setupFilter(0x20, 0x4A, -1, -1));
    ASSERT_TRUE(pool.setupFilter(0x21, 0x02, 7, -1));
    ASSERT_TRUE(pool.setupFilter(0x22, 0x02, 8, -1));
    EXPECT_EQ(4, bank.openFilters());
    pool.cancelFilter(0x20, -1, -1);
    EXPECT_EQ(2u, pool.entryCount());
    EXPECT_EQ(2, bank.openFilters());
    EXPECT_TRUE(pool.restartFilters());
    EXPECT_EQ(2, bank.openFilters());
    bank.refuse(0x22);
    EXPECT_FALSE(pool.restartFilters()) << "one request refused";
    EXPECT_EQ(2u, pool.entryCount()) << "the refused entry is kept with no filter";
    EXPECT_EQ(1, bank.openFilters());
    pool.cancelFilter(-1, -1, -1);
    EXPECT_EQ(0u, pool.entryCount());
    EXPECT_EQ(0, bank.openFilters());
}

// A filter cancelled while the pool is suspended stays cancelled when the pool resumes; the
// others come back.
TEST_F(SectionFilterPoolTest, CancelWhileSuspendedStaysCancelledAfterResume) {
    hubtest::RefusingFilterBank bank(m_bank);
    SectionFilterPool pool(bank, m_queue, "test", 1024, 8);
    ASSERT_TRUE(pool.initialise("test"));
    pool.resume();
    ASSERT_TRUE(pool.setupFilter(0x20, 0x42, -1, -1));
    ASSERT_TRUE(pool.setupFilter(0x21, 0x02, 7, -1));
    pool.suspend();
    EXPECT_EQ(0, bank.openFilters());
    EXPECT_FALSE(pool.restartFilters());
    EXPECT_FALSE(pool.setupFilter(0x23, 0x02, 9, -1)) << "nothing is set up while suspended";
    pool.cancelFilter(0x20, -1, -1);
    pool.resume();
    EXPECT_FALSE(pool.filterExist(0x20, 0x42, -1));
    EXPECT_TRUE(pool.filterExist(0x21, 0x02, 7));
    EXPECT_EQ(1, bank.openFilters());
    play(0x20, {section(0x42, 1, 0, 10)});
    EXPECT_TRUE(drain().empty());
    pool.cancelFilter(-1, -1, -1);
    EXPECT_EQ(0, bank.openFilters());
}

// Sections still queued when every filter is cancelled, the pool suspended or its filters
// restarted came from before (another multiplex, perhaps): the hub is told they are not current.
// Cancelling one filter among others leaves the queued sections current.
TEST_F(SectionFilterPoolTest, SectionsQueuedBeforeAResetAreNotCurrent) {
    struct Case {
        const char* reset;
        bool current;
    };
    const Case cases[] = {{"none", true}, {"cancel one", true}, {"cancel all", false}, {"suspend", false}, {"restart", false}};
    for (const Case& c : cases) {
        SectionFilterPool pool(m_bank, m_queue, "test", 1024, 8);
        ASSERT_TRUE(pool.initialise("test"));
        pool.resume();
        ASSERT_TRUE(pool.setupFilter(0x20, 0x42, -1, -1));
        play(0x20, {section(0x42, 1, 0, 10)});
        std::string reset = c.reset;
        if (reset == "cancel one") pool.cancelFilter(0x21, -1, -1);
        if (reset == "cancel all") pool.cancelFilter(-1, -1, -1);
        if (reset == "suspend") pool.suspend();
        if (reset == "restart") pool.restartFilters();
        AnyMessage* m = m_queue.receive(0);
        ASSERT_NE(nullptr, m) << c.reset;
        SectionMessage* queued = static_cast<SectionMessage*>(m);
        EXPECT_EQ(c.current, pool.isCurrent(*queued)) << c.reset;
        pool.releaseBuffer(queued->data());
        delete m;
        if (reset == "suspend") pool.resume();
        // What the filters deliver afterwards is current again.
        if (reset != "cancel all") {
            drain();
            play(0x20, {section(0x42, 2, 0, 10)});
            m = m_queue.receive(0);
            ASSERT_NE(nullptr, m) << c.reset;
            EXPECT_TRUE(pool.isCurrent(*static_cast<SectionMessage*>(m))) << c.reset;
            pool.releaseBuffer(static_cast<SectionMessage*>(m)->data());
            delete m;
        }
        pool.cancelFilter(-1, -1, -1);
        drain();
    }
}

TEST_F(SectionFilterPoolTest, TooLongSectionsAndAFullQueueLoseSectionsButNoBuffer) {
    SectionFilterPool pool(m_bank, m_queue, "test", 1024, 8);
    ASSERT_TRUE(pool.initialise("test"));
    EXPECT_EQ(nullptr, pool.getBuffer(1025));
    unsigned char* buffer = pool.getBuffer(1024);
    ASSERT_NE(nullptr, buffer);
    pool.unusedBuffer(buffer);
    pool.resume();
    ASSERT_TRUE(pool.setupFilter(0x20, -1, -1, -1));
    std::vector<Bytes> stream;
    for (unsigned i = 0; i < 10; ++i) stream.push_back(section(0x42, i, 0, 100));
    stream.push_back(section(0x42, 99, 0, 1025 - 12));  // 1025 bytes: longer than a buffer
    play(0x20, stream);
    EXPECT_EQ(4u, pool.buffersLent()) << "four sections wait in the queue of four; the rest came back";
    EXPECT_EQ(8u, pool.sectionsLost()) << "six to the full queue, two too long";
    std::vector<Bytes> got = drain();
    EXPECT_EQ(std::vector<Bytes>(stream.begin(), stream.begin() + 4), got);
    EXPECT_EQ(0u, pool.buffersLent());
    pool.cancelFilter(-1, -1, -1);
}

// Waiting until no buffer is lent: it times out while the queue holds sections and returns once
// a consumer on another thread has given the last one back.
TEST_F(SectionFilterPoolTest, WaitingUntilNoBufferIsLentEndsWhenTheLastComesBack) {
    SectionFilterPool pool(m_bank, m_queue, "test", 1024, 8);
    ASSERT_TRUE(pool.initialise("test"));
    EXPECT_TRUE(pool.waitUntilNoneLent(0));
    pool.resume();
    ASSERT_TRUE(pool.setupFilter(0x21, -1, -1, -1));
    play(0x21, {section(0x42, 1, 0, 100), section(0x42, 2, 0, 100)});
    EXPECT_EQ(2u, pool.buffersLent());
    EXPECT_FALSE(pool.waitUntilNoneLent(20));
    std::vector<Bytes> got;
    std::thread consumer([&] { got = drain(); });
    EXPECT_TRUE(pool.waitUntilNoneLent(20000));
    consumer.join();
    EXPECT_EQ(2u, got.size());
    pool.cancelFilter(-1, -1, -1);
}

}  // namespace
