// The browser engine of the PC: the `op_` (engine and windows) and `gogi_` (screen, fonts, input)
// functions that the browser's message processor calls, over WPE WebKit 2.38 with wpebackend-fdo's
// shared-memory frames and Mesa's software rendering (no display, no GPU).
//
// Threads: calls made before the first op_run_slice only record what they ask for (fonts, the
// screen, call-backs, protocols, certificates); the first op_run_slice starts WebKit on its own
// thread and carries the requests out, and from then on every call must come from that thread
// (the engine aborts with "called off the engine thread" otherwise). The engine's call-backs run
// inside engine calls on that thread.
//
// Results: 0 success, -1 a bad argument or a failure, -3 "not available / not handled".
//
// Debian's WPE 2.38.6 gets no security fixes (support ended in May 2023): the engine is for the
// broadcast's and the project's own trusted pages.
#ifndef PLATFORM_BROWSER_ENGINE_DAVEDENGINE_H
#define PLATFORM_BROWSER_ENGINE_DAVEDENGINE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {

struct GOGI_Daved;
struct GOGI_DavedWindow;
struct GOGI_Screen;

enum { GOGI_STATUS_OK = 0, GOGI_STATUS_FAILED = -1, GOGI_STATUS_NOT_HANDLED = -3 };

// Engine events given to the notification call-back, with an 80-byte record (or null).
typedef int GOGI_DAVED_EVENT;
enum {
    GOGI_DAVED_EVT_NONE = 6,
    GOGI_DAVED_EVT_AUTHENTICATION = 7,
    GOGI_DAVED_EVT_AUTHENTICATION_CANCELLED = 8,
    GOGI_DAVED_EVT_URL_CHANGED = 9,          // word 0: the new address
    GOGI_DAVED_EVT_LOADING_STARTED = 10,
    GOGI_DAVED_EVT_LOADING_FINISHED = 11,    // load status at byte 56
    GOGI_DAVED_EVT_CONTENT_ERROR = 12,       // error code at byte 56
    GOGI_DAVED_EVT_TITLE_CHANGED = 17,       // word 0: the title
    GOGI_DAVED_EVT_DOWNLOAD = 28,
    GOGI_DAVED_EVT_IME_CREATE = 33,
    GOGI_DAVED_EVT_IME_UPDATE = 34,
    GOGI_DAVED_EVT_IME_CANCEL = 36,
    GOGI_DAVED_EVT_DIALOG = 37,              // word 1 the dialog kind, word 4 its text
    GOGI_DAVED_EVT_DIALOG_CANCELLED = 38,
    GOGI_DAVED_EVT_SCREEN_CHANGED = 61,
    GOGI_DAVED_EVT_RESCHEDULE = 64,          // word 0: the delay in ms
    GOGI_DAVED_EVT_ACTIVITY = 65,
    GOGI_DAVED_EVT_ASK_PERMISSION = 87,
    GOGI_DAVED_EVT_PERMISSION_CANCELLED = 88,
    GOGI_DAVED_EVT_NAVIGATION = 115          // word 0: the address about to load
};

// Load status of GOGI_DAVED_EVT_LOADING_FINISHED.
enum { GOGI_LOAD_OK = 0, GOGI_LOAD_FAILED = 1, GOGI_LOAD_TLS_FAILED = 2, GOGI_LOAD_STOPPED = 3 };

// The 80-byte event record: pointer-sized words from byte 0, the status word at byte 56.
union GOGI_EventData {
    uintptr_t word[10];
    unsigned char bytes[80];
};
static_assert(sizeof(GOGI_EventData) == 80, "event records are 80 bytes");
enum { GOGI_EVENT_STATUS_OFFSET = 56 };
inline int32_t gogi_event_status(const GOGI_EventData* data) {
    int32_t status;
    std::memcpy(&status, data->bytes + GOGI_EVENT_STATUS_OFFSET, sizeof status);
    return status;
}
inline void gogi_event_set_status(GOGI_EventData* data, int32_t status) {
    std::memcpy(data->bytes + GOGI_EVENT_STATUS_OFFSET, &status, sizeof status);
}

// Engine key values (the HbbTV key codes where the page sees them so).
typedef int GOGI_KEY_SYM;
enum {
    GOGI_KEY_PAUSE = 19,
    GOGI_KEY_ESCAPE = 27,
    GOGI_KEY_0 = 48,
    GOGI_KEY_9 = 57,
    GOGI_KEY_RED = 403,
    GOGI_KEY_GREEN = 404,
    GOGI_KEY_YELLOW = 502,
    GOGI_KEY_BLUE = 406,
    GOGI_KEY_REWIND = 412,
    GOGI_KEY_STOP = 413,
    GOGI_KEY_PLAY = 415,
    GOGI_KEY_RECORD = 416,
    GOGI_KEY_FAST_FWD = 473,
    GOGI_KEY_TRACK_PREV = 424,
    GOGI_KEY_TRACK_NEXT = 425,
    GOGI_KEY_CHANNEL_UP = 427,
    GOGI_KEY_CHANNEL_DOWN = 428,
    GOGI_KEY_INFO = 457,
    GOGI_KEY_SUBTITLE = 460,
    GOGI_KEY_BACK = 461,
    GOGI_KEY_PLAY_PAUSE = 463,
    GOGI_KEY_UP = 57385,
    GOGI_KEY_DOWN = 57386,
    GOGI_KEY_LEFT = 57387,
    GOGI_KEY_RIGHT = 57388,
    GOGI_KEY_BACKSPACE = 57396,
    GOGI_KEY_ENTER = 57399,
    GOGI_KEY_NONE = 57439
};
// The keyCode a page sees for an engine key value.
int gogi_key_page_code(GOGI_KEY_SYM key);

// Mouse input.
typedef int GOGI_MOUSE_BUTTON;
enum { GOGI_MOUSE_BUTTON_LEFT = 1, GOGI_MOUSE_BUTTON_RIGHT = 2, GOGI_MOUSE_BUTTON_MIDDLE = 3, GOGI_MOUSE_BUTTON_NONE = 4 };
typedef int GOGI_MOUSE_EVENT;
enum { GOGI_MOUSE_MOVE = 0, GOGI_MOUSE_DOWN = 1, GOGI_MOUSE_UP = 2 };

// A changed rectangle of the screen.
struct GOGI_Rect {
    int x;
    int y;
    int width;
    int height;
};

typedef int (*GOGI_NotificationCallback)(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                         GOGI_EventData* data);
typedef int (*GOGI_FlushCallback)(const GOGI_Rect* rects, int count, GOGI_Screen* screen);

struct GOGI_Cookie {
    const char* name;
    const char* domain;
};

// Screen and input.
int gogi_init(void* datum);
int gogi_shutdown();
int gogi_add_font(const char* path);
int gogi_new_screen(int width, int height, int stride, int dpi, void* buffer, void* datum, GOGI_Screen** screen);
int gogi_set_flush_callback(GOGI_FlushCallback callback, GOGI_Screen* screen);
// Composes the visible windows' last frames into the screen's buffer, flushes the changed
// rectangles and then lets the pages draw their next frame.
int gogi_update_screen(GOGI_Screen* screen);
// action 0 key down, 1 key up; to the focused window.
int gogi_keyboard_evt(int action, GOGI_KEY_SYM key, int modifier);
int gogi_mouse_evt(GOGI_MOUSE_EVENT event, int x, int y, GOGI_MOUSE_BUTTON button, int pressed, int wheel,
                   GOGI_Screen* screen);

// Engine.
int op_create_daved(GOGI_Daved** engine, GOGI_NotificationCallback callback, const char* const* fonts, void* datum);
int op_terminate_daved(GOGI_Daved* engine);
// Dispatches the engine once: 0 while work is ready, else the ms to its next time-out (at most 50).
int op_run_slice(GOGI_Daved* engine);
int op_get_application_data(GOGI_Daved* engine, void** datum);
int op_get_screen_data(GOGI_Screen* screen, void** datum);
int op_is_using_daved_allocator();
long op_limit_heap_size(long bytes);
long op_limit_allocated_memory(long bytes);
int op_heap_size(long* bytes);
int op_set_uastring_suffix(GOGI_Daved* engine, const char* suffix);
int op_set_uastring_extension(GOGI_Daved* engine, const char* extension);
// Preferences: "User Prefs"/"Enable Spatial Navigation", "Network"/"HTTP Accept Language".
int op_get_pref(GOGI_Daved* engine, const char* section, const char* key, char* value, int size);
int op_set_pref(GOGI_Daved* engine, const char* section, const char* key, const char* value);
int op_commit_prefs(GOGI_Daved* engine);
int op_add_protocol(GOGI_Daved* engine, const char* scheme, int handled);
// The serving of a protocol's addresses (one added with op_add_protocol): each load of such an
// address, a page's or a request of its scripts, reaches the handler on the engine thread with the
// address, and is answered there, at once or later, by op_protocol_request_finish (the bytes are
// copied) or op_protocol_request_fail; each request is answered once. A request whose page went
// away is still answered (the answer is dropped). Requests of a protocol without handler fail.
struct GOGI_ProtocolRequest;
typedef void (*GOGI_ProtocolHandler)(GOGI_ProtocolRequest* request, const char* url, void* datum);
int op_set_protocol_handler(GOGI_Daved* engine, const char* scheme, GOGI_ProtocolHandler handler, void* datum);
int op_protocol_request_finish(GOGI_ProtocolRequest* request, const void* data, size_t length, const char* mimeType);
int op_protocol_request_fail(GOGI_ProtocolRequest* request, const char* reason);
int op_get_cookie_list(GOGI_Daved* engine, GOGI_Cookie** list, int* count);
int op_clear_private_data(GOGI_Daved* engine, int what);
int op_save_browser_data(GOGI_Daved* engine, int what);
int op_bookmark_init(void* datum);
int op_update_timezone(int value);
int op_dragonfly_connect(const char* host, int port);
// Client certificates (PKCS #12 files): a manager imports them; each successful import gets the
// next number from 1. A server's request for a client certificate comes to the receiver as a
// GOGI_DAVED_EVT_DIALOG of kind GOGI_DIALOG_CLIENT_CERT_SELECT (word 4 the host, word 7 the
// user datum, word 8 the GOGI_DialogCallback), answered with the number of the certificate to
// send (0: none); a notification call-back that does not take it (-3) sends none.
struct GOGI_CertificateManager;
enum { GOGI_DIALOG_CERT_BROWSE = 8, GOGI_DIALOG_CLIENT_CERT_SELECT = 10 };
typedef void (*GOGI_DialogCallback)(void* userDatum, int button, int count, int id);
int op_create_certificate_manager(GOGI_Daved* engine, int flags, GOGI_CertificateManager** manager);
int op_close_certificate_manager(GOGI_CertificateManager* manager, int commit);
int op_import_certificate_noninteractive(GOGI_CertificateManager* manager, const char* path, const char* password,
                                         int asUser, int overwrite);
// A server certificate (a PEM file) accepted for that one host although no authority the system
// knows signed it: for the receiver's own servers (and the tests' ones). Any other host showing
// it still fails the load. -1 for an unreadable certificate or an empty host.
int op_trust_server_certificate(GOGI_Daved* engine, const char* path, const char* host);

// The page bridge (the engine's extension in WebKit's web process gives each page the object
// "quoltBridge"). A page's quoltBridge.call(name, argument) reaches the handler on the engine
// thread, inside op_run_slice, with the window that shows the page (null when none): it writes an
// answer of fewer than `size` bytes and returns 0, or returns non-zero for "unavailable". The page
// waits for the answer at most a second (then it gets null; QUOLT_PAGE_CALL_WAIT_MS names another
// wait in ms on a PC). The calls come over a socket of the
// engine's own in a fresh 0700 folder under DAVED_HOME, taken from processes of the receiver's own
// user only.
typedef int (*GOGI_PageCallHandler)(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size);
int op_set_page_call_handler(GOGI_Daved* engine, GOGI_PageCallHandler handler);
// The receiver's state a page reads at once with quoltBridge.state(name): kept by the engine and
// sent to every page on each change (a page made later gets all of it when it starts).
int op_push_page_state(GOGI_Daved* engine, const char* name, const char* value);
// Calls whose name starts with prefix go to this handler instead (the add-ons' objects: the HbbTV
// application manager's, the OIPF objects'); one handler per prefix, a null handler removes it.
int op_set_prefixed_page_call_handler(GOGI_Daved* engine, const char* prefix, GOGI_PageCallHandler handler);
// Any thread: task(datum) runs on the engine thread at the start of a coming op_run_slice (tasks in
// the order posted; those still waiting when the engine ends do not run). -1 without engine.
typedef void (*GOGI_EngineTask)(void* datum);
int op_post_to_engine(GOGI_Daved* engine, GOGI_EngineTask task, void* datum);
// Told on the engine thread when a window closes, before it goes (the add-ons drop its objects).
typedef void (*GOGI_WindowClosedListener)(GOGI_DavedWindow* window);
int op_add_window_closed_listener(GOGI_Daved* engine, GOGI_WindowClosedListener listener);
int op_remove_window_closed_listener(GOGI_Daved* engine, GOGI_WindowClosedListener listener);
// A script every page made from now on runs at its start, in every frame, after the engine's own.
int op_add_page_script(GOGI_Daved* engine, const char* source);
// Asked before gogi_keyboard_evt hands a key to the focused window (the HbbTV add-on's key sets):
// 0 refuses the key (gogi_keyboard_evt answers -1 and the window gets nothing). Null: every key.
typedef int (*GOGI_KeyFilter)(GOGI_DavedWindow* window, GOGI_KEY_SYM key);
int op_set_key_filter(GOGI_Daved* engine, GOGI_KeyFilter filter);

// Windows.
int op_create_window(GOGI_Daved* engine, GOGI_DavedWindow** window, void* datum, GOGI_Screen* screen);
int op_close_window(GOGI_Daved* engine, GOGI_DavedWindow* window);
int op_set_window_rect(GOGI_DavedWindow* window, int x, int y, int width, int height);
int op_show_window(GOGI_DavedWindow* window);
int op_hide_window(GOGI_DavedWindow* window);
int op_raise_window(GOGI_DavedWindow* window);
int op_set_focus(GOGI_DavedWindow* window);
int op_lose_focus(GOGI_DavedWindow* window);
int op_is_window_visible(GOGI_DavedWindow* window, int* visible);
int op_get_window_identifier(GOGI_DavedWindow* window, int* identifier);
int op_set_rendering_mode(GOGI_DavedWindow* window, int mode);
int op_set_window_transparent(GOGI_DavedWindow* window, int transparent);
int op_set_default_background_color(GOGI_DavedWindow* window, unsigned char alpha, unsigned char red,
                                    unsigned char green, unsigned char blue);
int op_disable_highlight_rectangle(GOGI_DavedWindow* window);
int op_disable_global_history(GOGI_DavedWindow* window);
int op_open_url(GOGI_DavedWindow* window, const char* url);
int op_get_url(GOGI_DavedWindow* window, char* url, int size);
int op_prev_page(GOGI_DavedWindow* window);
int op_set_scroll(GOGI_DavedWindow* window, int x, int y);
int op_execute_atvef_javascript(GOGI_DavedWindow* window, const char* script);
// The window's engine (for the add-on).
GOGI_Daved* op_window_engine(GOGI_DavedWindow* window);
// Sends a key to a window (the add-on delivers the keys it takes so).
int op_window_key_event(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier);
}

#endif
