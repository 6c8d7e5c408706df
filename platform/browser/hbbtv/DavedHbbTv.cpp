// The HbbTV add-on: see DavedHbbTv.h.
#include "platform/browser/hbbtv/DavedHbbTv.h"

#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>
#include <string>

struct DAVED_HbbTvWindow {
    int unused = 0;
};

namespace {

QuoltTracer s_tracer("platform/browser/hbbtv", false);

struct AddOn {
    GOGI_Daved* engine = nullptr;
    DAVED_HbbTvListener listener = nullptr;
    DAVED_HbbTvWindow* broadcastWindow = nullptr;
    GOGI_DavedWindow* mainWindow = nullptr;  // while an application runs
    bool running = false;
    bool broadband = false;  // the running application came from an address
    std::string url;
    bool broadbandUp = true;
};
AddOn* g_addOn = nullptr;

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

int tell(int kind, uintptr_t* record) { return g_addOn->listener ? g_addOn->listener(kind, record) : 1; }

bool terminate() {
    if (!g_addOn->running) return false;
    int requested = 0;
    // Seven words and the answer's place after them.
    uintptr_t destroyed[DAVED_HBBTV_RECORD_WORDS + 1] = {};
    destroyed[1] = g_addOn->broadband ? 0 : 1;
    destroyed[6] = reinterpret_cast<uintptr_t>(g_addOn->url.c_str());
    destroyed[7] = reinterpret_cast<uintptr_t>(&requested);
    trace_output(&s_tracer, 3, 1, 0, trace_string("terminate %s\n", g_addOn->url.c_str()));
    g_addOn->running = false;
    tell(DAVED_HBBTV_NOTE_APP_DESTROYED, destroyed);
    tell(DAVED_HBBTV_NOTE_HIDE, nullptr);
    if (g_addOn->mainWindow) {
        uintptr_t release[DAVED_HBBTV_RECORD_WORDS] = {};
        GOGI_DavedWindow* window = g_addOn->mainWindow;
        release[0] = reinterpret_cast<uintptr_t>(&window);
        g_addOn->mainWindow = nullptr;
        tell(DAVED_HBBTV_NOTE_WINDOW_RELEASE, release);
    }
    g_addOn->url.clear();
    return true;
}

bool create(const char* url) {
    if (!url || !*url) return false;
    terminate();
    GOGI_DavedWindow* window = nullptr;
    uintptr_t request[DAVED_HBBTV_RECORD_WORDS] = {};
    request[0] = reinterpret_cast<uintptr_t>(&window);
    if (tell(DAVED_HBBTV_NOTE_WINDOW_REQUEST, request) != 0 || !window) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no window for %s\n", url));
        return false;
    }
    if (op_open_url(window, url) != 0) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s does not open\n", url));
        return false;
    }
    g_addOn->mainWindow = window;
    g_addOn->running = true;
    g_addOn->broadband = true;
    g_addOn->url = url;
    trace_output(&s_tracer, 3, 1, 0, trace_string("application %s\n", url));
    uintptr_t created[DAVED_HBBTV_RECORD_WORDS] = {};
    created[1] = 0;
    created[6] = reinterpret_cast<uintptr_t>(g_addOn->url.c_str());
    tell(DAVED_HBBTV_NOTE_APP_CREATED, created);
    tell(DAVED_HBBTV_NOTE_SHOW, nullptr);
    return true;
}

}  // namespace

extern "C" {

int daved_hbbtv_init(GOGI_Daved* engine) {
    if (!engine || g_addOn) return -1;
    g_addOn = new AddOn;
    g_addOn->engine = engine;
    return 0;
}

int daved_hbbtv_shutdown() {
    if (!g_addOn) return -1;
    delete g_addOn->broadcastWindow;
    delete g_addOn;
    g_addOn = nullptr;
    return 0;
}

void daved_hbbtv_tick() {}

int daved_hbbtv_add_notification_listener(DAVED_HbbTvListener listener) {
    if (!g_addOn || !listener) return -1;
    g_addOn->listener = listener;
    return 0;
}

DAVED_HbbTvWindow* daved_hbbtv_create_window() {
    if (!g_addOn) return nullptr;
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
        freeRecord(event, record);
        return -1;
    }
    int answer = 0;
    switch (event) {
        case DAVED_HBBTV_EVT_CREATE_APPLICATION:
            answer = record && create(reinterpret_cast<const char*>(record[1])) ? 1 : 0;
            break;
        case DAVED_HBBTV_EVT_TERMINATE_APPLICATION:
            answer = terminate() ? 1 : 0;
            break;
        case DAVED_HBBTV_EVT_BROADBAND_UP:
        case DAVED_HBBTV_EVT_BROADBAND_DOWN:
            g_addOn->broadbandUp = event == DAVED_HBBTV_EVT_BROADBAND_UP;
            break;
        case DAVED_HBBTV_EVT_AIT:
        case DAVED_HBBTV_EVT_CHANNEL_CHANGED:
            // Broadcast applications come with the AIT; a broadband application keeps running.
            break;
        default:
            break;
    }
    freeRecord(event, record);
    return answer;
}

int daved_hbbtv_key_input(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier) {
    if (!g_addOn || !g_addOn->running || !g_addOn->broadband || !window || window != g_addOn->mainWindow) return 0;
    return op_window_key_event(window, action, key, modifier) == 0 ? 1 : 0;
}

int daved_hbbtv_handle_notification(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT, GOGI_EventData*, int*) {
    return 0;  // everything goes on to the receiver
}

int daved_hbbtv_application_running() { return g_addOn && g_addOn->running ? 1 : 0; }
}
