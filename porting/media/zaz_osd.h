// The OSD module of the media porting layer: up to five graphics planes, each an off-screen
// surface of its own size and colour model, composed back to front into a triple-buffered
// 1280 x 720 A8R8G8B8 frame buffer that display 0 shows, scaled after each flip into the 720 x 576
// frame buffer of display 1; palettes of 8-bit planes, plane position and scaling, the displays'
// background colour and graphics alpha, a BMP grab of a plane; and the drawing side: off-screen
// surfaces, lock and unlock for direct pixel access, fills, blits, scaled copies and alpha blends
// on the 2D engine, and bitmaps on planes.
//
// Locks: compositions run under the OSD lock (taken for at most 5000 ms; a caller that cannot
// take it prints "mutex timeout at ..." and gives up, reporting failure). A plane's mutex is held
// by a client from ZAZ_OsdSurfaceLock to ZAZ_OsdSurfaceUnlock of the plane's surface and by a
// composition while it blits that plane. Fills, blits and blends take neither: they mark the
// plane changed and the client's next ZAZ_OsdUpdate shows the result.
//
// Lines are printed with "ZAZ_OSD ERROR: %d: %s() ".
#ifndef PORTING_MEDIA_ZAZ_OSD_H
#define PORTING_MEDIA_ZAZ_OSD_H

#include <cstdint>

typedef uint32_t ZAZ_OsdColourModel;
enum { ZAZ_OSD_CLUT8 = 0, ZAZ_OSD_ARGB4444 = 1, ZAZ_OSD_ARGB8888 = 2, ZAZ_OSD_RGB565 = 3 };

// One plane mode: number of planes, colour model, width, height, purpose mask.
struct ZAZ_OsdPlaneCapability {
    uint32_t count;
    uint32_t colourModel;
    uint32_t width;
    uint32_t height;
    uint32_t purpose;
};

struct ZAZ_OsdCapability {
    uint32_t modes;
    const ZAZ_OsdPlaneCapability* planes;
};

// Purposes of the plane modes.
enum {
    ZAZ_OSD_PURPOSE_UI = 1,
    ZAZ_OSD_PURPOSE_MHEG = 2,
    ZAZ_OSD_PURPOSE_TELETEXT = 4,
    ZAZ_OSD_PURPOSE_SUBTITLES = 8,
    ZAZ_OSD_PURPOSE_PICTURES = 16,
    ZAZ_OSD_PURPOSE_BROWSER = 32,
    ZAZ_OSD_PURPOSE_NO_RESOURCE_MANAGER = 256
};

struct ZAZ_OsdRect {
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
};

struct ZAZ_DisplayWindow {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
};

// A palette entry.
struct ZAZ_Colour {
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// What a lock returns: the pixel address and the pitch in bytes.
struct ZAZ_OsdSurfaceMemory {
    void* address;
    uint32_t pitch;
};

struct ZAZ_OsdPlaneRecord;
typedef ZAZ_OsdPlaneRecord* ZAZ_OsdPlaneHandle;
struct ZAZ_OsdSurfaceHandle;
struct ZAZ_OsdBitmapHandle;

// The description of an off-screen surface.
struct ZAZ_OsdSurfaceDescription {
    uint32_t width;
    uint32_t height;
    ZAZ_OsdColourModel colourModel;
};

// ZAZ_OsdSurfaceBlit flags.
enum { ZAZ_OSD_BLIT_REPLACE = 1, ZAZ_OSD_BLIT_BLEND = 4, ZAZ_OSD_BLIT_SCALE = 8, ZAZ_OSD_BLIT_REFUSED = 16 };
// ZAZ_OsdAlphaBlendSurfaces kinds.
enum { ZAZ_OSD_BLEND_CONSTANT_ALPHA = 3, ZAZ_OSD_BLEND_SOURCE_ALPHA = 4 };

// The middleware's colour models (CLUT8 0, ARGB4444 1, ARGB8888 2) and the module's.
ZAZ_OsdColourModel zaz_osd_colour_model_from_middleware(int model);
int zaz_osd_colour_model_to_middleware(ZAZ_OsdColourModel model);

// Planes.
int ZAZ_OsdGetCapability(ZAZ_OsdCapability* capability);
ZAZ_OsdPlaneHandle ZAZ_OsdGetPlaneByPurpose(uint32_t purpose);
int ZAZ_OsdGetScreenResolution(uint32_t* resolution);
ZAZ_OsdPlaneHandle ZAZ_OsdPlaneOpen(unsigned index, uint32_t width, uint32_t height, ZAZ_OsdColourModel model);
void ZAZ_OsdPlaneClose(ZAZ_OsdPlaneHandle plane);
int ZAZ_OsdPlaneSetVisible(ZAZ_OsdPlaneHandle plane, int visible);
ZAZ_OsdSurfaceHandle* ZAZ_OsdPlaneGetSurface(ZAZ_OsdPlaneHandle plane);
int ZAZ_OsdPlaneToFront(ZAZ_OsdPlaneHandle plane);
int ZAZ_OsdPlaneToBack(ZAZ_OsdPlaneHandle plane);
// 0 done; 1 for a null plane or when the OSD lock could not be taken.
int ZAZ_OsdPlanePosition(ZAZ_OsdPlaneHandle plane, const ZAZ_DisplayWindow* source, const ZAZ_DisplayWindow* destination);
int ZAZ_OsdPlaneClear(ZAZ_OsdPlaneHandle plane, const uint32_t* colour, const ZAZ_Colour* palette);
// Writes a rectangle of pixels, clipped to the plane; true when written (also when nothing of
// the rectangle lies on the plane).
int ZAZ_OsdPlaneBlitRectangle(ZAZ_OsdPlaneHandle plane, const ZAZ_Colour* palette, int x, int y, int width, int height,
                              const void* pixels, int stride);
int ZAZ_OsdPlaneChangeAlpha(ZAZ_OsdPlaneHandle plane, uint8_t alpha);
// True when composed; false for a null plane or when the OSD lock could not be taken.
int ZAZ_OsdUpdate(ZAZ_OsdPlaneHandle plane, const ZAZ_OsdRect* rect);
void ZAZ_OsdSetBackgroundColour(uint32_t colour);
int ZAZ_OsdSetTransparency();
// A BMP image of the plane in that slot of the composition order (the caller frees it with
// free()); adds its size to *count.
uint8_t* ZAZ_OsdGrabScreenBMP(unsigned slot, uint32_t* count);

// Surfaces and 2D operations.
ZAZ_OsdSurfaceHandle* ZAZ_OsdSurfaceCreate(const ZAZ_OsdSurfaceDescription* description, void* unused1, void* unused2);
ZAZ_OsdSurfaceHandle* ZAZ_OsdSurfaceCreateFromBitmap(const uint32_t* pixels, uint32_t stride, const ZAZ_OsdRect* rect,
                                                     ZAZ_OsdColourModel model);
void ZAZ_OsdSurfaceDestroy(ZAZ_OsdSurfaceHandle* surface);
ZAZ_OsdSurfaceMemory* ZAZ_OsdSurfaceLock(ZAZ_OsdSurfaceHandle* surface);
void ZAZ_OsdSurfaceUnlock(ZAZ_OsdSurfaceHandle* surface, const ZAZ_OsdRect* rect);
void ZAZ_OsdSurfaceSetPalette(ZAZ_OsdSurfaceHandle* surface, const ZAZ_Colour* palette);
int ZAZ_OsdSurfaceFillRect(ZAZ_OsdSurfaceHandle* surface, const uint32_t* colour, const ZAZ_OsdRect* rect, int blend);
// 0 when done; the flags when not done (refused, invalid rectangles, engine failure).
uint32_t ZAZ_OsdSurfaceBlit(ZAZ_OsdSurfaceHandle* destination, ZAZ_OsdSurfaceHandle* source, uint32_t flags, int x, int y,
                            int width, int height, const ZAZ_OsdRect* sourceRect, uint8_t alpha);
int ZAZ_OsdCopy(ZAZ_OsdSurfaceHandle* surface, const ZAZ_OsdRect* source, const ZAZ_OsdRect* destination);
int ZAZ_OsdAlphaBlendSurfaces(ZAZ_OsdSurfaceHandle* destination, ZAZ_OsdSurfaceHandle* source, const ZAZ_OsdRect* rect,
                              int sourceX, int sourceY, uint8_t alpha, int kind);
void* ZAZ_OsdGetBuffer(uint32_t size);
void ZAZ_OsdReleaseBuffer(void* buffer);

// Bitmaps on planes (no caller inside the system).
ZAZ_OsdBitmapHandle* zaz_osdCreateBitmap(ZAZ_OsdPlaneHandle plane, uint32_t width, uint32_t height, int usePlaneSurface,
                                         int sharePlaneMemory);
void zaz_osdDestroyBitmap(ZAZ_OsdBitmapHandle* bitmap);
void* zaz_osdGetBitmapBuffer(ZAZ_OsdBitmapHandle* bitmap);
int zaz_osdLockBitmap(ZAZ_OsdBitmapHandle* bitmap);
int zaz_osdUnlockBitmap(ZAZ_OsdBitmapHandle* bitmap);
int zaz_osdStretchBlit(ZAZ_OsdBitmapHandle* destination, int x, int y, int w, int h, int ox, int oy, int ow, int oh,
                       ZAZ_OsdBitmapHandle* source, int sx, int sy, int sw, int sh, uint8_t alpha, int strategy);

// For the rest of the porting layer and the test tool.
int zaz_OsdInit();
void iceosd_enable_disable_graphics_sync(int enabled);
void graphics2D_async_checkpoint();
void zaz_clear_all_osd();
// The HDMI module's hooks: follow the display format with plane 0 (and recompose).
void hdmi_refresh_osd_screen();
void resolution_changed();
int zaz_CheckOSDRegion();
void osd_sync_wait();
void osd_sync_signal();
// Sends a BMP image of the plane in that slot over a socket.
void screen_capture(unsigned slot, int socket);
void osd_graphics_cloned_sync(ZAZ_OsdPlaneHandle plane);
uint32_t __ZAZ_OsdCalculatePercentage(const uint16_t* pixels, uint32_t width, uint32_t height);
uint32_t zaz_CalculateMHEGOsdPercentage(ZAZ_OsdPlaneHandle plane, const uint8_t* pixels, uint32_t width, uint32_t height);

#endif
