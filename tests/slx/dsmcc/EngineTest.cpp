// The DSM-CC engine on its thread: a service change makes the service's carousel streams the
// filtered ones, sections of the captures mount the carousels and complete their modules as the
// carousel reader does, the MHEG boot application is found, and service changes and suspensions
// during section bursts return every lent buffer.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "dsmcc_src/Module.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DiruEntryPoints.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/MhegAvailability.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace enginetest {

using dsmccfake::FakeDiruHost;
using Bytes = std::vector<unsigned char>;
using testsection::operator+;

using dsmcccaptures::capture;
using dsmcccaptures::pmtOf;

class EngineTest : public dsmccfake::DsmccEngineFixture {};

TEST_F(EngineTest, CaptureServiceMountsItsMhegCarouselAndFindsTheBootApplication) {
    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes pmt = pmtOf(ts, 4352);
    ASSERT_FALSE(pmt.empty());
    engine.serviceChanging(0, 7, nullptr, false);
    ASSERT_EQ(1u, host.pmtCallbacks.count(0));
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x1C21, 0x1C33}; }, kWaitMs));
    unsigned bootPid = 0;
    ASSERT_TRUE(engine.getMhegBootPid(bootPid));
    EXPECT_EQ(0x1C21u, bootPid);

    auto sections = testsupport::reassembleSections(ts, {0x1C21, 0x1C33});
    feed(sections, 2);
    quiesce();

    std::string path;
    int index = -1;
    ASSERT_TRUE(testsupport::waitFor([&] { return mheg.lastBootApplication(path, index); }, kWaitMs));
    EXPECT_EQ("/a", path);
    EXPECT_EQ(7, index);

    // The reader of the carousel's modules, fed the same sections twice.
    CacheManager cache;
    cache.Reset();
    dsmcctest::TestCarousel reader(cache, 4, 1);
    reader.associations[0x65] = 0x1C21;
    reader.associations[0x77] = 0x1C33;
    reader.assembler(0x1C21).setBootPid(true);
    reader.assembler(0x1C33);
    for (int loop = 0; loop < 2; ++loop)
        for (const auto& s : sections) reader.feed(s.pid, s.bytes);

    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(4, session->carousel().getMountedCarouselType());
    EXPECT_EQ(1u, session->carousel().getCarouselId());
    unsigned complete = 0, readerComplete = 0;
    for (unsigned pid : {0x1C21u, 0x1C33u}) {
        ElementaryStream* stream = session->transportStream().getElementaryStream(pid);
        ASSERT_NE(nullptr, stream);
        for (auto& m : reader.assemblers()[pid]->modules()) {
            Module* mine = stream->FindModule(m.first);
            ASSERT_NE(nullptr, mine) << m.first << " pid " << pid << " reader " << m.second->GetPercentageComplete() << " of " << reader.assemblers()[pid]->moduleCount() << " mine " << stream->moduleCount();
            EXPECT_EQ(m.second->GetPercentageComplete(), mine->GetPercentageComplete()) << m.first;
            EXPECT_EQ(m.second->GetModuleSize(), mine->GetModuleSize()) << m.first;
            if (mine->GetPercentageComplete() == 100) {
                ++complete;
                ASSERT_TRUE(mine->UncompressModule());
                ASSERT_TRUE(m.second->UncompressModule());
                ASSERT_EQ(m.second->GetInflatedSize(), mine->GetInflatedSize());
                EXPECT_TRUE(std::equal(mine->inflatedBytes(), mine->inflatedBytes() + mine->GetInflatedSize(),
                                       m.second->inflatedBytes()))
                    << m.first;
            }
            if (m.second->GetPercentageComplete() == 100) ++readerComplete;
        }
        EXPECT_EQ(reader.assemblers()[pid]->moduleCount(), stream->moduleCount()) << pid;
    }
    EXPECT_EQ(readerComplete, complete);
    EXPECT_EQ(50u, complete);  // 49 on the boot stream, 1 on 0x1C33
}

// Once the boot application has ended (the MHEG engine asks when its application quits), a new
// search finds it again in the carousel still mounted, once the service's PMT comes back.
TEST_F(EngineTest, ASearchAfterTheBootApplicationEndedFindsItAgain) {
    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes pmt = pmtOf(ts, 4352);
    ASSERT_FALSE(pmt.empty());
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x1C21, 0x1C33}; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C21, 0x1C33}), 2);
    quiesce();
    auto boots = [&] {
        size_t count = 0;
        for (const auto& post : mheg.posts()) count += post.kind == "boot" ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return boots() == 1; }, kWaitMs));

    const size_t asked = host.pmtRequests.size();
    engine.searchForMhegBootApp(nullptr);
    ASSERT_EQ(asked + 1, host.pmtRequests.size());
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return boots() == 2; }, kWaitMs));
    std::string path;
    int index = -1;
    ASSERT_TRUE(mheg.lastBootApplication(path, index));
    EXPECT_EQ("/a", path);
    EXPECT_EQ(7, index);
    // The PMT again without a search asked for: no third boot.
    deliverPmt(pmt);
    quiesce();
    EXPECT_EQ(2u, boots());
}

TEST_F(EngineTest, ObjectCarouselBehindABuiltPmtMountsAsType6) {
    Bytes ts = capture("dsmcc-object-carousel-complete.ts");
    Bytes pmt = dsmcccaptures::objectCarouselPmt();
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x076A}; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x076A}), 2);
    quiesce();
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(6, session->carousel().getMountedCarouselType());
    ElementaryStream* stream = session->transportStream().getElementaryStream(0x076A);
    ASSERT_NE(nullptr, stream);
    for (unsigned id = 1; id <= 3; ++id) {
        Module* module = stream->FindModule(id);
        ASSERT_NE(nullptr, module) << id;
        EXPECT_EQ(100u, module->GetPercentageComplete()) << id;
    }
}

// Sections pour in while services change and filtering is suspended and resumed as a scan does:
// old sections are flushed unprocessed, every lent buffer comes back, and the filters come back.
TEST_F(EngineTest, ServiceChangesAndSuspensionsDuringBurstsReturnEveryBuffer) {
    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes pmt = pmtOf(ts, 4352);
    auto sections = testsupport::reassembleSections(ts, {0x1C21});
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));
    std::atomic<bool> stop{false};
    std::thread burst([&] {
        while (!stop.load())
            for (size_t i = 0; i < sections.size() && !stop.load(); ++i) host.deliver(0x1C21, sections[i].bytes);
    });
    for (int round = 0; round < 6; ++round) {
        engine.serviceChanging(0, round % 2 ? 8 : 7, nullptr, false);
        deliverPmt(pmt);
        engine.suspendFiltering(0);
        engine.resumeFiltering(0);
    }
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x1C21, 0x1C33}; }, kWaitMs));
    stop = true;
    burst.join();
    quiesce();
    EXPECT_EQ(0u, engine.sectionBuffers().buffersInUse());
    EXPECT_FALSE(engine.isServiceChangeInProgress());
}

}  // namespace enginetest

namespace enginetest {

// The session's housekeeping counts on the 32-bit millisecond clock across its wrap after 49.7
// days: checks stay due by elapsed time, not by comparing whole seconds.
TEST_F(EngineTest, HousekeepingSurvivesTheClockWrap) {
    engine.serviceChanging(0, 7, nullptr, false);
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    const ZIDAD_Time_t t0 = 4294966000u;  // 1.296 s before the wrap
    EXPECT_TRUE(session->anyHouseKeepingNeeded(t0));
    session->doHouseKeeping(t0);
    EXPECT_FALSE(session->anyHouseKeepingNeeded(t0 + 500));
    EXPECT_TRUE(session->anyHouseKeepingNeeded(ZIDAD_TimeAdd(t0, 2500)));  // after the wrap
    session->doHouseKeeping(ZIDAD_TimeAdd(t0, 2500));
    EXPECT_FALSE(session->anyHouseKeepingNeeded(ZIDAD_TimeAdd(t0, 2600)));
    EXPECT_TRUE(session->anyHouseKeepingNeeded(ZIDAD_TimeAdd(t0, 7600)));
}

}  // namespace enginetest

namespace enginetest {

// While the UI holds filtering suspended, a resume from service selection or a scan does nothing.
TEST_F(EngineTest, UiSuspensionHoldsUntilTheUiResumes) {
    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmtOf(ts, 4352));
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().size() == 2; }, kWaitMs));
    DiruEntryPoints entryPoints(engine);
    EXPECT_EQ(1, entryPoints.suspendFilteringByUI(0));
    EXPECT_TRUE(filteredPids().empty());
    EXPECT_EQ(1, entryPoints.resumeFiltering(0));  // nothing posted
    EXPECT_TRUE(engine.isFilteringSuspended(0));
    EXPECT_EQ(1, entryPoints.resumeFilteringByUI(0));
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().size() == 2; }, kWaitMs));
}

TEST(DiruEntryPointsTest, SelectionWordsGiveTheCarouselOptions) {
    struct Case {
        DIRU_ServiceSelectionParameters words;
        int selection;
        int value;
        bool keep;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0, false},
        {{0, 1, 1, 0}, 5, 0, true},
        {{0, 0, 2, 0}, 2, 0, false},
        {{0, 0, 3, 42}, 6, 42, false},
        {{0, 0, 9, 0}, 0, 0, false},
    };
    for (auto& c : cases) {
        DsmccCarouselSelectionOptions options = DiruEntryPoints::optionsOf(c.words);
        EXPECT_EQ(c.selection, options.selection());
        EXPECT_EQ(c.value, options.value());
        EXPECT_EQ(c.keep, options.keepApplicationRunning());
    }
}

}  // namespace enginetest

namespace enginetest {

TEST(MhegAvailabilityTest, ForcingAndAvailability) {
    MhegAvailability availability;
    EXPECT_TRUE(availability.notify(0));   // forcing
    EXPECT_TRUE(availability.notify(3));   // not available, still forcing
    EXPECT_FALSE(availability.notify(1));  // forcing ends: not available
    EXPECT_TRUE(availability.notify(2));
    EXPECT_TRUE(availability.notify(1));
}

}  // namespace enginetest

namespace enginetest {

unsigned terminatePosts(MhegPostRecorder& mheg, int value) {
    unsigned n = 0;
    for (const auto& post : mheg.posts())
        if (post.kind == "terminate" && post.value == value) ++n;
    return n;
}

// A service change whose post the full control queue refused must not leave the change flag set:
// the profile reset after it still restarts the service session.
TEST_F(EngineTest, AFailedServiceChangePostClearsTheChangeFlag) {
    engine.serviceChanging(0, 7, nullptr, false);
    engine.refuseControlMessagesForTest(true);
    engine.serviceChanging(0, 8, nullptr, false);
    engine.refuseControlMessagesForTest(false);
    EXPECT_FALSE(engine.isServiceChangeInProgress());
    unsigned before = terminatePosts(mheg, 0);
    engine.useDsmccForMhegFileSystem(!engine.usingDsmccForMhegFileSystem());
    // The profile reset's change ends the application as for a profile, not a new service.
    EXPECT_EQ(before + 1, terminatePosts(mheg, 0));
    ZidadMutexLock lock(engine.mainMutex());
    ASSERT_NE(nullptr, engine.serviceSession());
    EXPECT_EQ(7, engine.serviceSession()->currentServiceIndex());
}

}  // namespace enginetest

namespace enginetest {

// The engine's own edge cases: a second start of the same engine or of another while one runs is
// refused; a source without a session suspends nothing; the same file-system profile again resets
// nothing; a message of an unknown code is dropped; a terminate overtakes queued sections, whose
// buffers all come back unprocessed.
TEST_F(EngineTest, EdgeCasesOfTheEngine) {
    EXPECT_FALSE(engine.initialise());
    {
        FakeDiruHost otherHost;
        MhegPostRecorder otherMheg;
        QuoltDsmcc other(otherHost, otherMheg, true);
        EXPECT_FALSE(other.initialise());
    }
    EXPECT_EQ(&engine, QuoltDsmcc::instance());
    EXPECT_EQ(0, engine.suspendFiltering(5));

    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmtOf(ts, 4352));
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().size() == 2; }, kWaitMs));
    const unsigned before = terminatePosts(mheg, 0) + terminatePosts(mheg, 1);
    engine.useDsmccForMhegFileSystem(engine.usingDsmccForMhegFileSystem());
    EXPECT_EQ(before, terminatePosts(mheg, 0) + terminatePosts(mheg, 1));

    ZIDAD_Message unknown{{0x1234, 0, 0}};
    EXPECT_TRUE(engine.messageQueue().sendMessage(unknown, 0));
    for (const auto& s : testsupport::reassembleSections(ts, {0x1C21})) {
        if (engine.sectionBuffers().buffersInUse() > 40) break;
        host.deliver(s.pid, s.bytes);
    }
    engine.terminate();
    EXPECT_EQ(0u, engine.sectionBuffers().buffersInUse());
    EXPECT_EQ(nullptr, QuoltDsmcc::instance());
}

}  // namespace enginetest

namespace enginetest {

// Counts the sections it processes; the first holds the engine thread until the gate opens.
class GatedProcessor : public AnyDsmccSectionProcessor {
public:
    void processSection(const unsigned char*, unsigned) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++processed == 1) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_open; });
        }
    }
    bool waitHeld() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_held; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    unsigned count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return processed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
    unsigned processed = 0;
};

// Sections still queued when the engine is told to terminate are flushed unprocessed (their
// buffers back to the pool), however many there are: the terminate message, read first from the
// control queue, ends the loop before the next section is taken.
TEST_F(EngineTest, SectionsQueuedWhenTheEngineIsToldToTerminateStayUnprocessed) {
    GatedProcessor processor;
    DsmccSectionConsumer consumer(engine.sectionBuffers(), &processor, engine.messageQueue());
    const Bytes section{0x3C, 0xB0, 0x09, 0, 1, 0xC1, 0, 0, 1, 2, 3, 4};
    auto post = [&] {
        unsigned char* buffer = consumer.requestBuffer(unsigned(section.size()));
        ASSERT_NE(nullptr, buffer);
        std::copy(section.begin(), section.end(), buffer);
        consumer.sectionReady(0x0100, buffer);
    };
    post();
    ASSERT_TRUE(processor.waitHeld());
    for (int i = 0; i < 20; ++i) post();
    EXPECT_EQ(21u, engine.sectionBuffers().buffersInUse());

    const unsigned before = engine.controlMessagesQueued();
    std::thread stop([&] { engine.terminate(); });
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.controlMessagesQueued() > before; }, kWaitMs));
    processor.open();
    stop.join();
    EXPECT_EQ(1u, processor.count()) << "queued sections were processed after the terminate";
    EXPECT_EQ(0u, engine.sectionBuffers().buffersInUse());
}

}  // namespace enginetest
