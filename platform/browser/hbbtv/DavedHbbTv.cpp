// The HbbTV add-on: see DavedHbbTv.h.
#include "platform/browser/hbbtv/DavedHbbTv.h"

#include "platform/browser/hbbtv/HbbTvAit.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The receiver's hooks (see DavedHbbTv.h); weak, so that a program without them links and the
// add-on then has no carousel and reports no AIT.
extern "C" {
// Each hook is compared with null before it is called, because an undefined weak function has a
// null address and calling it would crash. New hooks need the same test.
int dsmcc_get_file(char* path, void* handle) __attribute__((weak));
int dsmcc_read(void* handle, void** data, int* length) __attribute__((weak));
int dsmcc_close_file(void* handle) __attribute__((weak));
int hbbtv_ait_invalidate() __attribute__((weak));
int hbbtv_ait_completed() __attribute__((weak));
int hbbtv_keyset_get_supported_values() __attribute__((weak));
}

// A handle and nothing more: the receiver gets its address, and the release and set functions
// compare that address with the one the add-on holds.
struct DAVED_HbbTvWindow {
    int unused = 0;
};

namespace {

QuoltTracer s_tracer("platform/browser/hbbtv", false);

// The application objects of the pages: getOwnerApplication(document) of an
// "application/oipfApplicationManager" object, and the same through window.__quoltHbbTv.
const char* const kApplicationScript = R"JS(
(function () {
  if (window.__quoltHbbTv) return;
  function call(name, argument) {
    try {
      return window.quoltBridge ? window.quoltBridge.call('hbbtv.' + name, String(argument === undefined ? '' : argument)) : null;
    } catch (e) { return null; }
  }
  var keyset = {RED: 0x1, GREEN: 0x2, YELLOW: 0x4, BLUE: 0x8, NAVIGATION: 0x10, VCR: 0x20, SCROLL: 0x40,
    INFO: 0x80, NUMERIC: 0x100, ALPHA: 0x200, OTHER: 0x400, value: 0, otherKeys: []};
  Object.defineProperty(keyset, 'maximumValue', {get: function () {
    var m = parseInt(call('maximumValue'), 10); return isNaN(m) ? 0 : m; }});
  keyset.setValue = function (value, otherKeys) {
    var r = parseInt(call('keyset', value), 10);
    keyset.value = isNaN(r) ? 0 : r;
    return keyset.value;
  };
  var application = {
    privateData: {keyset: keyset},
    visible: true,
    show: function () { var done = call('show') === '1'; if (done) application.visible = true; return done; },
    hide: function () { var done = call('hide') === '1'; if (done) application.visible = false; return done; },
    createApplication: function (uri, createChild) { return call('create', uri) === '1' ? {} : null; },
    destroyApplication: function () { call('destroy'); }
  };
  var manager = {getOwnerApplication: function () { return application; }};
  window.__quoltHbbTv = manager;
  function upgrade(o) {
    if (o && o.type && String(o.type).toLowerCase() === 'application/oipfapplicationmanager' && !o.getOwnerApplication)
      o.getOwnerApplication = manager.getOwnerApplication;
  }
  function scan() { var all = document.getElementsByTagName('object'); for (var i = 0; i < all.length; ++i) upgrade(all[i]); }
  new MutationObserver(function (changes) {
    changes.forEach(function (c) { c.addedNodes.forEach(function (n) {
      if (n.tagName === 'OBJECT') upgrade(n); else if (n.getElementsByTagName) {
        var all = n.getElementsByTagName('object'); for (var i = 0; i < all.length; ++i) upgrade(all[i]); } }); });
  }).observe(document, {childList: true, subtree: true});
  document.addEventListener('DOMContentLoaded', scan);
  var create = document.createElement.bind(document);
  document.createElement = function (tag) {
    var e = create.apply(null, arguments);
    if (String(tag).toLowerCase() === 'object') {
      var setType = function (t) { e.setAttribute('type', t); upgrade(e); };
      Object.defineProperty(e, 'type', {get: function () { return e.getAttribute('type') || ''; }, set: setType});
    }
    return e;
  };
})();
)JS";

// A carousel file that a page asked for by a "dvb:" address.
struct Fetch {
    // Answered exactly once, by op_protocol_request_finish or op_protocol_request_fail, before the
    // Fetch is deleted.
    GOGI_ProtocolRequest* request = nullptr;
    std::string url;
    std::string path;
    bool waiting = false;  // its data comes with event 5
    // Start of the waiting time that expireFetches measures.
    std::chrono::steady_clock::time_point asked;
};

// State of the one application that can run at a time. terminate and create reset it by assigning
// a fresh Running, so the defaults here are the state in which nothing runs.
struct Running {
    bool running = false;
    bool broadband = true;  // broadband (or broadcast-independent): keeps running over AIT changes
    // Matters only to a broadcast-related application: applyAit ends it after a channel change
    // even when the new AIT still lists it.
    bool serviceBound = false;
    bool visible = false;
    uint32_t organisation = 0;
    unsigned application = 0;
    // Key-set bits the page asked for and the receiver supports. It starts at 0, so a
    // broadcast-related application receives no keys until its page calls setValue.
    unsigned keyset = 0;
    // The address the application was opened with. Later navigation does not update it, and
    // createApplication resolves relative addresses against it.
    std::string url;
    std::string origin;
    // Copied from the AIT entry at start, so a later AIT does not change the limits of an
    // application that is already running.
    std::vector<std::string> boundaries;
};

// Everything the add-on knows between daved_hbbtv_init and daved_hbbtv_shutdown. The fetches and
// the broadcast window are owned here and freed at shutdown; the engine and the main window are
// not owned.
struct AddOn {
    GOGI_Daved* engine = nullptr;
    DAVED_HbbTvListener listener = nullptr;
    DAVED_HbbTvWindow* broadcastWindow = nullptr;
    GOGI_DavedWindow* mainWindow = nullptr;  // while an application runs
    Running app;
    bool broadbandUp = true;

    // The AIT being assembled: its service and channel, version and sections by number.
    unsigned onid = 0, tsid = 0, sid = 0;
    // Part of the table's identity beside the three ids: the same ids on another channel count as
    // a new table.
    uintptr_t channel = 0;
    bool haveAit = false;
    unsigned version = 0;
    // The number of the last section. Numbers start at 0, so a table with last 1 is complete with
    // two sections.
    unsigned last = 0;
    // Keyed by section number, so a repeated section replaces its earlier copy and applications
    // are listed in section order, whatever order the sections came in.
    std::map<unsigned, hbbtv::Section> sections;
    bool applied = false;       // the complete AIT has been acted on
    bool channelChanged = false;  // the next complete AIT decides who survives the change
    std::vector<hbbtv::Application> current;  // the applications of the complete AIT

    // Requests not answered yet. The address of each Fetch is also the handle given to the
    // carousel hooks, so it is allocated on its own and must not move.
    std::vector<Fetch*> fetches;
    // Work a page asked for from inside an engine call, done at the next tick (its own window
    // may go): a destruction, and an application whose address was resolved when the page asked,
    // so that the page's answer is the real one (for one of the AIT a copy of it: the AIT may
    // change before the tick).
    bool destroyAsked = false;
    bool createAsked = false;
    std::string createAddress;
    bool createBroadcast = false;
    hbbtv::Application createApp;
};
// Null outside init and shutdown. The helpers below use it without a test, so the exported
// functions and the engine callbacks have to check it first.
AddOn* g_addOn = nullptr;

// The running application as the console shows it.
std::mutex g_describeLock;
// The only state here that another thread may read; it is touched only under g_describeLock.
// describe must be called after every change to a field it prints.
std::string g_description = "none";

// Builds the text before taking the lock, so a reader waits only for the assignment. An
// application with ids 0x19 and 0x1F4 and key set 0xF gives "org 0x19 app 0x01F4 broadcast-related
// keyset 0x00F shown " and then its address.
void describe() {
    std::string text = "none";
    if (g_addOn && g_addOn->app.running) {
        char line[160];
        std::snprintf(line, sizeof line, "org 0x%X app 0x%04X %s keyset 0x%03X %s ", g_addOn->app.organisation,
                      g_addOn->app.application, g_addOn->app.broadband ? "broadband" : "broadcast-related",
                      g_addOn->app.keyset, g_addOn->app.visible ? "shown" : "hidden");
        // The address is appended outside the fixed buffer, so a long one is not cut.
        text = line + g_addOn->app.url;
    }
    std::lock_guard<std::mutex> hold(g_describeLock);
    g_description = text;
}

// Frees the texts a record owns, then the record. Which words hold texts depends on the event:
// word 0 for an AIT, word 1 for a create request, words 2 and 3 for vendor names. The other events
// own no text, so a file status handle in word 0 must not be freed here.
void freeRecord(int event, uintptr_t* record) {
    if (!record) return;
    if (event == DAVED_HBBTV_EVT_AIT || event == DAVED_HBBTV_EVT_CREATE_APPLICATION)
        std::free(reinterpret_cast<void*>(record[event == DAVED_HBBTV_EVT_AIT ? 0 : 1]));
    if (event == DAVED_HBBTV_EVT_VENDOR) {
        std::free(reinterpret_cast<void*>(record[2]));
        std::free(reinterpret_cast<void*>(record[3]));
    }
    std::free(record);
}

// Without a listener the answer is 1, which callers take as a refusal: no window can be had, so no
// application starts, and show and hide report failure to the page.
int tell(int kind, uintptr_t* record) { return g_addOn->listener ? g_addOn->listener(kind, record) : 1; }

// The mask keeps the eleven defined bits, RED 0x1 to OTHER 0x400, whose sum is 0x7FF. Without the
// hook all of them count as supported.
unsigned supportedKeys() {
    return hbbtv_keyset_get_supported_values ? unsigned(hbbtv_keyset_get_supported_values()) & 0x7FF : 0x7FF;
}

std::string originOf(const std::string& url) { return hbbtv::originOf(url); }

// Ends the running application and tells the receiver in a fixed order: destroyed, hide, window
// release. Returns false and sends nothing when no application runs, so callers may call it
// freely.
bool terminate() {
    if (!g_addOn->app.running) return false;
    int requested = 0;
    // Seven words and the answer's place after them.
    uintptr_t destroyed[DAVED_HBBTV_RECORD_WORDS + 1] = {};
    destroyed[1] = g_addOn->app.broadband ? 0 : 1;
    // Points into app.url, so the state may be reset only after the listener has returned. The
    // listener must copy the text if it wants to keep it.
    destroyed[6] = reinterpret_cast<uintptr_t>(g_addOn->app.url.c_str());
    destroyed[7] = reinterpret_cast<uintptr_t>(&requested);
    trace_output(&s_tracer, 3, 1, 0, trace_string("terminate %s\n", g_addOn->app.url.c_str()));
    // Cleared before the first notice, so a listener that calls back into the add-on finds no
    // application and cannot start a second termination.
    g_addOn->app.running = false;
    tell(DAVED_HBBTV_NOTE_APP_DESTROYED, destroyed);
    tell(DAVED_HBBTV_NOTE_HIDE, nullptr);
    if (g_addOn->mainWindow) {
        uintptr_t release[DAVED_HBBTV_RECORD_WORDS] = {};
        GOGI_DavedWindow* window = g_addOn->mainWindow;
        release[0] = reinterpret_cast<uintptr_t>(&window);
        // Forgotten before the release notice, so key input and engine notifications for this
        // window no longer match while the receiver takes it back. The record points to the local
        // copy instead.
        g_addOn->mainWindow = nullptr;
        tell(DAVED_HBBTV_NOTE_WINDOW_RELEASE, release);
    }
    g_addOn->app = Running();
    describe();
    return true;
}

// Opens url as the application; broadcast gives a broadcast-related one.
bool create(const char* url, const hbbtv::Application* broadcast) {
    if (!url || !*url) return false;
    // The old application goes first, as there is one main window. It stays ended even if the new
    // one then gets no window or does not open. Because this clears app.url, url must not point
    // into it.
    terminate();
    GOGI_DavedWindow* window = nullptr;
    uintptr_t request[DAVED_HBBTV_RECORD_WORDS] = {};
    request[0] = reinterpret_cast<uintptr_t>(&window);
    // Success needs both an answer of 0 and a window written through word 0.
    if (tell(DAVED_HBBTV_NOTE_WINDOW_REQUEST, request) != 0 || !window) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no window for %s\n", url));
        return false;
    }
    if (op_open_url(window, url) != 0) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s does not open\n", url));
        return false;
    }
    // Set only after the page opened, so engine notifications raised inside op_open_url do not
    // match the main window and cannot reach onNavigation with the previous state.
    g_addOn->mainWindow = window;
    Running& app = g_addOn->app;
    app = Running();
    app.running = true;
    // The AIT entry alone decides the type: an address opened without one is broadband, is not
    // ended by AIT changes and gets every key.
    app.broadband = broadcast == nullptr;
    app.url = url;
    app.origin = originOf(url);
    app.visible = true;
    if (broadcast) {
        app.organisation = broadcast->organisation;
        app.application = broadcast->application;
        app.serviceBound = broadcast->serviceBound;
        app.boundaries = broadcast->boundaries;
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("application %s (%s)\n", url, broadcast ? "broadcast-related" : "broadband"));
    uintptr_t created[DAVED_HBBTV_RECORD_WORDS] = {};
    created[1] = broadcast ? 1 : 0;
    created[6] = reinterpret_cast<uintptr_t>(app.url.c_str());
    // Sent once the state is filled in, so the listener can already query the application. The
    // receiver hears of the creation before it is asked to show the window.
    tell(DAVED_HBBTV_NOTE_APP_CREATED, created);
    tell(DAVED_HBBTV_NOTE_SHOW, nullptr);
    describe();
    return true;
}

// The address of an application of the AIT: "" when no transport of it can be used.
std::string addressOf(const hbbtv::Application& app) {
    std::string location = app.location;
    for (const hbbtv::Transport& t : app.transports) {
        if (t.protocol == hbbtv::kObjectCarousel && t.componentTag < 0x100) {
            char base[64];
            // Ids are written in hexadecimal without padding: network 0x1, stream 0x44D, service
            // 0x283D and tag 0x6F give "1.44d.283d.6f/" after the scheme. A transport not marked
            // remote uses the ids of the AIT being assembled.
            std::snprintf(base, sizeof base, "dvb://%x.%x.%x.%x/", t.remote ? t.onid : g_addOn->onid,
                          t.remote ? t.tsid : g_addOn->tsid, t.remote ? t.sid : g_addOn->sid, t.componentTag);
            // The base already ends in a slash, so one leading slash of the location is dropped:
            // "/index.html" and "index.html" give the same address.
            return base + (location.empty() || location[0] != '/' ? location : location.substr(1));
        }
        if (t.protocol == hbbtv::kHttp && g_addOn->broadbandUp && !t.base.empty()) return t.base + location;
    }
    return "";
}

// The HbbTV profiles (basic, download, PVR, both) of any version; no profile listed is taken as
// the basic one.
bool profileSupported(const hbbtv::Application& app) {
    // Beyond an empty list, one profile value from 0 to 3 is enough; the version is not looked at.
    if (app.profiles.empty()) return true;
    for (const hbbtv::Profile& p : app.profiles)
        if (p.profile <= 0x0003) return true;
    return false;
}

// The result points into g_addOn->current and is valid only until the next AIT clears that list.
// Whoever needs it longer has to copy the entry, as resolveForPage does.
const hbbtv::Application* find(uint32_t organisation, unsigned application) {
    for (const hbbtv::Application& a : g_addOn->current)
        if (a.organisation == organisation && a.application == application) return &a;
    return nullptr;
}

// Reports the applications as one array of seven-word entries. Arrays and texts are locals, so the
// listener must copy what it keeps before it returns.
void listApplications() {
    std::vector<uintptr_t> entries(std::max<size_t>(1, g_addOn->current.size()) * DAVED_HBBTV_RECORD_WORDS, 0);
    // Sized in full up front: growing it later could move the strings and leave the pointers in
    // pairs dangling.
    std::vector<std::string> texts(g_addOn->current.size() * 2);
    std::vector<const char*> pairs(g_addOn->current.size() * 2, nullptr);
    for (size_t i = 0; i < g_addOn->current.size(); ++i) {
        const hbbtv::Application& a = g_addOn->current[i];
        uintptr_t* entry = entries.data() + i * DAVED_HBBTV_RECORD_WORDS;
        entry[1] = a.organisation;
        uint16_t id = uint16_t(a.application);
        // Copied as two bytes to the start of word 2, so a reader of a 16-bit value at that place
        // finds the id on either byte order.
        std::memcpy(reinterpret_cast<unsigned char*>(entry) + 2 * sizeof(uintptr_t), &id, sizeof id);
        texts[2 * i] = addressOf(a);
        texts[2 * i + 1] = a.location;
        pairs[2 * i] = texts[2 * i].c_str();
        pairs[2 * i + 1] = texts[2 * i + 1].c_str();
        // An application that cannot be started now is still listed, with a count of 0.
        entry[3] = texts[2 * i].empty() ? 0 : 2;
        entry[4] = reinterpret_cast<uintptr_t>(&pairs[2 * i]);
        entry[5] = uintptr_t(a.usage < 0 ? 0 : a.usage);
    }
    uintptr_t record[DAVED_HBBTV_RECORD_WORDS] = {};
    record[2] = g_addOn->current.size();
    record[3] = reinterpret_cast<uintptr_t>(entries.data());
    tell(DAVED_HBBTV_NOTE_APP_LIST, record);
}

// A complete AIT: who runs on, who ends, who starts.
void applyAit() {
    AddOn& a = *g_addOn;
    a.current.clear();
    for (const auto& section : a.sections)
        for (const hbbtv::Application& app : section.second.applications) a.current.push_back(app);
    // A broadband application is left alone, and because it still runs it also keeps autostart
    // applications from starting below.
    if (a.app.running && !a.app.broadband) {
        const hbbtv::Application* mine = find(a.app.organisation, a.app.application);
        // A broadcast-related application survives a channel change when the new AIT lists the
        // same two ids, does not kill or destroy it, and it is not bound to its service.
        bool ends = !mine || mine->controlCode == hbbtv::kKill || mine->controlCode == hbbtv::kDestroy ||
                    (a.channelChanged && a.app.serviceBound);
        if (ends) terminate();
    }
    a.channelChanged = false;
    if (!a.app.running) {
        const hbbtv::Application* best = nullptr;
        std::string address;
        for (const hbbtv::Application& app : a.current) {
            if (app.controlCode != hbbtv::kAutostart || !profileSupported(app)) continue;
            std::string at = addressOf(app);
            // The highest priority wins, and on a tie the earlier one stays: with priorities 5, 9
            // and 9 the second application starts. One without a usable address is passed over, so
            // a lower priority can win.
            if (at.empty() || (best && app.priority <= best->priority)) continue;
            best = &app;
            address = at;
        }
        if (best) create(address.c_str(), best);
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("AIT of %x.%x.%x version %u applied: %u applications\n", a.onid, a.tsid, a.sid, a.version,
                              unsigned(a.current.size())));
    listApplications();
    a.applied = true;
    // Reported last, after the life cycle is settled and the list has been sent.
    if (hbbtv_ait_completed) hbbtv_ait_completed();
}

void invalidate() {
    if (hbbtv_ait_invalidate) hbbtv_ait_invalidate();
}

// Collects the sections of one table and calls applyAit when the set is complete. The receiver may
// send the same sections again and again; repeats of an applied table change nothing unless a
// channel change is pending.
void onAit(uintptr_t* record) {
    AddOn& a = *g_addOn;
    const unsigned char* bytes = record ? reinterpret_cast<const unsigned char*>(record[0]) : nullptr;
    if (!bytes) {
        // No AIT (a service without one, HbbTV suspended, or none yet a while after a channel
        // change): the broadcast-related application ends. An AIT that comes later is the
        // service's own and is applied as any other; while HbbTV is suspended the receiver sends
        // none.
        if (a.app.running && !a.app.broadband) terminate();
        a.haveAit = false;
        a.sections.clear();
        a.current.clear();
        invalidate();
        return;
    }
    // The section length is the low four bits of byte 1 and all of byte 2, and does not count the
    // three bytes up to there: 0xF0 and 0x2D give 45, so the whole section is 48 bytes.
    size_t size = ((size_t(bytes[1]) & 0x0F) << 8 | bytes[2]) + 3;
    hbbtv::Section section;
    // A section that does not parse, is marked as test or has another application type is dropped
    // before any state changes, so the table in use stays valid.
    if (!hbbtv::readSection(bytes, size, section) || section.isTest() || (section.type & 0x0FFF) != 0x0010) return;
    uint16_t ids[3];
    // The three ids are packed as 16-bit values across word boundaries, so they are copied out as
    // bytes and not read as words.
    std::memcpy(ids, reinterpret_cast<const unsigned char*>(record) + DAVED_HBBTV_AIT_IDS, sizeof ids);
    // Any difference in ids, channel, version or last section number starts a new table. Sections
    // of two versions are therefore never mixed in one set.
    bool sameTable = a.haveAit && a.onid == ids[0] && a.tsid == ids[1] && a.sid == ids[2] && a.channel == record[4] &&
                     a.version == section.version && a.last == section.last;
    if (!sameTable) {
        if (a.haveAit) invalidate();
        a.haveAit = true;
        a.onid = ids[0];
        a.tsid = ids[1];
        a.sid = ids[2];
        a.channel = record[4];
        a.version = section.version;
        a.last = section.last;
        a.sections.clear();
        a.applied = false;
    }
    // Must be asked before the assignment on the next line, which would make the section present
    // in any case.
    bool added = a.sections.find(section.number) == a.sections.end();
    a.sections[section.number] = section;
    // Applies when this section completed the set, when the set has not been applied yet, or when
    // a channel change waits for a decision. The last case covers a new channel whose table equals
    // the one held.
    if (a.sections.size() == a.last + 1 && (added || !a.applied || a.channelChanged)) applyAit();
}

// Ends nothing itself: the running application goes on until the next complete AIT, or the notice
// that there is none, decides. The collected sections are kept.
void onChannelChanged() {
    g_addOn->channelChanged = true;
    g_addOn->applied = false;
}

// Goes by the text after the last dot, compared with its case. A file without an extension finds
// the dot of the ids instead: "1.44d.283d.6f/index" gives "6f/index", which is in no entry, so it
// becomes application/octet-stream.
const char* mimeTypeOf(const std::string& path) {
    size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    static const std::map<std::string, const char*> types = {
        {"html", "text/html"}, {"htm", "text/html"}, {"xhtml", "application/xhtml+xml"}, {"js", "text/javascript"},
        {"css", "text/css"}, {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
        {"json", "application/json"}, {"xml", "text/xml"}, {"txt", "text/plain"}, {"svg", "image/svg+xml"}};
    auto type = types.find(extension);
    return type == types.end() ? "application/octet-stream" : type->second;
}

// The fetch must be in the list, as erasing the end position is undefined. It is deleted here, so
// callers close the handle and answer the request first.
void endFetch(Fetch* fetch) {
    g_addOn->fetches.erase(std::find(g_addOn->fetches.begin(), g_addOn->fetches.end(), fetch));
    delete fetch;
}

// Reads the whole file, closes it and answers the page.
void deliver(Fetch* fetch) {
    std::vector<unsigned char> bytes;
    bool failed = !dsmcc_read;
    while (!failed) {
        void* data = nullptr;
        int length = 0;
        if (dsmcc_read(fetch, &data, &length) != 0) failed = true;
        // The block is appended before the error test and freed in either case, as each block
        // belongs to the add-on. A length of 0 ends the file, so an empty file is delivered with
        // no bytes and is no failure.
        if (data && length > 0) bytes.insert(bytes.end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
        std::free(data);
        if (failed || length <= 0) break;
    }
    if (dsmcc_close_file) dsmcc_close_file(fetch);
    if (failed) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s: read failed\n", fetch->url.c_str()));
        op_protocol_request_fail(fetch->request, "read failed");
    } else {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: %u bytes\n", fetch->url.c_str(), unsigned(bytes.size())));
        op_protocol_request_finish(fetch->request, bytes.data(), bytes.size(), mimeTypeOf(fetch->path));
    }
    endFetch(fetch);
}

void onDvbRequest(GOGI_ProtocolRequest* request, const char* url, void*) {
    if (!g_addOn || !url) {
        op_protocol_request_fail(request, "no HbbTV");
        return;
    }
    Fetch* fetch = new Fetch;
    fetch->request = request;
    fetch->url = url;
    std::string path = url + std::strlen("dvb://");
    path = path.substr(0, path.find_first_of("?#"));
    fetch->path = path;
    fetch->asked = std::chrono::steady_clock::now();
    // Listed before the carousel is asked, because deliver and endFetch both expect to find it
    // there.
    g_addOn->fetches.push_back(fetch);
    // The hook takes a writable char pointer, so it gets a terminated copy and fetch->path stays
    // as it was.
    std::vector<char> writable(path.begin(), path.end());
    writable.push_back('\0');
    int status = dsmcc_get_file ? dsmcc_get_file(writable.data(), fetch) : 1;
    if (status == 0) {
        deliver(fetch);
    } else if (status == 2) {
        fetch->waiting = true;
    } else {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s: not in the carousel\n", url));
        op_protocol_request_fail(request, "not in the carousel");
        endFetch(fetch);
    }
}

void onFileStatus(uintptr_t* record) {
    if (!record) return;
    Fetch* fetch = reinterpret_cast<Fetch*>(record[0]);
    // The handle is looked up in the list before it is followed: an event may arrive for a fetch
    // that has expired and been deleted. The waiting test keeps a fetch from being delivered
    // twice.
    if (std::find(g_addOn->fetches.begin(), g_addOn->fetches.end(), fetch) == g_addOn->fetches.end() || !fetch->waiting)
        return;
    fetch->waiting = false;
    deliver(fetch);
}

// A carousel file whose module never comes fails after this long (the carousel may not carry it).
const std::chrono::seconds kFetchPatience(15);

void expireFetches() {
    auto now = std::chrono::steady_clock::now();
    // Collected first, as endFetch erases from the list and would invalidate the loop that walks
    // it.
    std::vector<Fetch*> late;
    for (Fetch* fetch : g_addOn->fetches)
        if (fetch->waiting && now - fetch->asked > kFetchPatience) late.push_back(fetch);
    for (Fetch* fetch : late) {
        // Closed before the Fetch is deleted, since its address is the handle the carousel knows.
        if (dsmcc_close_file) dsmcc_close_file(fetch);
        op_protocol_request_fail(fetch->request, "not arrived");
        endFetch(fetch);
    }
}

// The schemes an application may be opened from: HTTP and the service's carousel.
bool openable(const std::string& address) {
    // The comparison is exact, so a scheme in capitals is refused, and so is a bare scheme with
    // nothing after it.
    for (const char* scheme : {"http://", "https://", "dvb://"})
        if (address.compare(0, std::strlen(scheme), scheme) == 0 && address.size() > std::strlen(scheme)) return true;
    return false;
}

// Whether the address begins with a scheme ("javascript:", "file:", "http:"): letters, then
// letters, digits, '+', '-' or '.', up to a colon before any '/', '?' or '#'.
bool hasScheme(const std::string& address) {
    // The cast matters: isalpha and isalnum are undefined for negative values, which a plain char
    // above 0x7F can be. "app.html" has no colon and "a/b:c" meets the slash first, so both count
    // as relative.
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (size_t i = 1; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// createApplication's address, resolved when the page asks: "dvb://current.ait/org.app" names an
// application of the current AIT (hexadecimal ids), opened as a broadcast-related one; a relative
// address is taken from the running application's own; any other HTTP or carousel address is
// opened as a broadband application. False (the page gets null) for an application the AIT does
// not signal or cannot be started from, and for an address of any other scheme.
bool resolveForPage(const std::string& uri) {
    AddOn& a = *g_addOn;
    const char prefix[] = "dvb://current.ait/";
    if (uri.compare(0, sizeof prefix - 1, prefix) == 0) {
        unsigned organisation = 0, application = 0;
        // Both ids must be read: "19.1f4" gives organisation 25 and application 500. Reading stops
        // at a query or fragment, which is handled below.
        if (std::sscanf(uri.c_str() + sizeof prefix - 1, "%x.%x", &organisation, &application) != 2) return false;
        const hbbtv::Application* app = find(organisation, application);
        if (!app) return false;
        std::string address = addressOf(*app);
        if (address.empty()) return false;
        size_t extra = uri.find_first_of("?#", sizeof prefix - 1);
        // The page's query or fragment, from the first '?' or '#', is carried over to the end of
        // the address from the AIT.
        if (extra != std::string::npos) address += uri.substr(extra);
        a.createAddress = address;
        a.createBroadcast = true;
        a.createApp = *app;
    } else {
        std::string address = uri;
        if (!hasScheme(uri)) {
            if (!a.app.running || uri.empty()) return false;
            std::string base = a.app.url.substr(0, a.app.url.find_first_of("?#"));
            // A leading slash replaces the whole path; otherwise the text after the last slash is
            // replaced, so "next.html" asked from "app/index.html" becomes "app/next.html". The
            // query was cut off before, so a slash inside it does not count.
            address = uri[0] == '/' ? originOf(base) + uri : base.substr(0, base.rfind('/') + 1) + uri;
        }
        if (!openable(address)) return false;
        a.createAddress = address;
        a.createBroadcast = false;
    }
    // There is one place for a waiting request, so a second one before the tick replaces the
    // first.
    a.createAsked = true;
    return true;
}

void createAskedApplication() {
    AddOn& a = *g_addOn;
    // Cleared before create runs, so a request made while it runs is kept for the next tick.
    a.createAsked = false;
    std::string address;
    // The address moves to a local, so it stays alive and unchanged while create runs.
    address.swap(a.createAddress);
    if (!create(address.c_str(), a.createBroadcast ? &a.createApp : nullptr))
        trace_output(&s_tracer, 1, 1, 0, trace_string("the page's application %s did not start\n", address.c_str()));
}

// Answers the script's quoltBridge calls with decimal text. Returns -1 for an unknown name, with
// no add-on, or with a buffer too small for one character and its end.
int onPageCall(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size) {
    if (!g_addOn || !name || size < 2) return -1;
    std::string call = name + std::strlen("hbbtv.");
    bool mine = g_addOn->app.running && window && window == g_addOn->mainWindow;
    std::string reply;
    if (call == "maximumValue") {
        reply = std::to_string(supportedKeys());
    } else if (call == "keyset") {
        if (mine) {
            // Only supported bits are granted, and the page reads the result back: asking for 0x1F
            // where 0x10F is supported leaves 0x0F, answered as "15".
            g_addOn->app.keyset = unsigned(std::strtoul(argument ? argument : "0", nullptr, 10)) & supportedKeys();
            describe();
        }
        reply = std::to_string(mine ? g_addOn->app.keyset : 0);
    } else if (call == "show" || call == "hide") {
        // Shown or hidden only when the receiver takes the request.
        const bool show = call == "show";
        const bool done = mine && tell(show ? DAVED_HBBTV_NOTE_SHOW : DAVED_HBBTV_NOTE_HIDE, nullptr) == 0;
        if (done) {
            g_addOn->app.visible = show;
            describe();
        }
        reply = done ? "1" : "0";
    } else if (call == "create") {
        // "1" means that the address was resolved and the start is noted; the start itself comes
        // with the next tick and can still fail.
        reply = argument && resolveForPage(argument) ? "1" : "0";
    } else if (call == "destroy") {
        // Only noted, because terminate would release the window whose page is making this call.
        if (mine) g_addOn->destroyAsked = true;
        reply = mine ? "1" : "0";
    } else {
        return -1;
    }
    std::snprintf(answer, size_t(size), "%s", reply.c_str());
    return 0;
}

// The engine's filter of the keys the receiver hands to the focused window: a broadcast-related
// application's window gets only the keys of its key set (the others go back to the receiver's
// menu application); a broadband one, and every other window, all keys.
int keyFilter(GOGI_DavedWindow* window, GOGI_KEY_SYM key) {
    // 1 lets the key through to the window and 0 refuses it. A key of no group has no bit in
    // common with any key set, so a broadcast-related application does not get it.
    if (!g_addOn || !g_addOn->app.running || window != g_addOn->mainWindow || g_addOn->app.broadband) return 1;
    return (unsigned(daved_hbbtv_key_group(key)) & g_addOn->app.keyset) ? 1 : 0;
}

// A page outside the application's own site and boundaries makes it broadcast-independent.
void onNavigation(const char* url) {
    Running& app = g_addOn->app;
    if (!url || !app.running || app.broadband) return;
    if (hbbtv::withinApplication(app.origin, app.boundaries, url)) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s is outside the application's boundary\n", url));
    // Nothing here turns it back, even if the page returns to its site. From now on AIT changes no
    // longer end the application, and it gets every key.
    app.broadband = true;
    describe();
}

}  // namespace

extern "C" {

int daved_hbbtv_init(GOGI_Daved* engine) {
    // A second call without a shutdown between is refused and leaves the existing state alone.
    if (!engine || g_addOn) return -1;
    g_addOn = new AddOn;
    g_addOn->engine = engine;
    op_add_protocol(engine, "dvb", 1);
    op_set_protocol_handler(engine, "dvb", onDvbRequest, nullptr);
    op_add_page_script(engine, kApplicationScript);
    op_set_prefixed_page_call_handler(engine, "hbbtv.", onPageCall);
    op_set_key_filter(engine, keyFilter);
    describe();
    return 0;
}

int daved_hbbtv_is_signalled_page(GOGI_DavedWindow* window, const char* url) {
    if (!g_addOn || !url || !window) return 0;
    const Running& app = g_addOn->app;
    if (!app.running || app.broadband || window != g_addOn->mainWindow) return 0;
    return hbbtv::withinApplication(app.origin, app.boundaries, url) ? 1 : 0;
}

int daved_hbbtv_shutdown() {
    if (!g_addOn) return -1;
    // Deleted in place and not through endFetch, which would erase from the list this loop walks.
    for (Fetch* fetch : g_addOn->fetches) {
        if (dsmcc_close_file) dsmcc_close_file(fetch);
        op_protocol_request_fail(fetch->request, "shut down");
        delete fetch;
    }
    // The handlers are taken out of the engine before the state they use is deleted.
    op_set_protocol_handler(g_addOn->engine, "dvb", nullptr, nullptr);
    op_set_prefixed_page_call_handler(g_addOn->engine, "hbbtv.", nullptr);
    op_set_key_filter(g_addOn->engine, nullptr);
    delete g_addOn->broadcastWindow;
    delete g_addOn;
    g_addOn = nullptr;
    // Called with g_addOn already null, so the console text goes back to "none".
    describe();
    return 0;
}

void daved_hbbtv_tick() {
    if (!g_addOn) return;
    // Destruction comes before creation: a page may ask for both in one go, and the other order
    // would end the application that was just started.
    if (g_addOn->destroyAsked) {
        g_addOn->destroyAsked = false;
        terminate();
    }
    if (g_addOn->createAsked) createAskedApplication();
    expireFetches();
}

int daved_hbbtv_add_notification_listener(DAVED_HbbTvListener listener) {
    if (!g_addOn || !listener) return -1;
    // There is one listener; a later call replaces it.
    g_addOn->listener = listener;
    return 0;
}

DAVED_HbbTvWindow* daved_hbbtv_create_window() {
    if (!g_addOn) return nullptr;
    // There is one broadcast window, so repeated calls return the same pointer until it is
    // released.
    if (!g_addOn->broadcastWindow) g_addOn->broadcastWindow = new DAVED_HbbTvWindow;
    return g_addOn->broadcastWindow;
}

int daved_hbbtv_release_window(DAVED_HbbTvWindow* window) {
    if (!g_addOn || !window || window != g_addOn->broadcastWindow) return -1;
    delete g_addOn->broadcastWindow;
    g_addOn->broadcastWindow = nullptr;
    return 0;
}

int daved_hbbtv_set_broadcast_window(DAVED_HbbTvWindow* window) {
    if (!g_addOn || !window || window != g_addOn->broadcastWindow) return -1;
    return 0;
}

int daved_hbbtv_send_event(int event, uintptr_t* record) {
    if (!g_addOn) {
        // The record belongs to the add-on even when the event is refused, so it is freed here too
        // and the caller must not touch it again.
        freeRecord(event, record);
        return -1;
    }
    // Set by the create and terminate cases; other events answer 0.
    int answer = 0;
    switch (event) {
        case DAVED_HBBTV_EVT_AIT:
            onAit(record);
            break;
        case DAVED_HBBTV_EVT_CHANNEL_CHANGED:
            onChannelChanged();
            break;
        case DAVED_HBBTV_EVT_CREATE_APPLICATION:
            answer = record && create(reinterpret_cast<const char*>(record[1]), nullptr) ? 1 : 0;
            break;
        case DAVED_HBBTV_EVT_TERMINATE_APPLICATION:
            answer = terminate() ? 1 : 0;
            break;
        case DAVED_HBBTV_EVT_FILE_STATUS:
            onFileStatus(record);
            break;
        case DAVED_HBBTV_EVT_BROADBAND_UP:
        case DAVED_HBBTV_EVT_BROADBAND_DOWN:
            // Affects only addresses worked out from now on; a running application is neither
            // ended nor restarted.
            g_addOn->broadbandUp = event == DAVED_HBBTV_EVT_BROADBAND_UP;
            break;
        default:
            break;
    }
    // Freed only after the handler, which reads the section or the address straight from the
    // record.
    freeRecord(event, record);
    return answer;
}

int daved_hbbtv_key_group(GOGI_KEY_SYM key) {
    // Relies on the ten digit keys having consecutive values.
    if (key >= GOGI_KEY_0 && key <= GOGI_KEY_9) return DAVED_HBBTV_KEYSET_NUMERIC;
    switch (key) {
        case GOGI_KEY_RED: return DAVED_HBBTV_KEYSET_RED;
        case GOGI_KEY_GREEN: return DAVED_HBBTV_KEYSET_GREEN;
        case GOGI_KEY_YELLOW:
        case 405: return DAVED_HBBTV_KEYSET_YELLOW;
        case GOGI_KEY_BLUE: return DAVED_HBBTV_KEYSET_BLUE;
        case GOGI_KEY_UP:
        case GOGI_KEY_DOWN:
        case GOGI_KEY_LEFT:
        case GOGI_KEY_RIGHT:
        case GOGI_KEY_ENTER:
        case GOGI_KEY_BACK: return DAVED_HBBTV_KEYSET_NAVIGATION;
        case GOGI_KEY_PLAY:
        case GOGI_KEY_STOP:
        case GOGI_KEY_PAUSE:
        case GOGI_KEY_PLAY_PAUSE:
        case GOGI_KEY_FAST_FWD:
        case GOGI_KEY_REWIND:
        case GOGI_KEY_RECORD:
        case GOGI_KEY_TRACK_PREV:
        case GOGI_KEY_TRACK_NEXT: return DAVED_HBBTV_KEYSET_VCR;
        case GOGI_KEY_INFO: return DAVED_HBBTV_KEYSET_INFO;
        default: return 0;
    }
}

int daved_hbbtv_key_input(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier) {
    if (!g_addOn || !g_addOn->app.running || !window || window != g_addOn->mainWindow) return 0;
    // A broadband application takes every key; a broadcast-related one those of its key set.
    if (!g_addOn->app.broadband && !(unsigned(daved_hbbtv_key_group(key)) & g_addOn->app.keyset)) return 0;
    // A key the engine does not accept is reported as not taken, so the caller can still use it.
    return op_window_key_event(window, action, key, modifier) == 0 ? 1 : 0;
}

int daved_hbbtv_handle_notification(GOGI_Daved*, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data,
                                    int*) {
    // Navigation is only watched here: the function still returns 0, so the receiver sees the
    // event as well.
    if (g_addOn && data && window && window == g_addOn->mainWindow &&
        (event == GOGI_DAVED_EVT_URL_CHANGED || event == GOGI_DAVED_EVT_NAVIGATION))
        onNavigation(reinterpret_cast<const char*>(data->word[0]));
    // A page of the running application that could not load is the application's content error.
    if (g_addOn && data && window && window == g_addOn->mainWindow && g_addOn->app.running && event == GOGI_DAVED_EVT_CONTENT_ERROR)
        return 1;
    return 0;  // everything else goes on to the receiver as the engine's own
}

int daved_hbbtv_application_running() { return g_addOn && g_addOn->app.running ? 1 : 0; }

int daved_hbbtv_describe_application(char* out, int size) {
    std::lock_guard<std::mutex> hold(g_describeLock);
    if (out && size > 0) std::snprintf(out, size_t(size), "%s", g_description.c_str());
    // The full length comes back even when the text was cut or out is null, so a caller can ask
    // for the size first: "none" gives 4.
    return int(g_description.size());
}
}
