// The transport stream's section path: buffers from the fixed pool, the consumer that posts each
// section to the engine's queue and drops what does not fit, the message queue's retries, and the
// filter policy over the host's filters.
#include "FakeDiruHost.h"

#include "slx/dsmcc/AnyDsmccPmtProcessor.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/AnyDsmccSessionState.h"
#include "slx/dsmcc/AnyDiruPmtChangeClient.h"
#include "slx/dsmcc/DsmccMessageQueue.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/ReportError.h"
#include "slx/dsmcc/SectionBufferManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace transportstreamtest {

using dsmccfake::FakeDiruHost;

struct RecordingProcessor : AnyDsmccSectionProcessor {
    void processSection(const unsigned char* section, unsigned pid) override {
        pids.push_back(pid);
        // The low 12 bits of bytes 1 and 2 are section_length, which counts what follows the first
        // three bytes. A value of 37 therefore records a whole section of 40 bytes.
        lengths.push_back((((section[1] & 0x0Fu) << 8) | section[2]) + 3);
    }
    std::vector<unsigned> pids, lengths;
};

// The flags are plain members that a test flips after the transport stream was initialised. The
// filter policy must consult them at each operation for the change to take effect.
struct Session : AnyDsmccSessionState {
    bool isDownloadInProgress() const override { return download; }
    ServiceLevelSignal* serviceLevelSignal() override { return nullptr; }
    bool hasCacheExceededLimit() const override { return cacheExceeded; }
    bool download = false;
    bool cacheExceeded = false;
};

struct NoPmts : AnyDiruPmtChangeClient {
    void pmtUpdate(int, const unsigned char*, unsigned, int) override {}
    void pmtRemoved(int) override {}
};

// A DSM-CC section of the table id whose section_length says length - 3.
std::vector<unsigned char> section(unsigned tableId, unsigned length) {
    // The length is that of the whole section and must be at least 3. For 4096 the field holds
    // 4093, or 0xFFD, so bytes 1 and 2 become 0xBF and 0xFD. The remaining bytes stay zero.
    std::vector<unsigned char> s(length, 0);
    s[0] = (unsigned char)tableId;
    s[1] = (unsigned char)(0xB0 | (((length - 3) >> 8) & 0x0F));
    s[2] = (unsigned char)((length - 3) & 0xFF);
    return s;
}

// -1 marks a slot without an association tag. The ten initialisers have to cover kTagSlots,
// because further slots would be filled with 0, not -1.
int noTags[ElementaryStream::kTagSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

std::unique_ptr<ElementaryStream> stream(unsigned pid, int type, bool descriptors = false) {
    return std::unique_ptr<ElementaryStream>(
        new ElementaryStream(pid, true, 1, type, noTags, false, false, descriptors, 0));
}

// Runs every queued message as the engine thread does; the number run.
unsigned drain(DsmccMessageQueue& queue) {
    ZIDAD_Message message;
    unsigned n = 0;
    // A wait of 0 ends the loop as soon as the queue is empty. Messages of other kinds are counted
    // too but not delivered, and the processor runs on the calling thread.
    while (queue.receiveMessage(message, 0)) {
        if (message.word[0] == kDsmccSectionArrived) DsmccSectionConsumer::deliver(message);
        ++n;
    }
    return n;
}

class TransportStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(buffers.initialise());
        // The pool lends 96 buffers, so the queue has room for a message for each of them besides
        // 150 others.
        ASSERT_TRUE(queue.initialise(150 + 96));
        ASSERT_TRUE(ts.initialise(&processor, pmts, queue, session));
        ts.getElementaryStreamList().push_back(stream(0x100, 4));
        ts.getElementaryStreamList().push_back(stream(0x101, 6));
        ts.getElementaryStreamList().push_back(stream(0x102, 0, true));  // stream descriptors only
        ts.getElementaryStreamList().push_back(stream(0x103, 2));        // SSU with UNT
    }
    std::set<unsigned> filteredPids() {
        std::set<unsigned> pids;
        // The set hides two filters on one PID; a test that must rule out duplicates also checks
        // the number of filters.
        for (auto& f : host.filters()) pids.insert(f.description.pid);
        return pids;
    }

    // The order matters: the buffers and the transport stream take the host by reference, and the
    // transport stream, being last, is destroyed first, while everything it was given still
    // exists.
    FakeDiruHost host;
    SectionBufferManager buffers{host};
    DsmccMessageQueue queue;
    RecordingProcessor processor;
    Session session;
    NoPmts pmts;
    DsmccTransportStream ts{0, buffers, host};
};

TEST_F(TransportStreamTest, HooverAlwaysFiltersEveryDataStreamWhole) {
    EXPECT_TRUE(ts.startHooverAlwaysForAllSections());
    // Of the four streams just those of type 4 and 6 are filtered. The one with stream descriptors
    // only and the one of type 2 stay out.
    EXPECT_EQ((std::set<unsigned>{0x100, 0x101}), filteredPids());
    for (auto& f : host.filters()) {
        EXPECT_EQ(1, f.description.tableIdAny);
        EXPECT_EQ(1, f.description.extensionAny);
        EXPECT_EQ(1, f.description.versionAny);
        EXPECT_EQ(ts.sectionConsumer(), f.description.userData);
    }
}

// With target-specific modules off and the cache under its limit, only the hoover-always filters
// stay in place whatever the carousel asks.
TEST_F(TransportStreamTest, TargetedOperationsChangeNothingWhileHooverAlways) {
    ts.startHooverAlwaysForAllSections();
    unsigned before = host.requests;
    EXPECT_TRUE(ts.startHooverForControlSections());
    EXPECT_TRUE(ts.startHooverForAllSections());
    EXPECT_FALSE(ts.stopHooverForSections());
    EXPECT_TRUE(ts.startTargettingForModuleSections(7, 0x100));
    EXPECT_FALSE(ts.stopTargettingForModuleSections(0x100));
    // Comparing requests and cancels, not just the resulting PIDs, also catches a filter that was
    // cancelled and requested again.
    EXPECT_EQ(before, host.requests);
    EXPECT_EQ(0u, host.cancels);
    EXPECT_EQ((std::set<unsigned>{0x100, 0x101}), filteredPids());
}

TEST_F(TransportStreamTest, DownloadTargetsOneModulesBlocks) {
    ts.startHooverAlwaysForAllSections();
    session.download = true;
    // With a download in progress the two whole-stream filters give way to a single one. Table id
    // 0x3C carries the download data blocks, whose table id extension is the module id, so the
    // filter passes blocks of module 0x0203 alone.
    EXPECT_TRUE(ts.startTargettingForModuleSections(0x0203, 0x101));
    auto filters = host.filters();
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(0x101u, filters[0].description.pid);
    EXPECT_EQ(0, filters[0].description.tableIdAny);
    EXPECT_EQ(0x3Cu, filters[0].description.tableId);
    EXPECT_EQ(0, filters[0].description.extensionAny);
    EXPECT_EQ(0x0203u, filters[0].description.tableIdExtension);
}

TEST_F(TransportStreamTest, CacheOverLimitCollectsControlSectionsOnly) {
    ts.startHooverAlwaysForAllSections();
    session.cacheExceeded = true;
    // Table id 0x3B carries the DSM-CC control messages. Each of the two data streams gets one
    // such filter in place of its whole-stream one, and stopping now succeeds and leaves no
    // filter, unlike the stop while hoover-always holds.
    EXPECT_TRUE(ts.startHooverForControlSections());
    auto filters = host.filters();
    ASSERT_EQ(2u, filters.size());
    for (auto& f : filters) {
        EXPECT_EQ(0, f.description.tableIdAny);
        EXPECT_EQ(0x3Bu, f.description.tableId);
    }
    EXPECT_TRUE(ts.stopHooverForSections());
    EXPECT_TRUE(host.filters().empty());
}

TEST_F(TransportStreamTest, SuspendingTwiceAndResumingOnceResumesTheFilters) {
    ts.startHooverAlwaysForAllSections();
    EXPECT_TRUE(ts.suspendFilters(nullptr));
    // Suspension is a state and not a count: the second call succeeds without needing a second
    // resume.
    EXPECT_TRUE(ts.suspendFilters(nullptr));
    EXPECT_TRUE(host.filters().empty());
    EXPECT_TRUE(ts.startHooverAlwaysForAllSections());  // suspended: nothing started
    EXPECT_TRUE(host.filters().empty());
    EXPECT_TRUE(ts.resumeHooverAlwaysFilters(nullptr, false));
    EXPECT_FALSE(ts.isFilteringSuspended());
    EXPECT_EQ((std::set<unsigned>{0x100, 0x101}), filteredPids());
    EXPECT_FALSE(ts.resumeHooverAlwaysFilters(nullptr, false));  // not suspended
}

TEST_F(TransportStreamTest, RefusedFilterMakesTheOperationFailAndTheNextOneRetries) {
    host.refusedPids.insert(0x101);
    EXPECT_FALSE(ts.startHooverAlwaysForAllSections());
    EXPECT_EQ((std::set<unsigned>{0x100}), filteredPids());
    host.refusedPids.clear();
    // The first attempt left the filter on 0x100 in place. The retry must add just the missing
    // 0x101, which the count of 2 below confirms.
    EXPECT_TRUE(ts.startHooverAlwaysForAllSections());
    EXPECT_EQ((std::set<unsigned>{0x100, 0x101}), filteredPids());
    EXPECT_EQ(2u, host.filters().size());
}

TEST_F(TransportStreamTest, StreamLookups) {
    EXPECT_EQ(nullptr, ts.getElementaryStream(0));
    EXPECT_EQ(0x101u, ts.getElementaryStream(0x101)->GetPid());
    unsigned pid = 0;
    EXPECT_FALSE(ts.getBootPid(pid));
    ts.getElementaryStream(0x101)->setBootPid(true);
    EXPECT_TRUE(ts.getBootPid(pid));
    EXPECT_EQ(0x101u, pid);
    // No stream carries tag 0x65. The answer 0x2000 lies one past the largest 13-bit PID, so it
    // cannot be mistaken for a real stream.
    EXPECT_EQ(0x2000u, ts.lookupAssociationTagInPmt(0x65, true));
}

TEST_F(TransportStreamTest, SectionsReachTheProcessorOnTheEngineThreadAndBuffersReturn) {
    ts.startHooverAlwaysForAllSections();
    EXPECT_EQ(1u, host.deliver(0x100, section(0x3B, 40)));
    EXPECT_EQ(1u, host.deliver(0x101, section(0x3C, 4096)));
    // Arrival merely queues the sections. Their buffers stay lent until the drain has run the
    // processor, after which the count falls to 0.
    EXPECT_EQ(2u, buffers.buffersInUse());
    EXPECT_EQ(2u, drain(queue));
    EXPECT_EQ((std::vector<unsigned>{0x100, 0x101}), processor.pids);
    EXPECT_EQ((std::vector<unsigned>{40, 4096}), processor.lengths);
    EXPECT_EQ(0u, buffers.buffersInUse());
}

// A section whose section_length claims more than the 4096 bytes lent is dropped at the consumer,
// before any parser sees it; its buffer returns at once.
TEST_F(TransportStreamTest, SectionLongerThanTheLentBufferIsDropped) {
    DsmccSectionConsumer consumer(buffers, &processor, queue);
    unsigned char* buffer = consumer.requestBuffer(4096);
    ASSERT_NE(nullptr, buffer);
    buffer[0] = 0x3C;
    buffer[1] = 0xBF;  // section_length 0xFFF: 4098 bytes
    buffer[2] = 0xFF;
    consumer.sectionReady(0x100, buffer);
    EXPECT_EQ(0u, buffers.buffersInUse());
    EXPECT_EQ(0u, drain(queue));
    EXPECT_TRUE(processor.pids.empty());
}

TEST_F(TransportStreamTest, BufferRequestsAboveTheBlockSizeOrBeyondThePoolGiveNull) {
    EXPECT_EQ(nullptr, buffers.requestBuffer(4097));
    std::vector<unsigned char*> lent;
    // A loan takes a whole block whatever size is asked for, so after 96 loans even a request for
    // 10 bytes gets null.
    for (unsigned i = 0; i < 96; ++i) lent.push_back(buffers.requestBuffer(4096));
    for (unsigned char* b : lent) EXPECT_NE(nullptr, b);
    EXPECT_EQ(nullptr, buffers.requestBuffer(10));
    for (unsigned char* b : lent) buffers.returnBuffer(b);
    buffers.returnBuffer(nullptr);
    EXPECT_EQ(0u, buffers.buffersInUse());
}

TEST(DsmccMessageQueueTest, FullQueueDropsSectionsAtOnceAndReportsOtherMessages) {
    FakeDiruHost host;
    SectionBufferManager buffers(host);
    ASSERT_TRUE(buffers.initialise());
    DsmccMessageQueue queue;
    // With room for one message, the first section fills the queue and keeps its buffer, while the
    // second has to give its buffer back on the spot.
    ASSERT_TRUE(queue.initialise(1));
    RecordingProcessor processor;
    DsmccSectionConsumer consumer(buffers, &processor, queue);
    for (int i = 0; i < 2; ++i) {
        unsigned char* b = consumer.requestBuffer(20);
        auto s = section(0x3B, 20);
        std::copy(s.begin(), s.end(), b);
        consumer.sectionReady(0x200, b);
    }
    EXPECT_EQ(1u, buffers.buffersInUse());  // the second section found no room and was dropped
    // The count is shared by the whole process, so the test compares it with its value just before
    // the send. A message that is not a section must fail and add exactly one report.
    unsigned reported = ReportError::count(2);
    ZIDAD_Message other{{kDsmccPmtRemoved, 1, 0}};
    EXPECT_FALSE(queue.sendMessage(other, 0));
    EXPECT_EQ(reported + 1, ReportError::count(2));
    EXPECT_EQ(1u, drain(queue));
    EXPECT_EQ(0u, buffers.buffersInUse());
}

// Sections pour in from two section threads while the engine thread processes some and flushes
// others, as around a service change: every lent buffer comes back.
TEST(DsmccSectionBurstTest, EveryLentBufferReturnsUnderFlushes) {
    FakeDiruHost host;
    SectionBufferManager buffers(host);
    ASSERT_TRUE(buffers.initialise());
    DsmccMessageQueue queue;
    ASSERT_TRUE(queue.initialise(150 + 96));
    RecordingProcessor processor;
    DsmccSectionConsumer consumer(buffers, &processor, queue);
    std::atomic<bool> stop{false};
    auto feed = [&](unsigned pid) {
        auto s = section(0x3C, 1000);
        for (int i = 0; i < 3000; ++i) {
            unsigned char* b = consumer.requestBuffer(1000);
            // The two threads can empty the pool faster than the engine refills it. A null buffer
            // uses up that round, so a thread may send fewer than 3000 sections.
            if (!b) {
                std::this_thread::yield();
                continue;
            }
            std::copy(s.begin(), s.end(), b);
            consumer.sectionReady(pid, b);
        }
    };
    std::thread engine([&] {
        ZIDAD_Message message;
        unsigned n = 0;
        for (;;) {
            if (!queue.receiveMessage(message, 5)) {
                if (stop.load()) break;
                continue;
            }
            // Every third message is discarded, as a flush does, and the others are delivered.
            // Both ways have to return the buffer.
            if (++n % 3 == 0)
                DsmccSectionConsumer::discard(message);
            else
                DsmccSectionConsumer::deliver(message);
        }
    });
    std::thread a(feed, 0x300u), b(feed, 0x301u);
    a.join();
    b.join();
    stop = true;
    engine.join();
    EXPECT_EQ(0u, buffers.buffersInUse());
}

}  // namespace transportstreamtest
