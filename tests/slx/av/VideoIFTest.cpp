// The video interface over a stand-in porting-layer video and a call-back queue the test pumps:
// starting and stopping, the three clients' votes on showing and freezing, still pictures, the
// status call-backs (a full queue keeps the newest status of each kind), position updates and
// the observers.
#include "slx/av/AnyDFCObserver.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/OutputResolutionMonitor.h"
#include "slx/av/VideoClientArbitrator.h"
#include "slx/av/VideoIF.h"
#include "slx/av/VideoScalingPolicy.h"
#include "slx/av/VideoWindowPair.h"
#include "tests/slx/av/FakeZazVideoIF.h"
#include "tests/utilities/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A call-back queue of 16 messages that a test empties on its own thread.
class PumpedMonitor : public AnyCallbackMonitor {
public:
    // No thread is started here: messages stay queued until a test calls pump(), so the test
    // decides when a status takes effect.
    bool run() override { return true; }
    void stop() override {}
    bool signalCallback(const ZIDAD_Message& m) override {
        // The seventeenth message is refused with false and not stored, which leaves the sender to
        // keep the status itself.
        if (queue.size() >= 16) return false;
        queue.push_back(m);
        return true;
    }
    void pump() {
        while (!queue.empty()) {
            // The message is copied and removed before it is handled: a reference would dangle
            // after the pop, and a handler may add messages during its call. The loop handles
            // those as well before it ends.
            ZIDAD_Message m = queue.front();
            queue.pop_front();
            // The second word carries the handler's address as an integer. It must have been made
            // from an AnyCallbackHandler pointer, because the cast back adjusts nothing for an
            // object with several bases.
            reinterpret_cast<AnyCallbackHandler*>(m.word[1])->handleCallback(m);
        }
    }
    std::deque<ZIDAD_Message> queue;
};

// Both observer interfaces write into one list, so a test can check the order of events across the
// two kinds.
class RecordingObserver : public AnyVideoIFEventsObserver, public AnyDFCObserver {
public:
    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio) override { events.push_back("started"); }
    void videoScalingEvent(bool full, const VideoWindowPair&) override { events.push_back(full ? "scaling full" : "scaling"); }
    void videoShowingEvent(bool showing) override { events.push_back(showing ? "showing" : "hidden"); }
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio, ZAZ_VideoAFD) override { events.push_back("attributes"); }
    void videoDecodingErrorEvent() override { events.push_back("error"); }
    void videoDecodingRestartedEvent() override { events.push_back("restarted"); }
    void videoDecodingStoppedEvent() override { events.push_back("stopped"); }
    void dfcChangedEvent(DecoderFormatConversion dfc, bool) override { events.push_back("dfc " + std::to_string(dfc)); }
    void outputAspectRatioChangedEvent(bool fourByThree) override { events.push_back(fourByThree ? "output 4:3" : "output 16:9"); }
    unsigned count(const std::string& e) const {
        unsigned n = 0;
        // Only whole strings match, so counting "scaling" leaves out "scaling full"; each match
        // adds 1.
        for (const std::string& x : events) n += x == e;
        return n;
    }
    std::vector<std::string> events;
};

class VideoIFTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.initialise());
        settings.setNativeResolution(720, 576);
        settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{0, 0, 720, 576});
        settings.setAFDEnabled(true);
        policy.initialise(zaz, settings);
        resolution.initialise(zaz);
        ASSERT_TRUE(video.initialise(zaz, policy, arbitrator, monitor, resolution));
        ASSERT_TRUE(video.open());
        // The observer has both interfaces as bases, so without the casts the choice between the
        // attach overloads would be ambiguous.
        video.attach(static_cast<AnyVideoIFEventsObserver&>(observer));
        video.attach(static_cast<AnyDFCObserver&>(observer));
    }
    // Plays the part of the porting layer. The status is only handed over here; its effects appear
    // when the queue is pumped.
    void status(ZAZ_VideoStatus s) { zaz.listener->videoStatus(s, 0); }
    // A start followed by the decoder's first picture.
    void startAndDecode(unsigned pid = 0x100, unsigned type = 2) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(video.startDVBVideo(pid, type, nullptr));
        status(ZAZ_VIDEO_DECODING_STARTED);
        monitor.pump();
    }

    FakeZazVideoIF zaz;
    ApplicationDisplaySettings settings;
    VideoScalingPolicy policy;
    VideoClientArbitrator arbitrator;
    PumpedMonitor monitor;
    OutputResolutionMonitor resolution;
    // Declared after the objects it is initialised with, so it is destroyed before them.
    VideoIF video;
    RecordingObserver observer;
};

TEST_F(VideoIFTest, DecodingStartedShowsAndPositionsThePicture) {
    ASSERT_TRUE(video.startDVBVideo(0x100, 2, nullptr));
    // The answer is true although no picture can show yet: the request is accepted, and the
    // picture appears once decoding has started.
    EXPECT_TRUE(video.showVideo(AnyVideoClientArbitrator::MIDDLEWARE));
    EXPECT_FALSE(video.isVideoShowing());  // nothing decoded yet
    status(ZAZ_VIDEO_DECODING_STARTED);
    monitor.pump();
    EXPECT_TRUE(video.videoShowing());
    EXPECT_EQ(1u, zaz.count("position"));
    EXPECT_EQ(1u, zaz.count("show"));
    EXPECT_EQ(1u, zaz.count("scart 0"));
    EXPECT_EQ(1u, zaz.count("wss 8"));
    // The order matters: the scaling and format events come before "showing", which is last.
    EXPECT_EQ((std::vector<std::string>{"started", "scaling full", "dfc 0", "output 4:3", "showing"}), observer.events);
}

TEST_F(VideoIFTest, AFullCallbackQueueStillDeliversDecodingStarted) {
    ASSERT_TRUE(video.startDVBVideo(0x100, 2, nullptr));
    // Sixteen restarts take up the whole queue, so the statuses that follow can't be queued and
    // must be kept by the video interface.
    for (int i = 0; i < 16; ++i) status(ZAZ_VIDEO_DECODING_RESTARTED);
    ASSERT_EQ(16u, monitor.queue.size());
    status(ZAZ_VIDEO_FORMAT_CHANGED);
    status(ZAZ_VIDEO_DECODING_STARTED);
    status(ZAZ_VIDEO_FORMAT_CHANGED);  // the newest of its kind replaces the older
    EXPECT_TRUE(video.holdsCallbacks());
    monitor.pump();
    EXPECT_FALSE(video.holdsCallbacks());
    EXPECT_TRUE(video.videoShowing());
    EXPECT_EQ(16u, observer.count("restarted"));
    EXPECT_EQ(1u, observer.count("started"));
    // Kept statuses arrive after the queued ones, oldest kept first.
    ASSERT_GE(observer.events.size(), 17u);
    // Indices 0 to 15 are the sixteen queued restarts, so index 16 is the first event from a kept
    // status. The size check above keeps this access in range.
    EXPECT_EQ("started", observer.events[16]);
}

TEST_F(VideoIFTest, StartingWhatDecodesAlreadyRestartsNothing) {
    startAndDecode();
    zaz.clear();
    EXPECT_TRUE(video.startDVBVideo(0x100, 2, nullptr));
    // Same PID and same type: the start answers true without a single porting-layer call, so the
    // running picture isn't disturbed.
    EXPECT_TRUE(zaz.calls().empty());
    EXPECT_TRUE(video.startDVBVideo(0x101, 2, nullptr));
    // A different PID stops the old stream before the new one starts. The fake notes numbers in
    // decimal: 0x101 is 257.
    EXPECT_EQ((std::vector<std::string>{"stop", "start 257 2"}), zaz.calls());
    // The new stream has decoded nothing yet, so the earlier picture no longer counts as showing.
    EXPECT_FALSE(video.isVideoShowing());
}

// Each case spoils one condition and leaves the others good. The cases share one fixture, so what
// one leaves behind is there for the next; the case that leaves PID 0x100 stands last.
TEST_F(VideoIFTest, StartRefusals) {
    struct Case {
        const char* what;
        ZAZ_DeviceSource source;
        unsigned pid;
        bool supported;
        bool startResult;
        // A transport stream PID has 13 bits, so 0x2000 lies just above the highest and stands for
        // no PID. The first three cases end with it, but when the porting layer itself refuses,
        // the requested PID stays recorded although the mode is STOPPED.
        unsigned pidAfter;
    } cases[] = {
        {"source 4", 4, 0x100, true, true, 0x2000}, {"invalid PID", 0, 0x2000, true, true, 0x2000},
        {"unsupported type", 0, 0x100, false, true, 0x2000}, {"porting layer refuses", 0, 0x100, true, false, 0x100},
    };
    for (const Case& c : cases) {
        zaz.source = c.source;
        zaz.typeSupported = c.supported;
        zaz.startResult = c.startResult;
        EXPECT_FALSE(video.startDVBVideo(c.pid, 2, nullptr)) << c.what;
        EXPECT_EQ(c.pidAfter, video.getVideoPid()) << c.what;
        EXPECT_EQ(VideoIF::STOPPED, video.mode()) << c.what;
    }
}

TEST_F(VideoIFTest, ClientVotesOnShowing) {
    // No client has asked to show anything, yet the picture shows after this: without a hide vote,
    // showing is allowed.
    startAndDecode();
    EXPECT_TRUE(video.hideVideo(AnyVideoClientArbitrator::UI_APPLICATION));
    EXPECT_FALSE(video.isVideoShowing());
    // True means the vote was taken, not that the picture is visible.
    EXPECT_TRUE(video.showVideo(AnyVideoClientArbitrator::MHEG));
    EXPECT_FALSE(video.isVideoShowing());  // the UI's hide still holds
    EXPECT_TRUE(video.showVideo(AnyVideoClientArbitrator::UI_APPLICATION));
    EXPECT_TRUE(video.isVideoShowing());
    // MHEG's show changed nothing on screen and so added no event: after the start there is one
    // "hidden" and one "showing".
    EXPECT_EQ((std::vector<std::string>{"started", "scaling full", "dfc 0", "output 4:3", "showing", "hidden", "showing"}), observer.events);
}

TEST_F(VideoIFTest, ArbitratorAnswers) {
    VideoClientArbitrator a;
    // The value 3 names none of the three clients, so both kinds of request are refused.
    EXPECT_FALSE(a.requestShowVideo(static_cast<AnyVideoClientArbitrator::ClientID>(3)));
    EXPECT_FALSE(a.requestHideVideo(static_cast<AnyVideoClientArbitrator::ClientID>(3)));
    EXPECT_TRUE(a.requestHideVideo(AnyVideoClientArbitrator::MHEG));
    // A show request answers false while another client's hide stands, and true once the last hide
    // is withdrawn, as the next line checks.
    EXPECT_FALSE(a.requestShowVideo(AnyVideoClientArbitrator::MIDDLEWARE));
    EXPECT_TRUE(a.requestShowVideo(AnyVideoClientArbitrator::MHEG));
    EXPECT_TRUE(a.requestFreezeVideo(AnyVideoClientArbitrator::UI_APPLICATION, true));
    // Freezing has a holder: while the UI application has the freeze, another client can neither
    // take it nor end it. Once the holder releases it, any client may freeze, as the middleware
    // does at the end.
    EXPECT_FALSE(a.requestFreezeVideo(AnyVideoClientArbitrator::MHEG, true));
    EXPECT_FALSE(a.requestFreezeVideo(AnyVideoClientArbitrator::MHEG, false));
    EXPECT_TRUE(a.requestFreezeVideo(AnyVideoClientArbitrator::UI_APPLICATION, false));
    EXPECT_TRUE(a.requestFreezeVideo(AnyVideoClientArbitrator::MIDDLEWARE, true));
}

TEST_F(VideoIFTest, AStartWhileFrozenWaitsForTheUnfreeze) {
    startAndDecode();
    ASSERT_TRUE(video.freezeVideo(AnyVideoClientArbitrator::UI_APPLICATION, true));
    EXPECT_TRUE(video.isFrozen());
    zaz.clear();
    // The call answers true even though the arbitrator refuses MHEG's request; isFrozen() tells
    // the real state.
    EXPECT_TRUE(video.freezeVideo(AnyVideoClientArbitrator::MHEG, false));  // the UI's freeze holds
    EXPECT_TRUE(video.isFrozen());
    EXPECT_TRUE(video.startDVBVideo(0x200, 27, nullptr));
    EXPECT_TRUE(zaz.calls().empty());
    // The new PID is reported at once, although the porting layer has heard nothing of the start
    // yet.
    EXPECT_EQ(0x200u, video.getVideoPid());
    EXPECT_TRUE(video.freezeVideo(AnyVideoClientArbitrator::UI_APPLICATION, false));
    // The unfreeze issues the postponed start, 0x200 being 512, and that is the only porting-layer
    // call noted.
    EXPECT_EQ((std::vector<std::string>{"start 512 27"}), zaz.calls());
}

TEST_F(VideoIFTest, StillPictures) {
    const unsigned char frame[4] = {0, 0, 1, 0xB3};
    EXPECT_TRUE(video.loadIframe(frame, 4, 2));
    // Loading alone switches the mode, before the picture is shown.
    EXPECT_EQ(VideoIF::IFRAME, video.mode());
    EXPECT_TRUE(video.showIframe());
    EXPECT_TRUE(video.iframeShowing());
    EXPECT_FALSE(video.loadIframe(frame, 4, 2));  // refused while one shows
    // Live video can't replace a still picture that is showing; hideIframe() must come first,
    // after which the same start succeeds below.
    EXPECT_FALSE(video.startDVBVideo(0x100, 2, nullptr));
    EXPECT_TRUE(video.hideVideo(AnyVideoClientArbitrator::MIDDLEWARE));
    EXPECT_TRUE(video.iframeShowing());  // hiding leaves a still picture alone
    EXPECT_TRUE(video.hideIframe());
    EXPECT_FALSE(video.iframeShowing());
    EXPECT_TRUE(video.startDVBVideo(0x100, 2, nullptr));
}

TEST_F(VideoIFTest, FormatChangesAndErrors) {
    startAndDecode();
    observer.events.clear();
    zaz.clear();
    status(ZAZ_VIDEO_FORMAT_CHANGED);
    monitor.pump();
    // The fake reports no changed format here, so the picture is positioned again but observers
    // aren't told of new attributes.
    EXPECT_EQ(0u, observer.count("attributes"));
    EXPECT_EQ(1u, zaz.count("position"));
    zaz.formatChanged = true;
    status(ZAZ_VIDEO_FORMAT_CHANGED);
    // An error hides the picture before it is reported, so "hidden" precedes "error" in the
    // expected list.
    status(ZAZ_VIDEO_DECODING_ERROR);
    status(ZAZ_VIDEO_DECODING_STOPPED);
    status(5);   // carried and ignored
    status(11);  // not carried
    monitor.pump();
    // Each position update also tells the DFC observer.
    EXPECT_EQ((std::vector<std::string>{"dfc 0", "output 4:3", "attributes", "dfc 0", "output 4:3", "hidden", "error", "stopped"}),
              observer.events);
    EXPECT_FALSE(video.isVideoShowing());
}

TEST_F(VideoIFTest, AFifthObserverIsNotAttached) {
    RecordingObserver more[4];
    // The fixture's observer already has one of the four places, so more[0] to more[2] take the
    // rest and more[3] is the fifth. Its second attachment, as DFC observer, doesn't count here.
    for (RecordingObserver& o : more) video.attach(static_cast<AnyVideoIFEventsObserver&>(o));
    startAndDecode();
    EXPECT_EQ(1u, more[2].count("started"));
    EXPECT_EQ(0u, more[3].count("started"));
}

TEST_F(VideoIFTest, WssSubtitleBits) {
    video.setWSSMode(URect());
    // This rectangle and the next differ only in their first and third values, so those decide
    // between 1 and 2; an empty rectangle gives 0.
    video.setWSSMode(URect(100, 0, 200, 720));
    video.setWSSMode(URect(550, 0, 580, 720));
    // The whole call list is compared, so this also relies on SetUp leaving no noted calls behind.
    EXPECT_EQ((std::vector<std::string>{"wss subtitles 0", "wss subtitles 1", "wss subtitles 2"}), zaz.calls());
}

TEST_F(VideoIFTest, AnOutputResolutionChangeMovesThePicture) {
    startAndDecode();
    zaz.clear();
    video.fullScreenOutputResolutionChanged();
    EXPECT_EQ(1u, zaz.count("position"));
    video.stopVideo();
    // Cleared after the stop, so that only calls made by updatePosition() are counted.
    zaz.clear();
    video.updatePosition();  // scaling is off once stopped
    EXPECT_EQ(0u, zaz.count("position"));
}

class CountingListener : public AnyOutputResolutionMonitorListener {
public:
    void fullScreenOutputResolutionChanged() override { ++calls; }
    int calls = 0;
};

class ResolutionVideo : public FakeZazVideoIF {
public:
    bool getFullScreenOutputResolution(unsigned* w, unsigned* h) const override {
        *w = width_;
        *h = height_;
        return true;
    }
    // These fields have no lock. The threaded tests write them before the control thread starts or
    // on that thread itself, which is also the one that reports the change.
    unsigned width_ = 1920, height_ = 1080;
};

TEST(OutputResolutionMonitorTest, ListenersHearRealChangesOnly) {
    ResolutionVideo v;
    OutputResolutionMonitor monitor;
    ASSERT_TRUE(monitor.initialise(v));
    CountingListener a;
    monitor.attachOutputResolutionMonitorListener(a);
    // Attaching twice is not merged: the listener is called once per attachment, so the first real
    // change gives 2 calls.
    monitor.attachOutputResolutionMonitorListener(a);
    // The size is still the 1920x1080 present at initialise(), so nobody is called.
    monitor.hdmiOutputResolutionChanged();
    EXPECT_EQ(0, a.calls);
    v.width_ = 1280;
    v.height_ = 720;
    monitor.hdmiOutputResolutionChanged();
    EXPECT_EQ(2, a.calls);
    unsigned w = 0, h = 0;
    monitor.getFullScreenOutputResolution(&w, &h);
    EXPECT_EQ(1280u, w);
    EXPECT_EQ(720u, h);
    // One detach removes one of the two attachments. The next change therefore adds a single call,
    // 2 + 1 = 3, and a change of width alone is enough to cause it.
    monitor.detachOutputResolutionMonitorListener(a);
    v.width_ = 720;
    monitor.hdmiOutputResolutionChanged();
    EXPECT_EQ(3, a.calls);
    monitor.detachOutputResolutionMonitorListener(a);
    v.width_ = 1920;
    monitor.hdmiOutputResolutionChanged();
    EXPECT_EQ(3, a.calls);
}

// A listener that, once called, waits until the test lets it go; it notes whether its owner's
// detach returned while it was still in its call.
class HeldListener : public AnyOutputResolutionMonitorListener {
public:
    void fullScreenOutputResolutionChanged() override {
        ++calls;
        // Tells the test that the call is running; the next line then holds the calling thread
        // until the test releases it.
        entered.open();
        released.wait();
        detachReturnedDuringCall = detachReturnedDuringCall || detachReturned;
    }
    // Gives a detach running on another thread a moment to return (it must not while the call runs).
    void waitBrieflyForTheDetach() {
        std::unique_lock<std::mutex> lock(mutex);
        // When the detach waits as it must, this runs the full 50 ms; a detach that returns too
        // early ends the wait sooner.
        detached.wait_for(lock, std::chrono::milliseconds(50), [this] { return bool(detachReturned); });
    }
    void noteDetachReturned() {
        // Setting the flag under the mutex keeps the notification from falling between the
        // waiter's check and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        detachReturned = true;
        detached.notify_all();
    }
    testsupport::Gate entered, released;
    std::mutex mutex;
    std::condition_variable detached;
    // Atomic because the listener's call reads it without taking the mutex.
    std::atomic<bool> detachReturned{false};
    bool detachReturnedDuringCall = false;
    std::atomic<int> calls{0};
};

TEST(OutputResolutionMonitorTest, ADetachWaitsForTheListenersRunningCall) {
    ResolutionVideo v;
    OutputResolutionMonitor monitor;
    ASSERT_TRUE(monitor.initialise(v));
    HeldListener held;
    monitor.attachOutputResolutionMonitorListener(held);
    v.width_ = 1280;
    v.height_ = 720;
    std::thread control([&] { monitor.hdmiOutputResolutionChanged(); });
    // The detach must begin while the call runs. If it came first, the listener would be removed
    // and never called.
    held.entered.wait();
    // The owner going away: once the detach returns, the listener may be destroyed.
    std::thread owner([&] {
        monitor.detachOutputResolutionMonitorListener(held);
        held.noteDetachReturned();
    });
    held.waitBrieflyForTheDetach();
    // The release must come before the joins: the detach waits for the call, and the call waits
    // for this gate.
    held.released.open();
    owner.join();
    control.join();
    EXPECT_FALSE(held.detachReturnedDuringCall);
    EXPECT_EQ(1, held.calls);
}

TEST(OutputResolutionMonitorTest, AListenerDetachedDuringAnotherOnesCallIsNotCalled) {
    ResolutionVideo v;
    OutputResolutionMonitor monitor;
    ASSERT_TRUE(monitor.initialise(v));
    HeldListener first;
    std::unique_ptr<CountingListener> second(new CountingListener);
    monitor.attachOutputResolutionMonitorListener(first);
    monitor.attachOutputResolutionMonitorListener(*second);
    v.width_ = 1280;
    v.height_ = 720;
    std::thread control([&] { monitor.hdmiOutputResolutionChanged(); });
    first.entered.wait();
    // Must return although the first listener is still in its call: the release comes later on
    // this same thread, so waiting for the whole round would hang the test.
    monitor.detachOutputResolutionMonitorListener(*second);
    second.reset();  // a call now would use freed memory
    first.released.open();
    control.join();
    EXPECT_EQ(1, first.calls);
}

// Detaches itself from inside its call, and may destroy itself there too.
class SelfDetachingListener : public AnyOutputResolutionMonitorListener {
public:
    SelfDetachingListener(AnyOutputResolutionMonitor& monitor, int& calls, bool destroy)
        : m_monitor(monitor), m_calls(calls), m_destroy(destroy) {}
    void fullScreenOutputResolutionChanged() override {
        ++m_calls;
        // Runs on the thread that is making the call, so a detach that waited for this call to end
        // would wait for itself.
        m_monitor.detachOutputResolutionMonitorListener(*this);
        // Has to be the last statement, since no member may be touched afterwards. It also needs
        // an object made with new.
        if (m_destroy) delete this;
    }

private:
    AnyOutputResolutionMonitor& m_monitor;
    // A reference to a counter held by the test, so the count can still be read after the listener
    // has destroyed itself.
    int& m_calls;
    bool m_destroy;
};

TEST(OutputResolutionMonitorTest, AListenerDetachingItselfInItsCallDoesNotHangAndHearsNoMore) {
    ResolutionVideo v;
    OutputResolutionMonitor monitor;
    ASSERT_TRUE(monitor.initialise(v));
    int keptCalls = 0, destroyedCalls = 0;
    SelfDetachingListener kept(monitor, keptCalls, false);
    CountingListener after;
    monitor.attachOutputResolutionMonitorListener(kept);
    monitor.attachOutputResolutionMonitorListener(*new SelfDetachingListener(monitor, destroyedCalls, true));
    // Shows that two listeners leaving during a round don't cost the remaining one its call: it
    // hears both changes, the others just the first.
    monitor.attachOutputResolutionMonitorListener(after);
    v.width_ = 1280;
    v.height_ = 720;
    monitor.hdmiOutputResolutionChanged();
    v.width_ = 720;
    v.height_ = 576;
    monitor.hdmiOutputResolutionChanged();
    EXPECT_EQ(1, keptCalls);
    EXPECT_EQ(1, destroyedCalls);
    EXPECT_EQ(2, after.calls);
}

TEST(OutputResolutionMonitorTest, AReaderGetsTheWidthAndHeightOfOneResolution) {
    ResolutionVideo v;
    OutputResolutionMonitor monitor;
    ASSERT_TRUE(monitor.initialise(v));
    // The control task changes it back and forth while the reader reads from the first change on.
    std::atomic<int> changes(0);
    std::thread control([&] {
        for (int i = 1; i <= 50000; ++i) {
            // Odd steps give 1280x720 and even ones 1920x1080. The start is 1920x1080, so every
            // step from the first is a real change.
            v.width_ = i % 2 ? 1280 : 1920;
            v.height_ = i % 2 ? 720 : 1080;
            monitor.hdmiOutputResolutionChanged();
            changes = i;
        }
    });
    while (changes == 0) std::this_thread::yield();
    unsigned torn = 0;
    while (changes < 50000) {
        unsigned w = 0, h = 0;
        monitor.getFullScreenOutputResolution(&w, &h);
        // Counts mixed pairs such as 1280x1080. A read that filled in nothing would count too,
        // because 0x0 is neither resolution.
        torn += !((w == 1920 && h == 1080) || (w == 1280 && h == 720));
    }
    control.join();
    EXPECT_EQ(0u, torn);
}

}  // namespace
