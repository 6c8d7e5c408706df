// The client file and stream interfaces over the running engine and a hand-made carousel on a
// built PMT: paths the engine refuses, files that wait for the service gateway and complete once,
// cached files that complete before the open returns, closes from inside a completion, the bound
// on open requests, stream event objects with their events, and opens and closes from several
// threads while the modules arrive; the event processor's reading of stream event sections and
// the life of its filter.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/StreamEventDispatcher.h"
#include "slx/dsmcc/StreamInterface.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace fileinterfacetest {

using Bytes = std::vector<unsigned char>;
using testsection::operator+;
using namespace dsmcctest;

const unsigned kCarouselPid = 0x0100, kEventPid = 0x0101, kCarouselTag = 0x0A, kEventTag = 0x11;
const Bytes kGatewayKey{0, 0, 0, 1}, kFileKey{0, 0, 0, 2}, kDirKey{0, 0, 0, 3}, kEventKey{0, 0, 0, 4},
    kInnerKey{0, 0, 0, 5};
const std::string kAContent = "the application's first file";
const std::string kFContent(5000, 'f');  // spans two blocks

// Module 1: the gateway (a, d, ev, gone) and the file a; module 2: the directory d with the file
// f, and the stream event object ev (a: 1, b: 2). gone names module 9, which is never broadcast.
std::vector<Bytes> fileTestCarousel() {
    Bytes module1 = directoryMessage(kGatewayKey,
                                     {binding("a", "fil", ior(1, 1, kFileKey, kCarouselTag)),
                                      binding("d", "dir", ior(1, 2, kDirKey, kCarouselTag, 0xFFFFFFFF, "dir")),
                                      binding("ev", "ste", ior(1, 2, kEventKey, kCarouselTag, 0xFFFFFFFF, "ste")),
                                      binding("gone", "fil", ior(1, 9, kFileKey, kCarouselTag))},
                                     "srg") +
                    fileMessage(kFileKey, kAContent);
    Bytes module2 = directoryMessage(kDirKey, {binding("f", "fil", ior(1, 2, kInnerKey, kCarouselTag))}) +
                    fileMessage(kInnerKey, kFContent) + streamEventMessage(kEventKey, {std::string("a\0", 2), std::string("b\0", 2)}, {1, 2}, 0x10);
    return carouselSections(kCarouselTag, {{1, module1, false, 0}, {2, module2, false, 0}}, 1, kGatewayKey, 4066);
}

Bytes fileTestPmt() {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 4352;
    Bytes carousel = testsection::descriptor(0x52, {kCarouselTag}) + testsection::descriptor(0x13, {0, 0, 0, 1}) +
                     testsection::descriptor(0x66, {0x00, 0x07});
    Bytes events = testsection::descriptor(0x52, {kEventTag});
    return testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, kCarouselPid, carousel}, {0x0C, kEventPid, events}}));
}

// A stream event section: table 0x3D, the event id as its extension, one stream event
// descriptor with the private data.
Bytes streamEventSection(unsigned eventId, unsigned version, const std::string& privateData) {
    testsection::Header h;
    h.tid = 0x3D;
    h.tidxt = eventId;
    h.version = version;
    Bytes d{0x1A, static_cast<unsigned char>(10 + privateData.size()), static_cast<unsigned char>(eventId >> 8),
            static_cast<unsigned char>(eventId), 0, 0, 0, 0, 0, 0, 0, 0};
    d.insert(d.end(), privateData.begin(), privateData.end());
    return testsection::make(h, d);
}

// Records the completions of its requests; may close a request from inside its completion.
class FileClient : public dsmcc::AnyFileClient {
public:
    void fileRequestCompleted(dsmcc::AnyFileRequest& request) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++completions[&request];
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        if (request.contents(data, size)) contents[&request] = std::string(reinterpret_cast<const char*>(data), size);
        if (closeInside) closedInside = closeInside->fileClose(&request);
    }
    unsigned count(dsmcc::AnyFileRequest* r) {
        std::lock_guard<std::mutex> lock(mutex);
        return completions.count(r) ? completions[r] : 0;
    }
    std::string content(dsmcc::AnyFileRequest* r) {
        std::lock_guard<std::mutex> lock(mutex);
        return contents[r];
    }
    std::mutex mutex;
    std::map<dsmcc::AnyFileRequest*, unsigned> completions;
    std::map<dsmcc::AnyFileRequest*, std::string> contents;
    dsmcc::AnyFileInterface* closeInside = nullptr;
    std::atomic<bool> closedInside{false};
};

class FileInterfaceTest : public dsmccfake::DsmccEngineFixture {
protected:
    void selectService() {
        engine.serviceChanging(0, 7, nullptr, false);
        deliverPmt(fileTestPmt());
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(kCarouselPid) > 0; }, kWaitMs));
    }
    void broadcast(int loops = 1) {
        for (int loop = 0; loop < loops; ++loop)
            for (const Bytes& s : fileTestCarousel())
                ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(kCarouselPid, s) > 0; }, kWaitMs));
    }
    // The request's end reported to its client: the status changes before the client is told.
    bool waitReady(FileClient& client, dsmcc::AnyFileRequest* r) {
        return testsupport::waitFor(
            [&] { return r->status() != dsmcc::AnyFileRequest::kPending && client.count(r) > 0; }, kWaitMs);
    }
    dsmcc::FileInterface& files() { return engine.fileInterface(); }
    unsigned filtersOn(unsigned pid) {
        unsigned n = 0;
        for (auto& f : host.filters()) n += f.description.pid == pid;
        return n;
    }
    // A request that is not ready gives no contents.
    void expectNoContents(dsmcc::AnyFileRequest* request) {
        const unsigned char* data = nullptr;
        unsigned long size = 1;
        EXPECT_FALSE(request->contents(data, size));
        EXPECT_EQ(0u, size);
    }
    // partial waits for a module that never completes, whose time-out is timeoutMs; whole is
    // ready. The request waits while the time-out has not passed, however often housekeeping runs,
    // then fails exactly once; meanwhile (the module arriving again, say) and more time complete
    // neither request again. Closes both.
    void expectFailsOnceAfterTimeOut(StoppedStepClock& clock, FileClient& client, dsmcc::AnyFileRequest* whole,
                                     dsmcc::AnyFileRequest* partial, unsigned timeoutMs,
                                     const std::function<void()>& meanwhile) {
        clock.advance(timeoutMs);
        quiesce();
        quiesce();
        EXPECT_EQ(dsmcc::AnyFileRequest::kPending, partial->status());
        EXPECT_EQ(0u, client.count(partial));
        clock.advance(2001);  // past the time-out, and the unavailable-files check due again
        EXPECT_TRUE(waitReady(client, partial));  // goes on, so that both requests close before their client goes
        EXPECT_EQ(dsmcc::AnyFileRequest::kFailed, partial->status());
        expectNoContents(partial);
        meanwhile();
        clock.advance(timeoutMs + 2001);
        quiesce();
        quiesce();
        EXPECT_EQ(1u, client.count(partial));
        EXPECT_EQ(1u, client.count(whole));
        EXPECT_TRUE(files().fileClose(partial));
        EXPECT_TRUE(files().fileClose(whole));
    }
};

TEST(FileInterfaceCachePriority, ConvertsModesToPriorities) {
    struct Case {
        int mode, priority, expected;
    } cases[] = {{1, 4, 5}, {2, 5, 4}, {0, 9, 0}, {-1, 9, -1}, {3, 9, -1}, {1, 5, 5}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, dsmcc::convertToCachePriority(c.mode, c.priority)) << c.mode << " " << c.priority;
}

TEST_F(FileInterfaceTest, RefusesPathsThatAreNotWalkedAsGiven) {
    selectService();
    FileClient client;
    for (const char* path : {"", "a", "/a//b", "/./a", "/a/..", "/..", "//", "/d/./f"}) {
        uintptr_t handle = 7;
        EXPECT_EQ(60000u, engine.fileOpen(quolt::String(path), &handle, false, nullptr, nullptr, -1, false, false)) << path;
        EXPECT_EQ(0u, handle) << path;
        EXPECT_EQ(nullptr, files().fileOpen(quolt::String(path), client)) << path;
    }
    EXPECT_EQ(0u, files().openRequestCount());
    EXPECT_EQ(4, engine.objectType(0));
    DIRU_DVBService service{1, 2, 3, 4};
    EXPECT_FALSE(engine.dvbService(0, service));
    EXPECT_EQ(int(0xFFFFFFFF), service.originalNetworkId);
    EXPECT_EQ(int(0xFFFFFFFF), service.serviceId);
    unsigned tag = 0;
    dsmcc::VectorOfStreamEvent events(1);
    EXPECT_FALSE(engine.streamEvents(0, tag, events));
    EXPECT_EQ(0x2000u, tag);
    EXPECT_TRUE(events.empty());
}

TEST_F(FileInterfaceTest, WithoutAServiceSessionNothingOpens) {
    FileClient client;
    EXPECT_EQ(nullptr, files().fileOpen("/a", client));
}

TEST_F(FileInterfaceTest, AFileOpenedBeforeTheGatewayCompletesOnceItArrivesAndACachedOneAtOnce) {
    selectService();
    FileClient client;
    dsmcc::AnyFileRequest* early = files().fileOpen("/a", client);
    ASSERT_NE(nullptr, early);
    EXPECT_EQ(dsmcc::AnyFileRequest::kPending, early->status());
    expectNoContents(early);
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    broadcast();
    ASSERT_TRUE(waitReady(client, early));
    EXPECT_EQ(dsmcc::AnyFileRequest::kReady, early->status());
    EXPECT_EQ(kAContent, client.content(early));
    broadcast();  // repeats complete nothing twice
    quiesce();
    EXPECT_EQ(1u, client.count(early));

    struct Case {
        const char* path;
        std::string content;
    } cases[] = {{"/a", kAContent}, {"/d/f", kFContent}, {"/d", "f"}, {"/d/", "f"}};
    for (const Case& c : cases) {
        dsmcc::AnyFileRequest* cached = files().fileOpen(c.path, client);
        ASSERT_NE(nullptr, cached) << c.path;
        EXPECT_EQ(dsmcc::AnyFileRequest::kReady, cached->status()) << c.path;  // before fileOpen returned
        EXPECT_EQ(1u, client.count(cached)) << c.path;
        ASSERT_TRUE(cached->contents(data, size)) << c.path;
        EXPECT_EQ(c.content, std::string(reinterpret_cast<const char*>(data), size)) << c.path;
        EXPECT_EQ("" + std::string(c.path), std::string(cached->fullPath().charArray()));
        EXPECT_TRUE(files().fileClose(cached));
        EXPECT_FALSE(files().fileClose(cached));
        std::lock_guard<std::mutex> lock(client.mutex);
        client.completions.erase(cached);  // the next request may take its address
    }
    // A name the directory does not bind is refused at once.
    EXPECT_EQ(nullptr, files().fileOpen("/nothing", client));
    EXPECT_TRUE(files().fileClose(nullptr));
    EXPECT_TRUE(files().fileClose(early));
}

// The carousel of one module (the gateway and the file a holding content) at a version.
std::vector<Bytes> oneModuleCarousel(const std::string& content, unsigned version) {
    Bytes module1 = directoryMessage(kGatewayKey, {binding("a", "fil", ior(1, 1, kFileKey, kCarouselTag))}, "srg") +
                    fileMessage(kFileKey, content);
    return carouselSections(kCarouselTag, {{1, module1, false, 0}}, 1, kGatewayKey, 4066, version);
}

// A module that completed is described again by a DII with a new version: the module is collected
// anew, and a file opened afterwards has the new version's bytes, not the old copy's.
TEST_F(FileInterfaceTest, AModuleDescribedAgainWithANewVersionAfterItCompletedIsFetchedAgain) {
    selectService();
    FileClient client;
    dsmcc::AnyFileRequest* first = files().fileOpen("/a", client);
    ASSERT_NE(nullptr, first);
    for (const Bytes& s : oneModuleCarousel("the first version", 1))
        ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(kCarouselPid, s) > 0; }, kWaitMs));
    ASSERT_TRUE(waitReady(client, first));
    EXPECT_EQ("the first version", client.content(first));
    EXPECT_TRUE(files().fileClose(first));

    // The new version's DII comes first, then its blocks: the DII alone already resets the module.
    const std::vector<Bytes> second = oneModuleCarousel("the second version", 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(kCarouselPid, second[0]) > 0; }, kWaitMs));
    quiesce();
    // Once the engine's thread has taken the DII in (on a slow machine after the quiet spell
    // above), an open waits for the new version: the old copy is no longer served.
    auto opensPending = [&] {
        dsmcc::AnyFileRequest* between = files().fileOpen("/a", client);
        if (between == nullptr) return false;
        bool pending = between->status() == dsmcc::AnyFileRequest::kPending && client.content(between).empty();
        EXPECT_TRUE(files().fileClose(between));
        std::lock_guard<std::mutex> lock(client.mutex);
        client.completions.erase(between);
        client.contents.erase(between);
        return pending;
    };
    EXPECT_TRUE(testsupport::waitFor(opensPending, kWaitMs)) << "the old copy is no longer served";
    std::string seen;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            for (size_t i = 1; i < second.size(); ++i) host.deliver(kCarouselPid, second[i]);
            quiesce();
            dsmcc::AnyFileRequest* again = files().fileOpen("/a", client);
            if (again == nullptr) return false;
            bool ready = waitReady(client, again);
            seen = ready ? client.content(again) : std::string();
            files().fileClose(again);
            std::lock_guard<std::mutex> lock(client.mutex);
            client.completions.erase(again);
            client.contents.erase(again);
            return seen == "the second version";
        },
        kWaitMs))
        << seen;
}

// Module 1: the gateway (a, b) and the file a; module 3: the file b over two blocks, the second of
// which the broadcast never carries. Each module's time-out is 5,000 ms.
std::vector<Bytes> incompleteModuleCarousel() {
    const Bytes bKey{0, 0, 0, 6};
    Bytes module1 = directoryMessage(kGatewayKey,
                                     {binding("a", "fil", ior(1, 1, kFileKey, kCarouselTag)),
                                      binding("b", "fil", ior(1, 3, bKey, kCarouselTag))},
                                     "srg") +
                    fileMessage(kFileKey, kAContent);
    Bytes module3 = fileMessage(bKey, kFContent);
    std::vector<Bytes> sections =
        carouselSections(kCarouselTag, {{1, module1, false, 0}, {3, module3, false, 0}}, 1, kGatewayKey, 4066);
    // DII, module 1's block, module 3's blocks 0 and 1, DSI: block 1 of module 3 is lost.
    EXPECT_EQ(5u, sections.size());
    sections.erase(sections.begin() + 3);
    return sections;
}

// A file whose module never completes fails once its module's time-out has passed on the engine's
// clock (reported by the unavailable-files housekeeping), exactly once, while a file of a complete
// module of the same carousel arrives with its bytes.
TEST_F(FileInterfaceTest, AFileOfAModuleThatNeverCompletesFailsOnceAfterTheModulesTimeOut) {
    StoppedStepClock clock;
    selectService();
    FileClient client;
    dsmcc::AnyFileRequest* whole = files().fileOpen("/a", client);
    dsmcc::AnyFileRequest* partial = files().fileOpen("/b", client);
    ASSERT_NE(nullptr, whole);
    ASSERT_NE(nullptr, partial);
    const std::vector<Bytes> sections = incompleteModuleCarousel();
    for (int loop = 0; loop < 2; ++loop)
        for (const Bytes& s : sections)
            ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(kCarouselPid, s) > 0; }, kWaitMs));
    ASSERT_TRUE(waitReady(client, whole));
    EXPECT_EQ(dsmcc::AnyFileRequest::kReady, whole->status());
    EXPECT_EQ(kAContent, client.content(whole));
    quiesce();
    EXPECT_EQ(dsmcc::AnyFileRequest::kPending, partial->status());

    expectFailsOnceAfterTimeOut(clock, client, whole, partial, 5000, [&] {
        for (const Bytes& s : sections)
            ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(kCarouselPid, s) > 0; }, kWaitMs));
    });
}

// The UK capture looped: /g/cbeebies.png lies in a module the capture never completes, whose DII
// gives it 60,000 ms; /a lies in a complete one. The request fails once after that time.
TEST_F(FileInterfaceTest, AFileOfAnIncompleteModuleOfTheUkCaptureFailsOnceAfterItsTimeOut) {
    StoppedStepClock clock;
    Bytes ts = dsmcccaptures::capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(dsmcccaptures::pmtOf(ts, 4352));
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C21}), 2);
    quiesce();

    FileClient client;
    dsmcc::AnyFileRequest* whole = files().fileOpen("/a", client);
    dsmcc::AnyFileRequest* partial = files().fileOpen("/g/cbeebies.png", client);
    ASSERT_NE(nullptr, whole);
    ASSERT_NE(nullptr, partial);
    EXPECT_EQ(dsmcc::AnyFileRequest::kReady, whole->status());
    EXPECT_EQ(23207u, client.content(whole).size());
    EXPECT_EQ(dsmcc::AnyFileRequest::kPending, partial->status());

    expectFailsOnceAfterTimeOut(clock, client, whole, partial, 60000, [] {});
}

TEST_F(FileInterfaceTest, ARequestWhoseServiceIndexDiffersFromTheCarouselsFails) {
    selectService();
    broadcast();
    quiesce();
    ZidadMutexLock lock(engine.mainMutex());
    DsmccSession* session = engine.serviceSession();
    ASSERT_NE(nullptr, session);
    FileRequest request(quolt::String("/a"), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    request.setServiceIndex(99);
    EXPECT_FALSE(engine.openFileWithSemaphoreLocked(*session, session->transportStream(), request));
    EXPECT_EQ(4000u, unsigned(request.GetErrorCode()));
}

TEST_F(FileInterfaceTest, ACloseFromInsideACompletionIsDeferredNotDeadlocked) {
    selectService();
    FileClient client;
    client.closeInside = &files();
    dsmcc::AnyFileRequest* waiting = files().fileOpen("/d/f", client);
    ASSERT_NE(nullptr, waiting);
    broadcast();
    ASSERT_TRUE(testsupport::waitFor([&] { return client.closedInside.load(); }, kWaitMs));
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.deferredCloseCount() == 0; }, kWaitMs));
    EXPECT_EQ(0u, files().openRequestCount());
    // Cached now: the completion runs inside fileOpen, before the request is listed, so its close
    // finds nothing to close; the request stays open for the client.
    client.closedInside = false;
    dsmcc::AnyFileRequest* cached = files().fileOpen("/a", client);
    ASSERT_NE(nullptr, cached);
    EXPECT_FALSE(client.closedInside.load());
    EXPECT_EQ(1u, files().openRequestCount());
    client.closeInside = nullptr;
    EXPECT_TRUE(files().fileClose(cached));
}

TEST_F(FileInterfaceTest, AtMost256RequestsAreOpenAtOnce) {
    selectService();
    FileClient client;
    std::vector<dsmcc::AnyFileRequest*> open;
    for (unsigned i = 0; i < dsmcc::FileInterface::kMaxRequests; ++i) {
        open.push_back(files().fileOpen("/a", client));
        ASSERT_NE(nullptr, open.back()) << i;
    }
    EXPECT_EQ(nullptr, files().fileOpen("/a", client));
    EXPECT_TRUE(files().fileClose(open.back()));
    open.pop_back();
    dsmcc::AnyFileRequest* again = files().fileOpen("/a", client);
    EXPECT_NE(nullptr, again);
    open.push_back(again);
    broadcast();
    for (auto* r : open) ASSERT_TRUE(waitReady(client, r));
    for (auto* r : open) EXPECT_EQ(1u, client.count(r));
    for (auto* r : open) EXPECT_TRUE(files().fileClose(r));
}

class StreamClient : public dsmcc::AnyStreamClient {
public:
    void streamRequestCompleted(const dsmcc::AnyStreamRequest&) override { ++completions; }
    std::atomic<unsigned> completions{0};
};

class EventSubscriber : public dsmcc::AnyStreamEventSubscriber {
public:
    void notify(const dsmcc::StreamEvent& event, const char* data, unsigned length) override {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(event.name() + ":" + std::string(data ? data : "", length));
    }
    std::vector<std::string> got() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(FileInterfaceTest, StreamEventObjectsDeliverTheirNamedEventsWhileSubscribed) {
    selectService();
    broadcast();
    StreamClient client;
    dsmcc::StreamInterface& streams = engine.streamInterface();
    dsmcc::AnyStreamRequest* request = streams.streamOpen("/ev", client);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.completions.load() == 1; }, kWaitMs));
    EXPECT_EQ(dsmcc::AnyStreamRequest::kReady, request->status());
    unsigned tag = 0;
    dsmcc::VectorOfStreamEvent events;
    ASSERT_TRUE(request->streamEvents(tag, events));
    EXPECT_EQ(kEventTag, tag);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(dsmcc::StreamEvent("a", 1), events[0]);
    EXPECT_EQ(dsmcc::StreamEvent("b", 2), events[1]);
    // A file is no stream object: the request fails.
    dsmcc::AnyStreamRequest* file = streams.streamOpen("/a", client);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(dsmcc::AnyStreamRequest::kFailed, file->status());
    EXPECT_FALSE(file->streamEvents(tag, events));
    EXPECT_EQ(0x2000u, tag);
    EXPECT_TRUE(streams.streamClose(file));
    EXPECT_FALSE(streams.streamClose(file));

    dsmcc::AnyStreamEventPublisher* publisher = streams.getEventPublisher(kEventTag);
    ASSERT_NE(nullptr, publisher);
    EXPECT_TRUE(streams.releaseEventPublisher(publisher));
    dsmcc::StreamEventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.initialise());
    ASSERT_TRUE(dispatcher.setPublisher(publisher, false));
    request->streamEvents(tag, events);
    EXPECT_EQ(2u, dispatcher.addEventFilters(events));
    EXPECT_EQ(0u, filtersOn(kEventPid));

    EventSubscriber named, nosy;
    dsmcc::AnyStreamEventSubscription* a = dispatcher.subscribe("a", named, true);
    EXPECT_EQ(1u, filtersOn(kEventPid));  // the first active subscription starts the filter
    EXPECT_EQ(nullptr, streams.getEventPublisher(0x12));  // another tag while listened to
    dsmcc::AnyStreamEventSubscription* all = dispatcher.subscribeNosy(nosy, true);
    for (int repeat = 0; repeat < 3; ++repeat) {
        ASSERT_EQ(1u, host.deliver(kEventPid, streamEventSection(1, 3, "go")));
        ASSERT_EQ(1u, host.deliver(kEventPid, streamEventSection(2, 3, "")));
    }
    ASSERT_EQ(1u, host.deliver(kEventPid, streamEventSection(5, 3, "nobody")));
    ASSERT_EQ(1u, host.deliver(kEventPid, streamEventSection(1, 4, "again")));
    quiesce();
    EXPECT_EQ((std::vector<std::string>{"a:go", "a:again"}), named.got());
    EXPECT_EQ((std::vector<std::string>{"a:go", "b:", "a:again"}), nosy.got());
    a->setActive(false);
    EXPECT_EQ(1u, filtersOn(kEventPid));
    all->setActive(false);
    EXPECT_EQ(0u, filtersOn(kEventPid));  // the last deactivation stops it
    EXPECT_TRUE(dispatcher.unsubscribe(a));
    EXPECT_TRUE(dispatcher.unsubscribe(all));
    EXPECT_TRUE(dispatcher.setPublisher(nullptr, false));
    EXPECT_TRUE(streams.streamClose(request));
}

// A client that reads the object's events from its completion call-back, as the HbbTV layer's
// stream handle does: the call-back runs under the engine's main mutex, whether the object comes
// later (on the engine's thread) or is in the cache already (on the opener's).
class ReadingStreamClient : public dsmcc::AnyStreamClient {
public:
    void streamRequestCompleted(const dsmcc::AnyStreamRequest& request) override {
        unsigned tag = 0;
        dsmcc::VectorOfStreamEvent events;
        DIRU_DVBService service;
        const bool read = request.streamEvents(tag, events) && request.dvbService(service);
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::to_string(read) + " " + std::to_string(tag) + " " + std::to_string(events.size()));
    }
    std::vector<std::string> got() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(FileInterfaceTest, AStreamClientReadsTheEventsFromItsCallBackWhetherTheObjectCameLaterOrWasCached) {
    selectService();
    dsmcc::StreamInterface& streams = engine.streamInterface();
    ReadingStreamClient later, cached;
    dsmcc::AnyStreamRequest* first = streams.streamOpen("/ev", later);
    ASSERT_NE(nullptr, first);
    broadcast();
    ASSERT_TRUE(testsupport::waitFor([&] { return later.got().size() == 1; }, kWaitMs));
    EXPECT_EQ(std::vector<std::string>{"1 " + std::to_string(kEventTag) + " 2"}, later.got());
    dsmcc::AnyStreamRequest* second = streams.streamOpen("/ev", cached);
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(testsupport::waitFor([&] { return cached.got().size() == 1; }, kWaitMs));
    EXPECT_EQ(std::vector<std::string>{"1 " + std::to_string(kEventTag) + " 2"}, cached.got());
    EXPECT_TRUE(streams.streamClose(second));
    EXPECT_TRUE(streams.streamClose(first));
}

// One client per request, as the MHEG and HbbTV layers have: counts its completions.
class CountingClient : public dsmcc::AnyFileClient {
public:
    void fileRequestCompleted(dsmcc::AnyFileRequest&) override { ++completions; }
    std::atomic<unsigned> completions{0};
};

TEST_F(FileInterfaceTest, OpensAndClosesFromFourThreadsWhileModulesArrive) {
    selectService();
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop.load())
            for (const Bytes& s : fileTestCarousel()) host.deliver(kCarouselPid, s);
    });
    std::mutex kept;
    std::vector<std::pair<dsmcc::AnyFileRequest*, CountingClient*>> waited;
    std::vector<std::unique_ptr<CountingClient>> clients(4 * 40);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const char* paths[] = {"/a", "/d/f", "/d", "/a"};
            for (int i = 0; i < 40; ++i) {
                CountingClient* client = (clients[t * 40 + i] = std::unique_ptr<CountingClient>(new CountingClient)).get();
                dsmcc::AnyFileRequest* r = files().fileOpen(paths[(i + t) % 4], *client);
                if (!r) continue;
                if (i % 2 == 0) {
                    files().fileClose(r);  // at once, completed or not
                } else {
                    std::lock_guard<std::mutex> lock(kept);
                    waited.push_back({r, client});
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    for (auto& w : waited) {
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return w.first->status() != dsmcc::AnyFileRequest::kPending && w.second->completions.load() > 0; }, kWaitMs));
    }
    stop = true;
    feeder.join();
    quiesce();
    ASSERT_EQ(80u, waited.size());
    for (auto& w : waited) {
        EXPECT_EQ(dsmcc::AnyFileRequest::kReady, w.first->status());
        EXPECT_EQ(1u, w.second->completions.load());
        EXPECT_TRUE(files().fileClose(w.first));
    }
    for (auto& c : clients) EXPECT_LE(c->completions.load(), 1u);
}

// Records what a stream event processor tells its listeners.
class RawListener : public dsmcc::AnyStreamEventListener {
public:
    void notify(unsigned id, unsigned version, const char* data, unsigned length) override {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::to_string(id) + "/" + std::to_string(version) + "/" +
                       (data ? std::string(data, length) : std::string("null")));
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

Bytes rawEventSection(unsigned extension, const Bytes& payload) {
    testsection::Header h;
    h.tid = 0x3D;
    h.tidxt = extension;
    h.version = 2;
    return testsection::make(h, payload);
}

TEST_F(FileInterfaceTest, TheEventProcessorReadsTheFirstDescriptorWithinTheSection) {
    selectService();
    dsmcc::StreamInterface& streams = engine.streamInterface();
    dsmcc::AnyStreamEventPublisher* publisher = streams.getEventPublisher(kEventTag);
    ASSERT_NE(nullptr, publisher);
    RawListener listener;
    ASSERT_TRUE(publisher->registerListener(listener));
    ASSERT_EQ(1u, filtersOn(kEventPid));
    auto descriptor = [](unsigned lengthByte, const std::string& privateData) {
        Bytes d{0x1A, static_cast<unsigned char>(lengthByte), 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        d.insert(d.end(), privateData.begin(), privateData.end());
        return d;
    };
    struct Case {
        const char* what;
        unsigned extension;
        Bytes payload;
        const char* expected;  // null: no notification
    } cases[] = {
        {"id 0", 0, descriptor(11, "x"), nullptr},
        {"id 0x4000", 0x4000, descriptor(11, "x"), nullptr},
        {"id 0x3FFF", 0x3FFF, descriptor(11, "x"), "16383/2/x"},
        {"length byte 10", 1, descriptor(10, ""), "1/2/null"},
        {"length byte 11", 1, descriptor(11, "y"), "1/2/y"},
        {"another tag first", 1, Bytes{0x1B, 11, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'z'}, "1/2/null"},
        {"payload of 2 bytes", 1, Bytes{0x1A, 0}, "1/2/null"},
        {"length byte past the section", 1, descriptor(200, "abc"), "1/2/abc"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1u, host.deliver(kEventPid, rawEventSection(c.extension, c.payload))) << c.what;
        quiesce();
        std::vector<std::string> seen = listener.take();
        if (c.expected) EXPECT_EQ(std::vector<std::string>{c.expected}, seen) << c.what;
        else EXPECT_TRUE(seen.empty()) << c.what;
    }
    ASSERT_TRUE(publisher->deregisterListener(listener));
    EXPECT_FALSE(publisher->deregisterListener(listener));
}

TEST_F(FileInterfaceTest, TheEventProcessorFiltersOnlyWithListenersAndNotWhileSuspended) {
    selectService();
    dsmcc::StreamInterface& streams = engine.streamInterface();
    dsmcc::StreamEventProcessor& processor = streams.processor();
    dsmcc::AnyStreamEventPublisher* publisher = streams.getEventPublisher(kEventTag);
    ASSERT_EQ(&processor, publisher);
    EXPECT_EQ(kEventPid, processor.pid());
    EXPECT_EQ(kCarouselPid, processor.lookupPid(kCarouselTag));
    EXPECT_EQ(0x2000u, processor.lookupPid(0x55));
    RawListener first, second;
    processor.suspend();
    ASSERT_TRUE(processor.registerListener(first));
    EXPECT_EQ(0u, filtersOn(kEventPid));
    EXPECT_TRUE(processor.resume());
    EXPECT_EQ(1u, filtersOn(kEventPid));
    ASSERT_TRUE(processor.registerListener(second));
    EXPECT_EQ(1u, filtersOn(kEventPid));
    EXPECT_EQ(nullptr, streams.getEventPublisher(0x12));
    EXPECT_EQ(&processor, streams.getEventPublisher(kEventTag));
    EXPECT_TRUE(processor.deregisterListener(first));
    EXPECT_EQ(1u, filtersOn(kEventPid));
    EXPECT_TRUE(processor.deregisterListener(second));
    EXPECT_EQ(0u, filtersOn(kEventPid));
    // Without listeners another component may be chosen; one the PMT does not name gives no filter.
    EXPECT_EQ(&processor, streams.getEventPublisher(0x12));
    ASSERT_TRUE(processor.registerListener(first));
    EXPECT_EQ(0x2000u, processor.pid());
    EXPECT_FALSE(processor.filtering());
    EXPECT_TRUE(processor.deregisterListener(first));
    EXPECT_EQ(&processor, streams.getEventPublisher(kEventTag));
}

}  // namespace fileinterfacetest
