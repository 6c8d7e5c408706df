// The engine's sessions: the session database's containers and ids, the carousel match of the
// selection options, the observer of the boot stream's DSIs, the modules dropped while held, the
// download session of an over-air scan with its caching, the enhanced SSU side, mounting another
// service's carousel, the CI application calls and the custom file accessor.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/AnyDsmccFileAccess.h"
#include "slx/dsmcc/AnyDsmccObserver.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccCustomFileAccess.h"
#include "slx/dsmcc/DsmccOadClient.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccSessionDatabase.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/ElementaryStream.h"
#include "slx/dsmcc/IdleOadFactory.h"
#include "slx/dsmcc/IdleSoftwareUpdateMonitor.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/WaitFor.h"
#include "utilities/StepClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace sessiontest {

using dsmcccaptures::Bytes;
using dsmccfake::FakeDiruHost;
using testsection::operator+;

class RecordingObserver : public AnyDsmccObserver {
public:
    void dsiNotification(int serviceIndex, unsigned pid) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back({serviceIndex, pid});
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls.size();
    }
    std::mutex mutex;
    std::vector<std::pair<int, unsigned>> calls;
};

class RecordingOadClient : public DsmccOadClient {
public:
    void potentialService(unsigned, const std::vector<unsigned char>&) override { ++potential; }
    void downloadService(const DIRU_DVBService&) override { ++services; }
    std::atomic<int> potential{0};
    std::atomic<int> services{0};
};

class Accessor : public AnyDsmccFileAccess {
public:
    explicit Accessor(bool handles) : handles(handles) {}
    bool searchBootApplication(const char* name) override {
        names.push_back(name ? name : "(null)");
        return handles;
    }
    unsigned openFile(FileRequest&) override { return 4000; }
    void closeFile(FileRequest&) override {}
    bool handles;
    std::vector<std::string> names;
};

class SessionTest : public dsmccfake::DsmccEngineFixture {
protected:
    // The capture's service 4352 selected and its PMT processed: its two carousel streams filtered.
    void selectCaptureService() {
        pmt = dsmcccaptures::pmtOf(ts, 4352);
        ASSERT_FALSE(pmt.empty());
        engine.serviceChanging(0, 7, nullptr, false);
        deliverPmt(pmt);
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x1C21, 0x1C33}; }, kWaitMs));
    }
    int countPosts(const char* kind) {
        int n = 0;
        for (auto& p : mheg.posts()) n += p.kind == kind;
        return n;
    }

    Bytes ts = dsmcccaptures::capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes pmt;
};

// A source keeps its container: a new session of it is the same session under a new, larger id;
// the id after 0xFFFFFFFF is 1, never 0; lookups see only active containers.
TEST_F(SessionTest, TheDatabaseReusesASourcesContainerUnderANewId) {
    DsmccSessionDatabase db;
    ASSERT_TRUE(db.initialise());
    IdleOadFactory factory;
    auto create = [&](int type, int source) {
        ZidadMutexLock lock(engine.mainMutex());
        return db.createSession(type, source, engine.sectionBuffers(), engine, factory, host, engine.messageQueue());
    };
    auto deactivate = [&](unsigned id) {
        ZidadMutexLock lock(engine.mainMutex());
        db.deactivateSession(id);
    };
    const unsigned a = create(DsmccSessionDatabase::kViewedService, 0);
    EXPECT_EQ(1u, a);
    DsmccSession* first = db.lookupSession(a);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(&first->transportStream(), db.lookupTransportStream(a));
    const unsigned b = create(DsmccSessionDatabase::kOadScan, 1);
    EXPECT_EQ(2u, b);
    unsigned id = 0;
    EXPECT_TRUE(db.lookupSessionIdByType(DsmccSessionDatabase::kOadScan, id));
    EXPECT_EQ(b, id);
    EXPECT_TRUE(db.lookupSessionIdBySourceId(0, id));
    EXPECT_EQ(a, id);
    EXPECT_TRUE(db.firstActiveSessionId(id));
    EXPECT_EQ(a, id);

    deactivate(a);
    EXPECT_EQ(nullptr, db.lookupSession(a));
    EXPECT_EQ(nullptr, db.lookupTransportStream(a));
    EXPECT_FALSE(db.lookupSessionIdBySourceId(0, id));
    EXPECT_FALSE(db.lookupSessionIdByType(DsmccSessionDatabase::kViewedService, id));
    EXPECT_TRUE(db.firstActiveSessionId(id));
    EXPECT_EQ(b, id);

    db.setLastSessionIdForTest(0xFFFFFFFEu);
    const unsigned c = create(DsmccSessionDatabase::kViewedService, 0);
    EXPECT_EQ(0xFFFFFFFFu, c);
    EXPECT_EQ(first, db.lookupSession(c));
    EXPECT_EQ(2u, db.containerCount());
    deactivate(c);
    EXPECT_EQ(1u, create(DsmccSessionDatabase::kViewedService, 0));
    deactivate(1);
    deactivate(b);
    EXPECT_FALSE(db.firstActiveSessionId(id));
    EXPECT_EQ(0u, id);
    EXPECT_EQ(nullptr, db.lookupSession(0));
}

// Which mounted carousel each selection accepts: by type, by the carousel id of the PMT's MHEG
// boot stream, by a component tag of the boot stream; nothing for another service or selection 8.
TEST_F(SessionTest, TheMountedCarouselMatchesTheSelection) {
    selectCaptureService();
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    EXPECT_FALSE(session->matchCarousel(7, DsmccCarouselSelectionOptions()));  // nothing mounted yet
    session->carousel().setCarouselMounted(4);
    struct Case {
        int serviceIndex;
        int selection;
        int value;
        bool matches;
    } cases[] = {
        {7, 0, 0, true},     {8, 0, 0, false},    {7, 1, 0, false},    {7, 2, 0, true},
        {7, 3, 0, false},    {7, 4, 0, false},    {7, 5, 0, true},     {7, 6, 1, true},
        {7, 6, 2, false},    {7, 7, 0x65, true},  {7, 7, 0x77, false}, {7, 8, 0, false},
    };
    for (const Case& c : cases) {
        DsmccCarouselSelectionOptions options(c.selection, c.value, false, false, 0);
        EXPECT_EQ(c.matches, session->matchCarousel(c.serviceIndex, options))
            << "selection " << c.selection << " value " << c.value << " index " << c.serviceIndex;
    }
}

// The boot stream's DSI reaches the one observer with the service index and the PID; any
// observer's unregistration clears it; without a service session nothing registers.
TEST_F(SessionTest, TheBootStreamsDsiReachesTheObserver) {
    RecordingObserver observer, other;
    EXPECT_FALSE(engine.registerObserver(observer));
    selectCaptureService();
    EXPECT_TRUE(engine.registerObserver(observer));
    auto sections = testsupport::reassembleSections(ts, {0x1C21});
    for (const auto& s : sections) {
        if (observer.count() > 0) break;
        ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(s.pid, s.bytes) > 0; }, kWaitMs));
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return observer.count() > 0; }, kWaitMs));
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        EXPECT_EQ(7, observer.calls[0].first);
        EXPECT_EQ(0x1C21u, observer.calls[0].second);
    }
    EXPECT_TRUE(engine.unregisterObserver(other));
    ZidadMutexLock lock(engine.mainMutex());
    EXPECT_FALSE(engine.serviceSession()->observers().hasObserver());
}

// A module its table drops while something holds it waits on the session's garbage list, also
// when the whole stream list goes; the time-out housekeeping deletes it once it is free.
TEST_F(SessionTest, HeldModulesWaitOnTheGarbageListUntilFree) {
    selectCaptureService();
    // The session attaches the stream's carousel after it set the filters: wait for it.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            ZidadMutexLock lock(engine.mainMutex());
            DsmccSession* session = engine.serviceSession();
            ElementaryStream* stream = session == nullptr ? nullptr : session->getElementaryStream(0x1C21);
            return stream != nullptr && stream->carouselAttached();
        },
        kWaitMs));
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    ElementaryStream* stream = session->getElementaryStream(0x1C21);
    ASSERT_NE(nullptr, stream);
    Module* held = stream->CreateModule(0x7001);
    Module* stays = stream->CreateModule(0x7002);
    ASSERT_TRUE(held && stays);
    held->Lock();
    stays->Lock();
    ASSERT_NE(nullptr, stream->CreateModule(0x7003));
    EXPECT_TRUE(session->transportStream().deleteModule(0x7001, 0x1C21));
    EXPECT_TRUE(session->transportStream().deleteModule(0x7003, 0x1C21));
    EXPECT_EQ(1u, session->garbageModules().size());
    session->clearActivePmt();  // the stream list, with 0x7002 still held
    EXPECT_EQ(2u, session->garbageModules().size());
    EXPECT_FALSE(session->checkForModuleOnGarbageList(nullptr));

    held->Unlock();
    const ZIDAD_Time_t later = ZIDAD_TimeAdd(StepClock::instance().now(), 600000);
    ASSERT_TRUE(session->anyHouseKeepingNeeded(later));
    session->doHouseKeeping(later);
    EXPECT_EQ(1u, session->garbageModules().size());
    stays->Unlock();
    session->clearGarbageModules();
    EXPECT_EQ(0u, session->garbageModules().size());
}

// An over-air scan takes the service's source over: the MHEG application ends, the service
// session goes, the download session's PMTs are stored but not processed as the current service;
// caching processes the PMT it is given (its UK over-air download stream, not the MHEG ones), and
// only as far as its length covers it.
TEST_F(SessionTest, ADownloadScanTakesTheSourceAndCachesTheGivenPmt) {
    selectCaptureService();
    RecordingOadClient client;
    const int terminations = countPosts("terminate");
    ASSERT_TRUE(engine.startOadScan(0, &client));
    EXPECT_EQ(0u, engine.serviceSessionId());
    EXPECT_NE(0u, engine.downloadSessionId());
    EXPECT_TRUE(engine.isDownloadInProgress());
    EXPECT_FALSE(engine.isEnhancedCarouselMounted());
    EXPECT_EQ(terminations + 1, countPosts("terminate"));
    EXPECT_TRUE(filteredPids().empty());
    EXPECT_FALSE(engine.startOadScan(1, &client));

    ASSERT_TRUE(engine.startOadPmtScan());
    deliverPmt(pmt);
    quiesce();
    {
        ZidadMutexLock lock(engine.mainMutex());
        DsmccSession* session = engine.downloadSession();
        ASSERT_NE(nullptr, session);
        EXPECT_EQ(1u, session->transportStream().getNumberOfStoredPmts());
        EXPECT_FALSE(session->isPmtProcessed());
        EXPECT_EQ(nullptr, session->getElementaryStream(0x1C21));
    }

    // The service's PMT with a UK over-air download carousel beside the MHEG one.
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 4352;
    Bytes oad = testsection::descriptor(0x52, {0x21}) + testsection::descriptor(0x66, {0x01, 0x11});
    Bytes mhegStream = testsection::descriptor(0x52, {0x65}) + testsection::descriptor(0x66, {0x01, 0x06, 0x01, 0x00});
    Bytes oadPmt = testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, 0x0300, oad}, {0x0B, 0x1C21, mhegStream}}));
    // A section that claims more bytes than it was given is not copied (the sanitiser build reads
    // past the short copy otherwise), nor one of section length 0.
    Bytes cut(oadPmt.begin(), oadPmt.end() - 1);
    engine.startOadCaching(cut.data(), unsigned(cut.size()), 0x0300);
    const unsigned char empty[3] = {0x02, 0xB0, 0x00};
    engine.startOadCaching(empty, 3, 0x0300);
    engine.startOadCaching(oadPmt.data(), unsigned(oadPmt.size()), 0x0300);
    auto streamPresent = [&] {
        ZidadMutexLock lock(engine.mainMutex());
        DsmccSession* session = engine.downloadSession();
        return session && session->getElementaryStream(0x0300) != nullptr;
    };
    ASSERT_TRUE(testsupport::waitFor(streamPresent, kWaitMs));
    {
        ZidadMutexLock lock(engine.mainMutex());
        EXPECT_EQ(0x0300u, engine.downloadSession()->oadBootPid());
        EXPECT_TRUE(engine.downloadSession()->isPmtProcessed());
        EXPECT_EQ(nullptr, engine.downloadSession()->getElementaryStream(0x1C21));
    }
    engine.stopOadCaching();
    ASSERT_TRUE(testsupport::waitFor([&] { return !streamPresent(); }, kWaitMs));
    EXPECT_EQ(0, client.potential.load());  // the idle monitor finds no download
    EXPECT_EQ(0, client.services.load());

    engine.stopOadScan();
    EXPECT_EQ(0u, engine.downloadSessionId());
    EXPECT_FALSE(engine.isDownloadInProgress());
    EXPECT_FALSE(engine.startOadPmtScan());
    // The service comes back on the same container.
    engine.serviceChanging(0, 7, nullptr, false);
    EXPECT_NE(nullptr, engine.serviceSession());
    EXPECT_EQ(1u, engine.sessionDatabase().containerCount());
}

// A change that keeps the current carousel names it by id once posted: with the capture's carousel
// 1 mounted, selection 5 reaches the session as selection 6 with value 1; without a mounted one it
// stays 5.
TEST_F(SessionTest, KeepingTheCurrentCarouselNamesItsId) {
    selectCaptureService();
    const DsmccCarouselSelectionOptions keep(DsmccCarouselSelectionOptions::kKeepCurrent, 0, true, false, 0);
    engine.serviceChanging(0, 7, &keep, false);
    {
        ZidadMutexLock lock(engine.mainMutex());
        EXPECT_EQ(DsmccCarouselSelectionOptions::kKeepCurrent, engine.serviceSession()->selectionOptions().selection());
    }
    // The engine mounts the carousel itself from the capture's DSI. (The reused container still
    // names carousel 1 before the PMT is processed, and the PMT's processing unmounts whatever was
    // mounted: a mount forced from here could come first and be undone.)
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x1C21, 0x1C33}; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C21, 0x1C33}), 2);
    auto mounted = [&] {
        ZidadMutexLock lock(engine.mainMutex());
        DsmccSession* session = engine.serviceSession();
        return session && session->carousel().getCarouselId() == 1 && session->carousel().getMountedCarouselType() == 4;
    };
    ASSERT_TRUE(testsupport::waitFor(mounted, kWaitMs));
    engine.serviceChanging(0, 7, &keep, false);
    ZidadMutexLock lock(engine.mainMutex());
    EXPECT_EQ(DsmccCarouselSelectionOptions::kCarouselId, engine.serviceSession()->selectionOptions().selection());
    EXPECT_EQ(1, engine.serviceSession()->selectionOptions().value());
    EXPECT_TRUE(engine.serviceSession()->selectionOptions().keepApplicationRunning());
}

// A new carousel id on the MHEG boot stream ends the running application unless the options keep
// it running; the carousel id becomes current either way.
TEST_F(SessionTest, ACarouselIdChangeEndsTheApplicationUnlessKept) {
    auto mhegPmt = [](unsigned version, unsigned carousel) {
        testsection::Header h;
        h.tid = 0x02;
        h.tidxt = 4352;
        h.version = version;
        Bytes stream = testsection::descriptor(0x52, {0x65}) +
                       testsection::descriptor(0x13, {0, 0, 0, (unsigned char)carousel}) +
                       testsection::descriptor(0x66, {0x01, 0x06, 0x01, 0x01, 0x01, 0x00});
        return testsection::make(h, testsection::pmtBody(0x100, {}, {{0x0B, 0x0400, stream}}));
    };
    for (bool keep : {true, false}) {
        const DsmccCarouselSelectionOptions options(DsmccCarouselSelectionOptions::kAny, 0, keep, false, 0);
        engine.serviceChanging(0, 7, &options, false);
        auto carouselIs = [&](int id) {
            ZidadMutexLock lock(engine.mainMutex());
            DsmccSession* session = engine.serviceSession();
            return session && session->currentCarouselId() == id && session->isPmtProcessed();
        };
        deliverPmt(mhegPmt(keep ? 0 : 2, 1));
        ASSERT_TRUE(testsupport::waitFor([&] { return carouselIs(1); }, kWaitMs)) << keep;
        const int before = countPosts("terminate");
        deliverPmt(mhegPmt(keep ? 1 : 3, 2));
        ASSERT_TRUE(testsupport::waitFor([&] { return carouselIs(2); }, kWaitMs)) << keep;
        EXPECT_EQ(before + (keep ? 0 : 1), countPosts("terminate")) << keep;
    }
}

// The SSU data broadcast id of a PMT: an enhanced SSU (with UNT) mounts type 2 on its PID; a
// simple one clears the enhanced state; once an acceptable OUI is known and nothing is enhanced,
// later descriptors are not read; the active PMT's end clears it all.
TEST_F(SessionTest, SsuSignallingSetsTheEnhancedState) {
    selectCaptureService();
    auto descriptor = [](unsigned oui, unsigned type) {
        return Bytes{0x66, 9, 0x00, 0x0A, 6, (unsigned char)(oui >> 16), (unsigned char)(oui >> 8),
                     (unsigned char)oui, (unsigned char)type, 0x00, 0x00};
    };
    struct Case {
        Bytes d;
        bool result;
        int type;
        bool enhanced;
        unsigned untPid;
        int mountedType;
    } cases[] = {
        {descriptor(0x00015A, 2), true, 2, true, 0x300, 2},
        {descriptor(0x123456, 2), false, 0, true, 0x300, 2},  // declined while enhanced: the OUI stays found
        {descriptor(0x00015A, 1), true, 1, false, 0x300, 0},
        {descriptor(0x123456, 1), true, 0, false, 0x300, 0},  // not read again
    };
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    int step = 0;
    for (Case& c : cases) {
        int type = -1;
        EXPECT_EQ(c.result, session->ssuDataBroadcastIdFound(0x300, c.d.data(), unsigned(c.d.size()), type)) << step;
        EXPECT_EQ(c.type, type) << step;
        EXPECT_EQ(c.enhanced, session->enhancedSsuCarouselMounted()) << step;
        EXPECT_TRUE(session->acceptableOuiFound()) << step;
        EXPECT_EQ(c.untPid, session->untPid()) << step;
        EXPECT_EQ(c.mountedType, session->carousel().getMountedCarouselTypeID()) << step;
        ++step;
    }
    session->clearActivePmt();
    EXPECT_FALSE(session->ssuInformationFound());
    EXPECT_FALSE(session->acceptableOuiFound());
    EXPECT_EQ(0x2000u, session->untPid());
}

// The enhanced SSU carousel filter: table 0x3B on a known PID, one at a time, none while
// filtering is suspended; with nothing known of the UNT no mount is attempted.
TEST_F(SessionTest, TheEnhancedSsuCarouselFilter) {
    selectCaptureService();
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(0u, session->attemptToMountEnhancedSsuCarousel());
    EXPECT_FALSE(session->hasEnhancedSsuCarouselFilter());
    session->startEnhancedSsuCarouselFilter(0x2000);
    EXPECT_FALSE(session->hasEnhancedSsuCarouselFilter());
    session->startEnhancedSsuCarouselFilter(0x0300);
    ASSERT_TRUE(session->hasEnhancedSsuCarouselFilter());
    session->startEnhancedSsuCarouselFilter(0x0301);
    EXPECT_FALSE(filteredPids().count(0x0301));
    bool found = false;
    for (auto& f : host.filters()) {
        if (f.description.pid != 0x0300) continue;
        found = true;
        EXPECT_EQ(0, f.description.tableIdAny);
        EXPECT_EQ(0x3Bu, f.description.tableId);
        EXPECT_EQ(1, f.description.extensionAny);
        EXPECT_EQ(1, f.description.versionAny);
    }
    EXPECT_TRUE(found);
    session->cancelEnhancedSsuCarouselFilter();
    EXPECT_FALSE(filteredPids().count(0x0300));
    session->suspendFiltering();
    session->startEnhancedSsuCarouselFilter(0x0300);
    EXPECT_FALSE(session->hasEnhancedSsuCarouselFilter());
}

// Another service's carousel on the same multiplex: refused for another multiplex or an unknown
// service; kept when the mounted carousel already matches; otherwise the filters go and the new
// service's PMT is asked for.
TEST_F(SessionTest, MountingAnotherServicesCarousel) {
    const DsmccCarouselSelectionOptions mheg(DsmccCarouselSelectionOptions::kUkMheg, 0, true, false, 0);
    EXPECT_FALSE(engine.mountNewCarousel(DIRU_DVBService{-1, 0x233A, 0x1004, 4352}, mheg));
    selectCaptureService();
    EXPECT_FALSE(engine.mountNewCarousel(DIRU_DVBService{-1, 0x233A, 0x2000, 4352}, mheg));
    EXPECT_FALSE(engine.mountNewCarousel(DIRU_DVBService{-1, 0x233A, 0x1004, 777}, mheg));
    {
        ZidadMutexLock lock(engine.mainMutex());
        engine.serviceSession()->carousel().setCarouselMounted(4);
    }
    const size_t asked = host.pmtRequests.size();
    EXPECT_TRUE(engine.mountNewCarousel(DIRU_DVBService{-1, 0x233A, 0, 4352}, mheg));
    EXPECT_EQ(asked, host.pmtRequests.size());
    EXPECT_EQ(std::set<unsigned>({0x1C21, 0x1C33}), filteredPids());

    EXPECT_TRUE(engine.mountNewCarousel(DIRU_DVBService{-1, 0x233A, 0x1004, 1}, DsmccCarouselSelectionOptions()));
    ASSERT_EQ(asked + 1, host.pmtRequests.size());
    EXPECT_EQ(1, host.pmtRequests.back().second);
    EXPECT_TRUE(filteredPids().empty());
    {
        ZidadMutexLock lock(engine.mainMutex());
        EXPECT_EQ(8, engine.serviceSession()->currentServiceIndex());
        EXPECT_EQ(1, engine.serviceSession()->currentDvbService().serviceId);
    }

    // A file of another carousel: that carousel by id with the application kept; the request waits
    // for it on the wanted list with the session's service index.
    FileRequest request("/other/file", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    request.setCarouselId(5);
    request.SetDvbService(DIRU_DVBService{-1, 0x233A, 0x1004, 4352});
    ASSERT_TRUE(engine.mountNewCarousel(request));
    EXPECT_EQ(asked + 2, host.pmtRequests.size());
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    EXPECT_EQ(DsmccCarouselSelectionOptions::kCarouselId, session->selectionOptions().selection());
    EXPECT_EQ(5, session->selectionOptions().value());
    EXPECT_TRUE(session->selectionOptions().keepApplicationRunning());
    EXPECT_EQ(1u, session->carousel().wantedFileCount());
    EXPECT_EQ(5u, request.getCarouselId());
    EXPECT_EQ(7, request.getServiceIndex());
    session->carousel().removeFileRequest(&request);
}

// A CI module's application is announced as "CI:" with the CI service index; its withdrawal ends
// the running application once and searches the carousel's boot application again.
TEST_F(SessionTest, CiApplicationAvailability) {
    selectCaptureService();
    const int terminations = countPosts("terminate");
    const size_t asked = host.pmtRequests.size();
    engine.camApplicationNotAvailable();
    EXPECT_EQ(terminations, countPosts("terminate"));
    EXPECT_FALSE(engine.isCamAppRunning());

    EXPECT_TRUE(engine.camApplicationAvailable("/a", SolvaneMHEGProfile(0)));
    EXPECT_TRUE(engine.isCamAppRunning());
    std::string path;
    int index = 0;
    ASSERT_TRUE(mheg.lastBootApplication(path, index));
    EXPECT_EQ("/a", path);
    EXPECT_EQ(QuoltDsmcc::kCamServiceIndex, index);
    EXPECT_EQ("CI://a", mheg.posts().back().reference);

    engine.camApplicationNotAvailable();
    EXPECT_FALSE(engine.isCamAppRunning());
    EXPECT_EQ(terminations + 1, countPosts("terminate"));
    EXPECT_EQ(asked + 1, host.pmtRequests.size());
    engine.camApplicationNotAvailable();
    EXPECT_EQ(terminations + 1, countPosts("terminate"));
}

// A custom file accessor that takes the boot application search keeps the carousel's search from
// starting; one that refuses lets it run.
TEST_F(SessionTest, AFileAccessorMayTakeTheBootSearch) {
    selectCaptureService();
    Accessor taking(true), refusing(false);
    const size_t asked = host.pmtRequests.size();
    engine.setFileAccessor(&taking);
    engine.searchForMhegBootApp("startup");
    ASSERT_EQ(1u, taking.names.size());
    EXPECT_EQ("startup", taking.names[0]);
    EXPECT_EQ(asked, host.pmtRequests.size());
    engine.setFileAccessor(&refusing);
    engine.searchForMhegBootApp(nullptr);
    EXPECT_EQ(1u, refusing.names.size());
    EXPECT_EQ(asked + 1, host.pmtRequests.size());
    engine.setFileAccessor(nullptr);
}

// The accessor a product installed is the engine's from its start to its end.
TEST(DsmccCustomFileAccessTest, TheInstalledAccessorIsTheEnginesWhileItRuns) {
    FakeDiruHost host;
    MhegPostRecorder mheg;
    Accessor accessor(false);
    DsmccCustomFileAccess::install(&accessor);
    {
        QuoltDsmcc engine(host, mheg, true);
        ASSERT_TRUE(engine.initialise());
        EXPECT_EQ(&accessor, engine.fileAccessor());
        engine.terminate();
        EXPECT_EQ(nullptr, engine.fileAccessor());
    }
    DsmccCustomFileAccess::install(nullptr);
}

}  // namespace sessiontest

namespace sessiontest {

// A software update monitor whose findings the test sets: whether a changed PMT announces a
// download (with the value it hands on), the UNT status and the SSU location's tag.
struct Script {
    std::atomic<int> pmtCalls{0};
    std::atomic<bool> find{false};
    std::atomic<int> untStatus{0};
    std::atomic<int> tag{-1};
};

class ScriptedMonitor : public IdleSoftwareUpdateMonitor {
public:
    explicit ScriptedMonitor(Script& script) : m_script(script) {}
    bool processChangedPmt(const unsigned char*, unsigned, bool, unsigned& pid) override {
        ++m_script.pmtCalls;
        pid = 0x0300;
        return m_script.find.load();
    }
    int getUntStatus(unsigned) override { return m_script.untStatus.load(); }
    bool getSsuLocationAssociationTag(unsigned, unsigned& tag) override {
        if (m_script.tag.load() < 0) return false;
        tag = unsigned(m_script.tag.load());
        return true;
    }

private:
    Script& m_script;
};

class ScriptedFactory : public IdleOadFactory {
public:
    explicit ScriptedFactory(Script& script) : m_script(script) {}
    AnySoftwareUpdateMonitor* createSoftwareUpdateMonitor(AnyUkOadDetector&, AnyDiruSoftwareUpdateNotifier&,
                                                          DsmccTransportStream&) override {
        return new ScriptedMonitor(m_script);
    }

private:
    Script& m_script;
};

Bytes programPmt(unsigned program, unsigned version, const Bytes& info, const std::vector<testsection::Stream>& streams) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = program;
    h.version = version;
    return testsection::make(h, testsection::pmtBody(0x1FFF, info, streams));
}

// The monitor sees the PMTs while the store is still filling, current service or not; during a
// download its find reaches the OAD client; the UNT's SSU location mounts the enhanced SSU carousel
// on the PID its tag names, and a tag the PMT only defers sends the client that service.
TEST(SessionMonitorTest, TheMonitorsFindingsReachTheDownloadSide) {
    Script script;
    FakeDiruHost host;
    host.services[7] = DIRU_DVBService{0x3005, 0x233A, 0x1004, 4352};
    MhegPostRecorder mheg;
    QuoltDsmcc engine(host, mheg, true, std::unique_ptr<AnyOadFactory>(new ScriptedFactory(script)));
    ASSERT_TRUE(engine.initialise());
    auto deliver = [&](const Bytes& pmt, int inPat) {
        auto cb = host.pmtCallbacks.at(0);
        cb.first((pmt[3] << 8) | pmt[4], pmt.data(), unsigned(pmt.size()), inPat, cb.second);
    };
    const unsigned kWait = 60000;
    engine.serviceChanging(0, 7, nullptr, false);
    deliver(programPmt(1, 0, {}, {}), 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return script.pmtCalls == 1; }, kWait));
    deliver(programPmt(1, 1, {}, {}), 1);  // the store holds as many as the PAT lists
    deliver(programPmt(2, 0, {}, {}), 3);
    ASSERT_TRUE(testsupport::waitFor([&] { return script.pmtCalls == 2; }, kWait));
    {
        ZidadMutexLock lock(engine.mainMutex());
        EXPECT_EQ(2u, engine.serviceSession()->transportStream().getNumberOfStoredPmts());
        EXPECT_FALSE(engine.serviceSession()->isPmtProcessed());  // neither was the current service's
    }

    RecordingOadClient client;
    ASSERT_TRUE(engine.startOadScan(0, &client));
    ASSERT_TRUE(engine.startOadPmtScan());
    script.find = true;
    // Tag 0x21 on PID 0x0300; tag 0x44 deferred to service 0x1234 of network 0x233A.
    Bytes deferred = testsection::descriptor(0x15, {2, 0x00, 0x44, 0x00, 0x00, 0x12, 0x34, 0x23, 0x3A});
    Bytes oad = testsection::descriptor(0x52, {0x21}) + testsection::descriptor(0x66, {0x01, 0x11});
    Bytes pmt = programPmt(4352, 0, deferred, {{0x0B, 0x0300, oad}});
    deliver(pmt, 5);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.potential == 1; }, kWait));
    engine.startOadCaching(pmt.data(), unsigned(pmt.size()), 0x0300);
    auto cached = [&] {
        ZidadMutexLock lock(engine.mainMutex());
        return engine.downloadSession()->getElementaryStream(0x0300) != nullptr;
    };
    ASSERT_TRUE(testsupport::waitFor(cached, kWait));

    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.downloadSession();
    script.untStatus = 1;
    script.tag = 0x21;
    EXPECT_EQ(0u, session->attemptToMountEnhancedSsuCarousel());
    EXPECT_TRUE(session->hasEnhancedSsuCarouselFilter());
    EXPECT_EQ(0u, session->attemptToMountEnhancedSsuCarousel());  // already set
    session->cancelEnhancedSsuCarouselFilter();
    script.tag = 0x44;
    EXPECT_EQ(4000u, session->attemptToMountEnhancedSsuCarousel());
    EXPECT_FALSE(session->hasEnhancedSsuCarouselFilter());
    EXPECT_EQ(1, client.services.load());
    EXPECT_FALSE(session->sendDownloadDvbService());  // once per download
    script.untStatus = 2;
    EXPECT_EQ(4000u, session->attemptToMountEnhancedSsuCarousel());
}

}  // namespace sessiontest
