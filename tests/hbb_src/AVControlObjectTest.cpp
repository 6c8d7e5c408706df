// The A/V control object over a media player proxy double: sources, play and its preparation,
// pause and resume, stop while connecting, with and without a kept resource (given back on the
// player thread, not the caller's), component ids, full screen, the events of a deleted object
// and the URL helpers. Both command threads run when the test drains them.
#include "FakeHbbObjects.h"

#include "hbb_src/AVControlObject.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace avcontrolobjecttest {

using hbbfake::QueuedThread;

// Drives a real AVControlObject between doubles: a proxy that records what the player is asked, an
// output that counts resources, and a listener that turns events into texts. Calls on the object
// put commands on two queues, one for player work and one for events, and nothing in them runs
// until drain(). The tests use that gap to check what happens on the caller's thread and what
// waits. The checker holds the addresses of living objects, so that a command left over from a
// deleted one can be recognised.
class Checker : public AnyAVControlObjectInstanceChecker {
public:
    // Only the address is looked up and the object is never read, so the question can be asked
    // about an object already deleted.
    bool isInstanceValid(const AVControlObject* object) override { return alive.count(object) > 0; }
    std::set<const AVControlObject*> alive;
};

// What the object raised, in order ("state 3", "speed 0", "position 0", "details 12000 2", "full screen").
class Events : public AnyAVControlObjectEventGenerator {
public:
    std::vector<std::string> seen;
    void generateFullScreenChangedEvent() override { seen.push_back("full screen"); }
    // The status is written as its number. In the tests below 0 follows a stop, 1 is playing, 2
    // paused, 3 connecting and 6 error.
    void generatePlayStateChangedEvent(HBB_MediaPlayerStatus status) override { seen.push_back("state " + std::to_string(status)); }
    void generatePlaySpeedChangedEvent(int speed) override { seen.push_back("speed " + std::to_string(speed)); }
    void generatePlayPositionChangedEvent(int position) override { seen.push_back("position " + std::to_string(position)); }
    void generateFileDetailsParsedEvent(HBB_MediaFileDetails* d) override {
        seen.push_back("details " + std::to_string(d->durationMs) + " " + std::to_string(d->numberOfStreams));
    }
};

class Output : public AnyHbbAvOutputControl {
public:
    HBB_DisplayWindow window{100, 100, 200, 150};
    // Allocations less releases: 1 while one initialised object lives, and 0 again once it has
    // given its share back.
    int taken = 0;
    bool setVideoPosition(const HBB_DisplayWindow& w) override { return window = w, true; }
    HBB_DisplayWindow getVideoPosition() override { return window; }
    int getVideoAspectRatio() override { return 3; }
    int setVolumeLevel(int) override { return 1; }
    int getVolumeLevel() override { return 50; }
    int setVideoVisible(bool) override { return 1; }
    void allocateAvResources() override { ++taken; }
    void releaseAvResources() override { --taken; }
};

const char* const kUrl = "http://127.0.0.1:8000/film.ts";

class AVControlObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The proxy, components and output are installed before the object is initialised, and the
        // object counts as alive only after that succeeds.
        ASSERT_TRUE(hbb::InitialiseMediaPlayer(&proxy));
        ASSERT_TRUE(hbb::InitialiseStreamComponents(&components));
        ASSERT_TRUE(hbb::InitialiseAVControl(&output));
        ASSERT_EQ(1, object->initialise(&events));
        checker.alive.insert(object.get());
    }
    void TearDown() override {
        // The object is deleted while the proxy and output are still installed; only then are the
        // families undone.
        object.reset();
        hbb::DeinitialiseAll();
    }
    void drain() {
        // A command run on one queue may put another on the other queue, so the rounds go on until
        // both are empty at the same time.
        while (!player.queue.empty() || !eventThread.queue.empty()) {
            player.drain();
            eventThread.drain();
        }
    }
    // A source set and played until the player reports playing.
    void playing() {
        // A failed ASSERT leaves only this helper, not the test that called it. The object must
        // not have a source playing yet.
        ASSERT_TRUE(object->setSource(kUrl));
        ASSERT_TRUE(object->play());
        drain();
        proxy.report(HBB_MP_PLAYING);
        drain();
        ASSERT_EQ(HBB_MP_PLAYING, object->getPlaybackStatus());
        // Drops the connecting and playing events, so that a test sees only what it causes itself.
        events.seen.clear();
    }

    hbbfake::FakeMediaPlayerProxy proxy;
    hbbfake::FakeStreamComponents components{&proxy, nullptr};
    Output output;
    QueuedThread eventThread;
    QueuedThread player;
    Checker checker;
    Events events;
    // Declared last because it is built with references to the two threads and the checker: they
    // exist before it and are destroyed after it.
    std::unique_ptr<AVControlObject> object{new AVControlObject(eventThread, player, checker)};
};

TEST_F(AVControlObjectTest, ASourceConnectsAndHasItsDetailsReadOnThePlayerThread) {
    EXPECT_EQ(1, output.taken);
    ASSERT_TRUE(object->setSource(kUrl));
    EXPECT_EQ(HBB_MP_CONNECTING, object->getPlaybackStatus());
    EXPECT_EQ(0u, proxy.count("allocate")) << "nothing taken on the caller's thread";
    drain();
    // The source is offered to the proxy first; the handle is taken only when the player queue
    // runs, and the details are read once there is a handle.
    EXPECT_EQ((std::vector<std::string>{"source " + std::string(kUrl), "allocate", "stop", "details"}), proxy.calls());
    EXPECT_EQ((std::vector<std::string>{"state 3", "details 12000 2"}), events.seen);
    EXPECT_TRUE(object->getFileDetailsParsed());

    // The same source again changes nothing.
    events.seen.clear();
    EXPECT_TRUE(object->setSource(kUrl));
    drain();
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(AVControlObjectTest, AnUndefinedOrRefusedSourceIsEmptiedAndPlayThenEndsInError) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "undefined");
        // The first round fails on the word "undefined" while the proxy would accept anything, the
        // second on the proxy's refusal of a good address. The same object goes through both, so a
        // refusal must not depend on what went before.
        proxy.acceptSources = !refused;
        EXPECT_FALSE(object->setSource(refused ? kUrl : "undefined"));
        EXPECT_EQ("", object->source());
        events.seen.clear();
        EXPECT_FALSE(object->play());
        drain();
        EXPECT_EQ((std::vector<std::string>{"state 6"}), events.seen);
        EXPECT_EQ(0u, proxy.count("play"));
    }
}

TEST_F(AVControlObjectTest, PlaySelectsTheFirstAudioAndVideoAndReportsPlayingFromPositionZero) {
    ASSERT_TRUE(object->setSource(kUrl));
    drain();
    ASSERT_TRUE(object->play());
    EXPECT_EQ(0u, proxy.count("play")) << "the play waits for the player thread";
    drain();
    const std::vector<std::string> calls = proxy.calls();
    // Only the last three calls matter here, since those before them belong to setting the source.
    const std::vector<std::string> tail(calls.end() - 3, calls.end());
    // The texts read type:index, so audio 0 is selected first, then video 0, and the play comes
    // only after both.
    EXPECT_EQ((std::vector<std::string>{"select 1:0", "select 0:0", "play"}), tail);
    events.seen.clear();
    proxy.report(HBB_MP_PLAYING);
    EXPECT_TRUE(events.seen.empty()) << "the report is queued, not raised on the player's thread";
    drain();
    EXPECT_EQ((std::vector<std::string>{"state 1", "position 0"}), events.seen);
}

TEST_F(AVControlObjectTest, APlayWithoutAResourceOrRefusedByThePlayerEndsInError) {
    for (bool noResource : {true, false}) {
        SCOPED_TRACE(noResource ? "no resource" : "play refused");
        proxy.giveHandles = !noResource;
        // Each round has one cause of failure: without a handle the play itself would succeed, and
        // with a handle the player answers 0.
        proxy.playResult = noResource ? 1 : 0;
        // The new object is made before the old one is deleted, so their addresses differ.
        // Replacing the whole set below then leaves the old object marked as gone for any command
        // it still has queued.
        object.reset(new AVControlObject(eventThread, player, checker));
        checker.alive = {object.get()};
        ASSERT_EQ(1, object->initialise(&events));
        ASSERT_TRUE(object->setSource(kUrl));
        ASSERT_TRUE(object->play());
        // Cleared after the play was accepted, so the error has to come from the commands that
        // drain() runs.
        events.seen.clear();
        drain();
        ASSERT_FALSE(events.seen.empty());
        EXPECT_EQ("state 6", events.seen.back());
    }
}

TEST_F(AVControlObjectTest, PausedAtSpeedZeroPlayResumesAtNormalSpeedWithoutANewPlay) {
    playing();
    ASSERT_TRUE(object->setSpeed(0));
    EXPECT_EQ(HBB_MP_PAUSED, object->getPlaybackStatus());
    ASSERT_TRUE(object->play());
    // Resuming is a change of speed made directly, so nothing waits for the player thread and the
    // one recorded play is that of playing().
    EXPECT_TRUE(player.queue.empty()) << "no new play";
    drain();
    EXPECT_EQ((std::vector<std::string>{"speed 0", "state 2", "speed 1000", "state 1"}), events.seen);
    EXPECT_EQ(1u, proxy.count("play"));
}

TEST_F(AVControlObjectTest, StopWhileConnectingDoesNothing) {
    ASSERT_TRUE(object->setSource(kUrl));
    drain();
    ASSERT_EQ(HBB_MP_CONNECTING, object->getPlaybackStatus());
    // The number of calls is taken after the connection was prepared, so any proxy call made by
    // the stop would show.
    const size_t calls = proxy.calls().size();
    EXPECT_TRUE(object->stop(false));
    drain();
    EXPECT_EQ(calls, proxy.calls().size());
    EXPECT_EQ(HBB_MP_CONNECTING, object->getPlaybackStatus());
    EXPECT_TRUE(object->hasMPHandle());
}

TEST_F(AVControlObjectTest, StopGivesTheResourceBackOnThePlayerThreadUnlessQueueKeepsIt) {
    playing();
    // The queued source covers one stop only: the first stop below keeps the handle, and the
    // second, with nothing queued since, gives it back.
    ASSERT_TRUE(object->queue(kUrl, true));
    ASSERT_TRUE(object->stop(false));
    drain();
    EXPECT_EQ((std::vector<std::string>{"state 0"}), events.seen);
    EXPECT_TRUE(object->hasMPHandle()) << "kept over this stop";
    EXPECT_EQ(0u, proxy.count("deallocate"));

    ASSERT_TRUE(object->play());
    drain();
    proxy.report(HBB_MP_PLAYING);
    ASSERT_TRUE(object->stop(false));
    // The object has let go of the handle at once, yet the proxy still counts it as out until the
    // queued command hands it back.
    EXPECT_FALSE(object->hasMPHandle());
    EXPECT_EQ(0u, proxy.count("deallocate")) << "not on the caller's thread";
    EXPECT_EQ(1u, proxy.handlesOut());
    drain();
    EXPECT_EQ(1u, proxy.count("deallocate"));
    EXPECT_EQ(0u, proxy.handlesOut());
    // A forced stop without a resource touches nothing.
    const size_t calls = proxy.calls().size();
    EXPECT_TRUE(object->stop(true));
    EXPECT_EQ(calls, proxy.calls().size());
}

TEST_F(AVControlObjectTest, TheSpeedIsZeroWhenFinishedAndTheErrorOnlyInError) {
    playing();
    proxy.speed = 2000;
    proxy.error = 5;
    EXPECT_EQ(2000, object->getSpeed());
    EXPECT_EQ(1000, object->getError());
    // Nothing is drained after this report or the next, so the object must take over the status at
    // once and queue only the event. The proxy still says 2000 here, and the 0 comes from the
    // object.
    proxy.report(HBB_MP_FINISHED);
    EXPECT_EQ(0, object->getSpeed());
    proxy.report(HBB_MP_ERROR);
    EXPECT_EQ(5, object->getError());
}

TEST_F(AVControlObjectTest, ComponentIdsNameOnlyTheRecordsOfTheListsRead) {
    ASSERT_TRUE(object->setSource(kUrl));
    drain();
    EXPECT_EQ(2, object->getNumComponents(HBB_COMPONENT_AUDIO));
    // A type that does not exist answers -1, which keeps it apart from a real type with no
    // components, whose count is 0.
    EXPECT_EQ(-1, object->getNumComponents(3));
    std::string id;
    ASSERT_TRUE(object->getComponentIDByIndex(HBB_COMPONENT_AUDIO, 1, id));
    EXPECT_EQ("component:1:1", id);
    // The proxy lists two audio components, so 0 and 1 are the valid indexes and 2 is the first
    // one past the end.
    EXPECT_FALSE(object->getComponentIDByIndex(HBB_COMPONENT_AUDIO, 2, id));
    // An id is "component:type:index". The refused ones have, in order, an index past the list, an
    // unknown type, a negative index, no index, and a character left over after the number.
    const struct {
        const char* id;
        bool names;
    } cases[] = {{"component:1:1", true}, {"component:1:5", false}, {"component:3:0", false},
                 {"component:1:-1", false}, {"component:1", false}, {"component:1:0x", false}};
    for (const auto& c : cases) {
        HBB_AVComponent info;
        EXPECT_EQ(c.names, object->getComponentInfoByID(c.id, info)) << c.id;
        EXPECT_EQ(c.names, object->selectComponent(c.id)) << c.id;
    }
    // No play has run to select the first components, so the single active one is the audio
    // selected in the loop.
    EXPECT_EQ(1, object->getNumActiveComponents(HBB_COMPONENT_AUDIO));
    ASSERT_TRUE(object->unselectComponent("component:1:1"));
    EXPECT_EQ(0, object->getNumActiveComponents(HBB_COMPONENT_AUDIO));
}

TEST_F(AVControlObjectTest, FullScreenOffRaisesAnEventOnlyWhenTheVideoIsFullScreen) {
    // The output starts with a 200 by 150 window, which is not full screen, so switching off has
    // nothing to announce.
    EXPECT_TRUE(object->setFullScreen(false));
    EXPECT_TRUE(eventThread.queue.empty());
    EXPECT_TRUE(object->setFullScreen(true));
    EXPECT_TRUE(object->isFullScreen());
    EXPECT_TRUE(object->setFullScreen(false));
    drain();
    EXPECT_EQ((std::vector<std::string>{"full screen", "full screen"}), events.seen);
    EXPECT_TRUE(object->isFullScreen()) << "off leaves the window to the page";
}

TEST_F(AVControlObjectTest, ADeletedObjectHearsNothingAndGivesItsResourcesBack) {
    playing();
    proxy.report(HBB_MP_BUFFERING);
    // The buffering report is still queued at this point. Taking the address out before the
    // deletion means the command finds its object invalid when it runs afterwards, and raises
    // nothing.
    checker.alive.clear();
    object.reset();
    drain();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(0u, proxy.handlesOut());
    // The count taken at initialise has been released by the destructor or by the commands drained
    // after it.
    EXPECT_EQ(0, output.taken);
}

TEST(AVControlObjectUrlTest, TheUrlHelpersTellPlayableAddressesAndJoinRelativeOnes) {
    const struct {
        const char* url;
        bool valid;
    } urls[] = {{"http://a/b.ts", true}, {"https://a/b.mp4", true}, {"rtsp://a/b", true}, {"rtp://a", true},
                {"udp://239.0.0.1:1234", true}, {"HTTP://a/b", false}, {"film.ts", false}, {"", false}, {"dvb://1.2.3", false}};
    for (const auto& u : urls) {
        EXPECT_EQ(u.valid, AVControlObject::validURL(u.url)) << u.url;
        EXPECT_EQ(!u.valid, AVControlObject::isRelativePath(u.url)) << u.url;
    }
    // The text after the base's last slash is replaced: index.html gives way to film.ts and the
    // folder stays. An empty base or an empty path gives an empty result.
    EXPECT_EQ("http://a/apps/film.ts", AVControlObject::convertRelativeUrlPathToAbsoluteUrlPath("http://a/apps/index.html", "film.ts"));
    EXPECT_EQ("", AVControlObject::convertRelativeUrlPathToAbsoluteUrlPath("", "film.ts"));
    EXPECT_EQ("", AVControlObject::convertRelativeUrlPathToAbsoluteUrlPath("http://a/", ""));
}

}  // namespace avcontrolobjecttest
