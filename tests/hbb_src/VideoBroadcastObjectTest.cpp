// The video/broadcast object over a broadcast client double that keeps the report call-backs, and
// its stream event subscriptions over the DSM-CC doubles: play states and their reports, channel
// changes and their errors, per-object stop reports, dropped objects hearing nothing, and the
// stream event registry's cases. Commands run when the test drains its command queue.
#include "FakeHbbObjects.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/VideoBroadcastObject.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace videobroadcastobjecttest {

class Checker : public AnyVideoBroadcastObjectInstanceChecker {
public:
    bool isInstanceValid(const VideoBroadcastObject* object) override { return alive.count(object) > 0; }
    std::set<const VideoBroadcastObject*> alive;
};

// What an object raised, in order ("state 1", "succeeded ccid:7", "error ccid:7 1", "stream ...").
class Events : public AnyVbObjectEventGenerator {
public:
    std::vector<std::string> seen;
    bool generateChannelChangeError(const std::string& ccid, HBB_DVB_ChannelChangeStatus status) override {
        seen.push_back("error " + ccid + " " + std::to_string(status));
        return true;
    }
    bool generateChannelChangeSucceeded(const std::string& ccid) override {
        seen.push_back("succeeded " + ccid);
        return true;
    }
    bool generatePlayStateChanged(int state) override {
        seen.push_back("state " + std::to_string(state));
        return true;
    }
    bool generateProgrammesChanged() override {
        seen.push_back("programmes");
        return true;
    }
    bool generateStreamEvent(void*, const std::string&, const std::string& name, const std::string& data,
                             const std::string& text, StreamEventStatus status) override {
        seen.push_back("stream " + name + " " + data + " " + text + " " + std::to_string(status));
        return true;
    }
    bool generateFullScreenChanged() override {
        seen.push_back("fullscreen");
        return true;
    }
    bool generateRecordingEvent(int, int, const std::string&) override { return false; }
    bool generatePlaySpeedChangedEvent(int) override { return true; }
    bool generatePlayPositionChangedEvent(int) override { return true; }
};

// The broadcast client double with the report call-backs kept, so that the test reports.
class Client : public hbbfake::FakeBroadcastClient {
public:
    std::vector<std::pair<HBB_ChannelChangeCallback, void*>> changes;
    std::vector<std::pair<HBB_TunerStatusCallback, void*>> tuners;
    std::vector<std::pair<HBB_ProgrammeChangeCallback, void*>> programmes;
    int selectAnswer = 1;
    int stops = 0;
    int stopCurrentChannel() override {
        ++stops;
        return 1;
    }
    bool registerChannelChange(HBB_ChannelChangeCallback c, void* d) override {
        changes.emplace_back(c, d);
        return true;
    }
    bool deregisterChannelChange(HBB_ChannelChangeCallback c, void* d) override {
        return erase(changes, std::make_pair(c, d));
    }
    bool registerTunerStatus(HBB_TunerStatusCallback c, void* d) override {
        tuners.emplace_back(c, d);
        return true;
    }
    bool deregisterTunerStatus(HBB_TunerStatusCallback c, void* d) override { return erase(tuners, std::make_pair(c, d)); }
    bool registerProgrammeChange(HBB_ProgrammeChangeCallback c, void* d) override {
        programmes.emplace_back(c, d);
        return true;
    }
    bool deregisterProgrammeChange(HBB_ProgrammeChangeCallback c, void* d) override {
        return erase(programmes, std::make_pair(c, d));
    }
    int selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) override {
        FakeBroadcastClient::selectChannel(method, channelId);
        return selectAnswer;
    }
    void report(int channel, int status) {
        for (auto c : std::vector<std::pair<HBB_ChannelChangeCallback, void*>>(changes)) c.first(channel, 0, status, c.second);
    }
    void tuner(int status) {
        for (auto c : std::vector<std::pair<HBB_TunerStatusCallback, void*>>(tuners)) c.first(0, status, c.second);
    }
    void nowNext() {
        for (auto c : std::vector<std::pair<HBB_ProgrammeChangeCallback, void*>>(programmes)) c.first(c.second);
    }

private:
    template <class T>
    static bool erase(std::vector<T>& all, const T& one) {
        auto it = std::find(all.begin(), all.end(), one);
        if (it == all.end()) return false;
        all.erase(it);
        return true;
    }
};

class VideoBroadcastObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.channels[7] = {0x233a, 0x4002, 0x1301};
        client.channels[8] = {0x233a, 0x4002, 0x1302};
        client.current = 7;
        ASSERT_TRUE(hbbfake::installBroadcast(client, output));
        engine.streams = &streams;
        ASSERT_TRUE(hbb::InitialiseDsmccInterface(&engine));
        ASSERT_TRUE(hbb::InitialiseStreamEventInterface(&engine));
    }
    void TearDown() override {
        objects.clear();
        thread.drain();
        hbb::DeinitialiseAll();
    }
    VideoBroadcastObject& make(Events& events) {
        objects.emplace_back(new VideoBroadcastObject(thread, checker));
        checker.alive.insert(objects.back().get());
        EXPECT_TRUE(objects.back()->initialise(&events));
        return *objects.back();
    }
    void drop(VideoBroadcastObject& o) {
        checker.alive.erase(&o);
        objects.erase(std::find_if(objects.begin(), objects.end(), [&](const std::unique_ptr<VideoBroadcastObject>& p) {
            return p.get() == &o;
        }));
    }

    Client client;
    hbbfake::FakeAvOutput output;
    hbbfake::FakeDsmccEngine engine;
    hbbfake::FakeStreams streams;
    hbbfake::QueuedThread thread;
    Checker checker;
    std::vector<std::unique_ptr<VideoBroadcastObject>> objects;
};

typedef std::vector<std::string> Seen;

TEST_F(VideoBroadcastObjectTest, BindingPresentsQuietlyAndStopReportsStoppedOnceForThatObjectOnly) {
    Events e, other;
    VideoBroadcastObject& vb = make(e);
    VideoBroadcastObject& second = make(other);
    EXPECT_FALSE(vb.selectChannel(HBB_DVB_CHANNEL_BY_ID, "ccid:-1"));
    EXPECT_FALSE(vb.isValidChannel("ccid:-1"));
    EXPECT_TRUE(vb.isValidChannel("ccid:8"));
    ASSERT_TRUE(vb.selectChannel(HBB_DVB_RESELECT_THROUGH_UI, "ccid:7"));
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "state 2"}), e.seen) << "bound without a succeeded report";
    EXPECT_EQ(1, output.resources);
    ASSERT_TRUE(second.selectChannel(HBB_DVB_RESELECT_THROUGH_UI, "ccid:7"));
    thread.drain();
    // Status 6 changes nothing, connecting or presenting.
    client.report(7, HBB_DVB_CHANNEL_CHANGE_INTERRUPTED);
    thread.drain();
    EXPECT_EQ(VideoBroadcastObject::PRESENTING, vb.playState());
    ASSERT_TRUE(vb.stop());
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "state 2", "state 3", "state 0"}), e.seen);
    EXPECT_EQ(VideoBroadcastObject::STOPPED, vb.playState());
    EXPECT_EQ(VideoBroadcastObject::UNREALIZED, vb.playState());
    EXPECT_EQ(VideoBroadcastObject::PRESENTING, second.playState()) << "another object's stop is not this one's";
}

TEST_F(VideoBroadcastObjectTest, AChangeSucceedsOrFailsWithItsReportsAndALostLockEndsPresenting) {
    Events e;
    VideoBroadcastObject& vb = make(e);
    ASSERT_TRUE(vb.selectChannel(HBB_DVB_CHANNEL_BY_ID, "ccid:8"));
    EXPECT_EQ(std::make_pair(int(HBB_DVB_CHANNEL_BY_ID), 8), client.selections.back());
    client.report(8, HBB_DVB_CHANNEL_CHANGE_BEGUN);
    client.report(8, HBB_DVB_CHANNEL_RUNNING);
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "succeeded ccid:8", "state 2"}), e.seen);
    client.nowNext();
    client.report(7, HBB_DVB_CHANNEL_RUNNING);  // the viewer's change while presenting
    client.tuner(HBB_DVB_LOCK_LOST);
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "succeeded ccid:8", "state 2", "programmes", "succeeded ccid:7", "error ccid:-1 1", "state 0"}),
              e.seen);
    EXPECT_EQ(0, output.resources);
    EXPECT_EQ(0, client.stops) << "a failed broadcast is let go, the receiver's service not stopped";
    e.seen.clear();
    ASSERT_TRUE(vb.selectChannel(HBB_DVB_NEXT_CHANNEL, ""));
    client.report(8, HBB_DVB_CHANNEL_CANNOT_TUNE);
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "error ccid:8 1", "state 0"}), e.seen);
    client.selectAnswer = 0;
    e.seen.clear();
    EXPECT_FALSE(vb.selectChannel(HBB_DVB_PREVIOUS_CHANNEL, ""));
    thread.drain();
    EXPECT_TRUE(e.seen.empty());
}

TEST_F(VideoBroadcastObjectTest, TheTunerLosingItsLockDuringTheViewersChangeIsNoFailure) {
    Events e;
    VideoBroadcastObject& vb = make(e);
    ASSERT_TRUE(vb.selectChannel(HBB_DVB_RESELECT_THROUGH_UI, "ccid:7"));
    thread.drain();
    e.seen.clear();
    client.report(8, HBB_DVB_CHANNEL_CHANGE_BEGUN);
    client.tuner(HBB_DVB_LOCK_LOST);
    client.report(8, HBB_DVB_CHANNEL_RUNNING);
    thread.drain();
    EXPECT_EQ((Seen{"succeeded ccid:8"}), e.seen);
    EXPECT_EQ(VideoBroadcastObject::PRESENTING, vb.playState());
    EXPECT_EQ(0, client.stops);
}

TEST_F(VideoBroadcastObjectTest, ADroppedObjectHearsNothingOfReportsQueuedBeforeIt) {
    Events e;
    VideoBroadcastObject& vb = make(e);
    ASSERT_TRUE(vb.selectChannel(HBB_DVB_NEXT_CHANNEL, ""));
    client.report(8, HBB_DVB_CHANNEL_RUNNING);
    drop(vb);
    EXPECT_TRUE(client.changes.empty()) << "its listeners withdrawn";
    thread.drain();
    EXPECT_TRUE(e.seen.empty());
}

// A new object made where a dropped one lived (the checker then knows the address again) hears
// nothing of the reports queued for the old one, and its own still reach it.
TEST_F(VideoBroadcastObjectTest, ANewObjectAtADroppedOnesAddressHearsNoneOfItsReports) {
    Events old, fresh;
    alignas(VideoBroadcastObject) unsigned char place[sizeof(VideoBroadcastObject)];
    VideoBroadcastObject* vb = new (place) VideoBroadcastObject(thread, checker);
    checker.alive.insert(vb);
    ASSERT_TRUE(vb->initialise(&old));
    ASSERT_TRUE(vb->selectChannel(HBB_DVB_NEXT_CHANNEL, ""));
    client.report(8, HBB_DVB_CHANNEL_RUNNING);
    const size_t queued = thread.queue.size();
    ASSERT_GE(queued, 2u) << "the play state and the change wait on the thread";
    vb->~VideoBroadcastObject();
    VideoBroadcastObject* again = new (place) VideoBroadcastObject(thread, checker);
    ASSERT_EQ(static_cast<void*>(place), static_cast<void*>(again));
    ASSERT_TRUE(again->initialise(&fresh));
    thread.drain();
    EXPECT_TRUE(old.seen.empty()) << old.seen.front();
    EXPECT_TRUE(fresh.seen.empty()) << "an earlier object's reports reached the new one: " << fresh.seen.front();
    ASSERT_TRUE(again->selectChannel(HBB_DVB_NEXT_CHANNEL, ""));
    client.report(8, HBB_DVB_CHANNEL_RUNNING);
    thread.drain();
    EXPECT_EQ((Seen{"state 1", "succeeded ccid:8", "state 2"}), fresh.seen);
    again->~VideoBroadcastObject();
    checker.alive.erase(again);
}

TEST_F(VideoBroadcastObjectTest, FullScreenAndTheWindowGoToTheOutput) {
    Events e;
    VideoBroadcastObject& vb = make(e);
    const HBB_DisplayWindow small{180, 144, 360, 288};
    ASSERT_TRUE(vb.setVideoOutputWindow(&small));
    EXPECT_FALSE(vb.isFullScreen());
    vb.setFullScreen(false);
    thread.drain();
    EXPECT_TRUE(e.seen.empty()) << "not full screen: no report";
    vb.setFullScreen(true);
    thread.drain();
    EXPECT_TRUE(vb.isFullScreen());
    EXPECT_EQ((Seen{"fullscreen"}), e.seen);
}

// Stream events.

TEST_F(VideoBroadcastObjectTest, StreamEventAddressesTheRegistryRefusesOrTakes) {
    Events e;
    VideoBroadcastObject before(thread, checker);
    EXPECT_FALSE(before.addStreamEventListener("dvb://233a.4002.1301.31/events", "a", &e)) << "before initialise";
    VideoBroadcastObject& vb = make(e);
    struct Case {
        const char* url;
        bool taken;
    } cases[] = {
        {"not a dvb address", false},
        {"dvb://textual.name/events", false},
        {"dvb://233a.4002.1302.31/events", false},  // another service than the one presented
        {"dvb://233a.4002.1301.31/events", true},
        {"dvb://233a.4002.1301/events", true},
    };
    for (const Case& c : cases) {
        const size_t mounts = engine.mounts.size(), opens = streams.open.size();
        EXPECT_EQ(c.taken, vb.addStreamEventListener(c.url, "a", &e)) << c.url;
        EXPECT_EQ(c.taken ? opens + 1 : opens, streams.open.size()) << c.url;
        if (!c.taken) EXPECT_EQ(mounts, engine.mounts.size()) << c.url;
    }
    ASSERT_GE(engine.mounts.size(), 1u);
    EXPECT_EQ(DsmccCarouselSelectionOptions::kComponentTag, engine.mounts[0].selection) << "by the address's component tag";
    EXPECT_EQ(0x31, engine.mounts[0].value);
    EXPECT_EQ(0x1301, engine.mounts[0].service.serviceId);
    EXPECT_FALSE(vb.removeStreamEventListener("dvb://233a.4002.1301.31/events", "b", &e)) << "not registered";
    EXPECT_TRUE(vb.removeStreamEventListener("dvb://233a.4002.1301.31/events", "a", &e));
    thread.drain();
    EXPECT_TRUE(e.seen.empty());
}

TEST_F(VideoBroadcastObjectTest, AStreamEventReachesItsListenerAsHexAndTextUntilRemoved) {
    Events e;
    VideoBroadcastObject& vb = make(e);
    const std::string url = "dvb://233a.4002.1301.31/events";
    ASSERT_TRUE(vb.addStreamEventListener(url, "a", &e));
    ASSERT_TRUE(vb.addStreamEventListener("dvb://233a.4002.1301.31/gone", "a", &e));
    ASSERT_EQ(2u, streams.open.size());
    streams.open[0]->componentTag = 0x31;
    streams.open[0]->events = {dsmcc::StreamEvent("a", 1), dsmcc::StreamEvent("b", 2)};
    streams.complete(0, true);
    streams.complete(1, false);  // not available: removed without a report
    thread.drain();
    EXPECT_TRUE(streams.open.empty()) << "the stream objects closed once handed over";
    // What the page asks before another listener joins a subscription of its own.
    EXPECT_TRUE(vb.hasStreamEventListener(url, "a", &e));
    EXPECT_FALSE(vb.hasStreamEventListener("dvb://233a.4002.1301.31/gone", "a", &e)) << "ended when not available";
    ASSERT_NE(nullptr, streams.publisher.listener);
    streams.publisher.listener->notify(2, 1, "bb", 2);
    const char payload[] = {0x00, char(0xAF)};
    streams.publisher.listener->notify(1, 1, std::string(payload, 2).c_str(), 2);
    thread.drain();
    ASSERT_EQ(1u, e.seen.size());
    EXPECT_EQ(0u, e.seen[0].find("stream a 00AF ")) << e.seen[0];
    EXPECT_EQ('1', e.seen[0].back());
    EXPECT_TRUE(vb.removeStreamEventListener(url, "a", &e));
    EXPECT_FALSE(vb.hasStreamEventListener(url, "a", &e));
    EXPECT_EQ(nullptr, streams.publisher.listener);
    EXPECT_FALSE(vb.removeStreamEventListener("dvb://233a.4002.1301.31/gone", "a", &e)) << "removed when not available";
    thread.drain();
    EXPECT_EQ(1u, e.seen.size());
}

}  // namespace videobroadcastobjecttest
