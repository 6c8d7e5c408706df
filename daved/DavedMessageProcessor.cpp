/*
 * Runs the browser engine on one command thread and connects it to the graphics plane, the HbbTV
 * add-on and the application. Work arrives as queued commands; a slice command lets the engine
 * work, then sets a timer whose expiry queues the next one, so the engine keeps itself going. What
 * the engine draws reaches the display through the flush call-back, at a limited rate.
 * Initialisation builds plane, screen, engine and add-on in that order, since each needs the one
 * before, and finalising takes them down from the top. Listeners and command sending have locks of
 * their own.
 */
#include "daved/DavedMessageProcessor.h"

#include "daved/DavedVozedObjectFactory.h"
#include "platform/browser/media/OipfObjects.h"

#include "daved/AnyWebBrowserProgressIndicator.h"
#include "daved/AnyWebBrowserUserAgentProvider.h"
#include "daved/BrowserCommand.h"
#include "daved/DavedCertificateKeeper.h"
#include "daved/GogiCallbackHandler.h"
#include "daved/DavedDownloadManager.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedHtmlTheme.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMouseController.h"
#include "daved/DavedPointer.h"
#include "profile/ProfileAccessors.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <strings.h>

namespace {

QuoltTracer s_tracer("daved/msg_processor", false);

std::mutex g_instanceLock;
DavedMessageProcessor* g_instance = nullptr;

uint32_t systemClock() { return ZIDAD_Time(); }
// The timer service's clock (ZIDAD_Time while the service does not run).
uint32_t timerClock() {
    long long ms = 0;
    return QuoltTimerReadClock(&ms) ? uint32_t(ms) : ZIDAD_Time();
}

// The timer's call-back only queues a command, so the engine is not entered from the timer
// service.
void davedTimeoutHandler(void* processor) {
    DavedMessageProcessor* self = static_cast<DavedMessageProcessor*>(processor);
    self->sendCommand(new RunSliceCommand(*self));
}

// Steps named "absent" once: what later work brings.
void absentOnce(bool& said, const char* what) {
    if (said) return;
    said = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s: absent\n", what));
}

// The closing null marks the end: op_create_daved is given no count.
const char* const kFontFamilies[] = {"Tiresias",           "Tiresias",
                                     "Bitstream Vera Sans", "Bitstream Vera Serif",
                                     "Bitstream Vera Sans Mono", "Bitstream Vera Serif",
                                     nullptr};

// Compares the last four characters without regard to case, so "a.TTF" passes. The lower length
// limit keeps the pointer to the ending inside the name.
bool isFontName(const char* name) {
    static const char* const kEndings[] = {".ttf", ".otf", ".ttc", ".ac3", ".a3a", ".a3b", ".a3c", ".a3d", ".stf", ".ccc"};
    size_t length = std::strlen(name);
    if (length < 4 || length > 256) return false;
    for (const char* ending : kEndings)
        if (strcasecmp(name + length - 4, ending) == 0) return true;
    return false;
}

}  // namespace

DavedMessageProcessor* DavedMessageProcessor::getInstance() {
    std::lock_guard<std::mutex> hold(g_instanceLock);
    if (!g_instance) g_instance = new DavedMessageProcessor;
    return g_instance;
}

DavedMessageProcessor* DavedMessageProcessor::existingInstance() {
    std::lock_guard<std::mutex> hold(g_instanceLock);
    return g_instance;
}

// The pointer is cleared under the lock but the object is deleted outside it. The destructor waits
// for the command thread, and a command there that asks for the instance would block for ever if
// the lock were still held; this way it gets null.
void DavedMessageProcessor::destroyInstance() {
    DavedMessageProcessor* instance;
    {
        std::lock_guard<std::mutex> hold(g_instanceLock);
        instance = g_instance;
        g_instance = nullptr;
    }
    delete instance;
}

// Starts no thread and touches no engine; that is left to initialise. m_screenInvalid begins true
// so that the first permitted update draws.
DavedMessageProcessor::DavedMessageProcessor()
    : m_mainWindow(nullptr), m_screen(nullptr), m_hbbTvWindow(nullptr), m_browserPlane(nullptr), m_planeBuffer(nullptr),
      m_planeWidth(0), m_planeHeight(0), m_bytesPerPixel(4), m_sliceTimer(0), m_engine(nullptr), m_screenInvalid(true),
      m_browserMode(BROWSER_MODE_HBBTV), m_lastChannelId(0), m_lastTunerIndex(-1), m_aitInvalidated(false),
      m_channelStored(false), m_channelInfo(nullptr),
      m_aitCompleted(false), m_inSlice(true), m_initialised(false), m_hbbTvSuspended(false), m_hbbTvEnabled(true),
      m_teletextOrgId(0), m_teletextAppId(0), m_progressIndicator(nullptr), m_userAgentProvider(nullptr),
      m_pendingTerminate(false), m_runningApps(0), m_currentAppType(WEB_BROWSER_APP_BROADCAST), m_lastKeyCode(-1),
      m_progressState(1), m_failedStep(nullptr), m_clock(systemClock), m_keyClock(timerClock), m_lastScreenUpdate(0), m_screenUpdates(0),
      m_flushed{0, 0, 0, 0}, m_screenshotNumber(0) {
    m_sendMutex.initialise();
    m_listenerMutex.initialise();
}

DavedMessageProcessor::~DavedMessageProcessor() {
    // The timer is stopped first so that it queues no more slices, but destroyed only after the
    // threads have ended, because a slice still running there stops and starts it.
    if (m_sliceTimer) QuoltTimerStop(m_sliceTimer);
    // An open browser that no finalising closed goes on the command thread (the engine's) before
    // that thread ends: its windows are the engine's, its pointer timer and mouse reader call here.
    if (m_internetBrowser.load() && m_commandThread.isStarted() && !m_commandThread.isTerminated())
        sendCommand(new DestroyInternetBrowserCommand(*this));
    terminateCommandThreads();
    releaseInternetBrowserCallers();
    // The global pointer is cleared only if it still leads to this object's factory, and before
    // that factory is deleted.
    if (davedVozedObjectFactoryInstance() == m_objectFactory.get()) setDavedVozedObjectFactoryInstance(nullptr);
    m_objectFactory.reset();
    if (m_sliceTimer) QuoltTimerDestroy(m_sliceTimer);
    m_listenerMutex.terminate();
    m_sendMutex.terminate();
}

// Returns false so that a caller can leave with the same statement. Only the pointer is kept, so
// step must be a literal or live as long.
bool DavedMessageProcessor::fail(const char* step) {
    m_failedStep = step;
    trace_output(&s_tracer, 1, 1, 0, trace_string("initialisation failed: %s\n", step));
    return false;
}

// Threads, timer, factory, plane, screen and engine are each made only if they are missing, so a
// call after a failed one does not make them twice. Once initialised, a further call returns true
// and ignores its arguments.
bool DavedMessageProcessor::initialise(AnyWebBrowserProgressIndicator* indicator,
                                       AnyWebBrowserUserAgentProvider* userAgentProvider,
                                       AnyWebBrowserInternetStatusProvider*) {
    if (m_initialised.load()) return true;
    m_failedStep = nullptr;
    m_progressIndicator = indicator;
    m_userAgentProvider = userAgentProvider;
    m_progressState = 1;
    if (!m_commandThread.isStarted() && !m_commandThread.initialise("Daved Command Thread", 4, 0x200000, 256))
        return fail("command thread");
    if (!m_notificationThread.isStarted() &&
        !m_notificationThread.initialise("Daved Notification Thread", 4, 0x200000, 256))
        return fail("notification thread");
    if (!QuoltTimerInitialise()) return fail("timer service");
    if (!m_sliceTimer && !QuoltTimerCreate(davedTimeoutHandler, this, &m_sliceTimer, 0)) return fail("slice timer");
    // The engine's media back ends and the HbbTV objects behind them, on the command thread.
    if (!m_objectFactory) {
        m_objectFactory.reset(new DavedVozedObjectFactory(m_commandThread));
        setDavedVozedObjectFactoryInstance(m_objectFactory.get());
    }
    if (!initializeGraphics()) return fail("browser plane");
    if (!initializeGOGI()) return fail("screen");
    // The pointer's graphics are needed only where the profile enables the open browser, and their
    // outcome does not decide whether initialisation succeeds.
    if (Profile_IsOpenBrowserEnabled() == 1) initializeMouseGraphics();
    if (!initializeDaved()) return fail("engine");
    if (!initialiseHbbTv()) return fail("HbbTV add-on");
    if (!m_downloadManager) m_downloadManager.reset(new DavedDownloadManager);
    op_bookmark_init(this);
    op_add_protocol(m_engine, "browser", 0);
    initializeHTMLUI();
    // Set last, because runSlice does nothing until this is true and must not find a half-built
    // engine.
    m_initialised.store(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("browser initialised: plane %d x %d\n", m_planeWidth, m_planeHeight));
    return true;
}

bool DavedMessageProcessor::initializeGraphics() {
    if (m_planeBuffer) return true;
    ZAZ_OsdCapability capability = {0, nullptr};
    ZAZ_OsdGetCapability(&capability);
    const ZAZ_OsdPlaneCapability* mode = nullptr;
    // Planes are opened by a number that runs through all modes, so the counts of the modes passed
    // over are added up. If two modes with 2 and 1 planes come before the browser's, its plane has
    // index 3.
    unsigned index = 0;  // of the mode's first plane
    for (uint32_t i = 0; i < capability.modes && capability.planes; ++i) {
        if (capability.planes[i].purpose & ZAZ_OSD_PURPOSE_BROWSER) {
            mode = &capability.planes[i];
            break;
        }
        index += capability.planes[i].count;
    }
    // Just one plane with four bytes per pixel is accepted; the row length given to the engine's
    // screen relies on that size.
    if (!mode || mode->count != 1 || mode->colourModel != ZAZ_OSD_ARGB8888) return false;
    m_planeWidth = int(mode->width);
    m_planeHeight = int(mode->height);
    m_bytesPerPixel = 4;
    m_browserPlane = ZAZ_OsdGetPlaneByPurpose(ZAZ_OSD_PURPOSE_BROWSER);
    if (!m_browserPlane) return false;
    ZAZ_OsdSurfaceHandle* surface = ZAZ_OsdPlaneGetSurface(m_browserPlane);
    if (!surface) {
        // Nobody has opened the browser plane yet: it goes behind the other graphics planes, over
        // the picture, transparent until a page draws.
        if (ZAZ_OsdPlaneOpen(index, mode->width, mode->height, ZAZ_OSD_ARGB8888) != m_browserPlane) return false;
        ZAZ_OsdPlaneToBack(m_browserPlane);
        ZAZ_OsdPlaneSetVisible(m_browserPlane, 1);
        surface = ZAZ_OsdPlaneGetSurface(m_browserPlane);
    }
    if (!surface) return false;
    // The lock serves to learn the address, which m_planeBuffer keeps as the engine's drawing
    // memory. A buffer already known makes later calls return at once.
    ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(surface);
    void* address = memory ? memory->address : nullptr;
    ZAZ_OsdSurfaceUnlock(surface, nullptr);
    m_planeBuffer = address;
    return address != nullptr;
}

bool DavedMessageProcessor::initializeGOGI() {
    if (m_screen) return true;
    if (gogi_init(this) != 0) return false;
    // The third value is the row length in bytes, so a plane 1280 wide gives 5120. The processor
    // is passed as the screen's datum, from which the static flushCallback finds its object again.
    if (gogi_new_screen(m_planeWidth, m_planeHeight, m_planeWidth * 4, 100, m_planeBuffer, this, &m_screen) != 0) {
        m_screen = nullptr;
        return false;
    }
    if (gogi_set_flush_callback(flushCallback, m_screen) != 0) {
        gogi_shutdown();
        m_screen = nullptr;
        return false;
    }
    return true;
}

// Adds the fonts found beside DAVED_DIR before the engine is created. Without that variable or
// folder the engine is created all the same. If creation fails the screen is shut down too, so a
// new attempt has to begin with initializeGOGI.
bool DavedMessageProcessor::initializeDaved() {
    if (m_engine) return true;
    const char* dir = getenv("DAVED_DIR");
    if (dir) {
        std::string folder = std::string(dir) + "/../fonts";
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* entry = readdir(d)) {
                if (!isFontName(entry->d_name)) continue;
                bool slash = !folder.empty() && folder.back() == '/';
                std::string path = folder + (slash ? "" : "/") + entry->d_name;
                // The 2 stands for a slash and the ending zero; the first path that would exceed
                // 1024 bytes ends the search for fonts.
                if (folder.size() + std::strlen(entry->d_name) + 2 > 1024) break;
                gogi_add_font(path.c_str());
            }
            closedir(d);
        }
    }
    if (op_create_daved(&m_engine, Daved::GogiCallbackHandler::davedNotification, kFontFamilies, this) != 0) {
        m_engine = nullptr;
        gogi_shutdown();
        m_screen = nullptr;
        return false;
    }
    DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
    // The keeper works on the engine's handle, so certificates can be imported only once the
    // engine exists.
    keeper.initialise(m_engine);
    keeper.importCertificates();
    if (op_is_using_daved_allocator() != 0) {
        static bool saidWatch = false;
        absentOnce(saidWatch, "memory watch of the engine's own allocator");
    }
    return true;
}

// The words start at zero, so those a sender leaves alone read as 0 or null. Null comes back when
// memory runs out, and callers have to test for it.
uintptr_t* DavedMessageProcessor::newRecord() {
    return static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t)));
}

// Here a positive answer means success, unlike the engine calls in this class, where 0 does.
bool DavedMessageProcessor::sendAddOnEvent(int event, uintptr_t* record) {
    return daved_hbbtv_send_event(event, record) > 0;
}

bool DavedMessageProcessor::initialiseHbbTv() {
    if (m_hbbTvWindow) return true;
    if (daved_hbbtv_init(m_engine) != 0) return false;
    daved_hbbtv_add_notification_listener(Daved::GogiCallbackHandler::hbbTvNotification);
    if (uintptr_t* record = newRecord()) {
        record[2] = reinterpret_cast<uintptr_t>(strdup("Daved Software"));
        record[3] = reinterpret_cast<uintptr_t>(strdup("HbbTV add-on"));
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_VENDOR, record);
    }
    if (uintptr_t* record = newRecord()) {
        uint16_t three = 3;
        // Copies the number into the record's first two bytes. Assigning it to the whole first
        // word would place it elsewhere on a big-endian machine.
        std::memcpy(record, &three, sizeof three);
        daved_hbbtv_send_event(DAVED_HBBTV_EVT_VERSION, record);
    }
    m_hbbTvWindow = daved_hbbtv_create_window();
    if (!m_hbbTvWindow) return false;
    daved_hbbtv_set_broadcast_window(m_hbbTvWindow);
    if (daved_oipf_init(m_engine) != 0) return false;
    return op_add_protocol(m_engine, "dvb", 1) == 0;
}

// Callable from any thread: the lock lets one sender at a time reach the queues, and
// sendNotificationCommand shares it.
bool DavedMessageProcessor::sendCommand(AnyCommand* command) {
    ZidadMutexLock hold(m_sendMutex);
    return m_commandThread.enqueueCommand(command);
}

bool DavedMessageProcessor::sendNotificationCommand(AnyCommand* command) {
    ZidadMutexLock hold(m_sendMutex);
    return m_notificationThread.enqueueCommand(command);
}

bool DavedMessageProcessor::stopBrowser() {
    if (m_sliceTimer) QuoltTimerStop(m_sliceTimer);
    return true;
}

// Goes from the top down: windows close while the engine is alive, the add-on shuts down before
// the engine, and the engine before the screen layer. The plane's buffer and the threads stay,
// ready for another initialise.
bool DavedMessageProcessor::finalise() {
    // The open internet browser and the dialogs go with the engine they stand on.
    if (m_internetBrowser.load()) destroyInternetBrowser();
    DavedDialogWindowManager::getInstance()->destroyAll();
    if (m_hbbTvWindow) daved_hbbtv_release_window(m_hbbTvWindow);
    m_hbbTvWindow = nullptr;
    daved_oipf_shutdown();
    daved_hbbtv_shutdown();
    if (m_mainWindow) {
        op_close_window(m_engine, m_mainWindow);
        m_mainWindow = nullptr;
    }
    int terminated = op_terminate_daved(m_engine);
    int shut = gogi_shutdown();
    m_engine = nullptr;
    m_screen = nullptr;
    if (terminated == 0 && shut == 0) {
        m_initialised.store(false);
        return true;
    }
    return false;
}

// The command thread ends first because its commands may still send notifications, as createWindow
// does when it fails. Threads never started or already ended are passed over.
void DavedMessageProcessor::terminateCommandThreads() {
    if (m_commandThread.isStarted() && !m_commandThread.isTerminated()) m_commandThread.terminateAndWaitForExit();
    if (m_notificationThread.isStarted() && !m_notificationThread.isTerminated())
        m_notificationThread.terminateAndWaitForExit();
}

// Runs the engine until it asks for a pause or has had SLICES_PER_COMMAND turns; the limit lets
// other queued commands get through while the engine is busy. When not initialised it returns
// without starting the timer, which ends the chain of slices.
bool DavedMessageProcessor::runSlice() {
    if (!m_initialised.load()) return false;
    if (m_sliceTimer) QuoltTimerStop(m_sliceTimer);
    m_inSlice = true;
    int delay = 0;
    int slices = 0;
    while (slices < SLICES_PER_COMMAND) {
        delay = op_run_slice(m_engine);
        ++slices;
        if (delay != 0) break;
    }
    m_inSlice = false;
    daved_hbbtv_tick();
    // An engine that still has work gets 1 ms rather than 0, and a negative delay becomes 1 as
    // well; a delay of 40 is used as it is.
    if (delay == 0)
        setTimeout(1);
    else
        setTimeout(delay < 2 ? 1 : delay);
    updateScreen();
    return true;
}

// There is one timer, so a new delay replaces a pending one. Zero skips the timer and queues the
// slice at once.
void DavedMessageProcessor::setTimeout(int ms) {
    if (m_sliceTimer) QuoltTimerStop(m_sliceTimer);
    if (ms == 0) {
        timeout();
        return;
    }
    if (m_sliceTimer) QuoltTimerStart(m_sliceTimer, unsigned(ms));
}

void DavedMessageProcessor::timeout() { sendCommand(new RunSliceCommand(*this)); }

void DavedMessageProcessor::updateScreen() {
    uint32_t now = m_clock();
    // An update that comes too early leaves m_screenInvalid set, so a later slice makes up for it.
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (!m_screenInvalid || now - m_lastScreenUpdate < uint32_t(SCREEN_INTERVAL_MS)) return;
    m_screenInvalid = false;
    gogi_update_screen(m_screen);
    ++m_screenUpdates;
    m_lastScreenUpdate = now;
}

// Called for the areas the engine has drawn. They are first joined into one bounding box for
// takeFlushedArea, then each is passed on to the display by itself, after the lock has been
// released.
int DavedMessageProcessor::flushCallback(const GOGI_Rect* rects, int count, GOGI_Screen* screen) {
    void* datum = nullptr;
    int error = op_get_screen_data(screen, &datum);
    if (error != 0) return error;
    DavedMessageProcessor* self = static_cast<DavedMessageProcessor*>(datum);
    if (!self) return -1;
    {
        std::lock_guard<std::mutex> hold(self->m_flushedLock);
        GOGI_Rect& box = self->m_flushed;
        for (int i = 0; i < count; ++i) {
            const GOGI_Rect& r = rects[i];
            // A width of 0 marks an empty box, so the first rectangle is taken whole instead of
            // being joined with the point 0,0.
            if (box.width == 0) {
                box = r;
                continue;
            }
            // The far edges are worked out before x and y change, since they depend on the old
            // ones. Joining 0,0 10x10 with 20,5 10x10 gives right 30 and bottom 15, thus 0,0
            // 30x15.
            int right = std::max(box.x + box.width, r.x + r.width), bottom = std::max(box.y + box.height, r.y + r.height);
            box.x = std::min(box.x, r.x);
            box.y = std::min(box.y, r.y);
            box.width = right - box.x;
            box.height = bottom - box.y;
        }
    }
    for (int i = 0; i < count; ++i) {
        ZAZ_OsdRect rect = {rects[i].x, rects[i].y, uint32_t(rects[i].width), uint32_t(rects[i].height)};
        ZAZ_OsdUpdate(self->m_browserPlane, &rect);
    }
    return 0;
}

// Gives the area drawn since the last call and empties it; the count of updates keeps running and
// is not reset.
void DavedMessageProcessor::takeFlushedArea(unsigned& pushes, GOGI_Rect& flushed) {
    pushes = m_screenUpdates.load();
    std::lock_guard<std::mutex> hold(m_flushedLock);
    flushed = m_flushed;
    m_flushed = GOGI_Rect{0, 0, 0, 0};
}

// Returns as soon as the pause is queued; commands sent after it, slices included, wait until the
// sleep is over.
bool DavedMessageProcessor::holdCommandThread(unsigned ms) {
    return sendCommand(new FunctionCommand([ms] { ZIDAD_Sleep(ms); }));
}

// Makes a window apart from m_mainWindow and keeps no record of it, so whoever asked has to give
// it back with releaseExternalGogiWindow.
GOGI_DavedWindow* DavedMessageProcessor::requestExternalGogiWindow() {
    GOGI_DavedWindow* window = nullptr;
    if (op_create_window(m_engine, &window, this, m_screen) != 0) return nullptr;
    return window;
}

bool DavedMessageProcessor::releaseExternalGogiWindow(GOGI_DavedWindow* window) {
    if (!window) return false;
    // The results are collected before they are combined, so the window is closed even if hiding
    // it or taking its focus fails.
    int hidden = op_hide_window(window);
    int lost = op_lose_focus(window);
    int closed = op_close_window(m_engine, window);
    return hidden == 0 && lost == 0 && closed == 0;
}

int DavedMessageProcessor::getGogiDavedWindowIdentifier(GOGI_DavedWindow* window) {
    int identifier = 0;
    return op_get_window_identifier(window, &identifier) == 0 ? identifier : 0;
}

// Makes the main window once, over the whole plane. A failure here is treated as the end of the
// engine: everything is shut down, and initialise has to run again before another window can be
// made.
bool DavedMessageProcessor::createWindow() {
    if (m_mainWindow) return true;
    bool made = op_create_window(m_engine, &m_mainWindow, this, m_screen) == 0;
    if (made && op_set_window_rect(m_mainWindow, 0, 0, m_planeWidth, m_planeHeight) != 0) made = false;
    if (!made) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("main window not made: the engine is shut down\n"));
        m_mainWindow = nullptr;
        op_terminate_daved(m_engine);
        gogi_shutdown();
        m_engine = nullptr;
        m_screen = nullptr;
        // Nothing may reach the dead engine any more, and the application never opened.
        m_initialised.store(false);
        sendNotificationCommand(new NotifyAppTerminatedCommand(*this, true, WEB_BROWSER_APP_BROADBAND));
        return false;
    }
    op_set_rendering_mode(m_mainWindow, 6);
    op_set_window_transparent(m_mainWindow, 1);
    // The mode is looked at only when the window is made, so a later change of mode does not alter
    // an existing window's background here. Internet pages get opaque white.
    if (m_browserMode == BROWSER_MODE_INTERNET) {
        op_set_default_background_color(m_mainWindow, 255, 255, 255, 255);
    } else {
        op_disable_highlight_rectangle(m_mainWindow);
        op_set_default_background_color(m_mainWindow, 0, 255, 255, 255);
    }
    return true;
}

// Both output pointers may be null. History recording is turned off and the focus set on each
// request, even when the window already exists.
bool DavedMessageProcessor::requestGogiWindow(GOGI_DavedWindow** window, uintptr_t* created) {
    if (!createWindow()) return false;
    op_disable_global_history(m_mainWindow);
    op_set_focus(m_mainWindow);
    if (window) *window = m_mainWindow;
    if (created) *created = 1;
    return true;
}

// The argument is ignored: the main window is the one released. Clearing the pointer lets the next
// request make a new one.
void DavedMessageProcessor::releaseGogiWindow(GOGI_DavedWindow*) {
    if (!m_mainWindow) return;
    op_hide_window(m_mainWindow);
    op_lose_focus(m_mainWindow);
    op_close_window(m_engine, m_mainWindow);
    m_mainWindow = nullptr;
}

void DavedMessageProcessor::showBrowserWindow() { op_show_window(m_mainWindow); }

void DavedMessageProcessor::hideBrowserWindow() {
    op_hide_window(m_mainWindow);
    op_raise_window(m_mainWindow);
}

void DavedMessageProcessor::setUserAgentString(const quolt::String& ua) {
    // An unchanged string is not sent to the engine again.
    if (ua.compare(m_userAgent) == 0) return;
    op_set_uastring_suffix(m_engine, ua.charArray());
    op_set_uastring_extension(m_engine, "");
    m_userAgent = ua;
}

bool DavedMessageProcessor::setHTTPAcceptLanguage(const quolt::String& language) {
    char current[256] = {};
    int read = op_get_pref(m_engine, "Network", "HTTP Accept Language", current, sizeof current);
    // A read that ends with -3 also goes on to write the value, while other errors give up. Only
    // after a successful read is the old value compared, which saves writing the same language
    // again.
    if (read != 0 && read != -3) return false;
    if (read == 0 && language.compare(current) == 0) return true;
    if (op_set_pref(m_engine, "Network", "HTTP Accept Language", language.charArray()) != 0) return false;
    return op_commit_prefs(m_engine) == 0;
}

// The preference is set without committing it, unlike the language above.
void DavedMessageProcessor::enableSpatialNavigation(bool on) {
    op_set_pref(m_engine, "User Prefs", "Enable Spatial Navigation", on ? "1" : "0");
}

void DavedMessageProcessor::executeCustomScript(const char* script) { op_execute_atvef_javascript(m_mainWindow, script); }

void DavedMessageProcessor::getCookieList() {
    GOGI_Cookie* list = nullptr;
    int count = 0;
    if (op_get_cookie_list(m_engine, &list, &count) != 0) return;
    for (int i = 0; i < count && list; ++i)
        if (list[i].name && list[i].domain)
            std::printf("\n#getCookieList[%d]  Name:%s  Domain:%s\n", i + 1, list[i].name, list[i].domain);
}

// Clears the engine's data, then the thumbnail pictures and the bookmark file, which lie outside
// it. The result speaks for the engine's part alone; a file that can't be removed does not change
// it.
bool DavedMessageProcessor::onClearPrivateData() {
    bool cleared = op_clear_private_data(m_engine, -1) == 0;
    if (const char* dir = getenv("DAVED_DIR")) {
        std::string folder = std::string(dir) + "/htmlui/thumbnails/";
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* entry = readdir(d)) {
                size_t length = std::strlen(entry->d_name);
                if (length >= 4 && length <= 256 && strcasecmp(entry->d_name + length - 4, ".png") == 0)
                    std::remove((folder + entry->d_name).c_str());
            }
            closedir(d);
        }
    }
    if (const char* home = getenv("DAVED_HOME")) std::remove((std::string(home) + "/bookmarks.ini").c_str());
    // Bookmarks are set up again, as in initialise, now that their file has been removed.
    op_bookmark_init(this);
    return cleared;
}

// A null address falls back on the environment variable, but an empty one is refused. "box:9000"
// gives host "box" and port 9000; without a colon the port is 7001.
bool DavedMessageProcessor::connectToDragonFlyServer(const char* address) {
    if (!address) address = getenv("DRAGONFLY_SERVER");
    if (!address || !*address) return false;
    std::string host = address;
    int port = 7001;
    size_t colon = host.find(':');
    if (colon != std::string::npos) {
        // The port is read before the host is cut at the colon, because the cut removes it.
        port = std::atoi(host.c_str() + colon + 1);
        host.resize(colon);
    }
    return op_dragonfly_connect(host.c_str(), port) == 0;
}

bool DavedMessageProcessor::onMouseEvent(GOGI_MOUSE_EVENT event, int x, int y, GOGI_MOUSE_BUTTON button, int pressed) {
    return gogi_mouse_evt(event, x, y, button, pressed, 0, m_screen) == 0;
}

bool DavedMessageProcessor::scrollInDocument(GOGI_DavedWindow* window, int x, int y) {
    return window && op_set_scroll(window, x, y) == 0;
}

// A listener is entered once at most, so it hears each event once. The list holds plain pointers
// and owns nothing: a listener has to deregister before it is deleted.
bool DavedMessageProcessor::registerListener(AnyWebBrowserEventListener* listener) {
    if (!listener) return false;
    ZidadMutexLock hold(m_listenerMutex);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    return true;
}

bool DavedMessageProcessor::deregisterListener(AnyWebBrowserEventListener* listener) {
    ZidadMutexLock hold(m_listenerMutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    return true;
}

// The lock is held during the calls, so once deregisterListener has returned to another thread, no
// call to that listener is still running. A listener must not register or deregister from within
// tell, as that would change the list under this loop.
void DavedMessageProcessor::tellListeners(void (*tell)(AnyWebBrowserEventListener&, void*), void* datum) {
    ZidadMutexLock hold(m_listenerMutex);
    for (AnyWebBrowserEventListener* listener : m_listeners) tell(*listener, datum);
}
