// The message processor's HTML theme, pointer and open internet browser.
#include "daved/BrowserCommand.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedDownloadManager.h"
#include "daved/DavedHtmlTheme.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "daved/DavedMouseController.h"
#include "daved/DavedPointer.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdlib>

namespace {

// Prepares the message processor's HTML theme and on-screen pointer, and opens and closes the
// internet browser with the mouse reader and timer that serve it. Mouse reports, pointer moves by
// key and plain redraws all meet in updateCursor, which lets DavedPointer draw and decide whether
// the engine hears of the move. The captured flag tells whether the pointer is in use; the mouse
// reader sets it too, hence the atomic exchanges. On closing, the reader and the timer end before
// the browser goes.
QuoltTracer s_tracer("daved/msg_processor", false);

ZAZ_OsdPlaneHandle g_pointerPlane = nullptr;

// DavedPointer calls this after changing pixels, with its mutex still held. The size check drops
// an empty area, which arises when there was nothing to draw or erase, and keeps a negative size
// from turning into a huge unsigned one.
void recomposePointer(int x, int y, int width, int height, void*) {
    if (!g_pointerPlane || width <= 0 || height <= 0) return;
    ZAZ_OsdRect area = {x, y, uint32_t(width), uint32_t(height)};
    ZAZ_OsdUpdate(g_pointerPlane, &area);
}

void mouseReport(void* processor, int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event) {
    static_cast<DavedMessageProcessor*>(processor)->onMouseReport(dx, dy, button, event);
}

// The pointer timer: the engine learns the final position of a movement whose last moves the
// 200 ms rule held back.
std::atomic<unsigned> g_pointerTimer{0};
// Compares the pointer's present position with the last one DavedPointer::update handed out and
// queues a plain move when they differ. The coordinates are atomics, so the timer does not take
// the pointer's mutex.
void mouseEventMonitor(void* datum) {
    DavedMessageProcessor* processor = static_cast<DavedMessageProcessor*>(datum);
    int x = 0, y = 0, sentX = 0, sentY = 0;
    processor->pointer().browserPosition(x, y);
    processor->pointer().lastSent(sentX, sentY);
    if (x != sentX || y != sentY)
        processor->sendCommand(new MouseEventCommand(*processor, x, y, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE));
}

}  // namespace

const char* DavedMessageProcessor::getLayoutValue(const char* name) const { return m_theme ? m_theme->value(name) : nullptr; }

quolt::String DavedMessageProcessor::convertLayoutFileNameToURL(const char* name) const {
    return quolt::String(m_theme ? m_theme->fileUrl(name).c_str() : "");
}

bool DavedMessageProcessor::initializeHTMLUI() {
    if (!m_theme) m_theme.reset(new DavedHtmlTheme);
    if (!m_pointer) m_pointer.reset(new DavedPointer);
    const char* dir = std::getenv("DAVED_DIR");
    bool loaded = m_theme->load(dir ? dir : "");
    // Cursor images that fail to load do not change the result, which tells of the theme alone.
    if (loaded) m_pointer->loadImages(*m_theme);
    trace_output(&s_tracer, 3, 1, 0, trace_string("theme %s: %u layout keys\n", m_theme->hasTheme() ? m_theme->name().c_str() : "(none)",
                                                   unsigned(m_theme->size())));
    return loaded;
}

bool DavedMessageProcessor::initializeMouseGraphics() {
    if (!m_pointer) m_pointer.reset(new DavedPointer);
    // Zeroed first, so that the search below runs no round if the call fills nothing in.
    ZAZ_OsdCapability capability = {0, nullptr};
    ZAZ_OsdGetCapability(&capability);
    const ZAZ_OsdPlaneCapability* mode = nullptr;
    for (uint32_t i = 0; i < capability.modes && capability.planes; ++i)
        if (capability.planes[i].purpose & ZAZ_OSD_PURPOSE_UI) {
            mode = &capability.planes[i];
            break;
        }
    ZAZ_OsdPlaneHandle plane = ZAZ_OsdGetPlaneByPurpose(ZAZ_OSD_PURPOSE_UI);
    ZAZ_OsdSurfaceHandle* surface = plane ? ZAZ_OsdPlaneGetSurface(plane) : nullptr;
    // The pointer writes whole 32-bit ARGB words, so a plane with another colour model cannot be
    // used.
    if (!mode || mode->colourModel != ZAZ_OSD_ARGB8888 || !surface) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no pointer plane: the pointer is not drawn\n"));
        // Without a plane the position is still tracked. Passing the browser's size for both
        // planes makes the scale 1:1, so positions reach the engine unscaled.
        m_pointer->setPlane(nullptr, m_planeWidth, m_planeHeight, m_planeWidth, m_planeHeight, nullptr, nullptr);
        return false;
    }
    ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(surface);
    void* address = memory ? memory->address : nullptr;
    ZAZ_OsdSurfaceUnlock(surface, nullptr);
    // Set before setPlane hands over the callback, so that the first recomposition already finds
    // its plane.
    g_pointerPlane = plane;
    m_pointer->setPlane(static_cast<uint32_t*>(address), int(mode->width), int(mode->height), m_planeWidth, m_planeHeight,
                        recomposePointer, this);
    return address != nullptr;
}

// Can be called again while the browser is open: the timer, controller and browser are each made
// only when absent, and a second captureMouse is refused while its thread exists. The result is
// that of showBrowser; on false the other parts stay until they are taken down.
bool DavedMessageProcessor::createInternetBrowser() {
    if (!m_initialised.load()) return false;
    m_browserMode = BROWSER_MODE_INTERNET;
    m_currentAppType.store(WEB_BROWSER_APP_BROADBAND);
    op_set_uastring_suffix(m_engine, "");
    m_userAgent = quolt::String("");
    if (!m_downloadManager) m_downloadManager.reset(new DavedDownloadManager);
    if (!m_internetBrowser.load()) m_internetBrowser.store(new DavedInternetBrowser(*this));
    // If creation fails the handle stays 0 and updateCursor works without the timer.
    if (!g_pointerTimer.load()) {
        unsigned timer = 0;
        if (QuoltTimerCreate(mouseEventMonitor, this, &timer, 0)) g_pointerTimer.store(timer);
    }
    if (!m_mouseController) {
        m_mouseController.reset(new DavedMouseController(mouseReport, this));
        m_mouseController->initialize();
    }
    // The pointer starts switched on, so the arrow keys move it at once. This is set before
    // captureMouse starts the reader, which also works on the flag.
    m_pointerCaptured.store(true);
    if (m_pointer) m_pointer->setOverLink(false);
    m_mouseController->captureMouse();
    bool shown = m_internetBrowser.load()->showBrowser();
    trace_output(&s_tracer, 3, 1, 0, trace_string("open internet browser %s\n", shown ? "shown" : "not shown"));
    return shown;
}

bool DavedMessageProcessor::destroyInternetBrowser() {
    // The reader ends first: it arms the pointer timer.
    if (m_mouseController) {
        // Waits for the reader thread to end, so no further mouse report can restart the timer
        // destroyed below.
        m_mouseController->releaseMouse();
        m_mouseController.reset();
    }
    // The exchange takes the handle out in one step, so a second call finds 0 and does not destroy
    // the timer twice.
    if (unsigned timer = g_pointerTimer.exchange(0)) QuoltTimerDestroy(timer);
    m_browserMode = BROWSER_MODE_HBBTV;
    // The member becomes null before the object is deleted, so later loads see no browser.
    delete m_internetBrowser.exchange(nullptr);
    m_pointerCaptured.store(false);
    if (m_pointer) m_pointer->clear();
    trace_output(&s_tracer, 3, 1, 0, trace_string("open internet browser closed\n"));
    return true;
}

void DavedMessageProcessor::releaseInternetBrowserCallers() {
    if (m_mouseController) {
        m_mouseController->releaseMouse();
        m_mouseController.reset();
    }
    if (unsigned timer = g_pointerTimer.exchange(0)) QuoltTimerDestroy(timer);
    // Its windows could only go through the engine's thread, which has ended: left to the engine.
    if (m_internetBrowser.load())
        trace_output(&s_tracer, 1, 1, 0, trace_string("open internet browser left open at the end\n"));
}

void DavedMessageProcessor::updateCursor(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event) {
    if (!m_pointer) return;
    DavedPointer::Send send = m_pointer->update(dx, dy, button, event, m_clock());
    // A held-back move returns here and leaves the timer running from the last send, which is how
    // its position gets through later.
    if (!send.send) return;
    unsigned timer = g_pointerTimer.load();
    // Stopped before the send and started again after it, so the 500 ms count from the latest one.
    // Example: a move sent at 1000 ms and others held back at 1050 and 1100 leave the timer to
    // send the final position at about 1500.
    if (timer) QuoltTimerStop(timer);
    sendCommand(new MouseEventCommand(*this, send.x, send.y, button, event));
    if (timer) QuoltTimerStart(timer, 500);
}

void DavedMessageProcessor::setPointerCaptured(bool captured) {
    if (!m_internetBrowser.load() || !m_pointer) return;
    // Sets the flag and detects a repeat in one step; a repeated request neither traces nor
    // redraws.
    if (m_pointerCaptured.exchange(captured) == captured) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("pointer %s\n", captured ? "on: the arrows move it" : "off: the arrows move among the links"));
    if (!captured) {
        // Only the picture is erased. The position stays, so the pointer comes back where it was.
        m_pointer->clear();
    } else if (DavedDialogWindowManager::getInstance()->getActiveDialogCount() == 0) {
        // A move by (0, 0) without a button draws the pointer but sends nothing to the engine.
        // With a dialog open this is left to onDialogCountChanged.
        updateCursor(0, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE);
    }
}

void DavedMessageProcessor::onMouseReport(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event) {
    // The reader thread: the flag alone; the pointer is drawn by the move itself.
    if (m_internetBrowser.load() && !m_pointerCaptured.exchange(true))
        trace_output(&s_tracer, 3, 1, 0, trace_string("pointer on: the mouse moved\n"));
    updateCursor(dx, dy, button, event);
}

// Hides the pointer while a dialog is open, as the arrows and select then go to the dialog, and
// redraws it when the count is back to 0. The captured flag is left as it is.
void DavedMessageProcessor::onDialogCountChanged(int count) {
    if (!m_internetBrowser.load() || !m_pointer || !m_pointerCaptured.load()) return;
    if (count > 0) {
        m_pointer->clear();
    } else {
        updateCursor(0, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE);
    }
}

void DavedMessageProcessor::onMouseLinkHover(const char* text) {
    if (!m_pointer) return;
    // Null or empty text means the pointer is over no link. The flag is kept even while the
    // pointer is off, so the right image shows when it returns.
    bool changed = m_pointer->setOverLink(text && *text);
    if (changed && m_pointerCaptured.load()) updateCursor(0, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE);
}
