// The engine's OIPF objects over the real engine, with the program's DRM and broadcast natives
// and back ends as doubles: the JSON the objects hand their pages, a DRM result reaching only the
// agent that sent the message (not a later agent the natives made at the dropped one's address),
// DRM results arriving from another thread while the objects shut down and the engine ends, and a
// dropped video/broadcast object's late stream event reaching no later object.
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/media/OipfJson.h"
#include "platform/browser/media/OipfNatives.h"
#include "platform/browser/media/OipfObjects.h"
#include "platform/browser/media/Vozed.h"
#include "tests/platform/browser/EngineThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The natives' side: every agent the same handle (as a new allocation may take a freed one's
// place), message ids 1, 2, ... of the program.
struct Natives {
    std::atomic<OOIF_DrmListener> listener{nullptr};
    std::atomic<int> created{0};
    std::atomic<int> released{0};
    std::atomic<unsigned> sent{0};
    int agent = 0;
};
Natives g_natives;

// A video/broadcast back end that takes every call.
class TakingBackend : public VozedVideoBroadcastBackend {
public:
    int initBackend(const char*) override { return 1; }
    int release() override { return 1; }
    int setVideoWindow(int, int, int, int) override { return 1; }
    int setClipRect(int, int, int, int) override { return 1; }
    int setFullScreen(bool) override { return 1; }
    int setVisibility(bool) override { return 1; }
    int setVolume(double) override { return 1; }
    int nextChannel() override { return 1; }
    int previousChannel() override { return 1; }
    int stop() override { return 1; }
    int getComponents(AVComponent*** list) override { return (*list = nullptr), 0; }
    int selectComponent(AVComponent*) override { return 0; }
    int unselectComponent(AVComponent*) override { return 0; }
    int getPlayState(int* state) override { return (*state = 0), 1; }
    int onListenerChanged() override { return 1; }
    int getCurrentChannel(void**) override { return 0; }
    int setChannel(void*, bool, const char*) override { return 1; }
    int bindToCurrentChannel() override { return 1; }
    int getPlaybackOffset(double* offset) override { return (*offset = 0), 1; }
    int getMaxOffset(double* offset) override { return (*offset = 0), 1; }
    int getPlaybackSpeeds(double** speeds, int* count) override { return (*speeds = nullptr), (*count = 0), 1; }
    int recordNow(double, char** id) override { return (*id = nullptr), 0; }
    int stopRecording() override { return 0; }
    int pause() override { return 0; }
    int resume() override { return 0; }
    int setPlaybackSpeed(double) override { return 0; }
    int setPosition(double, int) override { return 0; }
    int stopTimeShift() override { return 0; }
    int getRecordingState(int* state) override { return (*state = 0), 1; }
    int getPosition(double* position) override { return (*position = 0), 1; }
    int getPlaybackSpeed(double* speed) override { return (*speed = 1), 1; }
    int getProgrammes(int* count, void*** programmes) override { return (*count = 0), (*programmes = nullptr), 0; }
    int createChannelObject3(double, const unsigned char*, int, double, void**) override { return 4; }
    int createChannelObject6(double, int, double, int, double, int, double, int, double, const char*, void**) override { return 4; }
    int addStreamEventListener(const char*, const char*, int, StreamEventListener, void*) override { return 1; }
    int removeStreamEventListener(const char*, const char*, int) override { return 1; }
    int removeAllStreamEventListeners() override { return 1; }
};

// The stream event listeners the objects added: the function, the object's handle, the URL and
// the listener id.
struct StreamListener {
    OOIF_StreamEventListener function;
    void* object;
    std::string url;
    int id;
};
std::vector<StreamListener> g_streamListeners;
// The listener ids whose subscriptions the natives no longer hold (as when the stream event
// object was not available).
std::set<int> g_droppedStreamListeners;

// The calls the media elements' back ends (type 0) were given, in order, and the client of the
// last one made (the test plays the player's part through it).
std::vector<std::string> g_mediaCalls;
VozedClient* g_mediaClient = nullptr;

class RecordingMediaBackend : public VozedMediaBackend {
public:
    RecordingMediaBackend() : VozedMediaBackend(MEDIA_ELEMENT) {}
    ~RecordingMediaBackend() override { note("released"); }
    int initBackend(const char*, const char* mediaUrl, bool, const char*, int) override { return note("init ", mediaUrl), 1; }
    int setVideoWindow(int x, int y, int w, int h) override {
        return note("window ", std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h)), 1;
    }
    int setClipRect(int, int, int, int) override { return 1; }
    int getNativeSize(int*, int*, double*) override { return 0; }
    int getVideoFrame(void**) override { return 2; }
    int getSeekableTimeRanges(double***) override { return 0; }
    int getBufferedTimeRanges(double***, bool) override { return 0; }
    int canPlayURL(const char*) override { return 1; }
    int play() override { return note("play"), 1; }
    int stop() override { return note("stop"), 1; }
    int pause() override { return note("pause"), 1; }
    int setPlaybackRate(double rate) override { return note("rate ", std::to_string(int(rate * 10))), 1; }
    int setVolume(double volume) override { return note("volume ", std::to_string(int(volume * 10))), 1; }
    int getDuration(double* seconds) override { return (*seconds = 60), 1; }
    int getPosition(double* seconds) override { return (*seconds = 30.5), 1; }
    int setPosition(double seconds) override { return note("seek ", std::to_string(int(seconds))), 1; }
    int setVisibility(bool) override { return 1; }
    int getSizeFromDuration(double, long*) override { return 2; }
    int writeData(const void*, long) override { return 0; }
    int canPlayType(const char* type, const char* const* codecs) override {
        int count = 0;
        while (codecs && codecs[count]) ++count;
        note("canplay ", std::string(type) + " " + std::to_string(count));
        return std::string(type) == "video/mp4" ? 1 : 0;
    }
    int setFullScreen(bool) override { return 1; }
    int getSupportedMimetypes(char***) override { return 0; }
    int setLoop(const char* count) override { return note("loop ", count), 1; }
    int getComponents(AVComponent*** list) override { return (*list = nullptr), 0; }
    int selectComponent(AVComponent*) override { return 0; }
    int unselectComponent(AVComponent*) override { return 0; }
    int setSource(const char* url) override { return note("source ", url), 1; }
    int onListenerChanged() override { return 1; }
    int setBufferingStrategy(int) override { return 0; }
    int getBytesInBuffer(long*) override { return 0; }
    int forceStop() override { return 1; }

private:
    void note(const char* what, const std::string& detail = std::string()) { g_mediaCalls.push_back(what + detail); }
};

}  // namespace

namespace VozedFactory {
VozedBackend* requestBackend(VozedBackend::VozedBackendType type, VozedClient* client) {
    if (type == VozedBackend::MEDIA_ELEMENT) {
        if (client) g_mediaClient = client;
        return new RecordingMediaBackend;
    }
    return type == VozedBackend::VIDEO_BROADCAST ? new TakingBackend : nullptr;
}
void releaseBackend(VozedBackend* backend) { delete backend; }
}  // namespace VozedFactory

extern "C" {
int native_BroadcastAddStreamEventListener(const char* url, const char*, int id, OOIF_StreamEventListener listener,
                                           void* object) {
    g_streamListeners.push_back({listener, object, url, id});
    return 0;
}
int native_BroadcastRemoveAllStreamEventListeners(void*) { return 0; }
int native_BroadcastHasStreamEventListener(int id) {
    for (const StreamListener& l : g_streamListeners)
        if (l.id == id) return g_droppedStreamListeners.count(id) ? 4 : 0;
    return 4;
}
int native_SecurityAllowAccess(const char*, const char*, void*, int* allowed) {
    *allowed = 1;
    return 0;
}
int native_DrmAgentSetListener(OOIF_DrmListener listener) {
    g_natives.listener.store(listener);
    return 0;
}
int native_DrmAgentCreate(void** agent, int, const char*) {
    *agent = &g_natives.agent;
    ++g_natives.created;
    return 0;
}
int native_DrmAgentSendDRMMessage(void*, const char*, const char*, const char*, char** messageId) {
    *messageId = static_cast<char*>(std::malloc(11));
    std::snprintf(*messageId, 11, "%u", ++g_natives.sent);
    return 0;
}
int native_DrmAgentReleaseHandle(void*) {
    ++g_natives.released;
    return 0;
}
}

namespace {

std::string g_title;
int g_loads = 0;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_title = reinterpret_cast<const char*>(data->word[0]);
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED) ++g_loads;
    return 0;
}

const int kW = 1280, kH = 720;

// An engine with the OIPF objects and one window, on the engine thread.
struct Session {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(kW) * kH, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    bool ended = false;

    Session() {
        g_title.clear();
        EXPECT_EQ(0, gogi_init(nullptr));
        EXPECT_EQ(0, gogi_new_screen(kW, kH, kW * 4, 100, plane.data(), nullptr, &screen));
        EXPECT_EQ(0, op_create_daved(&engine, onEvent, nullptr, nullptr));
        EXPECT_EQ(0, daved_oipf_init(engine));
        op_run_slice(engine);
        EXPECT_EQ(0, op_create_window(engine, &window, nullptr, screen));
        EXPECT_EQ(0, op_set_window_rect(window, 0, 0, kW, kH));
        EXPECT_EQ(0, op_show_window(window));
    }
    bool runUntil(const std::function<bool()>& done) { return ::runUntil(engine, screen, done); }
    // The page let go, once the answers of the scripts the objects ran in it have come back
    // (WebKit keeps those still on their way when the engine ends).
    void leavePage() {
        const int loads = g_loads;
        ASSERT_EQ(0, op_open_url(window, "about:blank"));
        EXPECT_TRUE(runUntil([&] { return g_loads > loads; }));
    }
    // The objects go first, then the window and the engine, as the browser's finalisation does.
    void end() {
        if (ended) return;
        ended = true;
        EXPECT_EQ(0, daved_oipf_shutdown());
        EXPECT_EQ(0, op_close_window(engine, window));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    }
    ~Session() { end(); }
};

// A result as the DRM processor's thread reports it.
void reportResult(const char* id, const char* text, double code) {
    OOIF_DrmMessageResult result = {id, text, code};
    OOIF_DrmListener listener = g_natives.listener.load();
    ASSERT_NE(nullptr, listener);
    std::thread processor([&] { listener(0, &result, &g_natives.agent, nullptr); });
    processor.join();
}

TEST(OipfJson, NumbersJsonCannotWriteBecomeNullAndTextsAreEscaped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* json;
    } numbers[] = {{nan, "null"}, {inf, "null"}, {-inf, "null"}, {0, "0"}, {-2.5, "-2.5"}, {4294967295.0, "4294967295"},
                   {0.1, "0.10000000000000001"}};
    for (const Case& c : numbers) EXPECT_EQ(c.json, oipf::jsonNumber(c.value)) << c.value;
    EXPECT_EQ("\"a\\\"b\\\\c\\u000a\\u001f\xc3\xa9\"", oipf::jsonText("a\"b\\c\n\x1f\xc3\xa9"));
    EXPECT_EQ("\"\"", oipf::jsonText(nullptr));
}

// Agent a sends message 1 and goes; agent b, which the natives give the same handle, sends
// message 2. The late result of 1 reaches nobody, b hears only its own.
const char* kDrmPage = R"(<!DOCTYPE html><html><body><script>
var sent = [], heard = [];
function report() { document.title = sent.join(',') + '|' + heard.join(','); }
function agent(name) {
  var d = document.createElement('object');
  d.setAttribute('type', 'application/oipfDrmAgent');
  document.body.appendChild(d);
  d.onDRMMessageResult = function (id, text, code) { heard.push(name + ':' + id + ':' + text + ':' + code); report(); };
  return d;
}
var a = agent('a');
sent.push(a.sendDRMMessage('text/plain', 'x', 'urn:dvb:casystemid:1'));
document.body.removeChild(a);
setTimeout(function () {
  var b = agent('b');
  sent.push(b.sendDRMMessage('text/plain', 'y', 'urn:dvb:casystemid:1'));
  report();
}, 0);
</script></body></html>)";

TEST(OipfDrmAgent, AResultReachesOnlyTheAgentThatSentTheMessage) {
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/drm.html";
    std::ofstream(page) << kDrmPage;
    g_natives.sent = 0;
    g_natives.created = 0;
    g_natives.released = 0;
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page).c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "1,2|"; })) << g_title;
        EXPECT_EQ(2, g_natives.created.load());
        EXPECT_EQ(1, g_natives.released.load()) << "a was let go before b was made";
        reportResult("1", "FIRST", 2);
        reportResult("2", "SECOND", 5);
        ASSERT_TRUE(s.runUntil([] { return g_title.find("b:2") != std::string::npos; })) << g_title;
        EXPECT_EQ("1,2|b:2:SECOND:5", g_title);
        s.leavePage();
    });
    unsetenv("DAVED_HOME");
}

// Results keep coming from the processor's thread while the objects shut down and the engine
// ends: those posted before wait in the objects and are freed with them (none is left to a
// task the ended engine never runs), and those after find no engine.
TEST(OipfDrmAgent, ResultsDuringShutdownNeitherReachTheEndedEngineNorLeak) {
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    std::atomic<bool> stop{false};
    std::atomic<int> reported{0};
    OOIF_DrmListener listener = nullptr;
    std::thread processor;
    onOneThread([&] {
        Session s;
        listener = g_natives.listener.load();
        ASSERT_NE(nullptr, listener);
        processor = std::thread([&] {
            OOIF_DrmMessageResult result = {"7", "LATE", 2};
            while (!stop.load()) {
                listener(0, &result, &g_natives.agent, nullptr);
                ++reported;
                std::this_thread::yield();
            }
        });
        while (reported.load() < 100) std::this_thread::yield();
        s.end();
        const int after = reported.load();
        while (reported.load() < after + 100) std::this_thread::yield();
    });
    stop = true;
    if (processor.joinable()) processor.join();
    EXPECT_EQ(nullptr, g_natives.listener.load()) << "the listener withdrawn at shutdown";
    unsetenv("DAVED_HOME");
}

// The stream event tests' frame: the page written into the root folder as name and opened in a
// session on the engine thread, the natives' listeners cleared; once the page's title is "ready"
// body runs there, then the page is let go.
void onStreamEventPage(const char* name, const char* content, const std::function<void(Session&)>& body) {
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/" + name;
    std::ofstream(page) << content;
    g_streamListeners.clear();
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page).c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "ready"; })) << g_title;
        body(s);
        s.leavePage();
    });
    unsetenv("DAVED_HOME");
}

// Object a adds a stream event listener and goes; b, made after, adds its own. An event that the
// natives still had for a reaches nobody; b's reaches b.
const char* kStreamEventPage = R"(<!DOCTYPE html><html><body><script>
var heard = [];
function vb(name) {
  var o = document.createElement('object');
  o.setAttribute('type', 'video/broadcast');
  document.body.appendChild(o);
  o.addStreamEventListener('dvb://233a.4002.1301.31/events', 'ev', function (e) { heard.push(name + ':' + e.data); document.title = heard.join(','); });
  return o;
}
var a = vb('a');
document.body.removeChild(a);
setTimeout(function () { var b = vb('b'); document.title = 'ready'; }, 0);
</script></body></html>)";

TEST(OipfVideoBroadcast, ADroppedObjectsLateStreamEventReachesNoLaterObject) {
    onStreamEventPage("events.html", kStreamEventPage, [](Session& s) {
        ASSERT_EQ(2u, g_streamListeners.size());
        EXPECT_EQ(1, daved_oipf_object_count()) << "a dropped, b alive";
        // As the back end calls them, on the engine's thread: a's first, then b's.
        for (const char* data : {"AA", "BB"}) {
            const StreamListener& l = g_streamListeners[data[0] == 'A' ? 0 : 1];
            l.function("ev", data, "", "trigger", l.object, l.id);
        }
        ASSERT_TRUE(s.runUntil([] { return g_title.find("b:BB") != std::string::npos; })) << g_title;
        EXPECT_EQ("b:BB", g_title);
    });
}

// The media element tests' frame: the page written into the root folder as name and opened in
// a session on the engine thread, body run there with the root folder, the page then let go.
void onMediaPage(const char* name, const char* content, const std::function<void(Session&, const std::string&)>& body) {
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/" + name;
    std::ofstream(page) << content;
    g_mediaCalls.clear();
    g_mediaClient = nullptr;
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page).c_str()));
        body(s, root);
        s.leavePage();
    });
    unsetenv("DAVED_HOME");
}

// One object listens to event "ev" of two stream event objects, twice on the first. The natives
// are asked once per object URL; an event of one subscription reaches only its own listeners.
const char* kTwoStreamObjectsPage = R"(<!DOCTYPE html><html><body><script>
var heard = [];
var o = document.createElement('object');
o.setAttribute('type', 'video/broadcast');
document.body.appendChild(o);
function listen(tag, url) {
  o.addStreamEventListener(url, 'ev', function (e) { heard.push(tag + ':' + e.data); document.title = heard.join(','); });
}
listen('x1', 'dvb://233a.4002.1301.31/x');
listen('y', 'dvb://233a.4002.1301.31/y');
listen('x2', 'dvb://233a.4002.1301.31/x');
document.title = 'ready';
</script></body></html>)";

TEST(OipfVideoBroadcast, ListenersOfOneEventNameOnTwoStreamObjectsHearOnlyTheirOwnObjectsEvents) {
    onStreamEventPage("two-objects.html", kTwoStreamObjectsPage, [](Session& s) {
        ASSERT_EQ(2u, g_streamListeners.size()) << "one subscription per object URL and event";
        EXPECT_EQ(g_streamListeners[0].object, g_streamListeners[1].object);
        EXPECT_NE(g_streamListeners[0].id, g_streamListeners[1].id);
        const StreamListener& x = g_streamListeners[0].url.back() == 'x' ? g_streamListeners[0] : g_streamListeners[1];
        const StreamListener& y = &x == &g_streamListeners[0] ? g_streamListeners[1] : g_streamListeners[0];
        ASSERT_EQ('y', y.url.back());
        y.function("ev", "01", "", "trigger", y.object, y.id);
        ASSERT_TRUE(s.runUntil([] { return g_title == "y:01"; })) << g_title;
        x.function("ev", "02", "", "trigger", x.object, x.id);
        ASSERT_TRUE(s.runUntil([] { return g_title.size() > 4; })) << g_title;
        // The page's handlers run in the order the listeners were added.
        EXPECT_EQ("y:01,x1:02,x2:02", g_title);
    });
}

// A page's <video>: a plain element with WebKit's playback off, given the media element's API
// over a back end of type 0 that the test drives as the player would. The page logs the events
// it hears (the periodic timeupdate left out) and each step's readings in its title.
const char* kMediaPage = R"(<!DOCTYPE html><html><head><script>
var log = [];
function note(t) { log.push(t); document.title = log.join(','); }
['loadstart', 'durationchange', 'loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough', 'play', 'playing', 'waiting',
 'seeking', 'seeked', 'pause', 'ended', 'error', 'emptied'].forEach(function (e) {
  document.addEventListener(e, function (ev) { if (ev.target.id === 'v') note(e); }, true);
});
</script></head><body>
<video id="v" src="film.mp4" style="position:absolute;left:320px;top:180px;width:640px;height:360px"></video><script>
var v = document.getElementById('v');
v.onended = function () { note('onended'); };
function step(n) {
  if (n === 0) note((v instanceof HTMLUnknownElement ? 'plain' : 'webkit') + ' ' + v.paused + ' ' + v.readyState + ' ' + isNaN(v.duration));
  if (n === 1) v.play().then(function () { note('resolved ' + v.paused); }, function (e) { note('rejected ' + e.name); });
  if (n === 2) { v.currentTime = 30; note('seeking ' + v.seeking); }
  if (n === 3) { note('at ' + v.currentTime); v.pause(); note('paused ' + v.paused); }
  if (n === 4) v.play().then(function () { note('resumed'); });
  if (n === 5) note('ended ' + v.ended + ' ' + v.paused + ' ' + v.currentTime);
  if (n === 6) { v.src = 'other.mp4'; note('canplay ' + v.canPlayType('video/mp4; codecs="avc1.42E01E, mp4a.40.2"') + ' [' +
                                          v.canPlayType('video/x-unknown') + ']'); }
  if (n === 7) note('error ' + (v.error && v.error.code) + ' ' + v.paused);
  if (n === 8) { document.body.removeChild(v); setTimeout(function () { note('removed'); }, 0); }
}
</script></body></html>)";

TEST(OipfMediaElement, AVideoElementPlaysSeeksPausesEndsAndFailsThroughItsBackEnd) {
    onMediaPage("media.html", kMediaPage, [](Session& s, const std::string& root) {
        std::string expected;
        // Each step adds to the title; the run waits for the whole of what it adds.
        auto expect = [&](const std::string& more) {
            expected += (expected.empty() ? "" : ",") + more;
            EXPECT_TRUE(s.runUntil([&] { return g_title == expected; })) << "want " << expected << "\n got " << g_title;
        };
        auto step = [&](int n) { op_execute_atvef_javascript(s.window, ("step(" + std::to_string(n) + ")").c_str()); };
        auto send = [&](VozedEvent* e) {
            ASSERT_NE(nullptr, g_mediaClient);
            g_mediaClient->event(e);
        };
        // The src given in the page loads at once (the address made absolute), the window placed.
        expect("loadstart");
        step(0);
        expect("plain true 0 true");
        ASSERT_EQ(2u, g_mediaCalls.size());
        EXPECT_EQ("init file://" + root + "/film.mp4", g_mediaCalls[0]);
        EXPECT_EQ("window 320,180,640,360", g_mediaCalls[1]);
        EXPECT_EQ(1, daved_oipf_av_object_count());

        send(new DurationChangedEvent(60));
        expect("durationchange,loadedmetadata");
        // play(): 'play' at once; the promise is kept once the player plays.
        step(1);
        expect("play");
        EXPECT_EQ("play", g_mediaCalls.back());
        send(new VozedEvent(VozedEvent::PLAY_STARTED));
        send(new VozedEvent(VozedEvent::PLAYING));
        expect("loadeddata,canplay,canplaythrough,playing,resolved false");
        // A seek is seeking until the player tells of the new position.
        step(2);
        expect("seeking,seeking true");
        EXPECT_EQ("seek 30", g_mediaCalls.back());
        send(new VozedEvent(VozedEvent::POSITION_CHANGED));
        expect("seeked");
        step(3);
        expect("at 30.5,pause,paused true");
        EXPECT_EQ("pause", g_mediaCalls.back());
        // Played again from the pause: playing at once; the player's own reports (its play call's
        // "started", then "playing") add nothing, no 'waiting' among them.
        step(4);
        expect("play,playing,resumed");
        send(new VozedEvent(VozedEvent::PLAY_STARTED));
        send(new VozedEvent(VozedEvent::PLAYING));
        send(new VozedEvent(VozedEvent::MEDIA_FINISHED));
        expect("pause,ended,onended");
        step(5);
        expect("ended true true 60");
        // Another source goes to the same back end; the player cannot reach it: a network error.
        step(6);
        expect("canplay probably [],emptied,loadstart");
        const std::string source = "source file://" + root + "/other.mp4";
        EXPECT_NE(g_mediaCalls.end(), std::find(g_mediaCalls.begin(), g_mediaCalls.end(), source));
        EXPECT_NE(g_mediaCalls.end(), std::find(g_mediaCalls.begin(), g_mediaCalls.end(), "canplay video/mp4 2"));
        send(new VozedEvent(VozedEvent::MEDIA_ERROR_KIND));
        expect("error");
        step(7);
        expect("error 2 true");
        // Taken out of the page, the element gives its back end back.
        step(8);
        expect("removed");
        EXPECT_EQ("released", g_mediaCalls.back());
        EXPECT_EQ(0, daved_oipf_av_object_count());
    });
}

// The source chosen among <source> children by the player's answer for their types, the loop and
// autoplay attributes carried out; elements a script made and never loaded (one of them by new
// Audio()) ask for no back end (a new one would stop the media playing).
const char* kSourcesPage = R"(<!DOCTYPE html><html><body>
<video id="v" autoplay loop style="position:absolute;left:0;top:0;width:1280px;height:720px">
<source type="video/webm" src="a.webm"><source type="video/mp4; codecs=avc1.42E01E" src="b.mp4"></video><script>
var idle = document.createElement('video');
// new Audio() as a page makes it: the same plain element with the media element's methods.
var sound = new Audio();
var audio = sound instanceof HTMLUnknownElement && sound.tagName === 'AUDIO' && typeof sound.play === 'function' && sound.paused;
document.getElementById('v').addEventListener('play', function () {
  document.title = 'playing ' + this.currentSrc.split('/').pop() + ' audio ' + audio;
});
</script></body></html>)";

TEST(OipfMediaElement, TheSourceIsTheFirstOfAPlayableTypeAndAnIdleElementHasNoBackEnd) {
    onMediaPage("sources.html", kSourcesPage, [](Session& s, const std::string& root) {
        ASSERT_TRUE(s.runUntil([] { return g_title.find("playing ") == 0; })) << g_title;
        EXPECT_EQ("playing b.mp4 audio true", g_title);
        const std::vector<std::string> expected = {"canplay video/webm 0",   "released", "canplay video/mp4 1", "released",
                                                   "loop 2147483647",        "init file://" + root + "/b.mp4",
                                                   "window 0,0,1280,720",    "play"};
        EXPECT_EQ(expected, g_mediaCalls);
        EXPECT_EQ(1, daved_oipf_av_object_count()) << "the idle elements have none";
    });
}

// What a page sets before the element has loaded reaches the back end it gets: the start time
// given right after the src (before the load the src starts has run) is sought once it plays, and
// the volume is none while muted, whenever either was set.
const char* kSettingsPage = R"(<!DOCTYPE html><html><body><video id="v"></video><script>
var v = document.getElementById('v');
v.addEventListener('seeking', function () { document.title = 'seeking'; });
function step(n) {
  if (n === 0) { v.volume = 0.5; v.muted = true; v.src = 'film.mp4'; v.currentTime = 20; v.play();
                 document.title = 'start at ' + v.currentTime; }
  if (n === 1) { v.volume = 0.8; document.title = 'louder ' + v.muted; }
  if (n === 2) { v.muted = false; document.title = 'sound ' + v.volume; }
}
document.title = 'ready';
</script></body></html>)";

TEST(OipfMediaElement, TheStartTimeAndVolumeSetBeforeTheLoadReachTheBackEnd) {
    onMediaPage("settings.html", kSettingsPage, [](Session& s, const std::string&) {
        auto step = [&](int n) { op_execute_atvef_javascript(s.window, ("step(" + std::to_string(n) + ")").c_str()); };
        auto called = [](const std::string& call) { return std::find(g_mediaCalls.begin(), g_mediaCalls.end(), call) != g_mediaCalls.end(); };
        ASSERT_TRUE(s.runUntil([] { return g_title == "ready"; })) << g_title;
        step(0);
        ASSERT_TRUE(s.runUntil([] { return g_title == "start at 20"; })) << g_title;
        ASSERT_TRUE(s.runUntil([&] { return called("play"); }));
        EXPECT_TRUE(called("volume 0")) << "muted before the back end was there";
        EXPECT_FALSE(called("volume 5"));
        ASSERT_NE(nullptr, g_mediaClient);
        g_mediaClient->event(new DurationChangedEvent(60));
        g_mediaClient->event(new VozedEvent(VozedEvent::PLAY_STARTED));
        g_mediaClient->event(new VozedEvent(VozedEvent::PLAYING));
        EXPECT_TRUE(s.runUntil([] { return g_title == "seeking"; })) << g_title;
        EXPECT_TRUE(called("seek 20")) << "the start time the page gave";
        g_mediaCalls.clear();
        step(1);
        ASSERT_TRUE(s.runUntil([] { return g_title == "louder true"; })) << g_title;
        EXPECT_TRUE(g_mediaCalls.empty() || g_mediaCalls.back() == "volume 0") << g_mediaCalls.back() << ": still muted";
        step(2);
        ASSERT_TRUE(s.runUntil([] { return g_title == "sound 0.8"; })) << g_title;
        ASSERT_FALSE(g_mediaCalls.empty());
        EXPECT_EQ("volume 8", g_mediaCalls.back());
    });
}

// A <video muted>: muted from the start (its attribute is the default), so the back end gets no
// sound at the load; playing, it hears that another media object took the player over: paused,
// one 'pause'; play() plays it again.
const char* kMutedPage = R"(<!DOCTYPE html><html><body><video id="v" src="film.mp4" muted></video><script>
var v = document.getElementById('v');
var log = [];
function note(t) { log.push(t); document.title = log.join(','); }
['loadstart', 'play', 'playing', 'pause'].forEach(function (e) { v.addEventListener(e, function () { note(e); }); });
function step(n) {
  if (n === 0) note('muted ' + v.muted + ' ' + v.defaultMuted);
  if (n === 1) v.play().then(function () { note('resolved'); }, function (e) { note('rejected ' + e.name); });
  if (n === 2) note('paused ' + v.paused);
  if (n === 3) v.play();
}
</script></body></html>)";

TEST(OipfMediaElement, TheMutedAttributeMutesFromTheStartAndAPlayerTakenOverPauses) {
    onMediaPage("muted.html", kMutedPage, [](Session& s, const std::string&) {
        auto step = [&](int n) { op_execute_atvef_javascript(s.window, ("step(" + std::to_string(n) + ")").c_str()); };
        std::string expected;
        auto expect = [&](const std::string& more) {
            expected += (expected.empty() ? "" : ",") + more;
            EXPECT_TRUE(s.runUntil([&] { return g_title == expected; })) << "want " << expected << "\n got " << g_title;
        };
        expect("loadstart");
        step(0);
        expect("muted true true");
        EXPECT_NE(g_mediaCalls.end(), std::find(g_mediaCalls.begin(), g_mediaCalls.end(), "volume 0")) << "no sound from the load";
        ASSERT_NE(nullptr, g_mediaClient);
        step(1);
        expect("play");
        g_mediaClient->event(new VozedEvent(VozedEvent::PLAY_STARTED));
        g_mediaClient->event(new VozedEvent(VozedEvent::PLAYING));
        expect("playing,resolved");
        g_mediaClient->event(new VozedEvent(VozedEvent::MEDIA_STOPPED));
        expect("pause");
        step(2);
        expect("paused true");
        g_mediaCalls.clear();
        step(3);
        expect("play,playing");
        EXPECT_EQ("play", g_mediaCalls.empty() ? std::string() : g_mediaCalls.back());
    });
}

// A network error is not the end: play() afterwards loads the source again (a page retrying once
// the server is back), and the play goes ahead.
const char* kRetryPage = R"(<!DOCTYPE html><html><body><video id="v" src="film.mp4"></video><script>
var v = document.getElementById('v');
var log = [];
['loadstart', 'error', 'play'].forEach(function (e) { v.addEventListener(e, function () { log.push(e); document.title = log.join(','); }); });
function retry() {
  v.play().then(function () { log.push('resolved'); document.title = log.join(','); },
                function (e) { log.push('rejected ' + e.name); document.title = log.join(','); });
}
</script></body></html>)";

TEST(OipfMediaElement, PlayAfterANetworkErrorLoadsTheSourceAgain) {
    onMediaPage("retry.html", kRetryPage, [](Session& s, const std::string& root) {
        ASSERT_TRUE(s.runUntil([] { return g_title == "loadstart"; })) << g_title;
        ASSERT_NE(nullptr, g_mediaClient);
        g_mediaClient->event(new VozedEvent(VozedEvent::MEDIA_ERROR_KIND));
        ASSERT_TRUE(s.runUntil([] { return g_title == "loadstart,error"; })) << g_title;
        g_mediaCalls.clear();
        op_execute_atvef_javascript(s.window, "retry()");
        ASSERT_TRUE(s.runUntil([] { return g_title == "loadstart,error,loadstart,play"; })) << g_title;
        const std::vector<std::string> expected = {"source file://" + root + "/film.mp4", "play"};
        EXPECT_EQ(expected, g_mediaCalls);
        g_mediaClient->event(new VozedEvent(VozedEvent::PLAYING));
        EXPECT_TRUE(s.runUntil([] { return g_title == "loadstart,error,loadstart,play,resolved"; })) << g_title;
    });
}

// Two windows' pages each listen on their own object: the natives keep one list of listener ids
// for every window, and remove by id alone, so the ids differ across the windows too.
const char* kOneListenerPage = R"(<!DOCTYPE html><html><body><script>
var o = document.createElement('object');
o.setAttribute('type', 'video/broadcast');
document.body.appendChild(o);
o.addStreamEventListener('dvb://233a.4002.1301.31/x', 'ev', function (e) {});
document.title = 'listening ' + location.hash;
</script></body></html>)";

TEST(OipfVideoBroadcast, ListenerIdsDifferBetweenTheObjectsOfTwoWindows) {
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/one-listener.html";
    std::ofstream(page) << kOneListenerPage;
    g_streamListeners.clear();
    onOneThread([&] {
        Session s;
        GOGI_DavedWindow* second = nullptr;
        ASSERT_EQ(0, op_create_window(s.engine, &second, nullptr, s.screen));
        ASSERT_EQ(0, op_set_window_rect(second, 0, 0, kW, kH));
        ASSERT_EQ(0, op_show_window(second));
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page + "#1").c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "listening #1"; })) << g_title;
        ASSERT_EQ(0, op_open_url(second, ("file://" + page + "#2").c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "listening #2"; })) << g_title;
        ASSERT_EQ(2u, g_streamListeners.size());
        EXPECT_NE(g_streamListeners[0].object, g_streamListeners[1].object);
        EXPECT_NE(g_streamListeners[0].id, g_streamListeners[1].id);
        s.leavePage();
        const int loads = g_loads;
        ASSERT_EQ(0, op_open_url(second, "about:blank"));
        EXPECT_TRUE(s.runUntil([&] { return g_loads > loads; }));
        EXPECT_EQ(0, op_close_window(s.engine, second));
    });
    unsetenv("DAVED_HOME");
}

// A subscription the natives ended by themselves (its stream event object not available) is not
// joined by a later listener of the same event: that one subscribes afresh and hears; the
// listener of the ended one hears nothing more.
const char* kEndedSubscriptionPage = R"(<!DOCTYPE html><html><body><script>
var heard = [];
var o = document.createElement('object');
o.setAttribute('type', 'video/broadcast');
document.body.appendChild(o);
function listen(tag) {
  o.addStreamEventListener('dvb://233a.4002.1301.31/x', 'ev', function (e) { heard.push(tag + ':' + e.data); document.title = heard.join(','); });
}
listen('first');
document.title = 'ready';
</script></body></html>)";

TEST(OipfVideoBroadcast, AListenerAfterTheNativesEndedTheSubscriptionSubscribesAfresh) {
    g_droppedStreamListeners.clear();
    onStreamEventPage("ended-subscription.html", kEndedSubscriptionPage, [](Session& s) {
        ASSERT_EQ(1u, g_streamListeners.size());
        g_droppedStreamListeners.insert(g_streamListeners[0].id);
        op_execute_atvef_javascript(s.window, "listen('second'); document.title = 'second';");
        ASSERT_TRUE(s.runUntil([] { return g_title == "second"; })) << g_title;
        ASSERT_EQ(2u, g_streamListeners.size()) << "the ended subscription is not joined";
        EXPECT_NE(g_streamListeners[0].id, g_streamListeners[1].id);
        // A listener still held joins the new subscription rather than making a third.
        op_execute_atvef_javascript(s.window, "listen('third'); document.title = 'third';");
        ASSERT_TRUE(s.runUntil([] { return g_title == "third"; })) << g_title;
        EXPECT_EQ(2u, g_streamListeners.size());
        // A late event of the ended subscription reaches nobody; the new one's reaches both of
        // its listeners. Each handler sets the title, so the wait is for the last one's.
        const StreamListener& ended = g_streamListeners[0];
        ended.function("ev", "09", "", "trigger", ended.object, ended.id);
        const StreamListener& fresh = g_streamListeners[1];
        fresh.function("ev", "0A", "", "trigger", fresh.object, fresh.id);
        ASSERT_TRUE(s.runUntil([] { return g_title.find("third:") != std::string::npos; })) << g_title;
        EXPECT_EQ("second:0A,third:0A", g_title);
    });
    g_droppedStreamListeners.clear();
}

}  // namespace
