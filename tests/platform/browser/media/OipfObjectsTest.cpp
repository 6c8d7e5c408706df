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

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// WebKit keeps a few small blocks of the scripts the receiver runs in a page (a run without a
// call-back or with one alike) until the program ends; the leak check leaves WebKit's own out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libWPEWebKit-1.1.so\n"; }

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

}  // namespace

namespace VozedFactory {
VozedBackend* requestBackend(VozedBackend::VozedBackendType type, VozedClient*) {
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
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/events.html";
    std::ofstream(page) << kStreamEventPage;
    g_streamListeners.clear();
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page).c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "ready"; })) << g_title;
        ASSERT_EQ(2u, g_streamListeners.size());
        EXPECT_EQ(1, daved_oipf_object_count()) << "a dropped, b alive";
        // As the back end calls them, on the engine's thread: a's first, then b's.
        for (const char* data : {"AA", "BB"}) {
            const StreamListener& l = g_streamListeners[data[0] == 'A' ? 0 : 1];
            l.function("ev", data, "", "trigger", l.object, l.id);
        }
        ASSERT_TRUE(s.runUntil([] { return g_title.find("b:BB") != std::string::npos; })) << g_title;
        EXPECT_EQ("b:BB", g_title);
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
    const std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string page = root + "/two-objects.html";
    std::ofstream(page) << kTwoStreamObjectsPage;
    g_streamListeners.clear();
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_open_url(s.window, ("file://" + page).c_str()));
        ASSERT_TRUE(s.runUntil([] { return g_title == "ready"; })) << g_title;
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
        s.leavePage();
    });
    unsetenv("DAVED_HOME");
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

}  // namespace
