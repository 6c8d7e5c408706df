// The open internet browser: see DavedInternetBrowser.h.
#include "daved/DavedInternetBrowser.h"

#include "daved/BrowserCommand.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedDownloadManager.h"
#include "daved/DavedHtmlTheme.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

QuoltTracer s_tracer("daved/operainternetbrowser", false);

// The order is the window index shared by m_windows and m_rects, and spatialNavigation steps
// through it by one for up and down. Reordering the keys alone would give a window another
// window's rectangle.
const char* const kRectKeys[DavedInternetBrowser::WINDOW_COUNT] = {"NAVIGATION_WINDOW_RECT", "MAIN_WINDOW_RECT",
                                                                   "STATUSBAR_WINDOW_RECT"};
const int kZoomMin = 10, kZoomMax = 500, kZoomStep = 10;

// Marks the browser's own local pages: callers use it to keep their addresses from the listeners,
// the bookmarks, the speed dial and the suggestions. Null counts as no file address.
bool isFileUrl(const char* url) { return url && std::strncmp(url, "file://", 7) == 0; }

// Whether two addresses name one file, "file://localhost/..." and "file:///..." alike.
bool sameFileUrl(std::string a, std::string b) {
    for (std::string* url : {&a, &b})
        if (url->compare(0, 16, "file://localhost") == 0) url->erase(7, 9);
    return a == b;
}

// Compares the first 10 characters only, so "predefined/gnu.png" matches. deleteThumbnail relies
// on this to keep the pictures of the built-in sites.
bool isPredefined(const char* name) { return name && std::strncmp(name, "predefined", 10) == 0; }

}  // namespace

// The nine default sites when the theme names none (its "speeddial.ini" does).
const DavedInternetBrowser::SpeedDialDefault DavedInternetBrowser::kSpeedDialDefaults[SPEEDDIAL_SLOTS] = {
    {"https://www.wikipedia.org/", "predefined/wikipedia.png"},
    {"https://www.openstreetmap.org/", "predefined/openstreetmap.png"},
    {"https://www.debian.org/", "predefined/debian.png"},
    {"https://www.gnu.org/", "predefined/gnu.png"},
    {"https://www.kernel.org/", "predefined/kernel.png"},
    {"https://www.w3.org/", "predefined/w3.png"},
    {"https://archive.org/", "predefined/archive.png"},
    {"https://www.python.org/", "predefined/python.png"},
    {"https://www.gutenberg.org/", "predefined/gutenberg.png"}};

// The dialog is created only when the command runs, not when openPage queues it. The two windows
// are plain pointers held until then, and a dialog that could not be created is silently left out.
void OpenCustomDialogCommand::execute() {
    DavedDialogWindow* dialog = DavedDialogWindowManager::getInstance()->createCustomDialogWindow(m_parent, m_key.charArray(), m_focusBack);
    if (dialog) dialog->showDialog();
}

// Asks the processor for the browser at run time instead of keeping a pointer to it, because the
// browser may have been closed since the event was queued. With null the event is dropped.
void InternetBrowserNotificationCommand::execute() {
    if (DavedInternetBrowser* browser = m_processor.getInternetBrowser())
        browser->handleDeferredNotification(m_window, m_event, m_data, m_text1, m_text2);
}

DavedInternetBrowser::DavedInternetBrowser(DavedMessageProcessor& processor)
    : m_processor(processor), m_focusIndex(0), m_windows(), m_rects(), m_keyboardOpen(false), m_mainAt(), m_keyboard(nullptr), m_lastThumbnailTime(0) {
    // Must come before checkSpeedDialItems, which indexes m_defaults from 0 to 8 without checking
    // its size.
    loadSpeedDialDefaults();
    checkSpeedDialItems();
}

// Starts from the built-in list and replaces it only as a whole, so m_defaults holds exactly nine
// pairs on every way out.
void DavedInternetBrowser::loadSpeedDialDefaults() {
    m_defaults.clear();
    for (const SpeedDialDefault& preset : kSpeedDialDefaults) m_defaults.emplace_back(preset.url, preset.thumbnail);
    // The theme's list: lines "<address> <thumbnail>", slot 0 to 8; used only when whole.
    if (!m_processor.hasTheme()) return;
    // A missing file needs no check of its own: the first getline fails, the list stays empty and
    // the built-in sites remain.
    std::ifstream file(m_processor.theme().filePath("speeddial.ini"));
    std::vector<std::pair<std::string, std::string>> listed;
    std::string line;
    while (std::getline(file, line) && listed.size() < size_t(SPEEDDIAL_SLOTS)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string url, thumbnail;
        // One line with fewer than two words rejects the whole theme list, including the good
        // lines before it. Words after the second are ignored.
        if (!(words >> url >> thumbnail)) return;
        listed.emplace_back(url, thumbnail);
    }
    // Eight good lines are as useless as none: a shorter list would leave slots without a preset.
    // Lines after the ninth entry are not used.
    if (listed.size() == size_t(SPEEDDIAL_SLOTS)) m_defaults = listed;
}

DavedInternetBrowser::~DavedInternetBrowser() {
    // Dialogs go first, while the windows they were opened over are still known here. Only then
    // are the windows themselves given up.
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    if (dialogs->getActiveDialogCount() > 0)
        for (GOGI_DavedWindow* window : m_windows)
            if (window) dialogs->closeAllDialogs(window);
    for (GOGI_DavedWindow*& window : m_windows) {
        if (!window) continue;
        // Release is only a queued command, so the window is lowered at once and does not stay in
        // front until the command runs. Clearing the pointer keeps this object from using the
        // window afterwards.
        op_lower_window(window);
        m_processor.sendCommand(new ReleaseExternalWindowCommand(m_processor, window));
        window = nullptr;
    }
}

// True only when all four numbers "x,y,width,height" were read. On a short value such as
// "0,60,1280" the first three fields are already overwritten, so a caller must not use the
// rectangle after false.
bool DavedInternetBrowser::readRect(const char* key, GOGI_Rect& rect) const {
    const char* value = m_processor.getLayoutValue(key);
    return value && std::sscanf(value, "%d,%d,%d,%d", &rect.x, &rect.y, &rect.width, &rect.height) == 4;
}

// Requests each window that is still missing and sets it up from the theme. The first failing step
// ends the loop, so the windows after it are not requested in that call.
bool DavedInternetBrowser::initializeWindows() {
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        if (m_windows[i]) continue;
        GOGI_DavedWindow* window = m_processor.requestExternalGogiWindow();
        if (!window) return false;
        // Stored before the set-up below, so that the destructor also releases a window whose
        // set-up failed half way.
        m_windows[i] = window;
        if (!readRect(kRectKeys[i], m_rects[i])) {
            trace_output(&s_tracer, 1, 1, 0, trace_string("the theme has no %s\n", kRectKeys[i]));
            return false;
        }
        const GOGI_Rect& r = m_rects[i];
        bool bar = i != WINDOW_MAIN;
        if (op_set_window_rect(window, r.x, r.y, r.width, r.height) != 0 || op_set_rendering_mode(window, 6) != 0 ||
            op_set_window_transparent(window, bar ? 1 : 0) != 0)
            return false;
        // The bars are pages in browser windows too: without switching off the global history for
        // them, their own pages could turn up among the addresses the viewer visited.
        if (bar && (op_set_default_background_color(window, 0, 255, 255, 255) != 0 || op_disable_global_history(window) != 0))
            return false;
        // A link to a file the media player plays opens the theme's video player, not the window's own.
        if (!bar && op_set_player_downloads(window, &DavedDownloadManager::playerPlaysType) != 0) return false;
    }
    return true;
}

// Shows the windows in index order and loads a page into each, then puts the focus on the
// navigation bar. The first failure returns false and leaves the windows before it shown.
bool DavedInternetBrowser::showBrowser() {
    initializeWindows();
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        if (!m_windows[i] || op_show_window(m_windows[i]) != 0) return false;
        std::string url;
        if (i == WINDOW_MAIN) {
            const char* home = m_processor.getLayoutValue("HOME_PAGE");
            url = home ? home : "";
            // Set here already, before any event of the engine arrives, so that the bookmark and
            // speed dial methods have an address to work with. Later address events replace it in
            // handleDeferredNotification.
            m_currentUrl = url;
        } else {
            // The bars' values are layout file names and must be converted to addresses, while
            // HOME_PAGE above is opened just as the theme gives it. A missing key leaves the
            // address empty, which counts as a failure below.
            const char* page = m_processor.getLayoutValue(i == WINDOW_NAVIGATION ? "NAVIGATION_WINDOW" : "STATUSBAR_WINDOW");
            if (page) url = m_processor.convertLayoutFileNameToURL(page).charArray();
        }
        if (url.empty() || op_open_url(m_windows[i], url.c_str()) != 0) return false;
    }
    m_focusIndex = WINDOW_NAVIGATION;
    return op_set_focus(m_windows[WINDOW_NAVIGATION]) == 0;
}

bool DavedInternetBrowser::openURL(const char* url) { return url && op_open_url(m_windows[WINDOW_MAIN], url) == 0; }
bool DavedInternetBrowser::stop() { return op_stop(m_windows[WINDOW_MAIN]) == 0; }
bool DavedInternetBrowser::back() { return op_prev_page(m_windows[WINDOW_MAIN]) == 0; }
bool DavedInternetBrowser::forward() { return op_next_page(m_windows[WINDOW_MAIN]) == 0; }
bool DavedInternetBrowser::reload() { return op_reload(m_windows[WINDOW_MAIN]) == 0; }

// Queues the dialog instead of opening it, so true means only that the command was accepted. The
// parent is the focused window or the main page, by the second argument.
bool DavedInternetBrowser::openPage(const char* layoutKey, bool focusedParent) {
    GOGI_DavedWindow* parent = m_windows[focusedParent ? m_focusIndex : int(WINDOW_MAIN)];
    // Closed, the page gives the focus back to the bar or page the viewer was on, whichever its
    // parent is (a page opened from the quick menu over the bar hangs on the main page).
    return m_processor.sendCommand(new OpenCustomDialogCommand(m_processor, parent, layoutKey, m_windows[m_focusIndex]));
}

bool DavedInternetBrowser::showAddBookmarkDialogWindow() { return openPage("ADD_BOOKMARK_DIALOG", false); }
bool DavedInternetBrowser::showBookmarkDialogWindow() { return openPage("BOOKMARK_PAGE", false); }
bool DavedInternetBrowser::showHistoryDialogWindow() { return openPage("HISTORY_PAGE", false); }
bool DavedInternetBrowser::showZoomDialogWindow() { return openPage("ZOOM_DIALOG", false); }
bool DavedInternetBrowser::showAddSpeeddialDialogWindow() { return openPage("ADD_SPEEDDIAL_DIALOG", false); }
bool DavedInternetBrowser::openAddressEntryDialog() { return openPage("ADDRESS_ENTRY_DIALOG", true); }
bool DavedInternetBrowser::openSettingsDialog() { return openPage("SETTINGS_DIALOG", true); }
bool DavedInternetBrowser::openQuickMenu() { return openPage("QUICK_MENU", true); }

// A failed query looks the same as an empty history: both give 0, and getURLSuggestionsFromHistory
// then offers nothing.
int DavedInternetBrowser::getHistoryCount() {
    int count = 0;
    return op_get_global_history_count(m_processor.getDavedAPI(), &count) == 0 ? count : 0;
}

bool DavedInternetBrowser::getGlobalHistory(int index, char* url, int* urlLength, char* title, int* titleLength,
                                            long* lastAccess, long* popularity) {
    return op_get_global_history(m_processor.getDavedAPI(), index, url, urlLength, title, titleLength, lastAccess, popularity) == 0;
}

bool DavedInternetBrowser::clearHistory() { return op_clear_global_history(m_processor.getDavedAPI(), -1) == 0; }

bool DavedInternetBrowser::clearCookies() { return op_clear_private_data(m_processor.getDavedAPI(), GOGI_PRIVATE_COOKIES) == 0; }

bool DavedInternetBrowser::clearAllBrowserData() {
    // The engine's data, the bookmark file and the thumbnails not installed with the browser.
    bool cleared = m_processor.onClearPrivateData();
    // The store is fresh now: its speed dial shows the default sites at once, as a fresh store's
    // does when the browser opens.
    checkSpeedDialItems();
    // Sent after the speed dial is filled again, so that listeners who read the bookmarks in the
    // call-back find the default sites. Both steps run even when clearing reported a failure,
    // which is still what the method returns.
    bookmarksUpdated();
    return cleared;
}

// Step 0 sets 100 percent without asking for the current zoom; another step is added to what the
// engine reports. A result outside 10 to 500 is refused, not clamped: from 495 a step of 10 gives
// 505, so the page stays at 495.
bool DavedInternetBrowser::setZoom(int step) {
    int zoom = 100;
    if (step != 0) {
        int current = 0;
        if (op_get_zoom(m_windows[WINDOW_MAIN], &current) != 0) return false;
        zoom = current + step;
        if (zoom < kZoomMin || zoom > kZoomMax) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("zoom %d stays (%d refused)\n", current, zoom));
            return false;
        }
    }
    bool set = op_set_zoom(m_windows[WINDOW_MAIN], zoom) == 0;
    int now = 0;
    // Reads the zoom back for the trace, so that the log shows what the engine holds and not
    // merely what was asked for.
    if (set && op_get_zoom(m_windows[WINDOW_MAIN], &now) == 0) trace_output(&s_tracer, 3, 1, 0, trace_string("zoom %d\n", now));
    return set;
}

// Works on the whole navigation bar window: raising it puts the bar above the page, and
// hideTooltip lowers it again.
bool DavedInternetBrowser::showTooltip() { return op_raise_window(m_windows[WINDOW_NAVIGATION]) == 0; }
bool DavedInternetBrowser::hideTooltip() { return op_lower_window(m_windows[WINDOW_NAVIGATION]) == 0; }

// An object can be registered once only. A second call returns false and leaves the first set of
// call-backs in place, so changing them takes an unregister first.
bool DavedInternetBrowser::registerPluginCallbacks(jsplugin_obj* obj, const DavedInternetBrowserCallbacks& callbacks) {
    for (const Entry& entry : m_entries)
        if (entry.obj == obj) return false;
    m_entries.push_back(Entry{obj, callbacks});
    return true;
}

bool DavedInternetBrowser::unregisterPluginCallbacks(jsplugin_obj* obj) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->obj == obj) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

// Sorts the engine's events: page events are copied into a command that handleDeferredNotification
// handles later, downloads are handled at once. The return value says whether the event was taken,
// and result is the answer for the engine, -3 unless a case sets it. Events of the bars are not
// taken.
bool DavedInternetBrowser::handleNotification(GOGI_Daved*, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                              GOGI_EventData* data, int& result) {
    result = -3;
    if (!window || window != m_windows[WINDOW_MAIN]) return false;
    // The text is copied into a string now, because the command runs after this call and the
    // engine's pointer need not last that long. Null becomes an empty text.
    auto text = [&](int word) {
        const char* t = data ? reinterpret_cast<const char*>(data->word[word]) : nullptr;
        return std::string(t ? t : "");
    };
    // The event record is copied for the same reason, and zeroed first so that an event without
    // data reads as zeros later.
    GOGI_EventData copy;
    std::memset(&copy, 0, sizeof copy);
    if (data) copy = *data;
    switch (event) {
        case GOGI_DAVED_EVT_URL_CHANGED:
        case GOGI_DAVED_EVT_LOADING_STARTED:
        case GOGI_DAVED_EVT_TITLE_CHANGED:
        case GOGI_DAVED_EVT_HOVER:
            result = 0;
            return m_processor.sendCommand(new InternetBrowserNotificationCommand(m_processor, window, event, copy, text(0), ""));
        // The words of this event hold numbers, not a text pointer, so text() must not be used
        // here. The copied record carries them to the handler.
        case GOGI_DAVED_EVT_LOADING_PROGRESS:
            result = 0;
            return m_processor.sendCommand(new InternetBrowserNotificationCommand(m_processor, window, event, copy, "", ""));
        case GOGI_DAVED_EVT_UNKNOWN_PROTOCOL:
            result = 0;
            return m_processor.sendCommand(new InternetBrowserNotificationCommand(m_processor, window, event, copy, text(0), text(1)));
        case GOGI_DAVED_EVT_LOADING_FINISHED:
            // A load that was stopped answers -3, any other end answers 0. Listeners are told in
            // both cases, with a flag for the stopped one.
            result = data && gogi_event_status(data) == GOGI_LOAD_STOPPED ? -3 : 0;
            m_processor.sendCommand(new InternetBrowserNotificationCommand(m_processor, window, event, copy, text(0), ""));
            return true;
        case GOGI_DAVED_EVT_DOWNLOAD: {
            DavedDownloadManager* downloads = m_processor.getDownloadManager();
            if (!downloads || !data) return false;
            // Not queued: the answer to the engine depends on whether the download manager takes
            // the file, and the record is read directly from the event.
            if (!downloads->handleDownloadEvent(window, gogi_event_record<GOGI_DownloadData>(data), event)) return false;
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

// Passes a queued event to the registered listeners, then brings m_currentUrl and the page
// window's background up to date. The pointers inside data may be stale by now, so the texts come
// from text1 and text2.
void DavedInternetBrowser::handleDeferredNotification(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                                      const GOGI_EventData& data, const std::string& text1,
                                                      const std::string& text2) {
    // The command may run after the page window was given up or replaced, and an event of an old
    // window must not change the current address.
    if (window != m_windows[WINDOW_MAIN]) return;
    if (event == GOGI_DAVED_EVT_UNKNOWN_PROTOCOL) {
        if (text2 != "browser" || text1 != "browser://speeddial") return;
        const char* page = m_processor.getLayoutValue("SPEEDDIAL_PAGE");
        if (page) op_open_url(m_windows[WINDOW_MAIN], m_processor.convertLayoutFileNameToURL(page).charArray());
        event = GOGI_DAVED_EVT_URL_CHANGED;
    }
    // A copy: a call-back may unregister its object.
    std::vector<Entry> entries = m_entries;
    for (const Entry& entry : entries) {
        // An earlier call-back in this round may have unregistered this object. The copy still
        // lists it, so the live list decides whether it may be called.
        if (std::none_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.obj == entry.obj; })) continue;
        const DavedInternetBrowserCallbacks& c = entry.callbacks;
        switch (event) {
            case GOGI_DAVED_EVT_URL_CHANGED:
                // Local pages are reported with an empty address, so a listener showing it does
                // not display a path of the device. m_currentUrl below still gets the full text.
                if (c.urlChanged) c.urlChanged(entry.obj, isFileUrl(text1.c_str()) ? "" : text1.c_str());
                break;
            case GOGI_DAVED_EVT_LOADING_STARTED:
                if (c.loadingStarted) c.loadingStarted(entry.obj);
                break;
            case GOGI_DAVED_EVT_LOADING_FINISHED:
                if (c.loadingFinished) c.loadingFinished(entry.obj, gogi_event_status(&data) == GOGI_LOAD_STOPPED);
                break;
            case GOGI_DAVED_EVT_LOADING_PROGRESS: {
                // Reads the same words as progress numbers. This works only because the whole
                // record was copied when the event was queued.
                const GOGI_ProgressData* p = reinterpret_cast<const GOGI_ProgressData*>(&data);
                if (c.loadingProgress) c.loadingProgress(entry.obj, p->expected, p->received, p->percent);
                break;
            }
            case GOGI_DAVED_EVT_TITLE_CHANGED:
                if (c.titleChanged) c.titleChanged(entry.obj, text1.c_str());
                break;
            case GOGI_DAVED_EVT_HOVER:
                if (c.selectedLinkChanged) c.selectedLinkChanged(entry.obj, isFileUrl(text1.c_str()) ? "" : text1.c_str());
                break;
            default:
                break;
        }
    }
    // The word is tested only for being set and never followed, since the text behind it may be
    // gone. An event that came without an address keeps the old one.
    if (event == GOGI_DAVED_EVT_URL_CHANGED && data.word[0]) m_currentUrl = text1;
    if (event == GOGI_DAVED_EVT_URL_CHANGED && !isHandedDownload(text1)) showVideoUnderPlayerPage(text1);
}

// The address of the file the download manager took last: its interrupted navigation may report
// the address after the page that shows it, which is no change of the window's page.
bool DavedInternetBrowser::isHandedDownload(const std::string& url) const {
    // False when there is no download manager or it has taken nothing yet. Only the exact same
    // address counts, so another file from the same site still updates the background.
    DavedDownloadManager* downloads = m_processor.getDownloadManager();
    const GOGI_DownloadData* last = downloads ? downloads->getLastDownloadData() : nullptr;
    return last && last->url && url == last->url;
}

void DavedInternetBrowser::showVideoUnderPlayerPage(const std::string& reported) {
    GOGI_DavedWindow* window = m_windows[WINDOW_MAIN];
    const char* page = m_processor.getLayoutValue("VIDEO_PLAYER");
    // The window's address now, not the one reported: reports of an interrupted navigation may
    // come after the page that replaced it, and the last one handled decides.
    std::string url = reported;
    char now[4096];
    if (window && op_get_url(window, now, int(sizeof now)) == 0) url = now;
    // Without a VIDEO_PLAYER page in the theme this stays false and the window is kept opaque. The
    // comparison accepts both spellings of a local address, as the engine's may differ from the
    // converted one.
    const bool player = window && page && sameFileUrl(url, m_processor.convertLayoutFileNameToURL(page).charArray());
    // On the player page the background gets alpha 0 and the window becomes transparent, so that a
    // picture below it can show through. For another page both are set back; skipping that would
    // leave ordinary pages see-through. If the colour cannot be set, the transparency is not
    // tried.
    if (window && (op_set_default_background_color(window, player ? 0 : 255, 255, 255, 255) != 0 ||
                   op_set_window_transparent(window, player ? 1 : 0) != 0))
        trace_output(&s_tracer, 2, 1, 0, trace_string("the page window's background is not set for %s\n", url.c_str()));
}

// With a dialog open, keys go straight to the engine, so the colour keys and arrows act on the
// dialog and not on the page beneath. Otherwise the browser's own keys return true even if their
// action failed, and the rest are passed on as a pair of events, the second only after the first
// succeeded.
bool DavedInternetBrowser::handleKeyPress(GOGI_KEY_SYM key) {
    if (DavedDialogWindowManager::getInstance()->getActiveDialogCount() > 0)
        return gogi_keyboard_evt(0, key, 0) == 0 && gogi_keyboard_evt(1, key, 0) == 0;
    switch (key) {
        case GOGI_KEY_RED:
            setZoom(kZoomStep);
            return true;
        case GOGI_KEY_GREEN:
            setZoom(-kZoomStep);
            return true;
        case GOGI_KEY_BLUE: {
            const char* home = m_processor.getLayoutValue("HOME_PAGE");
            if (home) openURL(home);
            return true;
        }
        case GOGI_KEY_YELLOW:
        case GOGI_KEY_BACKSPACE:
            back();
            return true;
        case GOGI_KEY_UP:
        case GOGI_KEY_DOWN:
        case GOGI_KEY_LEFT:
        case GOGI_KEY_RIGHT:
            spatialNavigation(key);
            return true;
        default:
            return gogi_keyboard_evt(0, key, 0) == 0 && gogi_keyboard_evt(1, key, 0) == 0;
    }
}

// Moves the mark to the next item within the focused window. Directions count 0 right, 1 up, 2
// left, 3 down. Only when the engine answers 1 and the key is up or down does the focus pass to
// the neighbouring window: down from the page at index 1 goes to the status bar at 2.
bool DavedInternetBrowser::spatialNavigation(GOGI_KEY_SYM key) {
    int direction = key == GOGI_KEY_RIGHT ? 0 : key == GOGI_KEY_UP ? 1 : key == GOGI_KEY_LEFT ? 2 : 3;
    int found = op_mark_next_item_in_direction(m_windows[m_focusIndex], direction, 0, 0, 0, 1);
    if (found != 1 || (key != GOGI_KEY_UP && key != GOGI_KEY_DOWN)) return true;
    int next = m_focusIndex + (key == GOGI_KEY_UP ? -1 : 1);
    // No wrapping: up from the navigation bar gives -1 and down from the status bar gives 3, and
    // both leave the focus where it is.
    if (next < 0 || next >= WINDOW_COUNT || !m_windows[next]) return true;
    op_set_focus(m_windows[next]);
    op_set_highlight(m_windows[m_focusIndex], 0);
    op_set_highlight(m_windows[next], 1);
    m_focusIndex = next;
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on window %d\n", next));
    return true;
}

// Scrolls by 100 when the pointer pushes outwards near an edge. With a page at y 60 and height 600
// the lower zone begins at 631; moving down by 5 there scrolls if the document has at least 605
// pixels at scroll position 0. The upper zone is measured from the navigation bar's top, not the
// page's.
bool DavedInternetBrowser::checkMouseScroll(int x, int y, int dx, int dy) {
    GOGI_DavedWindow* main = m_windows[WINDOW_MAIN];
    int scrollX = 0, scrollY = 0, documentWidth = 0, documentHeight = 0;
    if (op_get_scroll_position(main, &scrollX, &scrollY) != 0 || op_get_document_size(main, &documentWidth, &documentHeight) != 0)
        return false;
    const GOGI_Rect& m = m_rects[WINDOW_MAIN];
    const GOGI_Rect& n = m_rects[WINDOW_NAVIGATION];
    int vertical = 0, horizontal = 0;
    if (y >= m.y + m.height - 29 && dy > 0 && documentHeight >= m.height + scrollY + dy)
        vertical = 100;
    else if (y <= n.y + 19 && dy < 0)
        vertical = -100;
    if (x >= m.x + m.width - 24 && dx > 0 && documentWidth >= m.width + scrollX + dx)
        horizontal = 100;
    else if (x <= m.x + 24 && dx < 0)
        horizontal = -100;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("pointer at %d,%d moving %d,%d: page scrolled %d,%d of %d x %d, step %d,%d\n", x, y, dx, dy, scrollX,
                              scrollY, documentWidth, documentHeight, horizontal, vertical));
    if (vertical == 0 && horizontal == 0) return false;
    // Positions are kept from going below zero: at scroll position 40 a step of -100 leads to 0.
    // True means a scroll was queued, not that it has happened.
    return m_processor.sendCommand(
        new ScrollInDocumentCommand(m_processor, main, std::max(0, scrollX + horizontal), std::max(0, scrollY + vertical)));
}

GOGI_Rect DavedInternetBrowser::keyboardOpened(const GOGI_Rect& field, const void* keyboard) {
    // With the keyboard of another field still open (its end comes a slice later) the window
    // stays where that one moved it, and there the engine saw this field.
    if (!m_keyboardOpen) m_mainAt = m_rects[WINDOW_MAIN];
    m_keyboardOpen = true;
    // Remembered so that the late end of a replaced keyboard can be told from the end of this one
    // in keyboardClosed.
    m_keyboard = keyboard;
    GOGI_Rect shown = keyboardIMEUpdate(field);
    // The page has the focus until the keyboard's own window shows and takes it; a later move
    // of the field leaves it there (the page would take the keyboard's keys).
    if (m_windows[WINDOW_MAIN]) op_set_focus(m_windows[WINDOW_MAIN]);
    return shown;
}

// The field must show beside the keyboard: the page moves left so that the field begins 50 pixels
// in (as far as 570), and up when the field lies below the window or under the keyboard's panel
// ("KEYBOARD_DIALOG_RECT" of the theme, on the plane) or above the window. Up is first a scroll of
// the document, as far as it goes on; what the document cannot give moves the window itself.
GOGI_Rect DavedInternetBrowser::keyboardIMEUpdate(const GOGI_Rect& field) {
    GOGI_DavedWindow* main = m_windows[WINDOW_MAIN];
    if (!m_keyboardOpen || !main) return field;
    const GOGI_Rect& m = m_rects[WINDOW_MAIN];
    // The engine tells the field where the window is now; the rules take it where the window
    // would be at its own place.
    const int fieldX = field.x - m_mainAt.x + m.x, fieldY = field.y - m_mainAt.y + m.y;
    // A field at 400 in a page at 0 gives -350 and shows at 50; one at 700 would need -650, is
    // held at -570 and shows at 130. A field left of 50 moves nothing, as the page never goes
    // right.
    const int x = std::max(-570, std::min(0, m.x + 50 - fieldX));
    int y = m.y, scrolled = 0;
    const int rise = fieldRise(fieldY, field.height);
    int scrollX = 0, scrollY = 0, documentWidth = 0, documentHeight = 0, zoom = 100;
    if (rise != 0 && op_get_scroll_position(main, &scrollX, &scrollY) == 0 &&
        op_get_document_size(main, &documentWidth, &documentHeight) == 0 && op_get_zoom(main, &zoom) == 0 && zoom > 0) {
        // Scroll positions are in the page's own pixels, the field in the screen's.
        const int lowest = std::max(0, documentHeight - m.height * 100 / zoom);
        const double step = rise * 100.0 / zoom;
        // Rounded away from zero so that the field is not left a pixel short: a rise of 25 at zoom
        // 150 is 16.7 page pixels and becomes 17.
        const int wanted = scrollY + int(rise > 0 ? std::ceil(step) : std::floor(step));
        // A page already scrolled past the computed end is not pulled back by a field that has to
        // go up, hence the larger of the two as upper limit.
        const int to = std::max(0, std::min(std::max(lowest, scrollY), wanted));
        if (to != scrollY) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("keyboard: page scrolled to %d for the field\n", to));
            m_processor.sendCommand(new ScrollInDocumentCommand(m_processor, main, scrollX, to));
        }
        scrolled = (to - scrollY) * zoom / 100;
        // Example at zoom 100: the field must rise 208 but the document has only 100 left to
        // scroll, so the window at y 60 goes up by the other 108, to -48. For a negative rise only
        // the document scrolls and the window is not moved down.
        const int left = rise - scrolled;
        if (left > 0) y = m.y - left;
    } else if (rise > 0) {
        // The scroll position, size or zoom could not be read, so the window alone makes the whole
        // move.
        y = m.y - rise;
    }
    if (x != m_mainAt.x || y != m_mainAt.y)
        trace_output(&s_tracer, 3, 1, 0, trace_string("keyboard: page window at %d,%d\n", x, y));
    op_set_window_rect(main, x, y, m.width, m.height);
    // Kept in step with the rectangle just set, because the next field position is converted from
    // it.
    m_mainAt.x = x;
    m_mainAt.y = y;
    // A page moved up can reach into the bar's area, so the bar is put above it again.
    if (m_windows[WINDOW_NAVIGATION]) op_raise_window(m_windows[WINDOW_NAVIGATION]);
    // Where the field will be after both moves, for placing the keyboard's display. In the example
    // a field at y 560 ends at -48 + 560 - 60 - 100 = 352. The queued scroll is counted as already
    // done.
    return GOGI_Rect{x + fieldX - m.x, y + fieldY - m.y - scrolled, field.width, field.height};
}

// Returns how far the field must go up, negative for down, 0 when it already fits with 8 pixels to
// spare. With a page from 60 to 660, a keyboard at 400 and a field 40 high, the lowest top is 352,
// so a field at 560 gives 208.
int DavedInternetBrowser::fieldRise(int top, int height) const {
    const GOGI_Rect& m = m_rects[WINDOW_MAIN];
    const int margin = 8;
    int bottom = m.y + m.height;
    GOGI_Rect keyboard = {};
    // The panel limits the room only if its top lies inside the page; otherwise, or without the
    // theme's key, the page's own lower edge counts.
    if (readRect("KEYBOARD_DIALOG_RECT", keyboard) && keyboard.y > m.y && keyboard.y < bottom) bottom = keyboard.y;
    const int highest = m.y + margin, lowest = bottom - margin - height;
    if (top > lowest) return top - std::max(lowest, highest);  // a field taller than the room shows its top
    if (top < highest) return top - highest;
    return 0;
}

void DavedInternetBrowser::keyboardClosed(const void* keyboard) {
    if (!m_keyboardOpen || keyboard != m_keyboard) return;  // a keyboard replaced meanwhile
    const GOGI_Rect& m = m_rects[WINDOW_MAIN];
    // Only the window goes back to its place. A scroll made for the field stays.
    if (m_windows[WINDOW_MAIN]) op_set_window_rect(m_windows[WINDOW_MAIN], m.x, m.y, m.width, m.height);
    m_mainAt = m;
    m_keyboardOpen = false;
}

bool DavedInternetBrowser::pageTitle(std::string& title) {
    char text[1024];
    if (op_get_title(m_windows[WINDOW_MAIN], text, int(sizeof text)) != 0) return false;
    title = text;
    return true;
}

// Refuses local pages. The record holds pointers, not copies: the title lives in a buffer that the
// next call on the same thread overwrites, and the address may point into m_currentUrl, so the
// record must be used up before either changes.
bool DavedInternetBrowser::generateBookmarkData(const char* url, GOGI_BookmarkData* out) {
    if (!out || isFileUrl(m_currentUrl.c_str())) return false;
    *out = GOGI_BookmarkData();
    static thread_local std::string title;
    out->url = url ? url : m_currentUrl.c_str();
    out->title = pageTitle(title) ? title.c_str() : nullptr;
    out->kind = GOGI_BOOKMARK_PAGE;
    return true;
}

bool DavedInternetBrowser::generateFolderData(const char* title, GOGI_BookmarkData* out) {
    if (!out) return false;
    *out = GOGI_BookmarkData();
    // Only the pointer is stored, so the caller's title must outlive the record.
    out->title = title;
    return true;
}

bool DavedInternetBrowser::getRootBookmarkItem(BookmarkItem** out) { return op_bookmark_get_root_folder(out) == 0; }

// Status 1 means that there is no child: it gives true with a null item, while false is kept for
// real failures. The loops over a folder rely on this to end on null, and getNextBookmarkItem
// follows the same rule.
bool DavedInternetBrowser::getFirstBookmarkItem(BookmarkItem* folder, BookmarkItem** out) {
    int status = op_bookmark_get_first_child(folder, out);
    if (status == 1 && out) *out = nullptr;
    return status == 0 || status == 1;
}

bool DavedInternetBrowser::getNextBookmarkItem(BookmarkItem* item, BookmarkItem** out) {
    int status = op_bookmark_get_next(item, out);
    if (status == 1 && out) *out = nullptr;
    return status == 0 || status == 1;
}

bool DavedInternetBrowser::getBookmarkItemData(BookmarkItem* item, GOGI_BookmarkData* out) {
    return op_bookmark_get_data(item, out) == 0;
}

void DavedInternetBrowser::bookmarksUpdated() {
    // Works on a copy, because a call-back may register or unregister objects and so invalidate an
    // iteration over the live list.
    std::vector<Entry> entries = m_entries;
    for (const Entry& entry : entries)
        if (entry.callbacks.bookmarksUpdated) entry.callbacks.bookmarksUpdated(entry.obj);
}

bool DavedInternetBrowser::addBookmarkItem(GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** created) {
    if (op_bookmark_add(data, parent, created) != 0) return false;
    bookmarksUpdated();
    return true;
}

void DavedInternetBrowser::deleteThumbnail(const char* name) const {
    if (!name || !*name || isPredefined(name)) return;
    // Only a plain file name of the thumbnails folder.
    if (std::strchr(name, '/') || std::strcmp(name, "..") == 0) return;
    std::remove(convertThumbnailFileNameToPath(name).c_str());
}

bool DavedInternetBrowser::removeBookmarkItem(BookmarkItem* item) {
    GOGI_BookmarkData data = {};
    // The thumbnail's name is read while the item still exists; after the removal it could no
    // longer be found.
    if (op_bookmark_get_data(item, &data) == 0) deleteThumbnail(data.thumbnail);
    if (op_bookmark_remove(item) != 0) return false;
    bookmarksUpdated();
    return true;
}

// Looks through the root's direct children for the folder by its kind, not its title. The output
// is null whenever false is returned, which covers both a missing folder and a failed read.
bool DavedInternetBrowser::getSpeedDialFolder(BookmarkItem** out) {
    if (!out) return false;
    *out = nullptr;
    BookmarkItem* root = nullptr;
    BookmarkItem* item = nullptr;
    if (!getRootBookmarkItem(&root) || !getFirstBookmarkItem(root, &item)) return false;
    while (item) {
        GOGI_BookmarkData data = {};
        if (!getBookmarkItemData(item, &data)) return false;
        if (data.kind == GOGI_BOOKMARK_SPEEDDIAL_FOLDER) {
            *out = item;
            return true;
        }
        if (!getNextBookmarkItem(item, &item)) return false;
    }
    return false;
}

// Checks the root's direct children only, so an address held just inside a folder, the speed
// dial's included, does not count. The comparison is exact.
bool DavedInternetBrowser::isCurrentURLBookmarked() {
    BookmarkItem* root = nullptr;
    BookmarkItem* item = nullptr;
    if (!getRootBookmarkItem(&root) || !getFirstBookmarkItem(root, &item)) return false;
    while (item) {
        GOGI_BookmarkData data = {};
        if (getBookmarkItemData(item, &data) && data.url && m_currentUrl == data.url) return true;
        if (!getNextBookmarkItem(item, &item)) return false;
    }
    return false;
}

std::string DavedInternetBrowser::getNextThumbnailFilePath() const {
    // The time in seconds; a second thumbnail within the same second takes the next number, so
    // that it does not overwrite the first.
    long now = long(std::time(nullptr));
    // Example: if the last name was 1000.png and the clock still says 1000, the next is 1001.png.
    // Comparing with less or equal also covers a clock that was set back. The result is a bare
    // file name, to which convertThumbnailFileNameToPath adds the folder.
    if (now <= m_lastThumbnailTime) now = m_lastThumbnailTime + 1;
    m_lastThumbnailTime = now;
    return std::to_string(now) + ".png";
}

std::string DavedInternetBrowser::convertThumbnailFileNameToPath(const char* name) {
    const char* dir = std::getenv("DAVED_DIR");
    return std::string(dir ? dir : "") + "/htmlui/thumbnails/" + (name ? name : "");
}

// Replaces the site in one slot with the current page, then draws and saves its thumbnail. Once
// the bookmark is set, false means only that the picture is missing: the slot has already changed.
bool DavedInternetBrowser::addCurrentPageToSpeedDial(int slot) {
    if (slot < 0 || slot >= SPEEDDIAL_SLOTS || isFileUrl(m_currentUrl.c_str())) return false;
    BookmarkItem* folder = nullptr;
    BookmarkItem* item = nullptr;
    if (!getSpeedDialFolder(&folder) || !getFirstBookmarkItem(folder, &item)) return false;
    // Walks to the slot by position, so the order of the items in the folder is the order of the
    // slots. A folder that ends sooner leaves a null item, refused below.
    for (int i = 0; i < slot && item; ++i)
        if (!getNextBookmarkItem(item, &item)) return false;
    if (!item) return false;
    GOGI_BookmarkData data = {};
    std::string title;
    if (!getBookmarkItemData(item, &data) || !pageTitle(title)) return false;
    deleteThumbnail(data.thumbnail);
    std::string url = m_currentUrl, name = getNextThumbnailFilePath();
    // Starts from the old record so that fields not set here keep their values. The strings it
    // points to are locals and must live until the store call below is done.
    GOGI_BookmarkData changed = data;
    changed.url = url.c_str();
    changed.title = title.c_str();
    changed.thumbnail = name.c_str();
    if (op_bookmark_set_data(item, &changed) != 0) return false;
    bookmarksUpdated();
    GOGI_Thumbnail* thumbnail = nullptr;
    if (op_create_smart_thumbnail(m_windows[WINDOW_MAIN], THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, &thumbnail) != 0) return false;
    const unsigned char* bytes = nullptr;
    size_t length = 0;
    bool written = false;
    if (op_get_thumbnail_buffer_png(thumbnail, &bytes, &length) == 0) {
        std::string path = convertThumbnailFileNameToPath(name.c_str());
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(bytes, 1, length, file) == length;
            // Closing writes out what is still buffered, so a full disk may show only here. It has
            // to run even after a short write, hence its place before the check of written.
            written = std::fclose(file) == 0 && written;
            // A half-written picture is removed: checkSpeedDialItems tests only whether the file
            // opens and would accept it.
            if (!written) std::remove(path.c_str());
        }
    }
    op_release_thumbnail_buffer(thumbnail);
    trace_output(&s_tracer, 3, 1, 0, trace_string("speed dial %d: %s%s\n", slot, url.c_str(), written ? "" : " (no thumbnail)"));
    return written;
}

// Brings the speed dial to a usable state: finds or adds the folder, fills it up to nine items,
// then gives the default site to slots that need it. It runs at construction and after clearing,
// and a further run leaves intact slots alone.
void DavedInternetBrowser::checkSpeedDialItems() {
    BookmarkItem* folder = nullptr;
    if (!getSpeedDialFolder(&folder)) {
        // A store written before the speed dial existed keeps its items and gets the folder
        // after them.
        GOGI_BookmarkData dial = {nullptr, "Speed dial", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_SPEEDDIAL_FOLDER};
        if (op_bookmark_add(&dial, nullptr, &folder) != 0 || !folder) {
            trace_output(&s_tracer, 1, 1, 0, trace_string("no speed dial folder could be added\n"));
            return;
        }
    }
    std::vector<BookmarkItem*> slots;
    BookmarkItem* item = nullptr;
    if (!getFirstBookmarkItem(folder, &item)) return;
    // Items after the ninth are neither counted nor changed.
    while (item && slots.size() < size_t(SPEEDDIAL_SLOTS)) {
        slots.push_back(item);
        if (!getNextBookmarkItem(item, &item)) return;
    }
    while (slots.size() < size_t(SPEEDDIAL_SLOTS)) {
        GOGI_BookmarkData empty = {"", nullptr, nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
        BookmarkItem* added = nullptr;
        if (op_bookmark_add(&empty, folder, &added) != 0 || !added) return;
        slots.push_back(added);
    }
    for (int i = 0; i < SPEEDDIAL_SLOTS; ++i) {
        GOGI_BookmarkData data = {};
        if (!getBookmarkItemData(slots[size_t(i)], &data)) continue;
        const std::pair<std::string, std::string>& preset = m_defaults[size_t(i)];
        // A slot without an address takes its default. One that already holds the default address
        // is left alone without looking for its picture.
        bool useDefault = !data.url || !*data.url;
        if (!useDefault && preset.first != data.url) {
            // Any other site keeps its slot only if its thumbnail file can be opened; without it
            // the slot goes back to the default site.
            FILE* file = data.thumbnail ? std::fopen(convertThumbnailFileNameToPath(data.thumbnail).c_str(), "rb") : nullptr;
            if (file) std::fclose(file);
            useDefault = file == nullptr;
        }
        if (!useDefault) continue;
        GOGI_BookmarkData changed = data;
        changed.url = preset.first.c_str();
        changed.title = preset.first.c_str();
        changed.thumbnail = preset.second.c_str();
        changed.kind = GOGI_BOOKMARK_PAGE;
        op_bookmark_set_data(slots[size_t(i)], &changed);
    }
}

// Goes through at most 500 history entries and collects hosts that fit the typed text. The array
// is allocated with new[] and passes to the caller; without a match the result is null and count
// 0.
char** DavedInternetBrowser::getURLSuggestionsFromHistory(const char* typed, int& count) {
    count = 0;
    int n = std::min(getHistoryCount(), 500);
    if (n <= 0 || !typed) return nullptr;
    std::vector<std::string> found;
    size_t typedLength = std::strlen(typed);
    for (int i = 0; i < n && found.size() < size_t(MAX_SUGGESTIONS); ++i) {
        char url[1024];
        int urlLength = int(sizeof url);
        if (!getGlobalHistory(i, url, &urlLength, nullptr, nullptr, nullptr, nullptr)) break;
        size_t length = std::strlen(url);
        // The length test comes first because the lengths are unsigned: below 6 the subtraction
        // would wrap round, and the code after it reads from position 7.
        if (length < 8 || typedLength >= length - 6 || isFileUrl(url)) continue;
        const char* slash = std::strchr(url + 7, '/');
        if (!slash) continue;
        std::string before(url, size_t(slash - url));
        if (before.find(typed) == std::string::npos) continue;
        std::string host(url + 7, size_t(slash - (url + 7)));
        // "https://" addresses: the host begins after the scheme's separator.
        size_t separator = before.find("://");
        if (separator != std::string::npos) host = before.substr(separator + 3);
        if (length >= 12 && host.compare(0, 4, "www.") == 0) host.erase(0, 4);
        if (host.empty()) continue;
        bool again = std::any_of(found.begin(), found.end(), [&](const std::string& s) { return s.compare(0, host.size(), host) == 0; });
        if (!again) found.push_back(host);
    }
    if (found.empty()) return nullptr;
    char** result = new char*[found.size()];
    // The collected strings end with this method, so each one is copied for the caller.
    for (size_t i = 0; i < found.size(); ++i) result[i] = DavedDialogWindow::copyString(found[i].c_str());
    count = int(found.size());
    return result;
}
