// The HBB_DVB DSM-CC family over engine doubles: mounting's selection kinds, files whose data come
// at once or later, stream objects with and without events, and stream-event subscriptions
// through a real dispatcher on a publisher the test drives.
#include "FakeHbbObjects.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbDsmcc.h"
#include "hbb_src/HbbDvbGlobals.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

using hbbfake::FakeStreams;

class HbbDvbDsmccTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.streams = &streams;
        ASSERT_TRUE(hbb::InitialiseDsmccInterface(&engine));
        ASSERT_TRUE(hbb::InitialiseStreamEventInterface(&engine));
        EXPECT_FALSE(hbb::InitialiseDsmccInterface(&engine));
    }
    void TearDown() override { hbb::DeinitialiseAll(); }

    hbbfake::FakeDsmccEngine engine;
    FakeStreams streams;
};

TEST_F(HbbDvbDsmccTest, MountingAsksForTheCarouselByIdTagOrDefaultForTheHbbTvClient) {
    const struct {
        int selection, value, kind;
    } cases[] = {{1, 0x1C, DsmccCarouselSelectionOptions::kCarouselId},
                 {2, 0x65, DsmccCarouselSelectionOptions::kComponentTag},
                 {0, -1, DsmccCarouselSelectionOptions::kAny},
                 {7, 3, DsmccCarouselSelectionOptions::kAny}};
    for (const auto& c : cases) {
        engine.mounts.clear();
        EXPECT_EQ(1, HBB_DVB_DsmccMountCarousel(0x233A, 0x1044, 0x1100, c.selection, c.value));
        ASSERT_EQ(1u, engine.mounts.size());
        EXPECT_EQ(c.kind, engine.mounts[0].selection);
        EXPECT_EQ(c.value, engine.mounts[0].value);
        EXPECT_EQ(DsmccCarouselSelectionOptions::kSpecificCarouselClient, engine.mounts[0].client);
        EXPECT_EQ(-1, engine.mounts[0].service.networkId);
        EXPECT_EQ(0x1100, engine.mounts[0].service.serviceId);
    }
    engine.mountResult = false;
    EXPECT_EQ(0, HBB_DVB_DsmccMountCarousel(0x233A, 0x1044, 0x1100, 2, 0x65));
}

struct FileHeard {
    int calls = 0;
    std::string data;
    bool null = false;
};

void fileHeard(void* userData, HBB_DVB_DsmccFileHandle*, const unsigned char* data, unsigned length) {
    FileHeard& heard = *static_cast<FileHeard*>(userData);
    ++heard.calls;
    heard.null = data == nullptr;
    if (data) heard.data.assign(reinterpret_cast<const char*>(data), length);
}

TEST_F(HbbDvbDsmccTest, FilesReportTheirDataOrNullOnceAndARefusedOpenLeavesNothing) {
    engine.files.cached["/a"] = {'a', 'b'};
    engine.files.later["/b"] = {'c'};
    FileHeard a, b, missing;
    HBB_DVB_DsmccFileHandle* ha = HBB_DVB_DsmccFileOpen("/a", &fileHeard, &a);
    ASSERT_NE(nullptr, ha);
    EXPECT_EQ(1, a.calls);
    EXPECT_EQ("ab", a.data);
    HBB_DVB_DsmccFileHandle* hb = HBB_DVB_DsmccFileOpen("/b", &fileHeard, &b);
    ASSERT_NE(nullptr, hb);
    EXPECT_EQ(0, b.calls);
    ASSERT_TRUE(engine.files.complete("/b", false));
    EXPECT_EQ(1, b.calls);
    EXPECT_TRUE(b.null);
    EXPECT_EQ(nullptr, HBB_DVB_DsmccFileOpen("/missing", &fileHeard, &missing));
    EXPECT_EQ(2u, engine.files.open.size());
    HBB_DVB_DsmccFileClose(ha);
    HBB_DVB_DsmccFileClose(hb);
    HBB_DVB_DsmccFileClose(nullptr);
    EXPECT_EQ(0u, engine.files.open.size());
}

struct StreamHeard {
    int calls = 0;
    bool success = false;
};

void streamHeard(void* userData, HBB_DVB_DsmccStreamHandle*, bool success) {
    StreamHeard& heard = *static_cast<StreamHeard*>(userData);
    ++heard.calls;
    heard.success = success;
}

TEST_F(HbbDvbDsmccTest, StreamObjectsGiveTheirEventsOnlyWhenTheyHaveSome) {
    EXPECT_EQ(-1, HBB_DVB_DsmccStreamGetComponentTag(nullptr));
    EXPECT_EQ(0u, HBB_DVB_DsmccStreamGetEventCount(nullptr));
    EXPECT_EQ(nullptr, HBB_DVB_DsmccStreamGetEvents(nullptr));
    EXPECT_EQ(0, HBB_DVB_DsmccStreamClose(nullptr));
    StreamHeard empty, full;
    HBB_DVB_DsmccStreamHandle* e = HBB_DVB_DsmccStreamOpen("/empty", &streamHeard, &empty);
    HBB_DVB_DsmccStreamHandle* f = HBB_DVB_DsmccStreamOpen("/events", &streamHeard, &full);
    ASSERT_NE(nullptr, e);
    ASSERT_NE(nullptr, f);
    streams.complete(0, true);
    EXPECT_EQ(1, empty.calls);
    EXPECT_FALSE(empty.success);
    EXPECT_EQ(nullptr, HBB_DVB_DsmccStreamGetEvents(e));
    streams.open[1]->componentTag = 0x42;
    streams.open[1]->events = {dsmcc::StreamEvent("start", 1), dsmcc::StreamEvent("stop", 2)};
    streams.complete(1, true);
    EXPECT_TRUE(full.success);
    EXPECT_EQ(0x42, HBB_DVB_DsmccStreamGetComponentTag(f));
    ASSERT_EQ(2u, HBB_DVB_DsmccStreamGetEventCount(f));
    EXPECT_STREQ("stop", HBB_DVB_DsmccStreamGetEvents(f)[1].eventName);
    EXPECT_EQ(2u, HBB_DVB_DsmccStreamGetEvents(f)[1].eventId);
    EXPECT_EQ(1, HBB_DVB_DsmccStreamClose(e));
    EXPECT_EQ(1, HBB_DVB_DsmccStreamClose(f));
    EXPECT_TRUE(streams.open.empty());
    streams.refuse = true;
    EXPECT_EQ(nullptr, HBB_DVB_DsmccStreamOpen("/x", &streamHeard, &full));
}

struct EventHeard {
    std::vector<std::string> names;
    std::string data;
};

void eventHeard(void* userData, const char* name, const unsigned char* data, unsigned length) {
    EventHeard& heard = *static_cast<EventHeard*>(userData);
    heard.names.push_back(name);
    heard.data.assign(reinterpret_cast<const char*>(data), length);
}

TEST_F(HbbDvbDsmccTest, ASubscriptionIsFilteredOnItsNamedEventAndHearsItFromTheComponentsPublisher) {
    EXPECT_EQ(nullptr, HBB_DVB_DsmccStreamEventSubscribe("start", nullptr, nullptr));
    EXPECT_EQ(0, HBB_DVB_DsmccStreamEventUnsubscribe(nullptr));
    EventHeard heard;
    HBB_DVB_DsmccStreamEventSubscription* subscription = HBB_DVB_DsmccStreamEventSubscribe("start", &eventHeard, &heard);
    ASSERT_NE(nullptr, subscription);
    const HBB_DVB_DsmccStreamEvent others[] = {{2, "stop"}, {3, "pause"}};
    EXPECT_FALSE(HBB_DVB_DsmccStreamEventSetSource(subscription, 0x42, 2, others));
    EXPECT_TRUE(streams.publishersAsked.empty());
    EXPECT_EQ(nullptr, streams.publisher.listener);
    const HBB_DVB_DsmccStreamEvent events[] = {{2, "stop"}, {1, "start"}};
    EXPECT_TRUE(HBB_DVB_DsmccStreamEventSetSource(subscription, 0x42, 2, events));
    ASSERT_EQ(1u, streams.publishersAsked.size());
    EXPECT_EQ(0x42u, streams.publishersAsked[0]);
    ASSERT_NE(nullptr, streams.publisher.listener);
    streams.publisher.listener->notify(2, 1, "no", 2);
    streams.publisher.listener->notify(1, 1, "go", 2);
    ASSERT_EQ(1u, heard.names.size());
    EXPECT_EQ("start", heard.names[0]);
    EXPECT_EQ("go", heard.data);
    EXPECT_EQ(1, HBB_DVB_DsmccStreamEventUnsubscribe(subscription));
    EXPECT_EQ(nullptr, streams.publisher.listener);
}

// A call-back under way on the carousel's thread when the page unsubscribes: unsubscribing
// returns only after it has ended, and nothing is called after.
struct HeldCallback {
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> unsubscribed{false};
    std::atomic<bool> endedBeforeUnsubscribed{false};
    std::atomic<int> calls{0};
};

void heldHeard(void* userData, const char*, const unsigned char*, unsigned) {
    HeldCallback& held = *static_cast<HeldCallback*>(userData);
    if (++held.calls > 1) return;
    held.entered.set_value();
    held.release.get_future().wait();
    held.endedBeforeUnsubscribed = !held.unsubscribed.load();
}

TEST_F(HbbDvbDsmccTest, UnsubscribingWaitsForACallBackUnderWayAndNoneFollows) {
    HeldCallback held;
    HBB_DVB_DsmccStreamEventSubscription* subscription = HBB_DVB_DsmccStreamEventSubscribe("start", &heldHeard, &held);
    ASSERT_NE(nullptr, subscription);
    const HBB_DVB_DsmccStreamEvent events[] = {{1, "start"}};
    ASSERT_TRUE(HBB_DVB_DsmccStreamEventSetSource(subscription, 0x42, 1, events));
    ASSERT_NE(nullptr, streams.publisher.listener);
    std::thread carousel([&] { streams.publisher.deliver(1, 1, "go", 2); });
    held.entered.get_future().wait();
    std::thread page([&] {
        HBB_DVB_DsmccStreamEventUnsubscribe(subscription);
        held.unsubscribed = true;
    });
    // However long it is given, the page's unsubscribe does not come back while the call-back runs.
    EXPECT_FALSE(testsupport::waitFor([&] { return held.unsubscribed.load(); }, 300));
    held.release.set_value();
    carousel.join();
    page.join();
    EXPECT_TRUE(held.endedBeforeUnsubscribed.load());
    EXPECT_EQ(1, held.calls.load());
    EXPECT_EQ(nullptr, streams.publisher.listener) << "the dispatcher no longer listens";
}

}  // namespace
