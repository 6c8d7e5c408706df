#include "tests/daved/RecordingEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <pthread.h>

struct GOGI_Daved {
    int unused;
};
struct GOGI_DavedWindow {
    int id;
};
struct GOGI_Screen {
    int unused;
};
struct DAVED_HbbTvWindow {
    int unused;
};

namespace recording {
namespace {
std::mutex g_lock;
std::vector<Call> g_calls;
std::deque<int> g_slices;
int g_sliceDefault = 0;
std::function<void()> g_duringSlice;
int g_createWindow = 0;
int g_newScreen = 0;
int g_key = 0;
bool g_addOnKeys = false;
GOGI_Daved g_engine;
GOGI_Screen g_screen;
DAVED_HbbTvWindow g_hbbTvWindow;
GOGI_DavedWindow g_windows[32];
int g_nextWindow = 0;
GOGI_NotificationCallback g_callback = nullptr;
void* g_engineDatum = nullptr;
void* g_screenDatum = nullptr;
GOGI_FlushCallback g_flush = nullptr;
DAVED_HbbTvListener g_listener = nullptr;
}  // namespace
std::string g_title = "Title";
int g_scroll[4] = {0, 0, 0, 0};
int g_zoom = 100;
int g_nextItem = 0;
std::vector<std::string> g_history;
namespace {

void record(const char* name, std::vector<long> args = {}, const char* text = nullptr) {
    char thread[32] = {};
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.push_back(Call{name, thread, std::move(args), text ? text : ""});
}
}  // namespace

void reset() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.clear();
    g_slices.clear();
    g_sliceDefault = 0;
    g_duringSlice = nullptr;
    g_createWindow = 0;
    g_newScreen = 0;
    g_key = 0;
    g_addOnKeys = false;
    g_nextWindow = 0;
    g_title = "Title";
    for (int& v : g_scroll) v = 0;
    g_zoom = 100;
    g_nextItem = 0;
    g_history.clear();
    g_callback = nullptr;
    g_listener = nullptr;
}

std::vector<Call> calls() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_calls;
}

std::vector<Call> callsOf(const std::string& name) {
    std::vector<Call> found;
    for (const Call& c : calls())
        if (c.name == name) found.push_back(c);
    return found;
}

size_t count(const std::string& name) { return callsOf(name).size(); }

void setSliceResults(const std::vector<int>& results, int otherwise) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_slices.assign(results.begin(), results.end());
    g_sliceDefault = otherwise;
}

void setDuringSlice(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_duringSlice = std::move(work);
}

void setCreateWindowResult(int result) { g_createWindow = result; }
void setNewScreenResult(int result) { g_newScreen = result; }
void setKeyResult(int result) { g_key = result; }
void setAddOnTakesKeys(bool takes) { g_addOnKeys = takes; }
int raise(GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    return g_callback ? g_callback(&g_engine, &g_windows[0], event, data) : -1;
}
int raiseIn(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    return g_callback ? g_callback(&g_engine, window, event, data) : -1;
}
int tellListener(int kind, void* data) { return g_listener ? g_listener(kind, data) : -1; }
GOGI_Daved* engine() { return &g_engine; }

}  // namespace recording

using recording::record;

extern "C" {

int gogi_key_page_code(GOGI_KEY_SYM key) { return key; }
int gogi_init(void*) { record("gogi_init"); return 0; }
int gogi_shutdown() { record("gogi_shutdown"); return 0; }
int gogi_add_font(const char* path) { record("gogi_add_font", {}, path); return 0; }
int gogi_new_screen(int width, int height, int stride, int dpi, void* buffer, void* datum, GOGI_Screen** screen) {
    record("gogi_new_screen", {width, height, stride, dpi, buffer ? 1 : 0});
    if (recording::g_newScreen != 0) return recording::g_newScreen;
    recording::g_screenDatum = datum;
    *screen = &recording::g_screen;
    return 0;
}
int gogi_set_flush_callback(GOGI_FlushCallback callback, GOGI_Screen*) {
    record("gogi_set_flush_callback");
    recording::g_flush = callback;
    return 0;
}
int gogi_update_screen(GOGI_Screen* screen) {
    record("gogi_update_screen");
    GOGI_Rect rect = {10, 20, 30, 40};
    if (recording::g_flush) recording::g_flush(&rect, 1, screen);
    return 0;
}
int gogi_keyboard_evt(int action, GOGI_KEY_SYM key, int modifier) {
    record("gogi_keyboard_evt", {action, key, modifier});
    return recording::g_key;
}
int gogi_mouse_evt(GOGI_MOUSE_EVENT event, int x, int y, GOGI_MOUSE_BUTTON button, int pressed, int, GOGI_Screen*) {
    record("gogi_mouse_evt", {event, x, y, button, pressed});
    return 0;
}
int op_create_daved(GOGI_Daved** engine, GOGI_NotificationCallback callback, const char* const* fonts, void* datum) {
    std::string families;
    for (int i = 0; fonts && fonts[i]; ++i) families += std::string(i ? "," : "") + fonts[i];
    record("op_create_daved", {}, families.c_str());
    recording::g_callback = callback;
    recording::g_engineDatum = datum;
    *engine = &recording::g_engine;
    return 0;
}
int op_terminate_daved(GOGI_Daved*) { record("op_terminate_daved"); return 0; }
int op_run_slice(GOGI_Daved*) {
    record("op_run_slice");
    std::function<void()> work;
    int result;
    {
        std::lock_guard<std::mutex> hold(recording::g_lock);
        work = recording::g_duringSlice;
        recording::g_duringSlice = nullptr;
        if (recording::g_slices.empty()) {
            result = recording::g_sliceDefault;
        } else {
            result = recording::g_slices.front();
            recording::g_slices.pop_front();
        }
    }
    if (work) work();
    return result;
}
int op_get_application_data(GOGI_Daved*, void** datum) { *datum = recording::g_engineDatum; return 0; }
int op_get_screen_data(GOGI_Screen*, void** datum) { *datum = recording::g_screenDatum; return 0; }
int op_is_using_daved_allocator() { return 0; }
long op_limit_heap_size(long bytes) { return bytes; }
long op_limit_allocated_memory(long bytes) { return bytes; }
int op_heap_size(long* bytes) { *bytes = 0; return 0; }
int op_set_uastring_suffix(GOGI_Daved*, const char* suffix) { record("op_set_uastring_suffix", {}, suffix); return 0; }
int op_set_uastring_extension(GOGI_Daved*, const char* e) { record("op_set_uastring_extension", {}, e); return 0; }
int op_get_pref(GOGI_Daved*, const char*, const char* key, char*, int) { record("op_get_pref", {}, key); return -3; }
int op_set_pref(GOGI_Daved*, const char*, const char* key, const char* value) {
    record("op_set_pref", {}, (std::string(key) + "=" + value).c_str());
    return 0;
}
int op_commit_prefs(GOGI_Daved*) { record("op_commit_prefs"); return 0; }
int op_add_protocol(GOGI_Daved*, const char* scheme, int handled) { record("op_add_protocol", {handled}, scheme); return 0; }
int op_get_cookie_list(GOGI_Daved*, GOGI_Cookie** list, int* count) { *list = nullptr; *count = 0; return 0; }
int op_clear_private_data(GOGI_Daved*, int) { record("op_clear_private_data"); return 0; }
int op_save_browser_data(GOGI_Daved*, int what) { record("op_save_browser_data", {what}); return 0; }
int op_update_timezone(int value) { record("op_update_timezone", {value}); return 0; }
int op_dragonfly_connect(const char* host, int port) { record("op_dragonfly_connect", {port}, host); return 0; }
struct GOGI_CertificateManager {
    int unused;
};
int op_create_certificate_manager(GOGI_Daved*, int, GOGI_CertificateManager** manager) {
    static GOGI_CertificateManager made;
    record("op_create_certificate_manager");
    *manager = &made;
    return 0;
}
int op_close_certificate_manager(GOGI_CertificateManager*, int commit) {
    record("op_close_certificate_manager", {commit});
    return 0;
}
int op_import_certificate_noninteractive(GOGI_CertificateManager*, const char* path, const char* password, int, int) {
    std::string name = path;
    name = name.substr(name.rfind('/') + 1);
    record("op_import_certificate_noninteractive", {}, (name + ":" + password).c_str());
    return name.find("refused") == std::string::npos ? 0 : -1;
}
int op_trust_server_certificate(GOGI_Daved*, const char* path, const char* host) {
    std::string name = path;
    name = name.substr(name.rfind('/') + 1);
    record("op_trust_server_certificate", {}, (name + ":" + host).c_str());
    return 0;
}
int op_create_window(GOGI_Daved*, GOGI_DavedWindow** window, void*, GOGI_Screen*) {
    record("op_create_window");
    if (recording::g_createWindow != 0) return recording::g_createWindow;
    *window = &recording::g_windows[recording::g_nextWindow++ % 32];
    (*window)->id = int(*window - recording::g_windows) + 1;
    return 0;
}
int op_close_window(GOGI_Daved*, GOGI_DavedWindow*) { record("op_close_window"); return 0; }
int op_set_window_rect(GOGI_DavedWindow*, int x, int y, int w, int h) { record("op_set_window_rect", {x, y, w, h}); return 0; }
int op_show_window(GOGI_DavedWindow*) { record("op_show_window"); return 0; }
int op_hide_window(GOGI_DavedWindow*) { record("op_hide_window"); return 0; }
int op_raise_window(GOGI_DavedWindow*) { record("op_raise_window"); return 0; }
int op_set_focus(GOGI_DavedWindow* window) {
    record("op_set_focus", {window ? window->id : 0});
    return 0;
}
int op_lose_focus(GOGI_DavedWindow*) { record("op_lose_focus"); return 0; }
int op_is_window_visible(GOGI_DavedWindow*, int* visible) { record("op_is_window_visible"); *visible = 1; return 0; }
int op_get_window_identifier(GOGI_DavedWindow* window, int* id) {
    *id = window && window->id ? window->id : 1;
    return 0;
}
int op_set_rendering_mode(GOGI_DavedWindow*, int mode) { record("op_set_rendering_mode", {mode}); return 0; }
int op_set_window_transparent(GOGI_DavedWindow*, int t) { record("op_set_window_transparent", {t}); return 0; }
int op_set_default_background_color(GOGI_DavedWindow*, unsigned char a, unsigned char r, unsigned char g, unsigned char b) {
    record("op_set_default_background_color", {a, r, g, b});
    return 0;
}
int op_disable_highlight_rectangle(GOGI_DavedWindow*) { record("op_disable_highlight_rectangle"); return 0; }
int op_disable_global_history(GOGI_DavedWindow*) { record("op_disable_global_history"); return 0; }
int op_set_player_downloads(GOGI_DavedWindow* window, GOGI_PlayerTypeQuery) {
    record("op_set_player_downloads", {window ? window->id : 0});
    return 0;
}
int op_open_url(GOGI_DavedWindow* window, const char* url) {
    record("op_open_url", {window ? window->id : 0}, url);
    return 0;
}
int op_get_url(GOGI_DavedWindow*, char* url, int) { url[0] = 0; return 0; }
int op_prev_page(GOGI_DavedWindow*) { record("op_prev_page"); return 0; }
int op_next_page(GOGI_DavedWindow*) { record("op_next_page"); return 0; }
int op_reload(GOGI_DavedWindow*) { record("op_reload"); return 0; }
int op_stop(GOGI_DavedWindow*) { record("op_stop"); return 0; }
int op_lower_window(GOGI_DavedWindow* window) { record("op_lower_window", {window ? window->id : 0}); return 0; }
int op_get_title(GOGI_DavedWindow*, char* title, int size) {
    std::snprintf(title, size_t(size), "%s", recording::g_title.c_str());
    return 0;
}
int op_get_scroll_position(GOGI_DavedWindow*, int* x, int* y) {
    *x = recording::g_scroll[0];
    *y = recording::g_scroll[1];
    return 0;
}
int op_get_document_size(GOGI_DavedWindow*, int* w, int* h) {
    *w = recording::g_scroll[2];
    *h = recording::g_scroll[3];
    return 0;
}
int op_get_zoom(GOGI_DavedWindow*, int* percent) {
    *percent = recording::g_zoom;
    return 0;
}
int op_set_zoom(GOGI_DavedWindow*, int percent) {
    record("op_set_zoom", {percent});
    recording::g_zoom = percent;
    return 0;
}
int op_mark_next_item_in_direction(GOGI_DavedWindow* window, int direction, int, int, int, int) {
    record("op_mark_next_item_in_direction", {window ? window->id : 0, direction});
    return recording::g_nextItem;
}
int op_set_highlight(GOGI_DavedWindow* window, int on) { record("op_set_highlight", {window ? window->id : 0, on}); return 0; }
struct GOGI_Thumbnail {
    int unused;
};
int op_create_smart_thumbnail(GOGI_DavedWindow*, int w, int h, GOGI_Thumbnail** thumbnail) {
    record("op_create_smart_thumbnail", {w, h});
    *thumbnail = new GOGI_Thumbnail;
    return 0;
}
int op_get_thumbnail_buffer_png(GOGI_Thumbnail*, const unsigned char** data, size_t* length) {
    static const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    *data = bytes;
    *length = sizeof bytes;
    return 0;
}
int op_release_thumbnail_buffer(GOGI_Thumbnail* thumbnail) {
    delete thumbnail;
    return 0;
}
int op_update_ime(uintptr_t id, const char* text, int, int, int) { record("op_update_ime", {long(id)}, text); return 0; }
int op_commit_ime(uintptr_t id, const char* text) { record("op_commit_ime", {long(id), text ? 1 : 0}, text); return 0; }
int op_get_global_history_count(GOGI_Daved*, int* count) {
    *count = int(recording::g_history.size());
    return 0;
}
int op_get_global_history(GOGI_Daved*, int index, char* url, int* urlLength, char*, int*, long*, long*) {
    if (index < 0 || index >= int(recording::g_history.size())) return -1;
    const std::string& entry = recording::g_history[size_t(index)];
    if (!url || !urlLength || *urlLength <= int(entry.size())) return -1;
    std::memcpy(url, entry.c_str(), entry.size() + 1);
    *urlLength = int(entry.size());
    return 0;
}
int op_clear_global_history(GOGI_Daved*, int) { record("op_clear_global_history"); recording::g_history.clear(); return 0; }
int op_set_scroll(GOGI_DavedWindow*, int x, int y) { record("op_set_scroll", {x, y}); return 0; }
int op_execute_atvef_javascript(GOGI_DavedWindow*, const char* s) { record("op_execute_atvef_javascript", {}, s); return 0; }
GOGI_Daved* op_window_engine(GOGI_DavedWindow*) { return &recording::g_engine; }
int op_window_key_event(GOGI_DavedWindow*, int action, GOGI_KEY_SYM key, int m) {
    record("op_window_key_event", {action, key, m});
    return 0;
}

int daved_hbbtv_init(GOGI_Daved*) { record("daved_hbbtv_init"); return 0; }
int daved_hbbtv_shutdown() { record("daved_hbbtv_shutdown"); return 0; }
void daved_hbbtv_tick() { record("daved_hbbtv_tick"); }
int daved_hbbtv_add_notification_listener(DAVED_HbbTvListener listener) {
    record("daved_hbbtv_add_notification_listener");
    recording::g_listener = listener;
    return 0;
}
DAVED_HbbTvWindow* daved_hbbtv_create_window() { record("daved_hbbtv_create_window"); return &recording::g_hbbTvWindow; }
int daved_hbbtv_release_window(DAVED_HbbTvWindow*) { record("daved_hbbtv_release_window"); return 0; }
int daved_hbbtv_set_broadcast_window(DAVED_HbbTvWindow*) { record("daved_hbbtv_set_broadcast_window"); return 0; }
int daved_hbbtv_send_event(int event, uintptr_t* rec) {
    std::string text;
    if (rec && event == DAVED_HBBTV_EVT_CREATE_APPLICATION) text = reinterpret_cast<const char*>(rec[1]);
    if (rec && event == DAVED_HBBTV_EVT_VENDOR)
        text = std::string(reinterpret_cast<const char*>(rec[2])) + "/" + reinterpret_cast<const char*>(rec[3]);
    std::vector<long> args = {event, rec ? 1 : 0};
    if (rec && event == DAVED_HBBTV_EVT_AIT) {
        // The section's bytes as hex (their length from the section's header), then the ids, word
        // 3 and word 4 after the two usual values.
        if (const unsigned char* section = reinterpret_cast<const unsigned char*>(rec[0])) {
            unsigned length = (((section[1] & 0x0Fu) << 8) | section[2]) + 3;
            static const char kHex[] = "0123456789abcdef";
            for (unsigned i = 0; i < length; ++i) {
                text += kHex[section[i] >> 4];
                text += kHex[section[i] & 15];
            }
        }
        uint16_t ids[3];
        std::memcpy(ids, reinterpret_cast<const unsigned char*>(rec) + DAVED_HBBTV_AIT_IDS, sizeof ids);
        args.insert(args.end(), {ids[0], ids[1], ids[2], long(rec[3]), long(rec[4])});
    }
    record("daved_hbbtv_send_event", args, text.c_str());
    if (rec) {
        if (event == DAVED_HBBTV_EVT_AIT) std::free(reinterpret_cast<void*>(rec[0]));
        if (event == DAVED_HBBTV_EVT_CREATE_APPLICATION) std::free(reinterpret_cast<void*>(rec[1]));
        if (event == DAVED_HBBTV_EVT_VENDOR) {
            std::free(reinterpret_cast<void*>(rec[2]));
            std::free(reinterpret_cast<void*>(rec[3]));
        }
        std::free(rec);
    }
    return event == DAVED_HBBTV_EVT_TERMINATE_APPLICATION ? 1 : 0;
}
int daved_hbbtv_key_input(GOGI_DavedWindow*, int action, GOGI_KEY_SYM key, int) {
    record("daved_hbbtv_key_input", {action, key});
    return recording::g_addOnKeys ? 1 : 0;
}
int daved_hbbtv_handle_notification(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT, GOGI_EventData*, int*) { return 0; }
int daved_hbbtv_application_running() { return 0; }
int daved_hbbtv_is_signalled_page(GOGI_DavedWindow*, const char*) { return 0; }
// The OIPF objects' add-on: recorded, nothing more.
int daved_oipf_init(GOGI_Daved*) {
    record("daved_oipf_init", {});
    return 0;
}
int daved_oipf_shutdown() { return 0; }
int daved_oipf_object_count() { return 0; }
}
