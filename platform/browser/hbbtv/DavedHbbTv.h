// The HbbTV add-on of the browser engine (the `daved_hbbtv_` functions): the HbbTV application
// manager. It reads the AIT sections the receiver sends (event 0), runs the life cycle of
// broadcast-related applications over channel changes (event 1), starts applications from the
// service's object carousel ("dvb://onid.tsid.sid.tag/" addresses, whose files it fetches through
// the receiver's DSM-CC hooks behind the engine's "dvb" protocol) or over HTTP, opens applications
// from an address (event 3) and terminates them (event 4), gives the running application the keys
// of its key set (and has the engine refuse the receiver's other keys to a broadcast-related
// application's window, op_set_key_filter, so that they go back to the receiver), and gives pages
// their application object (getOwnerApplication(document) of an
// "application/oipfApplicationManager" object: privateData.keyset, show, hide,
// createApplication, destroyApplication). Called only where the engine is (see DavedEngine.h).
//
// The receiver's hooks it calls (plain names, on the engine's thread; absent hooks count as "no
// carousel" and "no AIT reports"):
//   int dsmcc_get_file(char* path, void* handle)   path "onid.tsid.sid.tag/file" (the address
//       without "dvb://"); 0 the data is there, 2 it comes later (then event 5 with word 0 the
//       handle), 1 error;
//   int dsmcc_read(void* handle, void** data, int* length)   0 with a malloc()ed block the add-on
//       frees, length 0 at the end; non-zero error;
//   int dsmcc_close_file(void* handle);
//   int hbbtv_ait_invalidate(), int hbbtv_ait_completed()   the AIT in use is no longer valid / a
//       complete AIT has been applied;
//   int hbbtv_keyset_get_supported_values()   the key-set bits the receiver can deliver.
//
// Event records are blocks of seven pointer-sized words made with calloc(); the texts in them are
// made with malloc() (strdup()). Once given to daved_hbbtv_send_event both belong to the add-on.
//
// Notifications to the receiver's listener (kind, record):
//   0 application created: word 1 0 for a broadband application (non-zero broadcast), word 6 the URL;
//   1 application destroyed: word 1 as above, word 6 the URL, word 7 an int the receiver sets to 1
//     when it asked for the termination;
//   6 window request: word 0 points to where the main window goes, word 1 is set to 1 (answer 0 on
//     success); 7 window release: word 0 points to the window;
//   8 show the main window; 9 hide it.
#ifndef PLATFORM_BROWSER_HBBTV_DAVEDHBBTV_H
#define PLATFORM_BROWSER_HBBTV_DAVEDHBBTV_H

#include "platform/browser/engine/DavedEngine.h"

#include <cstdint>

extern "C" {

struct DAVED_HbbTvWindow;

enum { DAVED_HBBTV_RECORD_WORDS = 7 };
// The byte offset of the AIT record's three 16-bit ids.
enum { DAVED_HBBTV_AIT_IDS = sizeof(uintptr_t) };

enum {
    // Word 0 a malloc()ed copy of one AIT section (its length is in its header), then the
    // original network id, transport stream id and service id as three 16-bit values from the
    // start of word 1 (DAVED_HBBTV_AIT_IDS), word 3 1, word 4 the channel id. All zero: no AIT.
    DAVED_HBBTV_EVT_AIT = 0,
    DAVED_HBBTV_EVT_CHANNEL_CHANGED = 1,
    DAVED_HBBTV_EVT_START_TELETEXT = 2,
    DAVED_HBBTV_EVT_CREATE_APPLICATION = 3,   // word 0 the add-on's window, word 1 the URL
    DAVED_HBBTV_EVT_TERMINATE_APPLICATION = 4,  // word 0 the add-on's window
    DAVED_HBBTV_EVT_FILE_STATUS = 5,          // word 0 the handle given to dsmcc_get_file
    DAVED_HBBTV_EVT_BROADBAND_UP = 7,
    DAVED_HBBTV_EVT_BROADBAND_DOWN = 8,
    DAVED_HBBTV_EVT_VENDOR = 11,              // word 2 and 3: vendor and product names
    DAVED_HBBTV_EVT_VERSION = 12              // 16-bit value at its start
};

enum {
    DAVED_HBBTV_NOTE_APP_CREATED = 0,
    DAVED_HBBTV_NOTE_APP_DESTROYED = 1,
    // word 2 a count, word 3 that many entries of seven words: word 1 the organisation id, a
    // 16-bit application id at the start of word 2, word 3 the count of location texts (1 or 2),
    // word 4 a pair of texts (the application's address and its location), word 5 its usage.
    DAVED_HBBTV_NOTE_APP_LIST = 2,
    DAVED_HBBTV_NOTE_WINDOW_REQUEST = 6,
    DAVED_HBBTV_NOTE_WINDOW_RELEASE = 7,
    DAVED_HBBTV_NOTE_SHOW = 8,
    DAVED_HBBTV_NOTE_HIDE = 9
};

typedef int (*DAVED_HbbTvListener)(int kind, void* record);

int daved_hbbtv_init(GOGI_Daved* engine);
int daved_hbbtv_shutdown();
void daved_hbbtv_tick();
int daved_hbbtv_add_notification_listener(DAVED_HbbTvListener listener);
DAVED_HbbTvWindow* daved_hbbtv_create_window();
int daved_hbbtv_release_window(DAVED_HbbTvWindow* window);
int daved_hbbtv_set_broadcast_window(DAVED_HbbTvWindow* window);
// Takes the record (may be null). The answer: 1 when the event changed something (event 4: an
// application was terminated), 0 otherwise, -1 before daved_hbbtv_init.
int daved_hbbtv_send_event(int event, uintptr_t* record);
// Non-zero when the add-on took the key (a broadband application takes every key).
int daved_hbbtv_key_input(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier);
// Non-zero when the add-on took the engine notification (*result then holds its answer).
int daved_hbbtv_handle_notification(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                    GOGI_EventData* data, int* result);
// Whether window shows the broadcast-related application the current AIT signals and url lies
// within its site or its boundaries (1), or not (0).
int daved_hbbtv_is_signalled_page(GOGI_DavedWindow* window, const char* url);
// Whether an application runs (for the tests and the console).
int daved_hbbtv_application_running();
// The running application in one line (any thread): "none", or its organisation and application
// ids, its type ("broadcast-related" or "broadband"), its key set, whether it is shown, and its
// address. The length of the whole text, which is cut to size - 1 bytes.
int daved_hbbtv_describe_application(char* out, int size);

// Key-set bits of the HbbTV key set.
enum {
    DAVED_HBBTV_KEYSET_RED = 0x1,
    DAVED_HBBTV_KEYSET_GREEN = 0x2,
    DAVED_HBBTV_KEYSET_YELLOW = 0x4,
    DAVED_HBBTV_KEYSET_BLUE = 0x8,
    DAVED_HBBTV_KEYSET_NAVIGATION = 0x10,
    DAVED_HBBTV_KEYSET_VCR = 0x20,
    DAVED_HBBTV_KEYSET_SCROLL = 0x40,
    DAVED_HBBTV_KEYSET_INFO = 0x80,
    DAVED_HBBTV_KEYSET_NUMERIC = 0x100,
    DAVED_HBBTV_KEYSET_ALPHA = 0x200,
    DAVED_HBBTV_KEYSET_OTHER = 0x400
};
// The key-set bit of an engine key; 0 for a key of no key set (channel keys among them).
int daved_hbbtv_key_group(GOGI_KEY_SYM key);
}

#endif
