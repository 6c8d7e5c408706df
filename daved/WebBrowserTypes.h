// Types shared by the browser core, the web browser facade and the UI: the browser's key codes,
// the kinds of application and the internet status records.
#ifndef DAVED_WEBBROWSERTYPES_H
#define DAVED_WEBBROWSERTYPES_H

#include "ivra/InternetParams.h"

namespace hbb {
// Browser key codes 0 to 149 as the UI binds them: below 55 the remote control's keys (0 select,
// 1-4 up, down, left, right, 5-14 digits, 15 back, 16-19 red, green, yellow, blue, 20 rewind,
// 21 play, 22 fast forward, 23 pause, 24 stop, 32 info, 38 subtitle), from 55 a keyboard's
// (55 backspace, 57 line feed, 58 escape, 59-149 the characters 32-122). -1: none.
typedef int KeyCode;
enum { KEY_NONE = -1, KEY_SELECT = 0, KEY_BACK = 15, KEY_FIRST_KEYBOARD = 55 };
}  // namespace hbb

// 0 a broadcast-related HbbTV application (also: none runs), 1 one restricted to a key list, 2 a
// broadband or portal application.
enum WebBrowserAppType { WEB_BROWSER_APP_BROADCAST = 0, WEB_BROWSER_APP_KEY_LIST = 1, WEB_BROWSER_APP_BROADBAND = 2 };

// A broadband status report: state 0 connected.
struct ConnectionStatus {
    int state = 1;
};

#endif
