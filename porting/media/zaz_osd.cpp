// The OSD planes: opening and closing, visibility, order, position, palettes, clearing, pixel
// writes, and their composition into the triple-buffered frame buffer with its flips.
#include "porting/media/zaz_osd_private.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Display.h"
#include "platform/chip/Surface.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::atomic<unsigned> g_lockTimeoutMs(5000);
// The lock time-out after zaz_osd_reset_for_test().
const unsigned kTestLockTimeoutMs = 60000;
std::atomic<unsigned> g_manualFlipWaitMs(3);
std::atomic<std::thread::id> g_lockOwner;
// Where and when the OSD lock was last taken: a time-out names the holder that kept it.
std::atomic<const char*> g_lockHolderFile{""};
std::atomic<int> g_lockHolderLine{0};
std::atomic<int64_t> g_lockTakenMs{0};

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Counters {
    std::atomic<unsigned> compositions{0};
    std::atomic<unsigned> flips{0};
    std::atomic<unsigned> forcedFlips{0};
    std::atomic<unsigned> deferredFlips{0};
    std::atomic<unsigned> manualFlipWaits{0};
    std::atomic<unsigned> manualFlipRounds{0};
    std::atomic<unsigned> lockTimeouts{0};
    std::atomic<uint64_t> composedPixels{0};
};
Counters g_counters;
// Guards the planes' touched rectangles: surface operations mark them without the OSD lock.
std::mutex g_touchedMutex;

void graphics2D_sync_complete_callback(void* context, int) { static_cast<KernelEvent*>(context)->set(); }

// The display reports a handed-over buffer on screen.
void osd_framebuffer_callback(void*, int) {
    OsdModule& osd = osd_module();
    osd.displayedFrameIndex.store(osd.drawedFrameIndex.load());
    osd.isFlipComplete.store(true);
}

OsdModule* createModule() {
    OsdModule* osd = new OsdModule();
    osd->openPlanes = 0;
    for (unsigned i = 0; i < OSD_MAX_PLANES; ++i) {
        osd->order[i] = nullptr;
        ZAZ_OsdPlaneRecord& p = osd->planes[i];
        p.visible = 0;
        p.empty = 0;
        p.becomesEmpty = 0;
        p.index = i;
        p.mainDisplay = nullptr;
        p.secondDisplay = nullptr;
        p.surface = nullptr;
        p.colourModel = ZAZ_OSD_ARGB8888;
        p.pixelFormat = -1;
        p.width = p.height = 0;
        p.paletteCopy = nullptr;
        std::memset(p.convertedPalette, 0, sizeof p.convertedPalette);
        p.source = ZAZ_DisplayWindow{0, 0, 0, 0};
        p.destination = ZAZ_DisplayWindow{0, 0, 0, 0};
        p.surfaceHandle = nullptr;
        p.mutex = nullptr;
        p.touched = osd_rect(0, 0, 0, 0);
    }
    for (unsigned i = 0; i < 3; ++i) {
        osd->frame.buffers[i] = nullptr;
        osd->frame.dirty[i] = osd_rect(0, 0, 0, 0);
        osd->frame.stale[i] = osd_rect(0, 0, 0, 0);
    }
    osd->frame.cloneStale = osd_rect(0, 0, 0, 0);
    osd->frame.formatWidth = osd->frame.formatHeight = 0;
    osd->frame.formatKnown = false;
    osd->frame.lock.set();  // the lock starts free
    osd->usedBuffer = 0;
    osd->drawedFrameIndex = 0;
    osd->displayedFrameIndex = 0;
    osd->isFlipComplete = true;
    osd->displayNeedsManualFlip = false;
    osd->clonedFramebuffer = nullptr;
    osd->graphicsSyncEnabled = true;
    osd->graphicsSyncMutex = ZIDAD_MutexCreate();
    osd->manualFlipTask = nullptr;
    osd->manualFlipSemaphore = nullptr;
    // The engine's completion reaches the engine wait from the start, so that surfaces made before
    // the first plane do not wait out the checkpoint's time-out.
    get_graphics2d_handle()->setCheckpointCallback(ChipCallback{graphics2D_sync_complete_callback, &osd->graphicsSyncEvent, 0});
    return osd;
}

GraphicsRect unionOf(const GraphicsRect& a, const GraphicsRect& b) {
    if (a.width == 0 || a.height == 0) return b;
    if (b.width == 0 || b.height == 0) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + static_cast<int>(a.width), b.x + static_cast<int>(b.width));
    int y1 = std::max(a.y + static_cast<int>(a.height), b.y + static_cast<int>(b.height));
    return osd_rect(x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
}

bool isEmpty(const GraphicsRect& r) { return r.width == 0 || r.height == 0; }

// The part of a rectangle (64-bit edges: a plane's windows are unsigned) inside another.
GraphicsRect intersectionOf(int64_t x, int64_t y, int64_t width, int64_t height, const GraphicsRect& within) {
    int64_t x0 = std::max<int64_t>(x, within.x), y0 = std::max<int64_t>(y, within.y);
    int64_t x1 = std::min<int64_t>(x + width, int64_t(within.x) + within.width);
    int64_t y1 = std::min<int64_t>(y + height, int64_t(within.y) + within.height);
    if (x0 >= x1 || y0 >= y1) return osd_rect(0, 0, 0, 0);
    return osd_rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
}

bool intersects(const GraphicsRect& a, const GraphicsRect& b) {
    return !isEmpty(a) && !isEmpty(b) && !isEmpty(intersectionOf(a.x, a.y, a.width, a.height, b));
}

const GraphicsRect kWholeFrame = {0, 0, OSD_FRAME_WIDTH, OSD_FRAME_HEIGHT};

GraphicsRect destinationOf(const ZAZ_OsdPlaneRecord* plane) {
    const ZAZ_DisplayWindow& d = plane->destination;
    return intersectionOf(d.x, d.y, d.width, d.height, kWholeFrame);
}

bool planeScaled(const ZAZ_OsdPlaneRecord* plane) {
    return plane->source.width != plane->destination.width || plane->source.height != plane->destination.height;
}

// Where a rectangle of a plane's surface shows in the frame: moved from the plane's source window
// into its destination; all of the destination when the plane is scaled.
GraphicsRect frameRectOf(const ZAZ_OsdPlaneRecord* plane, const GraphicsRect& rect) {
    if (isEmpty(rect)) return rect;
    if (planeScaled(plane)) return destinationOf(plane);
    const ZAZ_DisplayWindow& src = plane->source;
    const ZAZ_DisplayWindow& dst = plane->destination;
    GraphicsRect window = {0, 0, src.width, src.height};
    GraphicsRect in = intersectionOf(int64_t(rect.x) - src.x, int64_t(rect.y) - src.y, rect.width, rect.height, window);
    if (isEmpty(in)) return in;
    return intersectionOf(int64_t(dst.x) + in.x, int64_t(dst.y) + in.y, in.width, in.height, kWholeFrame);
}

// A plane that draws on the frame in a composition.
bool planeShown(const ZAZ_OsdPlaneRecord* plane) {
    return plane != nullptr && plane->visible.load() && !plane->empty.load();
}

// Takes what the planes' surfaces changed since the last composition (in the frame), leaving
// nothing: a change marked while this composition runs stays for the next.
GraphicsRect takeTouched() {
    OsdModule& osd = osd_module();
    std::lock_guard<std::mutex> lock(g_touchedMutex);
    GraphicsRect area = osd_rect(0, 0, 0, 0);
    for (unsigned slot = 0; slot < osd.openPlanes; ++slot) {
        ZAZ_OsdPlaneRecord* plane = osd.order[slot];
        if (plane == nullptr) continue;
        area = unionOf(area, frameRectOf(plane, plane->touched));
        plane->touched = osd_rect(0, 0, 0, 0);
    }
    return area;
}

// The rectangle of the frame a composition draws: what the requesting plane asked to show and
// whatever the planes' surfaces changed since the last composition, widened to the whole
// destination of every scaled plane it meets (a scaled blit is drawn whole).
GraphicsRect compositionArea(ZAZ_OsdPlaneRecord* requester, const GraphicsRect& changed) {
    OsdModule& osd = osd_module();
    GraphicsRect area = unionOf(frameRectOf(requester, changed), takeTouched());
    for (bool widened = true; widened;) {
        widened = false;
        for (unsigned slot = 0; slot < osd.openPlanes; ++slot) {
            ZAZ_OsdPlaneRecord* plane = osd.order[slot];
            if (!planeShown(plane) || !planeScaled(plane)) continue;
            GraphicsRect destination = destinationOf(plane);
            GraphicsRect wider = unionOf(area, destination);
            if (intersects(area, destination) && wider != area) {
                area = wider;
                widened = true;
            }
        }
    }
    return isEmpty(area) ? kWholeFrame : area;
}

// The output pixels [first, end) of a scaled span of n pixels from m whose samples fall in the
// source pixels [from, to) (the sampling of the 2D engine: nearest pixel at the centre).
void scaledSpan(unsigned n, unsigned m, unsigned from, unsigned to, unsigned* first, unsigned* end) {
    auto sample = [n, m](unsigned o) { return static_cast<unsigned>((2ull * o + 1) * m / (2ull * n)); };
    unsigned o = 0;
    while (o < n && sample(o) < from) ++o;
    *first = o;
    while (o < n && sample(o) < to) ++o;
    *end = o;
}

void osd_flip(bool force);

// The manual flip task: a composition that found the last flip still pending asks for one forced
// flip; a regular flip within the wait cancels it.
void manualFlipFunction(void*) {
    OsdModule& osd = osd_module();
    for (;;) {
        ZIDAD_SemaphoreWait(osd.manualFlipSemaphore);
        osd.manualFlipEvent.reset();
        g_counters.manualFlipWaits.fetch_add(1);
        bool flipped = osd.manualFlipEvent.wait(static_cast<int>(g_manualFlipWaitMs.load()));
        if (!flipped && osd.displayNeedsManualFlip.load()) {
            // The frame buffers are shared with the compositions: the forced flip takes the OSD
            // lock, and clears the request under it.
            OsdLockResult lock = osd_mutex_wait();
            if (lock != OSD_LOCK_FAILED) {
                if (osd.displayNeedsManualFlip.exchange(false)) {
                    g_counters.forcedFlips.fetch_add(1);
                    osd_flip(true);
                }
                osd_mutex_signal(lock);
            } else if (osd.displayNeedsManualFlip.load()) {
                // The flip is still owed: the task tries again rather than leave the last
                // composition off the screen until some later one.
                ZIDAD_SemaphoreSignal(osd.manualFlipSemaphore);
            }
        }
        g_counters.manualFlipRounds.fetch_add(1);
    }
}

// The width and height of a display's video format; false for a format the chip does not have.
bool displayFormatSize(Display* display, unsigned* width, unsigned* height) {
    Display::Settings settings;
    display->getSettings(&settings);
    return Display::formatSize(settings.format, width, height);
}

// The main display shows the frame buffer's 1280 x 720 over the whole of its format, with the
// frame-buffer call-back.
void setMainGraphics(Display* main, unsigned width, unsigned height, unsigned horizontalFilter, unsigned verticalFilter) {
    Display::GraphicsSettings graphics;
    main->getGraphicsSettings(&graphics);
    graphics.position = VideoRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
    graphics.clip = VideoRect{0, 0, OSD_FRAME_WIDTH, OSD_FRAME_HEIGHT};
    graphics.horizontalFilter = horizontalFilter;
    graphics.verticalFilter = verticalFilter;
    graphics.frameBufferCallback = ChipCallback{osd_framebuffer_callback, nullptr, 0};
    if (main->setGraphicsSettings(graphics) != CHIP_OK) OSD_ERR("NEXUS_Display_SetGraphicsSettings WAS FAILED.");
}

bool create_main_framebuffer() {
    OsdModule& osd = osd_module();
    if (osd.frame.buffers[0] != nullptr) return true;
    Display* main = get_display_handle(0);
    osd.frame.formatKnown = displayFormatSize(main, &osd.frame.formatWidth, &osd.frame.formatHeight);
    for (unsigned i = 0; i < 3; ++i) {
        osd.frame.buffers[i] = osd_new_surface(Surface::PIXEL_A8R8G8B8, OSD_FRAME_WIDTH, OSD_FRAME_HEIGHT);
        osd.frame.dirty[i] = osd_rect(0, 0, 0, 0);
        osd.frame.stale[i] = osd_rect(0, 0, 0, 0);  // all three start cleared alike
    }
    osd.usedBuffer = 0;
    if (osd.frame.buffers[0] == nullptr || osd.frame.buffers[1] == nullptr || osd.frame.buffers[2] == nullptr) {
        // All three or none: a composition tries again while buffer 0 is missing.
        for (Surface*& buffer : osd.frame.buffers) {
            Surface::destroy(buffer);
            buffer = nullptr;
        }
        return false;
    }
    if (osd.manualFlipSemaphore == nullptr) osd.manualFlipSemaphore = ZIDAD_SemaphoreCreate(0);
    if (osd.manualFlipTask == nullptr)
        osd.manualFlipTask = ZIDAD_ThreadCreate(manualFlipFunction, nullptr, 1024, 1, "OSD_ManualFlipTask");
    osd_engine()->setCheckpointCallback(ChipCallback{graphics2D_sync_complete_callback, &osd.graphicsSyncEvent, 0});

    unsigned filter = osd.frame.formatHeight < OSD_FRAME_HEIGHT ? 1 : 2;
    setMainGraphics(main, osd.frame.formatWidth, osd.frame.formatHeight, filter, filter);
    GraphicsRect whole = osd_rect(0, 0, OSD_FRAME_WIDTH, OSD_FRAME_HEIGHT);
    for (Surface* buffer : osd.frame.buffers) zaz_surface_fill(buffer, &whole, 0);
    return true;
}

// Follows the main display's video format before a plane is shown, cleared or written.
void check_graphic_format(ZAZ_OsdPlaneRecord* plane) {
    if (plane == nullptr || plane->mainDisplay == nullptr) return;
    OsdModule& osd = osd_module();
    Display* main = plane->mainDisplay;
    unsigned width = 0, height = 0;
    displayFormatSize(main, &width, &height);
    Display::GraphicsSettings graphics;
    main->getGraphicsSettings(&graphics);
    if (osd.frame.formatKnown && height == osd.frame.formatHeight && graphics.enabled) return;
    osd.frame.formatWidth = width;
    osd.frame.formatHeight = height;
    osd.frame.formatKnown = true;
    setMainGraphics(main, width, height, width < OSD_FRAME_WIDTH ? 1 : 2, height < OSD_FRAME_HEIGHT ? 1 : 2);
    // The caller holds the OSD lock; a refresh this reaches runs under that hold.
    zaz_hdmiOSDVisble(1);
    osd_graphics_sync(plane);
}

// Composes the visible, non-empty planes into the drawing buffer and flips it. With a requesting
// plane nothing happens unless that plane is shown; without one (after a plane was hidden or
// closed) whatever remains is composed, and an empty screen when nothing does. changed: null
// composes the whole frame; else the rectangle of the requester's surface it asks to show, and
// only that, with what the planes changed since, is drawn again (the rest of the drawing buffer
// is the last frame already).
int osd_compose_area(ZAZ_OsdPlaneRecord* requester, const GraphicsRect* changed) {
    OsdModule& osd = osd_module();
    if (requester != nullptr &&
        (requester->mainDisplay == nullptr || !requester->visible.load() || requester->empty.load()))
        return 0;
    if (!create_main_framebuffer()) return 0;
    const unsigned used = osd.usedBuffer.load();
    Surface* buffer = osd.frame.buffers[used];
    const GraphicsRect whole = kWholeFrame;
    GraphicsRect area = whole;
    if (changed != nullptr && requester != nullptr) {
        area = compositionArea(requester, *changed);
    } else {
        takeTouched();
    }
    const bool all = area.width == whole.width && area.height == whole.height;
    bool copy = true, first = true, drawn = false;
    int result = 0;
    for (int slot = static_cast<int>(osd.openPlanes) - 1; slot >= 0; --slot) {
        ZAZ_OsdPlaneRecord* plane = osd.order[slot];
        if (!planeShown(plane)) continue;
        const ZAZ_DisplayWindow& dst = plane->destination;
        if (first && (dst.x > 0 || dst.y > 0 || dst.width < OSD_FRAME_WIDTH || dst.height < OSD_FRAME_HEIGHT))
            result = zaz_surface_fill(buffer, &area, 0);
        if (plane->mutex != nullptr) ZIDAD_MutexLock(plane->mutex);
        const ZAZ_DisplayWindow& src = plane->source;
        if (plane->surface != nullptr && src.width != 0 && src.height != 0 && dst.width != 0 && dst.height != 0) {
            GraphicsRect from = osd_rect(static_cast<int>(src.x), static_cast<int>(src.y), src.width, src.height);
            GraphicsRect to = osd_rect(static_cast<int>(dst.x), static_cast<int>(dst.y), dst.width, dst.height);
            // Unscaled, with both windows in place (others fail whole, as the engine answers),
            // only the part inside the area is drawn.
            bool skip = false;
            if (!all && !planeScaled(plane) && from.x >= 0 && from.y >= 0 && uint64_t(src.x) + src.width <= plane->surface->width() &&
                uint64_t(src.y) + src.height <= plane->surface->height() &&
                uint64_t(dst.x) + dst.width <= OSD_FRAME_WIDTH && uint64_t(dst.y) + dst.height <= OSD_FRAME_HEIGHT) {
                GraphicsRect part = intersectionOf(to.x, to.y, to.width, to.height, area);
                skip = isEmpty(part);
                from = osd_rect(from.x + (part.x - to.x), from.y + (part.y - to.y), part.width, part.height);
                to = part;
            }
            // A scaled plane the area meets lies in it whole; one it does not meet stays as it is.
            if (!all && planeScaled(plane)) skip = !intersects(destinationOf(plane), area);
            int blit = CHIP_OK;
            if (!skip) {
                blit = copy ? zaz_surface_blit(buffer, &to, 16, plane->surface, &from, nullptr, nullptr, 255)
                            : zaz_surface_blit(buffer, &to, 65, plane->surface, &from, buffer, &to, 255);
            }
            if (blit != CHIP_OK) ZIDAD_DebugPrintf("ZAZ_OSD ERROR: %d: %s() ***** BLIT FAILED!!!\n", __LINE__, "blit_rectangle");
            drawn = true;
            copy = false;
        }
        if (plane->mutex != nullptr) ZIDAD_MutexUnlock(plane->mutex);
        first = false;
    }
    if (requester != nullptr && requester->becomesEmpty.load()) {
        requester->empty = 1;
        requester->becomesEmpty = 0;
    }
    if (!drawn) {
        if (requester != nullptr) return result;
        result = zaz_surface_fill(buffer, &whole, 0);
    }
    g_counters.compositions.fetch_add(1);
    g_counters.composedPixels.fetch_add(uint64_t(area.width) * area.height);
    // The other buffers lag behind the drawing buffer by the area.
    osd.frame.dirty[used] = unionOf(osd.frame.dirty[used], area);
    for (unsigned i = 0; i < 3; ++i) {
        if (i != used) osd.frame.stale[i] = unionOf(osd.frame.stale[i], area);
    }
    buffer->flush();
    osd_flip(false);
    return result;
}

int osd_compose(ZAZ_OsdPlaneRecord* requester) { return osd_compose_area(requester, nullptr); }

// Hands the drawing buffer to the display when it holds something not yet flipped: at once when
// the display took the last one (or forced), else later (the manual flip task). The second
// display's frame buffer takes the changed part scaled, and the next drawing buffer is brought
// up to date.
void osd_flip(bool force) {
    OsdModule& osd = osd_module();
    Display* main = get_display_handle(0);
    Display::GraphicsSettings graphics;
    main->getGraphicsSettings(&graphics);
    unsigned u = osd.usedBuffer.load();
    if (!graphics.enabled || isEmpty(osd.frame.dirty[u])) return;
    osd_wait_graphics_idle();
    if (!osd.isFlipComplete.load() && !force) {
        if (!osd.displayNeedsManualFlip.exchange(true)) ZIDAD_SemaphoreSignal(osd.manualFlipSemaphore);
        g_counters.deferredFlips.fetch_add(1);
        return;
    }
    const GraphicsRect flipped = osd.frame.dirty[u];
    osd.isFlipComplete = false;
    if (osd.displayNeedsManualFlip.exchange(false)) osd.manualFlipEvent.set();
    main->setGraphicsFramebuffer(osd.frame.buffers[u]);
    g_counters.flips.fetch_add(1);
    if (osd.clonedFramebuffer != nullptr) {
        GraphicsRect changed = unionOf(flipped, osd.frame.cloneStale);
        GraphicsRect clone = osd_rect(0, 0, OSD_CLONE_WIDTH, OSD_CLONE_HEIGHT);
        // The second display's scaler filters, as its settings give them; a bilinear one reads a
        // pixel on either side of the change as well.
        Display::GraphicsSettings second;
        second.horizontalFilter = second.verticalFilter = 1;
        if (Display* display = get_display_handle(1)) display->getGraphicsSettings(&second);
        if (second.horizontalFilter == 2 || second.verticalFilter == 2)
            changed = intersectionOf(int64_t(changed.x) - 1, int64_t(changed.y) - 1, changed.width + 2, changed.height + 2, kWholeFrame);
        unsigned x0, x1, y0, y1;
        scaledSpan(OSD_CLONE_WIDTH, OSD_FRAME_WIDTH, changed.x, changed.x + changed.width, &x0, &x1);
        scaledSpan(OSD_CLONE_HEIGHT, OSD_FRAME_HEIGHT, changed.y, changed.y + changed.height, &y0, &y1);
        GraphicsRect part = osd_rect(static_cast<int>(x0), static_cast<int>(y0), x1 - x0, y1 - y0);
        if (!isEmpty(part))
            zaz_surface_filtered_copy(osd.clonedFramebuffer, &clone, osd.frame.buffers[u], &kWholeFrame, &part,
                                      second.horizontalFilter, second.verticalFilter);
        osd.frame.cloneStale = osd_rect(0, 0, 0, 0);
    }
    unsigned next = (u + 1) % 3;
    if (next == osd.displayedFrameIndex.load()) next = (next + 1) % 3;
    osd.usedBuffer = next;
    osd.drawedFrameIndex = u;
    GraphicsRect lag = osd.frame.stale[next];
    if (!isEmpty(lag)) zaz_surface_fast_blit(osd.frame.buffers[next], &lag, osd.frame.buffers[u], &lag);
    osd.frame.stale[next] = osd_rect(0, 0, 0, 0);
    osd.frame.dirty[u] = osd_rect(0, 0, 0, 0);
    osd.frame.dirty[next] = osd_rect(0, 0, 0, 0);
}

int slotOf(const ZAZ_OsdPlaneRecord* plane) {
    OsdModule& osd = osd_module();
    for (unsigned slot = 0; slot < osd.openPlanes; ++slot) {
        if (osd.order[slot] == plane) return static_cast<int>(slot);
    }
    return -1;
}

// A 16-bit A4R4G4B4 value as the A8R8G8B8 word the engine narrows back to it.
uint32_t widen4444(uint32_t v) {
    uint32_t out = 0;
    for (int shift = 12; shift >= 0; shift -= 4) out = (out << 8) | (((v >> shift) & 0xF) * 0x11);
    return out;
}

}  // namespace

OsdModule& osd_module() {
    // Never destroyed: the manual flip task runs until the process ends.
    static OsdModule* osd = createModule();
    return *osd;
}

OsdLockResult osd_mutex_wait_at(const char* file, int line) {
    OsdModule& osd = osd_module();
    if (g_lockOwner.load() == std::this_thread::get_id()) return OSD_LOCK_NESTED;
    if (!osd.frame.lock.wait(static_cast<int>(g_lockTimeoutMs.load()))) {
        ZIDAD_DebugPrintf("ZAZ_OSD ERROR: %d: %s() mutex timeout at %s - %d.\n", __LINE__, "osd_mutex_wait", file, line);
        ZIDAD_DebugPrintf("ZAZ_OSD ERROR: the lock was taken %lld ms before at %s - %d.\n",
                          static_cast<long long>(steadyMs() - g_lockTakenMs.load()), g_lockHolderFile.load(), g_lockHolderLine.load());
        g_counters.lockTimeouts.fetch_add(1);
        return OSD_LOCK_FAILED;
    }
    g_lockOwner.store(std::this_thread::get_id());
    g_lockHolderFile.store(file);
    g_lockHolderLine.store(line);
    g_lockTakenMs.store(steadyMs());
    return OSD_LOCK_TAKEN;
}

void osd_mutex_signal(OsdLockResult taken) {
    if (taken != OSD_LOCK_TAKEN) return;
    g_lockOwner.store(std::thread::id());
    osd_module().frame.lock.set();
}

void osd_mark_changed(ZAZ_OsdPlaneRecord* plane) {
    if (plane == nullptr) return;
    osd_mark_changed_in(plane, osd_rect(0, 0, plane->width, plane->height));
}

void osd_mark_changed_in(ZAZ_OsdPlaneRecord* plane, const GraphicsRect& rect) {
    if (plane == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(g_touchedMutex);
        plane->touched = unionOf(plane->touched, rect);
    }
    plane->empty = 0;
}

bool osd_plane_is_open(const ZAZ_OsdPlaneRecord* plane) { return plane != nullptr && slotOf(plane) >= 0; }

void osd_flip_owed() {
    if (osd_module().displayNeedsManualFlip.load()) osd_flip(true);
}

int osd_graphics_sync(ZAZ_OsdPlaneRecord* plane) {
    if (plane == nullptr) return 0;
    return osd_compose(plane);
}

ZAZ_OsdPlaneRecord* osd_purpose_one_plane() { return ZAZ_OsdGetPlaneByPurpose(ZAZ_OSD_PURPOSE_UI); }

ZAZ_OsdColourModel zaz_osd_colour_model_from_middleware(int model) {
    return model >= 0 && model <= 2 ? static_cast<ZAZ_OsdColourModel>(model) : static_cast<ZAZ_OsdColourModel>(ZAZ_OSD_ARGB8888);
}

int zaz_osd_colour_model_to_middleware(ZAZ_OsdColourModel model) { return model <= 2 ? static_cast<int>(model) : 0; }

int zaz_OsdInit() {
    osd_module();
    zaz_osd_load_capability();
    zaz_osd_register_commands();
    return 1;
}

int ZAZ_OsdGetCapability(ZAZ_OsdCapability* capability) {
    if (capability == nullptr) return 0;
    capability->planes = zaz_osd_capability_rows(&capability->modes);
    return 1;
}

// The first plane of the first row with a purpose bit of the mask; none when that plane lies
// beyond the module's planes (a capability file may promise more than there are).
ZAZ_OsdPlaneHandle ZAZ_OsdGetPlaneByPurpose(uint32_t purpose) {
    uint32_t count = 0;
    const ZAZ_OsdPlaneCapability* rows = zaz_osd_capability_rows(&count);
    uint64_t index = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if ((rows[i].purpose & purpose) != 0) return index < OSD_MAX_PLANES ? &osd_module().planes[index] : nullptr;
        index += rows[i].count;
    }
    return nullptr;
}

int ZAZ_OsdGetScreenResolution(uint32_t* resolution) {
    if (resolution != nullptr) *resolution = 2;
    return 1;
}

ZAZ_OsdPlaneHandle ZAZ_OsdPlaneOpen(unsigned index, uint32_t width, uint32_t height, ZAZ_OsdColourModel model) {
    OsdModule& osd = osd_module();
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return nullptr;
    // A plane already open would stand twice in the order and lose its surface.
    if (index >= OSD_MAX_PLANES || osd.openPlanes >= OSD_MAX_PLANES || slotOf(&osd.planes[index]) >= 0) {
        OSD_ERR("No plane available!\n");
        osd_mutex_signal(lock);
        return nullptr;
    }
    ZAZ_OsdPlaneRecord* plane = &osd.planes[index];
    osd.order[osd.openPlanes++] = plane;
    plane->index = index;
    plane->mainDisplay = get_display_handle(0);
    plane->secondDisplay = get_display_handle(1);
    plane->colourModel = model;
    plane->width = width;
    plane->height = height;
    plane->visible = 0;
    plane->empty = 0;
    plane->becomesEmpty = 0;
    create_main_framebuffer();
    if (osd.clonedFramebuffer == nullptr) {
        osd.clonedFramebuffer = osd_new_surface(Surface::PIXEL_A8R8G8B8, OSD_CLONE_WIDTH, OSD_CLONE_HEIGHT);
        osd_wait_graphics_idle();
        Display* second = plane->secondDisplay;
        if (osd.clonedFramebuffer != nullptr && second != nullptr) {
            second->setGraphicsFramebuffer(osd.clonedFramebuffer);
            unsigned w = 0, h = 0;
            displayFormatSize(second, &w, &h);
            Display::GraphicsSettings graphics;
            second->getGraphicsSettings(&graphics);
            graphics.enabled = true;
            graphics.position = VideoRect{0, 0, static_cast<int>(std::min(720u, w)), static_cast<int>(std::min(576u, h))};
            graphics.clip = VideoRect{0, 0, static_cast<int>(std::max(720u, w)), static_cast<int>(std::max(576u, h))};
            // The frame reaches it scaled down from 1280 x 720: filtered, so that text stays legible.
            graphics.horizontalFilter = 2;
            graphics.verticalFilter = 2;
            graphics.frameBufferCallback = ChipCallback{nullptr, nullptr, 0};
            if (second->setGraphicsSettings(graphics) != CHIP_OK) OSD_ERR("NEXUS_Display_SetGraphicsSettings WAS FAILED.");
            GraphicsRect clone = osd_rect(0, 0, OSD_CLONE_WIDTH, OSD_CLONE_HEIGHT);
            zaz_surface_fill(osd.clonedFramebuffer, &clone, 0);
            osd.frame.cloneStale = kWholeFrame;  // the next flip scales the whole frame into it
        }
    }
    plane->pixelFormat = model <= ZAZ_OSD_ARGB8888 ? osd_pixel_format(model) : -1;
    plane->surface = plane->pixelFormat >= 0 ? osd_new_surface(plane->pixelFormat, width, height) : nullptr;
    plane->source = ZAZ_DisplayWindow{0, 0, width, height};
    plane->destination = ZAZ_DisplayWindow{0, 0, OSD_FRAME_WIDTH, OSD_FRAME_HEIGHT};
    plane->surfaceHandle = static_cast<ZAZ_OsdSurfaceHandle*>(ZIDAD_PartitionAlloc(nullptr, sizeof(ZAZ_OsdSurfaceHandle)));
    if (plane->surfaceHandle != nullptr) std::memset(plane->surfaceHandle, 0, sizeof(ZAZ_OsdSurfaceHandle));
    if (plane->surface == nullptr) {
        osd_mutex_signal(lock);
        return plane;
    }
    GraphicsRect whole = osd_rect(0, 0, width, height);
    zaz_surface_fill(plane->surface, &whole, 0);
    plane->empty = 1;
    plane->mutex = ZIDAD_MutexCreate();
    osd_mutex_signal(lock);
    return plane->mutex != nullptr ? plane : nullptr;
}

void ZAZ_OsdPlaneClose(ZAZ_OsdPlaneHandle plane) {
    if (plane == nullptr) return;
    OsdModule& osd = osd_module();
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return;
    plane->visible = 0;
    int slot = slotOf(plane);
    if (slot >= 0) {
        for (unsigned i = static_cast<unsigned>(slot); i + 1 < osd.openPlanes; ++i) osd.order[i] = osd.order[i + 1];
        osd.order[--osd.openPlanes] = nullptr;
    }
    if (plane->mutex != nullptr) ZIDAD_MutexLock(plane->mutex);  // a client's lock of the surface ends first
    ZIDAD_PartitionFree(nullptr, plane->surfaceHandle);
    plane->surfaceHandle = nullptr;
    Surface::destroy(plane->surface);
    plane->surface = nullptr;
    ZIDAD_PartitionFree(nullptr, plane->paletteCopy);
    plane->paletteCopy = nullptr;
    if (plane->mutex != nullptr) {
        ZIDAD_MutexUnlock(plane->mutex);
        ZIDAD_MutexDestroy(plane->mutex);
        plane->mutex = nullptr;
    }
    plane->mainDisplay = nullptr;
    // What the plane showed goes from the screen with it.
    if (slot >= 0) osd_compose(nullptr);
    osd_mutex_signal(lock);
}

int ZAZ_OsdPlaneSetVisible(ZAZ_OsdPlaneHandle plane, int visible) {
    if (plane == nullptr) return 0;
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    check_graphic_format(plane);
    bool wasVisible = plane->visible.exchange(visible != 0 ? 1 : 0) != 0;
    if (visible != 0) {
        osd_graphics_sync(plane);
    } else if (wasVisible && osd_plane_is_open(plane)) {
        // Hiding takes the plane's content off the screen: the rest is composed again.
        osd_compose(nullptr);
    }
    osd_mutex_signal(lock);
    return 1;
}

ZAZ_OsdSurfaceHandle* ZAZ_OsdPlaneGetSurface(ZAZ_OsdPlaneHandle plane) {
    if (plane == nullptr || plane->surfaceHandle == nullptr) return nullptr;
    ZAZ_OsdSurfaceHandle* handle = plane->surfaceHandle;
    handle->surface = plane->surface;
    handle->plane = plane;
    handle->width = plane->width;
    handle->height = plane->height;
    handle->colourModel = plane->colourModel;
    handle->planeSurface = 1;
    return handle;
}

int ZAZ_OsdPlaneToFront(ZAZ_OsdPlaneHandle plane) {
    OsdModule& osd = osd_module();
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    int slot = slotOf(plane);
    if (slot >= 0) {
        for (int i = slot; i > 0; --i) osd.order[i] = osd.order[i - 1];
        osd.order[0] = plane;
    }
    osd_mutex_signal(lock);
    return slot >= 0;
}

int ZAZ_OsdPlaneToBack(ZAZ_OsdPlaneHandle plane) {
    OsdModule& osd = osd_module();
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    int slot = slotOf(plane);
    if (slot >= 0) {
        for (unsigned i = static_cast<unsigned>(slot); i + 1 < osd.openPlanes; ++i) osd.order[i] = osd.order[i + 1];
        osd.order[osd.openPlanes - 1] = plane;
    }
    osd_mutex_signal(lock);
    return slot >= 0;
}

int ZAZ_OsdPlanePosition(ZAZ_OsdPlaneHandle plane, const ZAZ_DisplayWindow* source, const ZAZ_DisplayWindow* destination) {
    if (plane == nullptr || source == nullptr || destination == nullptr) return 1;
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 1;
    plane->source = *source;
    // Destinations up to x + width 1280 are in frame-buffer coordinates, others in 1920 x 1080.
    bool full = static_cast<uint64_t>(destination->x) + destination->width <= OSD_FRAME_WIDTH;
    uint64_t baseWidth = full ? OSD_FRAME_WIDTH : 1920, baseHeight = full ? OSD_FRAME_HEIGHT : 1080;
    plane->destination.x = static_cast<uint32_t>(destination->x * uint64_t(OSD_FRAME_WIDTH) / baseWidth);
    plane->destination.y = static_cast<uint32_t>(destination->y * uint64_t(OSD_FRAME_HEIGHT) / baseHeight);
    plane->destination.width = static_cast<uint32_t>(destination->width * uint64_t(OSD_FRAME_WIDTH) / baseWidth);
    plane->destination.height = static_cast<uint32_t>(destination->height * uint64_t(OSD_FRAME_HEIGHT) / baseHeight);
    osd_graphics_sync(plane);
    osd_mutex_signal(lock);
    return 0;
}

void osd_set_plane_palette(ZAZ_OsdPlaneRecord* plane, const ZAZ_Colour* palette) {
    if (plane == nullptr || palette == nullptr) return;
    if (plane->paletteCopy == nullptr) plane->paletteCopy = static_cast<uint8_t*>(ZIDAD_PartitionAlloc(nullptr, 1024));
    if (plane->paletteCopy != nullptr) {
        std::memcpy(plane->paletteCopy, palette, 1024);
        for (unsigned i = 0; i < 256; ++i) {
            const ZAZ_Colour& c = palette[i];
            plane->convertedPalette[i] =
                c.alpha == 0 ? 0 : (uint32_t(c.alpha) << 24) | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        }
    }
    if (plane->surface != nullptr) {
        osd_wait_graphics_idle();
        Surface::Memory memory;
        plane->surface->getMemory(&memory);
        if (memory.palette != nullptr)
            std::memcpy(memory.palette, plane->convertedPalette, std::min(memory.paletteEntries, 256u) * sizeof(uint32_t));
        plane->surface->flush();
        plane->surface->applySettings();
    }
    osd_mark_changed(plane);
}

int ZAZ_OsdPlaneClear(ZAZ_OsdPlaneHandle plane, const uint32_t* colour, const ZAZ_Colour* palette) {
    if (plane == nullptr || colour == nullptr) return 0;
    if (plane->surface == nullptr) return 1;
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    check_graphic_format(plane);
    osd_set_plane_palette(plane, palette);
    uint32_t value;
    switch (plane->colourModel) {
    case ZAZ_OSD_CLUT8: value = plane->paletteCopy != nullptr ? (*colour & 0xFF) : 0; break;
    case ZAZ_OSD_ARGB4444: value = widen4444(*colour & 0xFFFF); break;
    case ZAZ_OSD_ARGB8888: value = *colour; break;
    default: value = 0; break;
    }
    GraphicsRect whole = osd_rect(0, 0, plane->width, plane->height);
    zaz_surface_fill(plane->surface, &whole, value);
    int visible = plane->visible.exchange(1);
    plane->empty = 0;
    osd_graphics_sync(plane);
    plane->visible = visible;
    plane->empty = 1;
    osd_mutex_signal(lock);
    return 1;
}

int ZAZ_OsdPlaneBlitRectangle(ZAZ_OsdPlaneHandle plane, const ZAZ_Colour* palette, int x, int y, int width, int height,
                              const void* pixels, int stride) {
    if (ZAZ_GetPowerMode() != 1 || plane == nullptr || plane->surface == nullptr || pixels == nullptr) return 0;
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    osd_mark_changed(plane);
    check_graphic_format(plane);
    osd_set_plane_palette(plane, palette);
    // Only the part of the rectangle that lies on the plane is written.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + width, plane->width);
    int64_t y1 = std::min<int64_t>(int64_t(y) + height, plane->height);
    Surface* surface = plane->surface;
    for (int64_t py = y0; py < y1; ++py) {
        int64_t sourceRow = (py - y) * int64_t(stride);
        uint8_t* out = surface->row(static_cast<unsigned>(py));
        for (int64_t px = x0; px < x1; ++px) {
            int64_t at = sourceRow + (px - x);
            switch (plane->colourModel) {
            case ZAZ_OSD_CLUT8: out[px] = static_cast<const uint8_t*>(pixels)[at]; break;
            case ZAZ_OSD_ARGB4444: {
                uint16_t p = static_cast<const uint16_t*>(pixels)[at];
                if ((p & 0xF000) == 0) {
                    p = 0;
                } else if ((p & 0x0FFF) == 0) {
                    p |= 0x0222;
                }
                std::memcpy(out + 2 * px, &p, 2);
                break;
            }
            case ZAZ_OSD_ARGB8888: std::memcpy(out + 4 * px, static_cast<const uint32_t*>(pixels) + at, 4); break;
            default: break;
            }
        }
    }
    surface->flush();
    osd_graphics_sync(plane);
    osd_mutex_signal(lock);
    return 1;
}

int ZAZ_OsdPlaneChangeAlpha(ZAZ_OsdPlaneHandle plane, uint8_t alpha) {
    if (plane == nullptr) return 0;
    int mainResult = -1, secondResult = -1;
    Display* displays[2] = {get_display_handle(0), get_display_handle(1)};
    for (unsigned i = 0; i < 2; ++i) {
        if (displays[i] == nullptr) continue;
        Display::GraphicsSettings graphics;
        displays[i]->getGraphicsSettings(&graphics);
        graphics.alpha = alpha;
        (i == 0 ? mainResult : secondResult) = displays[i]->setGraphicsSettings(graphics);
    }
    return mainResult >= 0 ? mainResult == CHIP_OK : secondResult == CHIP_OK;
}

int ZAZ_OsdUpdate(ZAZ_OsdPlaneHandle plane, const ZAZ_OsdRect* rect) {
    if (plane == nullptr) return 0;
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return 0;
    if (rect == nullptr) {
        osd_graphics_sync(plane);
    } else {
        // Only the rectangle shown anew (and what else changed since) is composed again.
        GraphicsRect changed = osd_rect(rect->x, rect->y, rect->width, rect->height);
        osd_mark_changed_in(plane, changed);
        osd_compose_area(plane, &changed);
    }
    osd_mutex_signal(lock);
    return 1;
}

void ZAZ_OsdSetBackgroundColour(uint32_t colour) {
    uint32_t reversed = __builtin_bswap32(colour);
    for (unsigned i = 0; i < 2; ++i) {
        Display* display = get_display_handle(i);
        if (display == nullptr) continue;
        Display::Settings settings;
        display->getSettings(&settings);
        if (settings.backgroundColour == reversed) continue;
        settings.backgroundColour = reversed;
        display->setSettings(settings);
    }
}

int ZAZ_OsdSetTransparency() { return 0; }

void zaz_clear_all_osd() {
    ZIDAD_DebugPrintf("\n\nice_clear_all_osd enter\n");
    OsdModule& osd = osd_module();
    for (int slot = static_cast<int>(osd.openPlanes) - 1; slot >= 0; --slot) {
        ZAZ_OsdPlaneRecord* plane = osd.order[slot];
        if (plane == nullptr || plane->surface == nullptr) continue;
        GraphicsRect whole = osd_rect(0, 0, plane->width, plane->height);
        zaz_surface_fill(plane->surface, &whole, 0x000000FF);
    }
    OsdLockResult lock = osd_mutex_wait();
    if (lock != OSD_LOCK_FAILED) {
        if (osd.openPlanes > 0) osd_graphics_sync(osd.order[0]);
        osd_mutex_signal(lock);
    }
    ZIDAD_DebugPrintf("\n\nice_clear_all_osd exit\n");
}

void hdmi_refresh_osd_screen() {
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return;
    ZAZ_OsdPlaneRecord* plane = &osd_module().planes[0];
    check_graphic_format(plane);
    osd_graphics_sync(plane);
    osd_mutex_signal(lock);
}

void resolution_changed() {
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return;
    check_graphic_format(&osd_module().planes[0]);
    osd_mutex_signal(lock);
}

int zaz_CheckOSDRegion() { return 0; }
void osd_sync_wait() {}
void osd_sync_signal() {}

void zaz_osd_set_lock_timeout(unsigned ms) { g_lockTimeoutMs.store(ms); }
void zaz_osd_set_manual_flip_wait(unsigned ms) { g_manualFlipWaitMs.store(ms); }

ZazOsdCounters zaz_osd_counters() {
    ZazOsdCounters c;
    c.compositions = g_counters.compositions.load();
    c.flips = g_counters.flips.load();
    c.forcedFlips = g_counters.forcedFlips.load();
    c.deferredFlips = g_counters.deferredFlips.load();
    c.manualFlipWaits = g_counters.manualFlipWaits.load();
    c.manualFlipRounds = g_counters.manualFlipRounds.load();
    c.lockTimeouts = g_counters.lockTimeouts.load();
    c.composedPixels = g_counters.composedPixels.load();
    return c;
}

void zaz_osd_reset_for_test() {
    OsdModule& osd = osd_module();
    // The waits go back first: closing the planes composes, and a flip the display has not yet
    // reported wakes the manual flip task, whose wait must not be a test's long one. Tests wait
    // for the OSD lock far longer than the receiver does: under a sanitizer on a loaded machine a
    // plane's opening or a composition can hold it for several seconds, and a test that times
    // out the lock sets its own short time-out.
    g_lockTimeoutMs = kTestLockTimeoutMs;
    g_manualFlipWaitMs = 3;
    while (osd.openPlanes > 0) ZAZ_OsdPlaneClose(osd.order[0]);
    for (ZAZ_OsdPlaneRecord& plane : osd.planes) {
        plane.visible = 0;
        plane.empty = 0;
        plane.becomesEmpty = 0;
    }
    OsdLockResult lock = osd_mutex_wait();
    osd.isFlipComplete = true;
    osd.displayNeedsManualFlip = false;
    osd.frame.formatKnown = false;
    for (GraphicsRect& dirty : osd.frame.dirty) dirty = osd_rect(0, 0, 0, 0);
    for (unsigned i = 0; i < 3; ++i) {
        // Every buffer but the drawing one is brought up to date when it becomes the drawing one.
        if (i != osd.usedBuffer.load()) osd.frame.stale[i] = kWholeFrame;
    }
    // The second display's frame buffer is handed over again by the next first open.
    Surface::destroy(osd.clonedFramebuffer);
    osd.clonedFramebuffer = nullptr;
    osd.graphicsSyncEnabled = true;
    osd_mutex_signal(lock);
}

Surface* zaz_osd_frame_buffer(unsigned index) {
    OsdModule& osd = osd_module();
    return index < 3 ? osd.frame.buffers[index] : index == 3 ? osd.clonedFramebuffer : nullptr;
}

unsigned zaz_osd_used_buffer() { return osd_module().usedBuffer.load(); }
