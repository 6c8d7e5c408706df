// The HbbTV application manager of the add-on over the real engine: AIT sections in as the
// receiver sends them (the UK capture's and made ones), applications started from the carousel
// through a double of the receiver's DSM-CC hooks (a file there at once, one that comes later,
// one missing), the key set a page sets and the keys it lets through, and the life cycle over
// versions, channel changes, empty records and several sections.
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The receiver's hooks, as a double: files by path, each there at once (0), later (2) or missing.
namespace {
struct CarouselFile {
    int status;
    std::string bytes;
};
std::map<std::string, CarouselFile> g_files;
std::map<void*, std::string> g_open;      // handle -> path
std::vector<void*> g_waiting;             // handles told 2
std::map<void*, size_t> g_read;           // handle -> bytes read
int g_closed = 0;
int g_completed = 0;
int g_invalidated = 0;
}  // namespace

extern "C" {
int dsmcc_get_file(char* path, void* handle) {
    auto file = g_files.find(path);
    if (file == g_files.end() || file->second.status == 1) return 1;
    g_open[handle] = path;
    if (file->second.status == 2) g_waiting.push_back(handle);
    return file->second.status;
}
int dsmcc_read(void* handle, void** data, int* length) {
    auto open = g_open.find(handle);
    *length = 0;
    if (open == g_open.end()) return 1;
    const std::string& bytes = g_files[open->second].bytes;
    size_t at = g_read[handle];
    // In two pieces, as a reader of a large file may answer.
    size_t n = std::min(bytes.size() - at, bytes.size() / 2 + 1);
    *data = std::malloc(n ? n : 1);
    std::memcpy(*data, bytes.data() + at, n);
    *length = int(n);
    g_read[handle] = at + n;
    return 0;
}
int dsmcc_close_file(void* handle) {
    g_open.erase(handle);
    g_read.erase(handle);
    ++g_closed;
    return 0;
}
int hbbtv_ait_invalidate() { return ++g_invalidated; }
int hbbtv_ait_completed() { return ++g_completed; }
int hbbtv_keyset_get_supported_values() { return 0x7FF; }
}

namespace {

typedef std::vector<unsigned char> Bytes;

struct Notes {
    std::vector<int> kinds;
    std::vector<std::string> created;  // "b:" broadcast-related or "2:" broadband, then the URL
    int destroyed = 0;
    std::vector<std::pair<unsigned, unsigned>> listed;
    std::string title;
    std::vector<std::string> results;  // what pages said through quoltBridge.call('result', text)
    GOGI_DavedWindow* window = nullptr;
    bool refuseDisplay = false;  // the receiver refuses to show or hide the window
};
Notes* g_notes = nullptr;

int onAddOn(int kind, void* record) {
    uintptr_t* words = static_cast<uintptr_t*>(record);
    g_notes->kinds.push_back(kind);
    if (kind == DAVED_HBBTV_NOTE_APP_CREATED)
        g_notes->created.push_back(std::string(words[1] ? "b:" : "2:") + reinterpret_cast<const char*>(words[6]));
    if (kind == DAVED_HBBTV_NOTE_APP_DESTROYED) ++g_notes->destroyed;
    if (kind == DAVED_HBBTV_NOTE_APP_LIST) {
        g_notes->listed.clear();
        const uintptr_t* entries = reinterpret_cast<const uintptr_t*>(words[3]);
        for (uintptr_t i = 0; i < words[2]; ++i) {
            uint16_t id;
            std::memcpy(&id, reinterpret_cast<const unsigned char*>(entries + i * DAVED_HBBTV_RECORD_WORDS) + 2 * sizeof(uintptr_t), 2);
            g_notes->listed.push_back({unsigned(entries[i * DAVED_HBBTV_RECORD_WORDS + 1]), id});
        }
    }
    if ((kind == DAVED_HBBTV_NOTE_SHOW || kind == DAVED_HBBTV_NOTE_HIDE) && g_notes->refuseDisplay) return 1;
    if (kind == DAVED_HBBTV_NOTE_WINDOW_REQUEST) {
        *reinterpret_cast<GOGI_DavedWindow**>(words[0]) = g_notes->window;
        words[1] = 1;
    }
    return 0;
}

int onEngineEvent(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    int result = 0;
    if (daved_hbbtv_handle_notification(engine, window, event, data, &result)) return result;
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_notes->title = reinterpret_cast<const char*>(data->word[0]);
    return 0;
}

// A page's results, handed over while the page waits (a title may never be reported when the
// page is replaced at once).
int onResult(GOGI_DavedWindow*, const char* name, const char* argument, char* answer, int) {
    if (std::strcmp(name, "result") != 0) return -1;
    g_notes->results.push_back(argument ? argument : "");
    answer[0] = '\0';
    return 0;
}

const int kW = 1280, kH = 720;

// Descriptor and section builders.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes descriptor(unsigned tag, const Bytes& body) { return Bytes{uint8_t(tag), uint8_t(body.size())} + body; }
Bytes app(unsigned org, unsigned id, unsigned code, unsigned tag, bool bound, unsigned priority, const std::string& where) {
    Bytes d = descriptor(0x00, Bytes{5, 0, 0, 1, 1, 1, uint8_t((bound ? 0x80 : 0) | 0x60 | 0x1F), uint8_t(priority), 1}) +
              descriptor(0x02, Bytes{0, 1, 1, 0, uint8_t(tag)}) + descriptor(0x15, text(where));
    return Bytes{uint8_t(org >> 24), uint8_t(org >> 16), uint8_t(org >> 8), uint8_t(org), uint8_t(id >> 8), uint8_t(id),
                 uint8_t(code), uint8_t(0xF0 | (d.size() >> 8)), uint8_t(d.size())} + d;
}
Bytes ait(unsigned version, unsigned number, unsigned last, const Bytes& apps, unsigned type = 0x0010) {
    Bytes s = {0x74, 0, 0, uint8_t(type >> 8), uint8_t(type), uint8_t(0xC1 | (version << 1)), uint8_t(number), uint8_t(last), 0xF0, 0};
    s = s + Bytes{uint8_t(0xF0 | (apps.size() >> 8)), uint8_t(apps.size())} + apps + Bytes{0, 0, 0, 0};
    s[1] = uint8_t(0xB0 | ((s.size() - 3) >> 8));
    s[2] = uint8_t(s.size() - 3);
    return s;
}

// Event 0 as the receiver sends it: a malloc()ed copy of the section, the triplet, 1, the channel.
void sendAit(const Bytes& section, uint16_t onid, uint16_t tsid, uint16_t sid, uintptr_t channel) {
    uintptr_t* record = static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t)));
    void* copy = std::malloc(section.size());
    std::memcpy(copy, section.data(), section.size());
    record[0] = reinterpret_cast<uintptr_t>(copy);
    uint16_t ids[3] = {onid, tsid, sid};
    std::memcpy(reinterpret_cast<unsigned char*>(record) + DAVED_HBBTV_AIT_IDS, ids, sizeof ids);
    record[3] = 1;
    record[4] = channel;
    daved_hbbtv_send_event(DAVED_HBBTV_EVT_AIT, record);
}
void sendEmptyAit() {
    daved_hbbtv_send_event(DAVED_HBBTV_EVT_AIT, static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t))));
}

struct Session {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(kW) * kH, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    Notes notes;

    Session() {
        g_notes = &notes;
        EXPECT_EQ(0, gogi_init(nullptr));
        EXPECT_EQ(0, gogi_new_screen(kW, kH, kW * 4, 100, plane.data(), nullptr, &screen));
        EXPECT_EQ(0, op_create_daved(&engine, onEngineEvent, nullptr, nullptr));
        EXPECT_EQ(0, daved_hbbtv_init(engine));
        EXPECT_EQ(0, daved_hbbtv_add_notification_listener(onAddOn));
        op_run_slice(engine);
        EXPECT_EQ(0, op_create_window(engine, &notes.window, nullptr, screen));
        EXPECT_EQ(0, op_set_window_rect(notes.window, 0, 0, kW, kH));
        EXPECT_EQ(0, op_show_window(notes.window));
        EXPECT_EQ(0, op_set_focus(notes.window));
    }
    bool runUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            int delay = 0;
            for (int i = 0; i < 99 && delay == 0; ++i) delay = op_run_slice(engine);
            daved_hbbtv_tick();
            gogi_update_screen(screen);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(delay < 2 ? 1 : std::min(delay, 20)));
        }
        return false;
    }
    std::string running() {
        char line[256];
        daved_hbbtv_describe_application(line, sizeof line);
        return line;
    }
    ~Session() {
        EXPECT_EQ(0, daved_hbbtv_shutdown());
        EXPECT_EQ(0, op_close_window(engine, notes.window));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
        g_notes = nullptr;
    }
};

const char* kCarouselPage = R"(<!DOCTYPE html><html><body>
<object id="am" type="application/oipfApplicationManager"></object><script>
var parts = [];
function done() { document.title = parts.join('|'); }
var app = document.getElementById('am').getOwnerApplication(document);
var ks = app.privateData.keyset;
parts.push('max' + ks.maximumValue, 'set' + ks.setValue(ks.RED | ks.NAVIGATION));
var x = new XMLHttpRequest();
x.onload = function () {
  parts.push('flg' + x.responseText.length);
  var y = new XMLHttpRequest();
  y.onload = function () { parts.push('missing' + y.status); done(); };
  y.onerror = function () { parts.push('missing failed'); done(); };
  y.open('GET', '/missing.txt'); y.send();
};
x.onerror = function () { parts.push('flg failed'); done(); };
x.open('GET', '/boot_state.flg'); x.send();
document.addEventListener('keydown', function (e) { document.title = 'key' + e.keyCode; });
</script></body></html>)";

// The UK capture's AIT starts application 0x0065 from the carousel by tag 0x65; its page comes at
// once, its flag file later (event 5), a missing file fails; the page's key set decides the keys.
TEST(HbbTvManager, theCapturesAitStartsItsCarouselApplicationAndThePageSetsItsKeys) {
    std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    std::vector<testsupport::TsSection> sections =
        testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes section;
    for (const testsupport::TsSection& s : sections)
        if (s.pid == 0x1BBF && !s.bytes.empty() && s.bytes[0] == 0x74) section = s.bytes;
    ASSERT_FALSE(section.empty());
    g_files = {{"233a.1044.1100.65/index.html", {0, kCarouselPage}},
               {"233a.1044.1100.65/boot_state.flg", {2, "twenty-six bytes of flags."}}};
    g_waiting.clear();
    onOneThread([&] {
        Session s;
        sendAit(section, 0x233A, 0x1044, 0x1100, 7);
        ASSERT_EQ(1u, s.notes.created.size());
        EXPECT_EQ("b:dvb://233a.1044.1100.65/index.html", s.notes.created[0]);
        EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{0x180, 0x65}, {0x180, 0x02}}), s.notes.listed);
        EXPECT_EQ(1, g_completed);
        // The flag file arrives once the page has asked for it.
        ASSERT_TRUE(s.runUntil([&] { return !g_waiting.empty(); }));
        uintptr_t* record = static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t)));
        record[0] = reinterpret_cast<uintptr_t>(g_waiting[0]);
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_FILE_STATUS, record);
        ASSERT_TRUE(s.runUntil([&] { return s.notes.title.find("missing") != std::string::npos; })) << s.notes.title;
        EXPECT_EQ("max2047|set17|flg26|missing failed", s.notes.title);
        EXPECT_TRUE(g_open.empty());
        EXPECT_NE(std::string::npos, s.running().find("app 0x0065 broadcast-related keyset 0x011")) << s.running();
        // Red is in the key set and reaches the page; a channel key is in none.
        EXPECT_EQ(1, daved_hbbtv_key_input(s.notes.window, 0, GOGI_KEY_RED, 0));
        daved_hbbtv_key_input(s.notes.window, 1, GOGI_KEY_RED, 0);
        ASSERT_TRUE(s.runUntil([&] { return s.notes.title == "key403"; })) << s.notes.title;
        EXPECT_EQ(0, daved_hbbtv_key_input(s.notes.window, 0, GOGI_KEY_CHANNEL_UP, 0));
        EXPECT_EQ(0, daved_hbbtv_key_input(s.notes.window, 0, GOGI_KEY_GREEN, 0));
        // The engine refuses the receiver's keys outside the set for the application's window,
        // so that they go back to the menu application; a key of the set reaches the page.
        EXPECT_EQ(-1, gogi_keyboard_evt(0, GOGI_KEY_CHANNEL_UP, 0));
        EXPECT_EQ(-1, gogi_keyboard_evt(0, GOGI_KEY_GREEN, 0));
        s.notes.title.clear();
        EXPECT_EQ(0, gogi_keyboard_evt(0, GOGI_KEY_UP, 0));
        EXPECT_EQ(0, gogi_keyboard_evt(1, GOGI_KEY_UP, 0));
        ASSERT_TRUE(s.runUntil([&] { return s.notes.title == "key38"; })) << s.notes.title;
    });
}

// The life cycle over AIT versions, channel changes, empty records and several sections.
TEST(HbbTvManager, lifeCycle) {
    g_files.clear();
    onOneThread([&] {
        Session s;
        auto startedOnly = [&](const std::vector<std::string>& expected) { EXPECT_EQ(expected, s.notes.created); };
        // Version 1: A (autostart, priority 1) and B (present). A test application is ignored.
        sendAit(ait(1, 0, 0, app(0x10, 0xA, 1, 0x65, false, 9, "b.html"), 0x8010), 1, 2, 3, 1);
        startedOnly({});
        sendAit(ait(1, 0, 0, app(0x10, 0xA, 1, 0x65, false, 1, "a.html") + app(0x10, 0xB, 2, 0x66, false, 5, "b.html")), 1, 2, 3, 1);
        startedOnly({"b:dvb://1.2.3.65/a.html"});
        // The same AIT again changes nothing; version 2 kills A and signals B to start.
        sendAit(ait(1, 0, 0, app(0x10, 0xA, 1, 0x65, false, 1, "a.html") + app(0x10, 0xB, 2, 0x66, false, 5, "b.html")), 1, 2, 3, 1);
        startedOnly({"b:dvb://1.2.3.65/a.html"});
        sendAit(ait(2, 0, 0, app(0x10, 0xA, 4, 0x65, false, 1, "a.html") + app(0x10, 0xB, 1, 0x66, false, 5, "b.html")), 1, 2, 3, 1);
        startedOnly({"b:dvb://1.2.3.65/a.html", "b:dvb://1.2.3.66/b.html"});
        EXPECT_EQ(1, s.notes.destroyed);
        // A channel change to a service signalling B unbound: B survives.
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
        sendAit(ait(5, 0, 0, app(0x10, 0xB, 2, 0x67, false, 5, "b.html")), 1, 2, 4, 2);
        EXPECT_EQ(1, s.notes.destroyed);
        EXPECT_EQ(1, daved_hbbtv_application_running());
        // A service without AIT ends it.
        sendEmptyAit();
        EXPECT_EQ(2, s.notes.destroyed);
        EXPECT_EQ(0, daved_hbbtv_application_running());
        // After the change: a two-section AIT starts its application once complete.
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
        sendAit(ait(3, 1, 1, app(0x20, 0xD, 2, 0x71, true, 1, "d.html")), 1, 2, 5, 3);
        EXPECT_EQ(0, daved_hbbtv_application_running());
        sendAit(ait(3, 0, 1, app(0x20, 0xC, 1, 0x70, true, 1, "c.html")), 1, 2, 5, 3);
        ASSERT_EQ(1, daved_hbbtv_application_running());
        EXPECT_EQ("b:dvb://1.2.5.70/c.html", s.notes.created.back());
        EXPECT_EQ(2u, s.notes.listed.size());
        // A service-bound application ends at a channel change even when the new AIT signals it.
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
        sendAit(ait(1, 0, 0, app(0x20, 0xC, 2, 0x70, true, 1, "c.html")), 1, 2, 6, 4);
        EXPECT_EQ(0, daved_hbbtv_application_running());
        // A broadband application keeps running over AIT changes; a page's createApplication of
        // an application of the current AIT starts it as a broadcast-related one.
        uintptr_t* record = static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t)));
        record[1] = reinterpret_cast<uintptr_t>(strdup("about:blank"));
        EXPECT_EQ(1, daved_hbbtv_send_event(DAVED_HBBTV_EVT_CREATE_APPLICATION, record));
        sendEmptyAit();
        EXPECT_EQ(1, daved_hbbtv_application_running());
        EXPECT_NE(std::string::npos, s.running().find("broadband")) << s.running();
        EXPECT_EQ(1, daved_hbbtv_send_event(DAVED_HBBTV_EVT_TERMINATE_APPLICATION, nullptr));
        EXPECT_EQ("none", s.running());
    });
}

// After an empty record the broadcast-related application is gone, and the next AIT of a
// service is applied without waiting for another channel change: the receiver sends an empty
// record when the new service's AIT is not complete a while after a change, and the AIT itself
// when it is. Steps: 'c' a channel change, 'e' an empty record, 'A' the AIT of service 3
// (application A autostart), 'B' the AIT of service 4 (application B autostart).
TEST(HbbTvManager, anAitAfterAnEmptyRecordIsApplied) {
    g_files.clear();
    const std::string a = "b:dvb://1.2.3.65/a.html", b = "b:dvb://1.2.4.66/b.html";
    struct Case {
        const char* what;
        const char* steps;
        std::vector<std::string> started;
        int destroyed;
        int running;
    } cases[] = {
        {"a change, no AIT in time, then the new service's AIT", "ceB", {b}, 0, 1},
        {"from a running application: a change, no AIT in time, the new AIT", "AceB", {a, b}, 1, 1},
        {"two reports of no AIT before the AIT", "ceeB", {b}, 0, 1},
        {"a service without AIT (or HbbTV suspended): the application ends", "Ae", {a}, 1, 0},
        {"the same AIT after no AIT starts its application again", "AeA", {a, a}, 1, 1},
        {"a change without an empty record still starts the new application", "AcB", {a, b}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onOneThread([&] {
            Session s;
            for (const char* step = c.steps; *step; ++step) {
                if (*step == 'c') daved_hbbtv_send_event(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
                if (*step == 'e') sendEmptyAit();
                if (*step == 'A') sendAit(ait(1, 0, 0, app(0x10, 0xA, 1, 0x65, true, 1, "a.html")), 1, 2, 3, 1);
                if (*step == 'B') sendAit(ait(4, 0, 0, app(0x10, 0xB, 1, 0x66, true, 1, "b.html")), 1, 2, 4, 2);
            }
            EXPECT_EQ(c.started, s.notes.created);
            EXPECT_EQ(c.destroyed, s.notes.destroyed);
            EXPECT_EQ(c.running, daved_hbbtv_application_running());
        });
    }
}

// The page's application object answers what was done: createApplication gives null for an
// application the AIT does not signal and for an address of another scheme (one without "//",
// such as "javascript:", is no relative address), an application for a
// relative address (taken from the application's own) and for one of the current AIT, which then
// start at the next tick; show and hide answer false while the receiver refuses them.
TEST(HbbTvManager, thePagesApplicationObjectAnswersWhatWasDone) {
    std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);  // the page bridge's folder
    const char* first = R"(<!DOCTYPE html><html><body>
<object id="am" type="application/oipfApplicationManager"></object><script>
var app = document.getElementById('am').getOwnerApplication(document);
var parts = ['hide' + app.hide(), 'visible' + app.visible];
parts.push('unsignalled' + (app.createApplication('dvb://current.ait/10.ff', false) === null));
parts.push('file' + (app.createApplication('file:///etc/passwd', false) === null));
parts.push('javascript' + (app.createApplication('javascript:alert(1)', false) === null));
parts.push('data' + (app.createApplication('data:text/html,<p>x</p>', false) === null));
parts.push('relative' + (app.createApplication('second.html?x=1', false) !== null));
window.quoltBridge.call('result', parts.join('|'));
</script></body></html>)";
    const char* second = R"(<!DOCTYPE html><html><body>
<object id="am" type="application/oipfApplicationManager"></object><script>
var app = document.getElementById('am').getOwnerApplication(document);
var parts = ['hide' + app.hide(), 'visible' + app.visible, 'show' + app.show()];
parts.push('signalled' + (app.createApplication('dvb://current.ait/10.b', false) !== null));
window.quoltBridge.call('result', parts.join('|'));
</script></body></html>)";
    g_files = {{"1.2.3.65/a.html", {0, first}}, {"1.2.3.65/second.html", {0, second}},
               {"1.2.3.66/b.html", {0, "<html><body><script>document.title='b';</script></body></html>"}}};
    onOneThread([&] {
        Session s;
        ASSERT_EQ(0, op_set_page_call_handler(s.engine, onResult));
        s.notes.refuseDisplay = true;
        sendAit(ait(1, 0, 0, app(0x10, 0xA, 1, 0x65, false, 1, "a.html") + app(0x10, 0xB, 2, 0x66, false, 5, "b.html")), 1, 2, 3, 1);
        ASSERT_TRUE(s.runUntil([&] { return s.notes.results.size() == 1; }));
        EXPECT_EQ("hidefalse|visibletrue|unsignalledtrue|filetrue|javascripttrue|datatrue|relativetrue", s.notes.results[0]);
        // The next page runs in later slices: the receiver takes its requests.
        s.notes.refuseDisplay = false;
        // The relative address opens at the next tick, as a broadband application.
        ASSERT_TRUE(s.runUntil([&] { return s.notes.created.size() >= 2; }));
        EXPECT_EQ("2:dvb://1.2.3.65/second.html?x=1", s.notes.created[1]);
        ASSERT_TRUE(s.runUntil([&] { return s.notes.results.size() == 2; }));
        EXPECT_EQ("hidetrue|visiblefalse|showtrue|signalledtrue", s.notes.results[1]);
        ASSERT_TRUE(s.runUntil([&] { return s.notes.created.size() >= 3; }));
        EXPECT_EQ("b:dvb://1.2.3.66/b.html", s.notes.created[2]);
        EXPECT_NE(std::string::npos, s.running().find("app 0x000B broadcast-related")) << s.running();
    });
}

}  // namespace
