// The HbbTV add-on of the browser engine (the `daved_hbbtv_` functions), so far what needs no
// broadcast: start-up and shutdown, its windows, applications opened from an address (event 3) and
// terminated (event 4), the keys of a running application, and the engine's notifications passed
// through to the receiver. Called only where the engine is (see DavedEngine.h).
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
    DAVED_HBBTV_EVT_BROADBAND_UP = 7,
    DAVED_HBBTV_EVT_BROADBAND_DOWN = 8,
    DAVED_HBBTV_EVT_VENDOR = 11,              // word 2 and 3: vendor and product names
    DAVED_HBBTV_EVT_VERSION = 12              // 16-bit value at its start
};

enum {
    DAVED_HBBTV_NOTE_APP_CREATED = 0,
    DAVED_HBBTV_NOTE_APP_DESTROYED = 1,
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
// Whether an application runs (for the tests and the console).
int daved_hbbtv_application_running();
}

#endif
