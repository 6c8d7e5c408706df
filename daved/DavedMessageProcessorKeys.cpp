// The key path of the message processor (command thread).
#include "daved/DavedKeyHelper.h"
#include "daved/BrowserSettings.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "daved/DavedPointer.h"
#include "utilities/os/zidad_os.h"
#include "daved/PngUtility.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
QuoltTracer s_tracer("daved/msg_processor", false);

const int kNoKey = Daved::DavedKeyHelper::NO_KEY;

// The keys the theme's dialog pages work with: select, the arrows, the digits, escape and
// backspace.
bool isDialogPageKey(int key) {
    return key == GOGI_KEY_ENTER || (key >= GOGI_KEY_UP && key <= GOGI_KEY_RIGHT) || (key >= GOGI_KEY_0 && key <= GOGI_KEY_9) ||
           key == GOGI_KEY_ESCAPE || key == GOGI_KEY_BACKSPACE;
}

bool sendDownUp(int key, int modifier) {
    if (gogi_keyboard_evt(0, key, modifier) != 0) return false;  // a refused key down sends no key up
    return gogi_keyboard_evt(1, key, modifier) == 0;
}
}  // namespace

bool DavedMessageProcessor::isDavedSupportedKey(int key) const {
    static const int kSingles[] = {427, 428, 700, 768, 771, 777, 779, 780, 1031, 1033, 1035, 1036, 1038, 1039, 1288, 2056};
    for (int single : kSingles)
        if (key == single) return true;
    if ((key >= 773 && key <= 775) || (key >= 1024 && key <= 1028) || (key >= 1042 && key <= 1045) ||
        (key >= 1280 && key <= 1283) || (key >= 2048 && key <= 2052) || (key >= 2123 && key <= 2140))
        return true;
    if (key == 457 || key == 460) return m_runningApps.load() > 0 && m_currentAppType.load() == WEB_BROWSER_APP_BROADBAND;
    return false;
}

bool DavedMessageProcessor::handleKeyPress(hbb::KeyCode code) {
    const BrowserMode mode = BrowserMode(m_browserMode);
    m_lastKeyCode.store(code);
    // The screenshot code: the digits typed make a number; the profile's four digits save the
    // browser plane (no screenshot unless the software profile names a code).
    m_screenshotNumber = m_screenshotNumber * 10 + (code >= 5 && code <= 14 ? unsigned(code - 5) : 0);
    static const int screenshotCode = browserScreenshotCode();
    if (screenshotCode > 0 && m_screenshotNumber == unsigned(screenshotCode)) {
        m_screenshotNumber = 0;
        const char* home = getenv("DAVED_HOME");
        std::string path = std::string(home ? home : "") + "/screenshot.png";
        bool saved = m_planeBuffer && PngUtility::saveBufferAsPNG(static_cast<const unsigned char*>(m_planeBuffer),
                                                                  unsigned(m_planeWidth), unsigned(m_planeHeight), path.c_str());
        trace_output(&s_tracer, 3, 1, 0, trace_string("screenshot %s%s\n", path.c_str(), saved ? "" : ": not saved"));
    }
    if (m_screenshotNumber > 9999) m_screenshotNumber = 0;
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    if (mode == BROWSER_MODE_HBBTV && code == 15 && dialogs->getActiveDialogCount() > 0) {
        dialogs->closeAllDialogs(m_mainWindow);
        return true;
    }
    // Info switches the open browser's arrows between the pointer and the page's links; while a
    // dialog page is open it goes to the page like every other key.
    if (mode == BROWSER_MODE_INTERNET && code == POINTER_TOGGLE_KEY && m_internetBrowser.load() && m_pointer &&
        dialogs->getActiveDialogCount() == 0) {
        setPointerCaptured(!m_pointerCaptured.load());
        return true;
    }
    int key = Daved::DavedKeyHelper::convertHbbKeyToGogiKey(code, mode);
    // A key without a value of the mode's table goes to an open dialog page as it is: a
    // keyboard's key, and over the open browser any key; over an HbbTV application a remote's
    // key without a value is not the page's (see below).
    if (key == kNoKey && dialogs->getActiveDialogCount() > 0 && (mode != BROWSER_MODE_HBBTV || code >= hbb::KEY_FIRST_KEYBOARD) &&
        sendDownUp(code, 0))
        return true;
    if (key == kNoKey && m_currentAppType.load() == WEB_BROWSER_APP_BROADBAND) {
        int portal = Daved::DavedKeyHelper::convertHbbKeyToPortalKey(code);
        if (((portal >= 208 && portal <= 219) || (portal >= 37 && portal <= 40)) && sendDownUp(portal, 2)) return true;
        if (sendDownUp(portal, 0)) return true;
    }
    if (mode == BROWSER_MODE_INTERNET) {
        DavedInternetBrowser* browser = m_internetBrowser.load();
        if (!browser) return false;
        // A dialog page takes the keys: select answers it, the arrows move among its buttons.
        if (m_pointerCaptured.load() && m_pointer && dialogs->getActiveDialogCount() == 0) {
            if (key >= GOGI_KEY_UP && key <= GOGI_KEY_RIGHT) {
                movePointerByKey(key);
                return true;
            }
            if (key == GOGI_KEY_ENTER) {
                updateCursor(0, 0, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_DOWN);
                ZIDAD_Sleep(200);
                updateCursor(0, 0, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_UP);
                return true;
            }
        }
        return browser->handleKeyPress(key);
    }
    if (mode != BROWSER_MODE_HBBTV) return false;
    // A dialog page over the application has the focus and takes the keys it works with, those
    // of the application's key set too: its buttons, its fields and the keyboard page answer it,
    // and the application gets its keys again once it is closed. It is the receiver's own page, so
    // the remote's keys reach it by the receiver's own table. A key it would swallow unread
    // (colours, channels, info, the player's) goes where it goes without a dialog, but never to
    // the focused page: to the application when its key set has it, else to the receiver.
    if (dialogs->getActiveDialogCount() > 0) {
        const int pageKey =
            code < hbb::KEY_FIRST_KEYBOARD ? Daved::DavedKeyHelper::convertHbbKeyToGogiKey(code, BROWSER_MODE_INTERNET) : key;
        if (isDialogPageKey(pageKey)) return sendDownUp(pageKey, 0);
        return daved_hbbtv_key_input(m_mainWindow, 0, key, 0) != 0 && daved_hbbtv_key_input(m_mainWindow, 1, key, 0) != 0;
    }
    int visible = 0;
    if (op_is_window_visible(m_mainWindow, &visible) != 0) return false;
    if (daved_hbbtv_key_input(m_mainWindow, 0, key, 0) != 0) return daved_hbbtv_key_input(m_mainWindow, 1, key, 0) != 0;
    switch (m_currentAppType.load()) {
        case WEB_BROWSER_APP_BROADCAST:
        case WEB_BROWSER_APP_BROADBAND:
            return sendDownUp(key, 0);
        case WEB_BROWSER_APP_KEY_LIST:
            return isDavedSupportedKey(key) && sendDownUp(key, 0);
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("key %d not taken\n", code));
    return false;
}

void DavedMessageProcessor::movePointerByKey(int key) {
    uint32_t now = m_keyClock();
    if (key == m_lastArrowKey && now - m_lastArrowTime < 250)
        m_arrowStep = std::min(m_arrowStep + 5, 40);
    else
        m_arrowStep = 5;
    int dx = key == GOGI_KEY_LEFT ? -m_arrowStep : key == GOGI_KEY_RIGHT ? m_arrowStep : 0;
    int dy = key == GOGI_KEY_UP ? -m_arrowStep : key == GOGI_KEY_DOWN ? m_arrowStep : 0;
    int x = 0, y = 0;
    m_pointer->browserPosition(x, y);
    if (DavedInternetBrowser* browser = m_internetBrowser.load()) browser->checkMouseScroll(x, y, dx, dy);
    updateCursor(dx, dy, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE);
    m_lastArrowTime = now;
    m_lastArrowKey = key;
}
