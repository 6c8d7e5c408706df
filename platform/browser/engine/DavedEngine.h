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

// A rectangle of the screen (a changed one, a window's, a field's).
struct GOGI_Rect {
    int x;
    int y;
    int width;
    int height;
};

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
    GOGI_DAVED_EVT_LOADING_PROGRESS = 13,    // a GOGI_ProgressData
    GOGI_DAVED_EVT_TITLE_CHANGED = 17,       // word 0: the title
    GOGI_DAVED_EVT_HOVER = 23,               // word 0: the link under the pointer (null: none)
    GOGI_DAVED_EVT_DOWNLOAD = 28,            // a GOGI_DownloadData
    GOGI_DAVED_EVT_IME_CREATE = 33,          // a GOGI_IMEData, for each of the three
    GOGI_DAVED_EVT_IME_UPDATE = 34,
    GOGI_DAVED_EVT_IME_CANCEL = 36,
    GOGI_DAVED_EVT_DIALOG = 37,              // a GOGI_DialogData
    GOGI_DAVED_EVT_DIALOG_CANCELLED = 38,    // word 0: the user datum of the dialog that ended
    GOGI_DAVED_EVT_UNKNOWN_PROTOCOL = 49,    // word 0 the address, word 1 its protocol
    GOGI_DAVED_EVT_SCREEN_CHANGED = 61,
    GOGI_DAVED_EVT_RESCHEDULE = 64,          // word 0: the delay in ms
    GOGI_DAVED_EVT_ACTIVITY = 65,
    GOGI_DAVED_EVT_ASK_PERMISSION = 87,      // a GOGI_AskPermission
    GOGI_DAVED_EVT_PERMISSION_CANCELLED = 88, // word 0: the user datum of the question that ended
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

// The records of the events that ask the receiver something. Each lies in the event's 80 bytes
// (the record is the event data: reinterpret_cast the GOGI_EventData*); its texts are the
// engine's and last only for the notification call: a receiver that answers later copies them.
// Each question is answered once through its reply with its user datum; a reply for a question
// that has ended meanwhile (its page went, event 8, 38 or 88 told of it) is ignored. A
// notification call-back that does not take the question (-3) ends it at once: an alert
// closes, a confirmation is false, a prompt null, a login cancelled, a permission denied.
enum {
    GOGI_DIALOG_NONE = 0,
    GOGI_DIALOG_JS_ALERT = 1,
    GOGI_DIALOG_JS_PROMPT = 2,
    GOGI_DIALOG_JS_CONFIRM = 3,
    GOGI_DIALOG_MESSAGE = 4,
    GOGI_DIALOG_ASK_CONFIRMATION = 5  // the page asks whether it may be left
};
// Dialog buttons, one bit each.
enum {
    GOGI_BUTTON_OK = 0x1,
    GOGI_BUTTON_CANCEL = 0x2,
    GOGI_BUTTON_OPEN = 0x4,
    GOGI_BUTTON_SAVE = 0x8,
    GOGI_BUTTON_YES = 0x80,
    GOGI_BUTTON_INSTALL = 0x100,
    GOGI_BUTTON_DELETE = 0x200,
    GOGI_BUTTON_NO = 0x400
};
// A script dialog's answer: OK (or Yes) ends an alert, confirms, and gives a prompt text1 (""
// for null); any other button is Cancel.
typedef void (*GOGI_DialogReply)(void* userDatum, int button, const char* text1, const char* text2);
struct GOGI_DialogData {
    uintptr_t datum;          // the caller's data word (0)
    uintptr_t kind;           // GOGI_DIALOG_*
    const char* title;
    const char* message;
    const char* origin;       // scheme, host and port of the page (kind 10: the server's host)
    const char* text;         // null
    uintptr_t buttons;        // the GOGI_BUTTON_ bits offered (16 bits)
    void* userDatum;
    void* reply;              // GOGI_DialogReply (kind 10: GOGI_DialogCallback)
    const char* defaultText;  // GOGI_DIALOG_JS_PROMPT: the prompt's default text
};
static_assert(sizeof(GOGI_DialogData) <= 80, "records fit an event");

// An HTTP login (basic or digest): button 1 sends user and password, 2 cancels (the page gets
// the server's answer without credentials).
typedef void (*GOGI_AuthenticationReply)(void* userDatum, int button, const char* user, const char* password);
struct GOGI_AuthenticationData {
    void* userDatum;
    GOGI_AuthenticationReply reply;
    uintptr_t reserved;
    const char* host;
    uint16_t port;
    const char* user;     // proposed user name ("" none)
    const char* message;  // the server's realm
    uintptr_t reserved2[2];
    const char* origin;   // the address asked for
};
static_assert(sizeof(GOGI_AuthenticationData) <= 80, "records fit an event");

// A focused text field of a page (input method): create when it gains the focus, update when
// it moves, cancel when it loses it. The receiver changes the field through op_update_ime and
// op_commit_ime with the record's id.
struct GOGI_IMEData {
    uintptr_t id;
    const char* text;  // the field's value
    GOGI_Rect rect;    // the field on the screen (screen pixels)
    int multiline;
    int password;
    int maxLength;     // -1: none
    const char* format;
    int fontHeight;
    int fontStyle;
};
static_assert(sizeof(GOGI_IMEData) <= 80, "records fit an event");

// A permission question. Kind 3: a page asks to handle a protocol (isMime 0, message the scheme,
// text the handler's address template) or a type (isMime 1).
enum { GOGI_PERMISSION_GEOLOCATION = 1, GOGI_PERMISSION_NOTIFICATION = 2, GOGI_PERMISSION_WEB_HANDLER = 3,
       GOGI_PERMISSION_MEDIA = 4, GOGI_PERMISSION_OTHER = 5 };
typedef void (*GOGI_PermissionReply)(void* userDatum, int allowed, int remember, const char* text);
struct GOGI_AskPermission {
    uintptr_t kind;
    const char* origin;
    GOGI_PermissionReply reply;
    uintptr_t isMime;
    const char* message;
    const char* text;
    void* userDatum;
};
static_assert(sizeof(GOGI_AskPermission) <= 80, "records fit an event");

// A response that is no page the engine shows (a file to download): the engine ignores it
// after the notification; the 40-byte record.
struct GOGI_DownloadData {
    const char* url;
    const char* filename;  // the name the server suggests (may be null)
    const char* mimeType;
    int64_t length;        // -1 unknown
    uintptr_t flags;
};
static_assert(sizeof(GOGI_DownloadData) == 40, "the download record is 40 bytes");

// Loading progress of a window: bytes received and expected, and the share loaded in percent.
struct GOGI_ProgressData {
    const char* url;
    uint64_t received;
    uint64_t expected;
    int32_t percent;
};
static_assert(sizeof(GOGI_ProgressData) <= 80, "records fit an event");

}  // extern "C"
template <typename Record>
inline Record* gogi_event_record(GOGI_EventData* data) {
    return reinterpret_cast<Record*>(data);
}
extern "C" {

// The bookmark tree (kept in DAVED_HOME/bookmarks.ini): folders and bookmarks, one root folder.
// An item stays valid until it is removed (with its children) or the tree is cleared; the texts
// op_bookmark_get_data gives stay valid until the item changes or goes.
struct BookmarkItem;
enum { GOGI_BOOKMARK_FOLDER = 0, GOGI_BOOKMARK_PAGE = 1, GOGI_BOOKMARK_SPEEDDIAL_FOLDER = 3 };
struct GOGI_BookmarkData {
    const char* url;          // null for a folder
    const char* title;
    const char* description;
    long created;             // seconds since 1970
    long visited;
    const char* thumbnail;    // a file name of the receiver's thumbnails (null: none)
    int kind;                 // GOGI_BOOKMARK_*
};

// A window's picture scaled to a size, as PNG bytes.
struct GOGI_Thumbnail;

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
// what: GOGI_PRIVATE_* bits, -1 all of them (then also the bookmark tree and its file).
enum { GOGI_PRIVATE_HISTORY = 0x1, GOGI_PRIVATE_CACHE = 0x2, GOGI_PRIVATE_COOKIES = 64 };
int op_clear_private_data(GOGI_Daved* engine, int what);
// The global history: the addresses the windows loaded (windows with it disabled do not count),
// newest first, each once (a visit again moves it to the front and counts its popularity); at most
// 1000 entries. Texts are copied into the buffers (lengths in: their sizes, out: the texts'
// lengths); -1 for an index outside 0 to count - 1 or a buffer too small.
int op_get_global_history_count(GOGI_Daved* engine, int* count);
int op_get_global_history(GOGI_Daved* engine, int index, char* url, int* urlLength, char* title, int* titleLength,
                          long* lastAccess, long* popularity);
// what: -1 every entry.
int op_clear_global_history(GOGI_Daved* engine, int what);
// The bookmark tree (any thread; the file is read at the first use after op_bookmark_init or a
// change of DAVED_HOME). get_first_child / get_next: 0 with the item, 1 none, -3 a bad item.
int op_bookmark_get_root_folder(BookmarkItem** root);
int op_bookmark_get_first_child(BookmarkItem* folder, BookmarkItem** child);
int op_bookmark_get_next(BookmarkItem* item, BookmarkItem** next);
int op_bookmark_get_data(BookmarkItem* item, GOGI_BookmarkData* data);
// Copies the record's texts (url, title, description, thumbnail) and kind; saves the file.
int op_bookmark_set_data(BookmarkItem* item, const GOGI_BookmarkData* data);
// A new last child of parent (a folder); saves the file.
int op_bookmark_add(const GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** made);
// Removes an item (a folder with its children); not the root.
int op_bookmark_remove(BookmarkItem* item);
int op_save_browser_data(GOGI_Daved* engine, int what);
int op_bookmark_init(void* datum);
int op_update_timezone(int value);
int op_dragonfly_connect(const char* host, int port);
// Client certificates (PKCS #12 files): a manager imports them; each successful import gets the
// next number from 1. A server's request for a client certificate comes to the receiver as a
// GOGI_DAVED_EVT_DIALOG of kind GOGI_DIALOG_CLIENT_CERT_SELECT (word 4 the host, word 7 the
// user datum, word 8 the GOGI_DialogCallback), answered with the number of the certificate to
// send (0: none); a notification call-back that does not take it (-3) sends none. Answer it
// inside the notification: the request of a page's first load can come before the load's start
// is told, and the start ends a request still open (the load then stops, status 3).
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
// Whether the receiver's media player plays a MIME type: 1 it does, 0 it does not.
typedef int (*GOGI_PlayerTypeQuery)(const char* mimeType);
// A window whose page itself (its own address, not a frame in it) comes as a type the query
// plays raises a download for it (GOGI_DAVED_EVT_DOWNLOAD) instead of showing it, so that the
// receiver's player takes it. Null, the default, leaves such a page to the window; frames and a
// page's media elements are always left to it.
int op_set_player_downloads(GOGI_DavedWindow* window, GOGI_PlayerTypeQuery query);
int op_open_url(GOGI_DavedWindow* window, const char* url);
int op_get_url(GOGI_DavedWindow* window, char* url, int size);
int op_prev_page(GOGI_DavedWindow* window);
int op_next_page(GOGI_DavedWindow* window);
int op_reload(GOGI_DavedWindow* window);
int op_stop(GOGI_DavedWindow* window);
int op_lower_window(GOGI_DavedWindow* window);
// The page's title ("" none); -1 when it does not fit.
int op_get_title(GOGI_DavedWindow* window, char* title, int size);
int op_set_scroll(GOGI_DavedWindow* window, int x, int y);
// The page's scroll position and its document's size in CSS pixels, as the page last told.
int op_get_scroll_position(GOGI_DavedWindow* window, int* x, int* y);
int op_get_document_size(GOGI_DavedWindow* window, int* width, int* height);
// The zoom in percent (100 normal; 10 to 500).
int op_get_zoom(GOGI_DavedWindow* window, int* percent);
int op_set_zoom(GOGI_DavedWindow* window, int percent);
// Spatial navigation: moves the highlight (the focus) to the nearest focusable item of the page
// in a direction (0 right, 1 up, 2 left, 3 down): 0 moved, 1 no further item that way, -1 failed.
// The other arguments are kept for the caller's sake (scroll, wrap, highlight): unused.
int op_mark_next_item_in_direction(GOGI_DavedWindow* window, int direction, int x, int y, int scroll, int highlight);
// Clears (highlight 0) or sets (1) the page's highlighted item.
int op_set_highlight(GOGI_DavedWindow* window, int highlight);
// A snapshot of the window's last picture scaled to width x height; its PNG bytes belong to it.
int op_create_smart_thumbnail(GOGI_DavedWindow* window, int width, int height, GOGI_Thumbnail** thumbnail);
int op_get_thumbnail_buffer_png(GOGI_Thumbnail* thumbnail, const unsigned char** data, size_t* length);
int op_release_thumbnail_buffer(GOGI_Thumbnail* thumbnail);
// The input method of a focused field (GOGI_IMEData's id): update puts the text into the field
// while the user types; commit puts it and ends the input (null: ends it keeping the field as it
// was before). -1 for a field that has gone.
int op_update_ime(uintptr_t id, const char* text, int cursor, int selectionStart, int selectionEnd);
int op_commit_ime(uintptr_t id, const char* text);
int op_execute_atvef_javascript(GOGI_DavedWindow* window, const char* script);
// The window's engine (for the add-on).
GOGI_Daved* op_window_engine(GOGI_DavedWindow* window);
// Sends a key to a window (the add-on delivers the keys it takes so).
int op_window_key_event(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier);
}

#endif
