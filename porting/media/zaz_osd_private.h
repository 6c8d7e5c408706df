// The OSD module's records and the helpers its source files share: the plane and surface records,
// the frame buffers and flip state, the OSD lock, the wait for the 2D engine and the 2D helpers.
#ifndef PORTING_MEDIA_ZAZ_OSD_PRIVATE_H
#define PORTING_MEDIA_ZAZ_OSD_PRIVATE_H

#include "platform/chip/Graphics2D.h"
#include "platform/chip/KernelEvent.h"
#include "porting/media/zaz_osd.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_memory.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

class Display;
class Surface;

#define OSD_ERR(...)                                                              \
    do {                                                                          \
        ZIDAD_DebugPrintf("ZAZ_OSD ERROR: %d: %s() ", __LINE__, __func__);        \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                           \
    } while (0)

enum { OSD_MAX_PLANES = 5, OSD_FRAME_WIDTH = 1280, OSD_FRAME_HEIGHT = 720, OSD_CLONE_WIDTH = 720, OSD_CLONE_HEIGHT = 576 };

struct ZAZ_OsdSurfaceHandle {
    Surface* surface;
    int planeSurface;           // the plane's own surface
    ZAZ_OsdPlaneRecord* plane;  // null for an off-screen surface
    ZAZ_OsdSurfaceMemory memory;  // while locked
    uint32_t width;
    uint32_t height;
    ZAZ_OsdColourModel colourModel;
};

struct ZAZ_OsdPlaneRecord {
    std::atomic<int> visible;
    std::atomic<int> empty;
    std::atomic<int> becomesEmpty;
    unsigned index;
    Display* mainDisplay;
    Display* secondDisplay;
    Surface* surface;
    ZAZ_OsdColourModel colourModel;
    int pixelFormat;
    uint32_t width;
    uint32_t height;
    uint8_t* paletteCopy;  // 1024 bytes once a palette was given
    uint32_t convertedPalette[256];
    ZAZ_DisplayWindow source;
    ZAZ_DisplayWindow destination;
    ZAZ_OsdSurfaceHandle* surfaceHandle;
    ZIDAD_Mutex mutex;
    GraphicsRect touched;  // of the plane's surface, changed since the last composition
};

struct ZAZ_OsdBitmapHandle {
    ZAZ_OsdPlaneRecord* plane;
    Surface* surface;
    int usesPlaneSurface;
};

// Compositions draw only the rectangle that changed into the drawing buffer, which holds the last
// composed frame whole. dirty[i]: composed into buffer i and not yet flipped; stale[i]: where
// buffer i may differ from the last composed frame (brought up to date when it becomes the
// drawing buffer); cloneStale: where the second display's frame buffer may differ from the last
// flipped frame scaled.
struct OsdFrameBuffers {
    Surface* buffers[3];
    GraphicsRect dirty[3];
    GraphicsRect stale[3];
    GraphicsRect cloneStale;
    unsigned formatWidth;  // of the main display's video format
    unsigned formatHeight;
    bool formatKnown;
    KernelEvent lock;  // the OSD lock: an event, set while free
};

struct OsdModule {
    // Planes: the number open, the composition order (slot 0 the front), the records.
    uint8_t openPlanes;
    ZAZ_OsdPlaneRecord* order[OSD_MAX_PLANES];
    ZAZ_OsdPlaneRecord planes[OSD_MAX_PLANES];

    OsdFrameBuffers frame;
    std::atomic<unsigned> usedBuffer;
    std::atomic<unsigned> drawedFrameIndex;
    std::atomic<unsigned> displayedFrameIndex;
    std::atomic<bool> isFlipComplete;
    std::atomic<bool> displayNeedsManualFlip;
    Surface* clonedFramebuffer;

    std::atomic<bool> graphicsSyncEnabled;
    KernelEvent graphicsSyncEvent;
    ZIDAD_Mutex graphicsSyncMutex;

    ZIDAD_Thread manualFlipTask;
    ZIDAD_Semaphore manualFlipSemaphore;
    KernelEvent manualFlipEvent;
};

OsdModule& osd_module();

// The OSD lock. osd_mutex_wait takes it for at most the lock time-out; on time-out it prints the
// caller's file and line and answers OSD_LOCK_FAILED. A thread that holds the lock already gets
// OSD_LOCK_NESTED and goes on under its own hold. osd_mutex_signal releases a lock that was TAKEN.
enum OsdLockResult { OSD_LOCK_TAKEN, OSD_LOCK_NESTED, OSD_LOCK_FAILED };
OsdLockResult osd_mutex_wait_at(const char* file, int line);
#define osd_mutex_wait() osd_mutex_wait_at(__FILE__, __LINE__)
void osd_mutex_signal(OsdLockResult taken);

// Waits for the 2D engine (a checkpoint and at most 1000 ms for its call-back).
void osd_wait_graphics_idle();
// An engine operation: run, and after a busy answer wait for the engine and run once more.
template <typename Operation>
int osd_engine_call(Operation operation) {
    int result = operation();
    if (result == 3 /* CHIP_ERROR_BUSY */) {
        osd_wait_graphics_idle();
        result = operation();
    }
    return result;
}

Graphics2D* osd_engine();
GraphicsRect osd_rect(int x, int y, unsigned width, unsigned height);
// The 2D helpers (blit modes: bit 0 blend colour by source alpha, bit 4 copy the source alpha,
// bit 6 combine the alphas).
int zaz_surface_fill(Surface* surface, const GraphicsRect* rect, uint32_t colour);
int zaz_surface_fast_blit(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                          const GraphicsRect* sourceRect);
// A plain copy (scaled when the sizes differ) that writes only the part of the destination
// rectangle inside clip.
int zaz_surface_scaled_copy(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                            const GraphicsRect* sourceRect, const GraphicsRect* clip);
// The same copy through a scaler's filters (1 nearest, 2 bilinear), per axis.
int zaz_surface_filtered_copy(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                              const GraphicsRect* sourceRect, const GraphicsRect* clip, unsigned horizontalFilter,
                              unsigned verticalFilter);
int zaz_surface_blit(Surface* output, const GraphicsRect* outputRect, uint32_t mode, Surface* source,
                     const GraphicsRect* sourceRect, Surface* second, const GraphicsRect* secondRect, uint32_t constant);
// The chip pixel format of a colour model (-1 none).
int osd_pixel_format(ZAZ_OsdColourModel model);
// A surface of the chip in its own memory, or null.
Surface* osd_new_surface(int format, unsigned width, unsigned height);

// Planes and composition. A plane's content changed: all of it, or the rectangle of its surface
// (composed again by the next composition with the rectangle it was asked to show).
void osd_mark_changed(ZAZ_OsdPlaneRecord* plane);
void osd_mark_changed_in(ZAZ_OsdPlaneRecord* plane, const GraphicsRect& rect);
bool osd_plane_is_open(const ZAZ_OsdPlaneRecord* plane);
int osd_graphics_sync(ZAZ_OsdPlaneRecord* plane);
// Makes now the flip the manual flip task still owes (a composition made while the display had not
// yet shown the last frame buffer handed over); the caller holds the OSD lock.
void osd_flip_owed();
void osd_set_plane_palette(ZAZ_OsdPlaneRecord* plane, const ZAZ_Colour* palette);
ZAZ_OsdPlaneRecord* osd_purpose_one_plane();

// The planes ZAZ_OsdGetCapability reports. The simulated box's capability file
// "<root>/sys/quolt/osd_capability", when there is one, replaces the PC's built-in rows: a row a
// line, five numbers (decimal or 0x hexadecimal): surface count, colour model (0 CLUT8,
// 1 ARGB4444, 2 ARGB8888), width, height, purpose mask; '#' starts a comment; at most
// OSD_CAPABILITY_MAX_ROWS rows. The rows are taken as written, so that the middleware's checks of
// them can be seen at work; a file with a line that is no row keeps the built-in rows and says
// so. zaz_OsdInit reads it.
constexpr char OSD_CAPABILITY_FILE[] = "/sys/quolt/osd_capability";
enum { OSD_CAPABILITY_MAX_ROWS = 8 };
void zaz_osd_load_capability();
// The rows in force and their number.
const ZAZ_OsdPlaneCapability* zaz_osd_capability_rows(uint32_t* count);

// The console command "screen_png" (once).
void zaz_osd_register_commands();
// The alpha blit of the surface operations: source rectangle into the output rectangle of the
// destination over its destination rectangle, Porter-Duff source (replace) or source-over (blend),
// after a pass that takes the global alpha into the source when it is not 255. True when done.
bool zaz_OsdBlit(Surface* destination, const GraphicsRect& destinationRect, const GraphicsRect& outputRect, Surface* source,
                 const GraphicsRect& sourceRect, uint8_t alpha, bool blend);

// Tests: the OSD lock's time-out (5000 ms in the receiver), the manual flip's wait (3 ms), and counters.
void zaz_osd_set_lock_timeout(unsigned ms);
void zaz_osd_set_manual_flip_wait(unsigned ms);
struct ZazOsdCounters {
    unsigned compositions;      // compositions that blitted something
    unsigned flips;             // frame buffers handed to the display
    unsigned forcedFlips;       // by the manual flip task
    unsigned deferredFlips;     // flips that only widened the dirty rectangle
    unsigned manualFlipWaits;   // waits of the manual flip task begun (its event reset)
    unsigned manualFlipRounds;  // wake-ups of the manual flip task handled
    unsigned lockTimeouts;
    uint64_t composedPixels;    // of the frame, drawn again by the compositions
};
ZazOsdCounters zaz_osd_counters();
// Closes every plane and forgets the flip state (the frame buffers and the task stay); the OSD
// lock's time-out becomes 60000 ms, as long as a slow test may need.
void zaz_osd_reset_for_test();
// The frame buffer surfaces (tests and the bench): 0 to 2, and 3 the second display's.
Surface* zaz_osd_frame_buffer(unsigned index);
unsigned zaz_osd_used_buffer();

#endif
