// The engine's media back end (types 0 and 1) and the object factory's side of it over the
// HBB_DVB media player double: the back end's answers and events through a play, the seek and the
// stop asked for while connecting, looping, live streams, the window scaled from page pixels, the
// type list, and the factory's current back end and A/V control objects, deleted on its player
// thread. Event commands run when the test drains its queue; the player thread is the factory's
// own, so its work is waited for.
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/support/WaitFor.h"

#include "daved/DavedVozedMediaBackend.h"
#include "daved/DavedVozedObjectFactory.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace davedvozedmediabackendtest {

// The browser command thread: commands kept until the test runs them (they come from the
// factory's player thread too).
class QueuedThread : public AnyCommandThread {
public:
    // Takes ownership of the command. The lock is needed because the player thread adds commands
    // while the test thread drains or counts them.
    bool enqueueCommand(AnyCommand* command) override {
        std::lock_guard<std::mutex> lock(mutex);
        queue.emplace_back(command);
        return true;
    }
    // Each command is taken out under the lock but run after the lock is released: a command that
    // queues another would otherwise block on the mutex its own thread holds. Commands added
    // during the run are carried out in the same drain, which ends once the queue is found empty.
    void drain() {
        for (;;) {
            std::unique_ptr<AnyCommand> c;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.empty()) return;
                c = std::move(queue.front());
                queue.pop_front();
            }
            c->execute();
        }
    }
    // Guards the queue; code that looks at the queue while the player thread runs must hold it
    // too.
    std::mutex mutex;
    std::deque<std::unique_ptr<AnyCommand>> queue;
};

// Only a change of duration carries a value into the text. to_string writes six decimals, so
// twelve seconds are kept as "4 12.000000".
class Client : public VozedClient {
public:
    std::vector<std::string> events;
    int event(VozedEvent* e) override {
        std::string text = std::to_string(e->type());
        if (e->type() == VozedEvent::DURATION_CHANGED) text += " " + std::to_string(static_cast<DurationChangedEvent*>(e)->seconds);
        events.push_back(text);
        // The event belongs to the client, and is deleted only once its text is complete.
        delete e;
        return 1;
    }
};

// Remembers the last window and gives fixed answers otherwise. The number taken is allocations
// less releases; it is atomic because the release comes from the player thread while the test
// polls it.
class Output : public AnyHbbAvOutputControl {
public:
    HBB_DisplayWindow window{0, 0, 720, 576};
    std::atomic<int> taken{0};
    // The comma stores the window first and then answers true.
    bool setVideoPosition(const HBB_DisplayWindow& w) override { return window = w, true; }
    HBB_DisplayWindow getVideoPosition() override { return window; }
    int getVideoAspectRatio() override { return 3; }
    int setVolumeLevel(int) override { return 1; }
    int getVolumeLevel() override { return 50; }
    int setVideoVisible(bool) override { return 1; }
    void allocateAvResources() override { ++taken; }
    void releaseAvResources() override { --taken; }
};

// Relative sources are resolved against this address: film.ts takes the place of index.html after
// the last slash.
const char* const kPage = "http://127.0.0.1:8000/apps/index.html";

class DavedVozedMediaBackendTest : public ::testing::Test {
protected:
    // The factory instance is set last, once the globals its objects use are in place.
    void SetUp() override {
        ASSERT_TRUE(hbb::InitialiseMediaPlayer(&proxy));
        ASSERT_TRUE(hbb::InitialiseStreamComponents(&components));
        ASSERT_TRUE(hbb::InitialiseAVControl(&output));
        setDavedVozedObjectFactoryInstance(factory.get());
    }
    // The factory is destroyed before the globals because work left on its player thread still
    // calls the proxy and the output. That work may queue further commands after the drain, and
    // those are thrown away without being run.
    void TearDown() override {
        setDavedVozedObjectFactoryInstance(nullptr);
        thread.drain();
        factory.reset();  // its player thread's queued work first
        thread.queue.clear();
        hbb::DeinitialiseAll();
    }
    // Waits until the proxy has been asked `call` at least `times` times (by the player thread).
    bool proxyCalled(const std::string& call, size_t times) {
        // Counts only grow, so "at least" holds even if further calls arrive before the poll
        // looks. The answer is false when the wait runs out.
        return testsupport::waitFor([&] { return proxy.count(call) >= times; });
    }
    // A back end whose object has its source connected and its details read (duration 12 s).
    std::unique_ptr<DavedVozedMediaBackend> connected(Client& client) {
        // Counted beforehand, so that a test can make several back ends on the same proxy and
        // still wait for the new read rather than an old one.
        const size_t read = proxy.count("details");
        std::unique_ptr<DavedVozedMediaBackend> b(new DavedVozedMediaBackend(VozedBackend::AV_CONTROL, &client));
        EXPECT_EQ(1, b->initBackend(kPage, "film.ts", true, "", 0));
        EXPECT_TRUE(proxyCalled("details", read + 1));
        // Queued: the connecting state, then (after the read) the details.
        EXPECT_TRUE(testsupport::waitFor([&] {
            std::lock_guard<std::mutex> lock(thread.mutex);
            return thread.queue.size() >= 2;
        }));
        thread.drain();
        return b;
    }
    // A media back end of the type asked of the factory as the engine asks, its source given and
    // its details read; null when the factory made none.
    DavedVozedMediaBackend* requestedWithSource(VozedBackend::VozedBackendType type, Client& client, const char* url) {
        // As in connected, the count is taken before the request. Here the queue is drained
        // without waiting for the details event, so tests using this helper look for particular
        // events instead of comparing the whole list.
        const size_t read = proxy.count("details");
        VozedBackend* backend = VozedFactory::requestBackend(type, &client);
        if (!backend) return nullptr;
        // Valid because both media types are made as this class.
        DavedVozedMediaBackend* b = static_cast<DavedVozedMediaBackend*>(backend);
        EXPECT_EQ(1, b->initBackend(kPage, url, true, "", 0));
        EXPECT_TRUE(proxyCalled("details", read + 1));
        thread.drain();
        return b;
    }
    // The play is carried out on the player thread, so the player may report that it plays only
    // after the proxy was asked; the drain then passes the report on to the back end and its
    // client. A failed ASSERT leaves this helper alone, not the calling test.
    void playing(DavedVozedMediaBackend& b) {
        const size_t played = proxy.count("play");
        ASSERT_EQ(1, b.play());
        ASSERT_TRUE(proxyCalled("play", played + 1));
        proxy.report(HBB_MP_PLAYING);
        thread.drain();
    }

    // The factory is declared after the doubles and the queue, so it is destroyed before them even
    // if TearDown did not reset it.
    hbbfake::FakeMediaPlayerProxy proxy;
    hbbfake::FakeStreamComponents components{&proxy, nullptr};
    Output output;
    QueuedThread thread;
    std::unique_ptr<DavedVozedObjectFactory> factory{new DavedVozedObjectFactory(thread)};
};

TEST_F(DavedVozedMediaBackendTest, WithoutTheEnableFlagNothingIsMadeAndARelativeSourceJoinsThePage) {
    Client client;
    DavedVozedMediaBackend off(VozedBackend::MEDIA_ELEMENT, &client);
    // initBackend has three answers: 2 when the flag is off and nothing is made, 1 when an object
    // was made, and 0 when there is one already.
    EXPECT_EQ(2, off.initBackend(kPage, "film.ts", false, "", 0));
    EXPECT_EQ(nullptr, off.object());
    EXPECT_EQ(0u, factory->avControlObjectCount());

    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    ASSERT_NE(nullptr, b->object());
    EXPECT_EQ("http://127.0.0.1:8000/apps/film.ts", b->object()->source());
    EXPECT_EQ(0, b->initBackend(kPage, "film.ts", true, "", 0)) << "an object is there already";
    // The refused second initBackend added nothing: these are the connecting state and the
    // duration from connected.
    EXPECT_EQ((std::vector<std::string>{"20", "4 12.000000"}), client.events);
}

TEST_F(DavedVozedMediaBackendTest, PlayConnectsThenPlaysAndPositionsAndDurationFollow) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    client.events.clear();
    // The player counts in milliseconds and the engine in seconds: 4500 becomes 4.5 and 12000
    // becomes 12.
    proxy.position = 4500;
    proxy.duration = 12000;
    playing(*b);
    // A restart by looping gives only the last two of these.
    EXPECT_EQ((std::vector<std::string>{"24", "25", "7"}), client.events);
    double seconds = 0;
    EXPECT_EQ(1, b->getPosition(&seconds));
    EXPECT_DOUBLE_EQ(4.5, seconds);
    EXPECT_EQ(1, b->getDuration(&seconds));
    EXPECT_DOUBLE_EQ(12.0, seconds);
    // The call still answers 1, but the player is not asked a second time.
    EXPECT_EQ(1, b->play()) << "already playing";
    EXPECT_EQ(1u, proxy.count("play"));
    // 3.25 seconds reach the player as 3250 milliseconds.
    EXPECT_EQ(1, b->setPosition(3.25));
    EXPECT_EQ(1u, proxy.count("seek 3250"));
}

TEST_F(DavedVozedMediaBackendTest, ASeekAskedForWhileConnectingFollowsOnceItPlays) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    ASSERT_EQ(HBB_MP_CONNECTING, b->object()->getPlaybackStatus());
    // Accepted at once although the player cannot seek yet. The position is kept and sent as 30000
    // when the playing status arrives.
    EXPECT_EQ(1, b->setPosition(30));
    EXPECT_EQ(0u, proxy.count("seek 30000"));
    playing(*b);
    EXPECT_EQ(1u, proxy.count("seek 30000"));
    // Playing after buffering is a second playing status. The kept position must be gone by then,
    // or the film would jump back to 30 seconds after each pause for data.
    proxy.report(HBB_MP_BUFFERING);
    proxy.report(HBB_MP_PLAYING);
    thread.drain();
    EXPECT_EQ(1u, proxy.count("seek 30000")) << "once";
}

TEST_F(DavedVozedMediaBackendTest, AStopWhileConnectingSwallowsTheErrorOnceAndGivesTheResourceBack) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    ASSERT_EQ(1, b->play());
    // Makes sure the stop comes after the player was really asked to play, not before the player
    // thread got to it.
    ASSERT_TRUE(proxyCalled("play", 1));
    ASSERT_EQ(HBB_MP_CONNECTING, b->object()->getPlaybackStatus());
    EXPECT_EQ(1, b->stop());
    client.events.clear();
    // The error a player gives when its connection is broken off is a result of the stop, so the
    // client must not hear it as a failure.
    proxy.report(HBB_MP_ERROR);
    thread.drain();
    EXPECT_TRUE(client.events.empty());
    // The resource is given back on the player thread, hence the waits here and below.
    EXPECT_TRUE(proxyCalled("deallocate", 1)) << "the stop is carried out";
    EXPECT_TRUE(testsupport::waitFor([&] { return proxy.handlesOut() == 0; }));
}

TEST_F(DavedVozedMediaBackendTest, APlayAfterAStopWhileConnectingIsNotStoppedWhenItStarts) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    ASSERT_EQ(HBB_MP_CONNECTING, b->object()->getPlaybackStatus()) << "a source set and not played yet connects";
    EXPECT_EQ(1, b->stop());
    // Taken after the stop, so that only a late one would count. A stop asked for while connecting
    // may be kept for later; the new play has to cancel it, or the playing status would end the
    // film just started.
    const size_t stops = proxy.count("stop");
    playing(*b);
    EXPECT_EQ(stops, proxy.count("stop")) << "the stop came before the play";
    EXPECT_EQ(HBB_MP_PLAYING, b->object()->getPlaybackStatus());
}

TEST_F(DavedVozedMediaBackendTest, TheErrorKindsOfThePlayerGiveEvent22Or6) {
    const struct {
        int error;
        const char* event;
    } cases[] = {{1, "22"}, {5, "22"}, {0, "6"}, {4, "6"}};
    for (const auto& c : cases) {
        // Each round has a fresh client and back end but shares the proxy, whose counts go on
        // growing; the helpers therefore compare with counts taken at their start. The back end is
        // declared after the client and so goes before it.
        Client client;
        std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
        playing(*b);
        client.events.clear();
        // Set before the report, so that it is there when the status is handled.
        proxy.error = c.error;
        proxy.report(HBB_MP_ERROR);
        thread.drain();
        EXPECT_EQ((std::vector<std::string>{c.event}), client.events) << c.error;
    }
}

TEST_F(DavedVozedMediaBackendTest, ALoopOfTwoRestartsTwiceAndTheThirdEndSendsFinished) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    // The text counts restarts, not plays: "2" gives three plays in all.
    EXPECT_EQ(1, b->setLoop("2"));
    EXPECT_TRUE(b->isLoopEnabled());
    playing(*b);
    client.events.clear();
    for (size_t end = 1; end <= 2; ++end) {
        proxy.report(HBB_MP_FINISHED);
        thread.drain();
        // After the first end the proxy has seen 2 plays, after the second 3. The wait is needed
        // because the restart runs on the player thread.
        ASSERT_TRUE(proxyCalled("play", 1 + end)) << end;
        proxy.report(HBB_MP_PLAYING);
        thread.drain();
    }
    EXPECT_EQ((std::vector<std::string>{"25", "7", "25", "7"}), client.events) << "restarted twice, no end";
    client.events.clear();
    proxy.report(HBB_MP_FINISHED);
    thread.drain();
    // Both restarts are used up, so this end reaches the client.
    EXPECT_EQ((std::vector<std::string>{"3"}), client.events);
    EXPECT_EQ(1, b->setLoop(nullptr));
    // The loop still counts as enabled after its restarts are spent. Only a text that gives no
    // number, such as "x" below, turns it off.
    EXPECT_TRUE(b->isLoopEnabled()) << "a null text leaves the count";
    EXPECT_EQ(1, b->setLoop("x"));
    EXPECT_FALSE(b->isLoopEnabled());
}

TEST_F(DavedVozedMediaBackendTest, APlayAfterThePlayerEndedOrFailedPlaysAgain) {
    for (HBB_MediaPlayerStatus end : {HBB_MP_FINISHED, HBB_MP_ERROR}) {
        Client client;
        std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
        playing(*b);
        proxy.report(end);
        thread.drain();
        // While playing, a second play is answered without asking the player. After an end or an
        // error that shortcut must not apply, or the film could not be started again.
        const size_t played = proxy.count("play");
        EXPECT_EQ(1, b->play()) << end;
        EXPECT_TRUE(proxyCalled("play", played + 1)) << "the player is asked again after status " << end;
    }
}

TEST_F(DavedVozedMediaBackendTest, ALiveStreamWithoutDurationAnswersInfinityWith3) {
    Client client;
    // The details are read while connecting, so they have to be changed before the back end is
    // made.
    proxy.details = HBB_MediaFileDetails{0, 2};
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    proxy.duration = 0;
    double seconds = 0;
    // The answer differs from the usual 1, yet the value is written: positive infinity stands for
    // a stream with no known end.
    EXPECT_EQ(3, b->getDuration(&seconds));
    EXPECT_TRUE(std::isinf(seconds) && seconds > 0);
    // Without an object the duration call gives the same answer as for a live stream, while play
    // and seek answer 0.
    DavedVozedMediaBackend none(VozedBackend::AV_CONTROL, &client);
    EXPECT_EQ(3, none.getDuration(&seconds));
    EXPECT_EQ(0, none.play());
    EXPECT_EQ(0, none.setPosition(1));
}

TEST_F(DavedVozedMediaBackendTest, TheWindowIsScaledFromPagePixelsAndAnEmptyOneIgnored) {
    Client client;
    std::unique_ptr<DavedVozedMediaBackend> b = connected(client);
    // The rows depend on their order, since an ignored window leaves the one before it. The third
    // ends at -100 + 50 = -50, left of the page. Scaling rounds down: in the last row 1 * 720 /
    // 1280 and 1 * 576 / 720 both give 0, the width 3 * 720 / 1280 = 1.6 gives 1 and the height 3
    // * 576 / 720 = 2.4 gives 2.
    const struct {
        int x, y, width, height;
        HBB_DisplayWindow expected;
    } cases[] = {{0, 0, 1280, 720, {0, 0, 720, 576}},      {320, 180, 640, 360, {180, 144, 360, 288}},
                 {-100, 0, 50, 50, {180, 144, 360, 288}},  // ends left of the page: ignored
                 {0, 0, 0, 100, {180, 144, 360, 288}},     // no width: ignored
                 {1, 1, 3, 3, {0, 0, 1, 2}}};
    // A window none of the rows expects, so the full-screen first row passes only if it was really
    // set.
    output.window = {9, 9, 9, 9};
    for (const auto& c : cases) {
        // Ignored windows are answered with 1 as well, so the caller cannot tell them by the
        // answer.
        EXPECT_EQ(1, b->setVideoWindow(c.x, c.y, c.width, c.height));
        EXPECT_EQ(c.expected.x, output.window.x) << c.x << "," << c.y;
        EXPECT_EQ(c.expected.y, output.window.y);
        EXPECT_EQ(c.expected.width, output.window.width);
        EXPECT_EQ(c.expected.height, output.window.height);
    }
    int width = 0, height = 0;
    double aspect = 0;
    EXPECT_EQ(1, b->getNativeSize(&width, &height, &aspect));
    // The size is that of the output window left by the last row. The aspect is not worked out
    // from it, as 1 by 2 would give 0.5.
    EXPECT_EQ(1, width);
    EXPECT_NEAR(16.0 / 9.0, aspect, 1e-9);
}

TEST_F(DavedVozedMediaBackendTest, TheSupportedTypesAre46InTheirOrderThenNull) {
    Client client;
    DavedVozedMediaBackend b(VozedBackend::AV_CONTROL, &client);
    char** list = nullptr;
    // Needs no object. The caller frees each string and then the array, and finds the end by the
    // null.
    ASSERT_EQ(1, b.getSupportedMimetypes(&list));
    int n = 0;
    while (list[n]) ++n;
    EXPECT_EQ(46, n);
    EXPECT_STREQ("application/ogg", list[0]);
    EXPECT_STREQ("video/mp4", list[13]);
    EXPECT_STREQ("video/webm", list[45]);
    for (int i = 0; i < n; ++i) std::free(list[i]);
    std::free(list);
    // Also ended by null, with each range an allocation of its own for the caller to free.
    double** ranges = nullptr;
    ASSERT_EQ(1, b.getSeekableTimeRanges(&ranges));
    ASSERT_NE(nullptr, ranges[0]);
    EXPECT_EQ(0, ranges[0][0]);
    EXPECT_EQ(nullptr, ranges[1]);
    std::free(ranges[0]);
    std::free(ranges);
}

TEST_F(DavedVozedMediaBackendTest, TheFactoryForceStopsTheCurrentBackEndForANewOneAndRefusesOtherTypes) {
    Client client;
    for (int type : {-1, 3})
        EXPECT_EQ(nullptr, VozedFactory::requestBackend(VozedBackend::VozedBackendType(type), &client)) << type;
    DavedVozedMediaBackend* b = requestedWithSource(VozedBackend::AV_CONTROL, client, "http://127.0.0.1:8000/a.ts");
    ASSERT_NE(nullptr, b);
    VozedBackend* first = b;
    ASSERT_EQ(1, b->play());
    ASSERT_TRUE(proxyCalled("play", 1));
    // The request for the second back end stops the first before it returns, so the count can be
    // compared at once, without waiting.
    const size_t stops = proxy.count("stop");
    VozedBackend* second = VozedFactory::requestBackend(VozedBackend::MEDIA_ELEMENT, &client);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(stops + 1, proxy.count("stop")) << "the first force-stopped";
    EXPECT_EQ(second, factory->currentMediaBackend());
    // Giving a back end back clears the current one only if it is the same; otherwise the second
    // would lose its place while in use.
    VozedFactory::releaseBackend(first);
    EXPECT_EQ(second, factory->currentMediaBackend()) << "giving the first back leaves the current one";
    VozedFactory::releaseBackend(second);
    EXPECT_EQ(nullptr, factory->currentMediaBackend());
}

// One player at a time: a back end that plays again after another took the player over
// force-stops that one; each force-stopped back end tells its client it stopped (event 26), and a
// back end that was not playing is left alone.
TEST_F(DavedVozedMediaBackendTest, AForceStoppedBackEndThatPlaysAgainForceStopsTheOther) {
    Client firstClient, secondClient;
    DavedVozedMediaBackend* a = requestedWithSource(VozedBackend::MEDIA_ELEMENT, firstClient, "http://127.0.0.1:8000/a.ts");
    ASSERT_NE(nullptr, a);
    VozedBackend* first = a;
    playing(*a);
    DavedVozedMediaBackend* b = requestedWithSource(VozedBackend::MEDIA_ELEMENT, secondClient, "http://127.0.0.1:8000/b.ts");
    ASSERT_NE(nullptr, b);
    VozedBackend* second = b;
    // Searched for rather than compared by position, because other events of the first back end
    // may stand around it.
    ASSERT_NE(firstClient.events.end(), std::find(firstClient.events.begin(), firstClient.events.end(), "26"))
        << "the first hears it was stopped";
    playing(*b);
    // The first plays again: the second, playing, is stopped and told; the first is current.
    const size_t stops = proxy.count("stop");
    playing(*a);
    // Exactly one more stop: the first back end was stopped earlier and must not be stopped again
    // by its own play.
    EXPECT_EQ(stops + 1, proxy.count("stop")) << "the second force-stopped";
    ASSERT_FALSE(secondClient.events.empty());
    EXPECT_EQ("26", secondClient.events.back());
    // Playing makes a back end the current one, not only being requested.
    EXPECT_EQ(first, factory->currentMediaBackend());
    // Played again while it plays: nothing is stopped.
    const size_t before = proxy.count("stop");
    EXPECT_EQ(1, a->play());
    EXPECT_EQ(before, proxy.count("stop"));
    VozedFactory::releaseBackend(second);
    EXPECT_EQ(first, factory->currentMediaBackend());
    VozedFactory::releaseBackend(first);
    EXPECT_EQ(nullptr, factory->currentMediaBackend());
}

TEST_F(DavedVozedMediaBackendTest, ADiscardedObjectIsInvalidAtOnceAndDeletedLaterOnThePlayerThread) {
    AVControlObject* object = nullptr;
    Client client;
    // Serves only as the receiver of the object's events; it is never given a source itself.
    DavedVozedMediaBackend generator(VozedBackend::AV_CONTROL, &client);
    ASSERT_TRUE(factory->createOipfVideoOnDemandObject(&object, &generator));
    // The output's resources are taken when the object is made, before it has a source.
    EXPECT_EQ(1, output.taken.load());
    EXPECT_TRUE(factory->isInstanceValid(object));
    ASSERT_TRUE(object->setSource("http://127.0.0.1:8000/a.ts"));
    factory->discardOipfVideoOnDemandObject(object);
    // The pointer may already be dangling here. The check is made by its address alone, and code
    // holding such a pointer has to ask this before using it.
    EXPECT_FALSE(factory->isInstanceValid(object));
    EXPECT_TRUE(testsupport::waitFor([&] { return output.taken.load() == 0; })) << "deleted on the player thread";
    // Drained only after the deletion, so that commands queued by setSource run with their object
    // gone.
    thread.drain();
    EXPECT_TRUE(client.events.empty()) << "its queued events are dropped";
    setDavedVozedObjectFactoryInstance(nullptr);
    EXPECT_EQ(nullptr, VozedFactory::requestBackend(VozedBackend::AV_CONTROL, &client));
}

}  // namespace davedvozedmediabackendtest
