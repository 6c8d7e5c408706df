// The open internet browser: three engine windows (the navigation bar, the page, the status bar)
// at the theme's rectangles, the bar pages driving it through the browser plug-ins, page events
// reported back to the plug-ins' call-backs, remote keys turned into zoom, history and spatial
// navigation, the page scrolled when the pointer reaches its edge and moved out of the on-screen
// keyboard's way; bookmarks, the speed dial and address suggestions from the history.
//
// Made and deleted by the message processor (createInternetBrowser / destroyInternetBrowser);
// used only on the browser command thread, so it has no lock.
#ifndef DAVED_DAVEDINTERNETBROWSER_H
#define DAVED_DAVEDINTERNETBROWSER_H

#include "daved/PluginExports.h"
#include "platform/browser/engine/DavedEngine.h"

#include <string>
#include <utility>
#include <vector>

class DavedMessageProcessor;

class DavedInternetBrowser {
public:
    enum { WINDOW_NAVIGATION = 0, WINDOW_MAIN = 1, WINDOW_STATUSBAR = 2, WINDOW_COUNT = 3 };
    enum { SPEEDDIAL_SLOTS = 9, THUMBNAIL_WIDTH = 246, THUMBNAIL_HEIGHT = 128, MAX_SUGGESTIONS = 9 };

    explicit DavedInternetBrowser(DavedMessageProcessor& processor);
    ~DavedInternetBrowser();

    bool showBrowser();

    // Navigation of the page window.
    bool openURL(const char* url);
    bool stop();
    bool back();
    bool forward();
    bool reload();
    const char* getCurrentURL() const { return m_currentUrl.c_str(); }

    // The browser's own pages (custom dialog windows), opened after the current slice.
    bool showAddBookmarkDialogWindow();
    bool showBookmarkDialogWindow();
    bool showHistoryDialogWindow();
    bool showZoomDialogWindow();
    bool showAddSpeeddialDialogWindow();
    bool openAddressEntryDialog();
    bool openSettingsDialog();
    bool openQuickMenu();

    // History and private data.
    int getHistoryCount();
    bool getGlobalHistory(int index, char* url, int* urlLength, char* title, int* titleLength, long* lastAccess,
                          long* popularity);
    bool clearHistory();
    bool clearCookies();
    bool clearAllBrowserData();

    // Zoom: step 0 resets to 100 %; otherwise the current zoom plus step, refused outside 10 to 500.
    bool setZoom(int step);
    bool showTooltip();
    bool hideTooltip();

    bool registerPluginCallbacks(jsplugin_obj* obj, const DavedInternetBrowserCallbacks& callbacks);
    bool unregisterPluginCallbacks(jsplugin_obj* obj);

    // Engine notifications, offered before the processor's own treatment: true when taken, with
    // the engine's answer in result.
    bool handleNotification(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data,
                            int& result);
    // A notification taken above, after the slice (the command holds copies of its texts).
    void handleDeferredNotification(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, const GOGI_EventData& data,
                                    const std::string& text1, const std::string& text2);

    bool handleKeyPress(GOGI_KEY_SYM key);
    bool checkMouseScroll(int x, int y, int dx, int dy);

    // The field of the page (on the plane, where the engine saw it): the page moves so that it
    // shows beside the keyboard; returns where the field will show. keyboard: the one that opened
    // (a field focused while another's keyboard is open replaces it: only the newest one's end
    // brings the page back).
    GOGI_Rect keyboardOpened(const GOGI_Rect& field, const void* keyboard);
    GOGI_Rect keyboardIMEUpdate(const GOGI_Rect& field);
    void keyboardClosed(const void* keyboard);

    // Bookmarks, speed dial and suggestions.
    bool generateBookmarkData(const char* url, GOGI_BookmarkData* out);
    bool generateFolderData(const char* title, GOGI_BookmarkData* out);
    bool getRootBookmarkItem(BookmarkItem** out);
    bool getFirstBookmarkItem(BookmarkItem* folder, BookmarkItem** out);
    bool getNextBookmarkItem(BookmarkItem* item, BookmarkItem** out);
    bool getBookmarkItemData(BookmarkItem* item, GOGI_BookmarkData* out);
    bool addBookmarkItem(GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** created);
    bool removeBookmarkItem(BookmarkItem* item);
    bool getSpeedDialFolder(BookmarkItem** out);
    bool isCurrentURLBookmarked();
    bool addCurrentPageToSpeedDial(int slot);
    void checkSpeedDialItems();
    // A new array of count new texts (delete[] each and the array), or null with count 0.
    char** getURLSuggestionsFromHistory(const char* typed, int& count);
    // A new thumbnail file name (the time in seconds, ".png"), and its path under DAVED_DIR.
    std::string getNextThumbnailFilePath() const;
    static std::string convertThumbnailFileNameToPath(const char* name);

    // The nine default speed-dial sites of the theme: {address, thumbnail name}.
    struct SpeedDialDefault {
        const char* url;
        const char* thumbnail;
    };
    static const SpeedDialDefault kSpeedDialDefaults[SPEEDDIAL_SLOTS];
    // The defaults in force: the theme's "speeddial.ini" when it lists nine, else the table.
    const std::vector<std::pair<std::string, std::string>>& speedDialDefaults() const { return m_defaults; }

    // For the tests and the console.
    GOGI_DavedWindow* getWindow(int index) const { return index >= 0 && index < WINDOW_COUNT ? m_windows[index] : nullptr; }
    const GOGI_Rect& getWindowRect(int index) const { return m_rects[index]; }
    int getFocusIndex() const { return m_focusIndex; }
    bool isKeyboardOpen() const { return m_keyboardOpen; }

    DavedInternetBrowser(const DavedInternetBrowser&) = delete;
    DavedInternetBrowser& operator=(const DavedInternetBrowser&) = delete;

private:
    struct Entry {
        jsplugin_obj* obj;
        DavedInternetBrowserCallbacks callbacks;
    };
    bool initializeWindows();
    bool readRect(const char* key, GOGI_Rect& rect) const;
    // How far up (screen pixels, negative: down) a field whose top lies at top of the plane, with
    // the page window at its own place, must move to show between the window's top and the
    // keyboard's panel.
    int fieldRise(int top, int height) const;
    bool openPage(const char* layoutKey, bool focusedParent);
    bool spatialNavigation(GOGI_KEY_SYM key);
    void bookmarksUpdated();
    void deleteThumbnail(const char* name) const;
    bool pageTitle(std::string& title);
    void loadSpeedDialDefaults();
    // The page window lets the video plane show through while the theme's video player page is
    // in it (the media player's picture under the page), and is opaque white for every other page.
    void showVideoUnderPlayerPage(const std::string& url);
    bool isHandedDownload(const std::string& url) const;

    DavedMessageProcessor& m_processor;
    std::string m_currentUrl;
    int m_focusIndex;
    GOGI_DavedWindow* m_windows[WINDOW_COUNT];
    GOGI_Rect m_rects[WINDOW_COUNT];
    std::vector<Entry> m_entries;
    bool m_keyboardOpen;
    GOGI_Rect m_mainAt;  // where the page window is while the keyboard moves it
    const void* m_keyboard;  // the keyboard that moves it (only compared)
    mutable long m_lastThumbnailTime;
    std::vector<std::pair<std::string, std::string>> m_defaults;
};

#endif
