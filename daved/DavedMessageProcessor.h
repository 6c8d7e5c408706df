// The owner of the browser engine and its HbbTV add-on: two command threads ("Daved Command
// Thread", on which every engine call is made, and "Daved Notification Thread", on which the
// listeners hear of applications), the engine's start-up and shutdown, the timer-paced slice loop,
// the screen pushed into the OSD's browser plane, keys, application control and the engine's
// notifications. One per program (getInstance); the browser core owns it.
#ifndef DAVED_DAVEDMESSAGEPROCESSOR_H
#define DAVED_DAVEDMESSAGEPROCESSOR_H

#include "daved/AnyWebBrowserEventListener.h"
#include "daved/WebBrowserTypes.h"
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"
#include "porting/media/zaz_osd.h"
#include "utilities/PrioritisedCommandThread.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class AnyCommand;
class AnyWebBrowserProgressIndicator;
class AnyWebBrowserUserAgentProvider;
class AnyWebBrowserInternetStatusProvider;

class AitSection;
class AnyHbbChannelInfoSource;
class DavedVozedObjectFactory;
class DavedInternetBrowser;
class DavedMouseController;
class DavedDownloadManager;
class DavedPointer;
class DavedHtmlTheme;

class DavedMessageProcessor {
public:
    enum BrowserMode { BROWSER_MODE_HBBTV = 0, BROWSER_MODE_INTERNET = 1 };
    enum { SLICES_PER_COMMAND = 99, SCREEN_INTERVAL_MS = 50 };

    static DavedMessageProcessor* getInstance();
    // Deletes the singleton (the browser core, when it is destroyed).
    static void destroyInstance();
    static DavedMessageProcessor* existingInstance();

    bool initialise(AnyWebBrowserProgressIndicator* indicator, AnyWebBrowserUserAgentProvider* userAgentProvider,
                    AnyWebBrowserInternetStatusProvider* internetStatusProvider);
    bool isInitialized() const { return m_initialised.load(); }
    // The step of the last initialise() that failed (null when none did).
    const char* failedStep() const { return m_failedStep; }

    bool sendCommand(AnyCommand* command);
    bool sendNotificationCommand(AnyCommand* command);
    bool startBrowser() { return runSlice(); }
    bool stopBrowser();
    bool finalise();
    void terminateCommandThreads();

    // Slices and the screen (command thread).
    bool runSlice();
    void setTimeout(int ms);
    void timeout();
    void updateScreen();
    bool isInSlice() const { return m_inSlice; }
    void setScreenInvalid(bool invalid) { m_screenInvalid = invalid; }

    // Engine access (command thread).
    GOGI_Daved* getDavedAPI() const { return m_engine; }
    int getPlaneWidth() const { return m_planeWidth; }
    int getPlaneHeight() const { return m_planeHeight; }
    void* getPlaneBuffer() const { return m_planeBuffer; }
    WebBrowserAppType getCurrentAppType() const { return m_currentAppType.load(); }
    int getRunningAppCount() const { return m_runningApps.load(); }
    bool isTeletextAvailable() const { return m_teletextOrgId.load() != 0; }
    bool hasInternetBrowser() const { return m_internetBrowser.load() != nullptr; }
    DavedInternetBrowser* getInternetBrowser() const { return m_internetBrowser.load(); }
    DavedDownloadManager* getDownloadManager() const { return m_downloadManager.get(); }

    // The HTML theme (read at the end of initialise; only read afterwards, any thread).
    const char* getLayoutValue(const char* name) const;
    quolt::String convertLayoutFileNameToURL(const char* name) const;
    bool hasTheme() const { return m_theme != nullptr; }
    const DavedHtmlTheme& theme() const { return *m_theme; }
    // Reads the theme of DAVED_DIR again (initialise does; the tests with their folders).
    bool initializeHTMLUI();

    // The open internet browser (command thread, run by their commands).
    bool createInternetBrowser();
    bool destroyInternetBrowser();
    // The pointer (mouse reader thread or command thread).
    void updateCursor(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event);
    void onMouseLinkHover(const char* text);
    DavedPointer& pointer() { return *m_pointer; }
    bool isPointerCaptured() const { return m_pointerCaptured.load(); }
    // The remote's key that switches the open browser's arrows between the pointer and the
    // page's links ("info"); a mouse packet gives the pointer back to the arrows.
    enum { POINTER_TOGGLE_KEY = 32 };
    // Pointer mode on or off: off hides the pointer and the arrows and select go to the page.
    void setPointerCaptured(bool captured);
    // A packet of the mouse reader (reader thread): the pointer takes the arrows again, then moves.
    void onMouseReport(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event);
    // The dialog manager's count changed (command thread): while a dialog page is open it takes
    // the keys and the pointer is hidden; the last one closed shows the pointer again.
    void onDialogCountChanged(int count);
    AnyWebBrowserUserAgentProvider* getUserAgentProvider() const { return m_userAgentProvider; }
    BrowserMode getBrowserMode() const { return BrowserMode(m_browserMode); }
    GOGI_DavedWindow* getMainWindow() const { return m_mainWindow; }
    GOGI_DavedWindow* requestExternalGogiWindow();
    bool releaseExternalGogiWindow(GOGI_DavedWindow* window);
    int getGogiDavedWindowIdentifier(GOGI_DavedWindow* window);
    bool requestGogiWindow(GOGI_DavedWindow** window, uintptr_t* created);
    void releaseGogiWindow(GOGI_DavedWindow* window);
    void showBrowserWindow();
    void hideBrowserWindow();
    void setUserAgentString(const quolt::String& ua);
    bool setHTTPAcceptLanguage(const quolt::String& language);
    void enableSpatialNavigation(bool on);
    void executeCustomScript(const char* script);
    void getCookieList();
    // False when the engine's data could not be cleared (the files go all the same).
    bool onClearPrivateData();
    bool connectToDragonFlyServer(const char* address);
    bool onMouseEvent(GOGI_MOUSE_EVENT event, int x, int y, GOGI_MOUSE_BUTTON button, int pressed);
    bool scrollInDocument(GOGI_DavedWindow* window, int x, int y);

    // Keys (command thread).
    bool handleKeyPress(hbb::KeyCode code);
    bool isDavedSupportedKey(int key) const;
    bool isLastKeySentFromRC() const { return m_lastKeyCode.load() < hbb::KEY_FIRST_KEYBOARD; }

    // Listeners (any thread).
    bool registerListener(AnyWebBrowserEventListener* listener);
    bool deregisterListener(AnyWebBrowserEventListener* listener);
    // Tells every listener, under the listener mutex.
    void tellListeners(void (*tell)(AnyWebBrowserEventListener&, void*), void* datum);

    // Application reports (command thread).
    void applicationCreated(const quolt::String& url, WebBrowserAppType type);
    void applicationDestroyed(bool creationError, uintptr_t* data);
    void applicationDocDone(const quolt::String& text);
    void applicationHostChanged(const quolt::String& text);
    void applicationContentError(int code);
    void browserInitDone();
    void onNotifyPortalMode(bool on);
    void onNotifyAppContentError(int code);  // notification thread
    void handleProgressIndicatorAction(int action);
    void setUserAgentForUrl(const char* url);

    // Application control (command thread).
    bool createApplication(const quolt::String& url);
    bool terminateCurrentApplication();
    void onServiceSelected(int channelId, int tunerIndex, int status);
    // Sends one AIT section (with data) or the empty AIT (without) to the add-on as event 0.
    // One AIT section for the add-on; aitChannel is the channel the hub took the AIT on (-1 when
    // unknown).
    void onAitUpdate(const AitSection* section, bool withData, int aitChannel = -1);
    // The source of channel records for AIT updates (null: none, updates are dropped).
    void setChannelInfoSource(AnyHbbChannelInfoSource* source) { m_channelInfo.store(source); }
    bool suspendHbbTv();
    bool resumeHbbTv();
    void setHbbTvEnabled(bool on);
    void notifyBroadbandStatus(bool connected);
    // The add-on's AIT hooks (command thread): set the invalidated flag (clearing completed) or
    // the completed flag; true.
    bool hbbtvAitInvalidate();
    bool hbbtvAitCompleted();
    // A carousel file the add-on waits for has arrived (event 5, data its handle): sent to the
    // add-on with the handle in word 0, unless the add-on has closed the file meanwhile.
    void onFileStatusChanged(int event, void* data);
    void setTeletextApplication(unsigned orgId, unsigned appId, const quolt::String& first, const quolt::String& second);
    void onStartTeletext();
    void onStopTeletext();
    void onHistoryBack();
    bool isHbbTvSuspended() const { return m_hbbTvSuspended; }
    bool isHbbTvEnabled() const { return m_hbbTvEnabled; }
    bool isPendingTerminate() const { return m_pendingTerminate; }
    void clearPendingTerminate() { m_pendingTerminate = false; }
    void setCurrentAppType(WebBrowserAppType type) { m_currentAppType.store(type); }

    // For the tests: the clock of the screen pushes and the pointer (ZIDAD_Time by default) and of
    // the arrows' steps (the timers' clock by default), and the screen push count.
    void setClockForTest(uint32_t (*clock)()) { m_clock = m_keyClock = clock; }
    unsigned screenUpdates() const { return m_screenUpdates.load(); }
    // The screen pushes so far and the bounding box of the rectangles flushed since the last call
    // (width 0 when none), for the console.
    void takeFlushedArea(unsigned& pushes, GOGI_Rect& flushed);
    // Keeps the command thread busy for ms (a console test of the key wait); false when refused.
    bool holdCommandThread(unsigned ms);
    unsigned sliceTimer() const { return m_sliceTimer; }

    static int flushCallback(const GOGI_Rect* rects, int count, GOGI_Screen* screen);

private:
    DavedMessageProcessor();
    ~DavedMessageProcessor();
    bool initializeGraphics();
    bool initializeGOGI();
    bool initializeDaved();
    bool initialiseHbbTv();
    bool createWindow();
    bool sendAddOnEvent(int event, uintptr_t* record);
    uintptr_t* newRecord();
    bool fail(const char* step);
    // At the end: the mouse reader and the pointer timer of an open browser stop calling here.
    void releaseInternetBrowserCallers();

    GOGI_DavedWindow* m_mainWindow;
    GOGI_Screen* m_screen;
    DAVED_HbbTvWindow* m_hbbTvWindow;
    ZAZ_OsdPlaneHandle m_browserPlane;
    void* m_planeBuffer;
    int m_planeWidth;
    int m_planeHeight;
    int m_bytesPerPixel;
    unsigned m_sliceTimer;
    ZidadMutex m_sendMutex;
    GOGI_Daved* m_engine;
    bool m_screenInvalid;
    int m_browserMode;
    int m_lastChannelId;
    int m_lastTunerIndex;
    bool m_aitInvalidated;
    bool m_channelStored;  // onServiceSelected has stored a channel
    std::atomic<AnyHbbChannelInfoSource*> m_channelInfo;
    bool m_aitCompleted;
    bool m_inSlice;
    std::atomic<bool> m_initialised;
    bool m_hbbTvSuspended;
    // The broadband state last reported (-1 none yet, 0 not connected, 1 connected); command thread.
    int m_broadbandState = -1;
    bool m_hbbTvEnabled;
    quolt::String m_userAgent;
    std::atomic<unsigned> m_teletextOrgId;
    unsigned m_teletextAppId;
    quolt::String m_teletextFirst;
    quolt::String m_teletextSecond;
    quolt::String m_currentUrl;
    AnyWebBrowserProgressIndicator* m_progressIndicator;
    AnyWebBrowserUserAgentProvider* m_userAgentProvider;
    ZidadMutex m_listenerMutex;
    std::vector<AnyWebBrowserEventListener*> m_listeners;
    bool m_pendingTerminate;
    std::atomic<int> m_runningApps;
    std::atomic<WebBrowserAppType> m_currentAppType;
    std::atomic<int> m_lastKeyCode;
    int m_progressState;
    PrioritisedCommandThread m_notificationThread;
    PrioritisedCommandThread m_commandThread;
    const char* m_failedStep;
    uint32_t (*m_clock)();
    // The arrows' 250 ms rule follows the timers' clock, which a test may hold
    // ("timers_hold"), so that presses it sends one after another count as quick ones however
    // loaded the machine is.
    uint32_t (*m_keyClock)();
    uint32_t m_lastScreenUpdate;
    std::atomic<unsigned> m_screenUpdates;
    std::mutex m_flushedLock;
    GOGI_Rect m_flushed;
    unsigned m_screenshotNumber;
    std::unique_ptr<DavedVozedObjectFactory> m_objectFactory;
    std::unique_ptr<DavedHtmlTheme> m_theme;
    std::unique_ptr<DavedPointer> m_pointer;
    std::unique_ptr<DavedDownloadManager> m_downloadManager;
    std::unique_ptr<DavedMouseController> m_mouseController;
    // Written on the command thread; the UI asks whether it exists.
    std::atomic<DavedInternetBrowser*> m_internetBrowser{nullptr};
    std::atomic<bool> m_pointerCaptured{false};
    bool initializeMouseGraphics();
    void movePointerByKey(int key);
    int m_lastArrowKey = -1;
    uint32_t m_lastArrowTime = 0;
    int m_arrowStep = 5;
};

#endif
