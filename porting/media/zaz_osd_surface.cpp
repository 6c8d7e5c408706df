// The drawing side of the OSD: off-screen surfaces and the planes' surfaces as clients see them,
// lock and unlock, fills, blits, copies, alpha blends, and bitmaps on planes. Every pixel
// operation runs on the 2D engine.
#include "porting/media/zaz_osd_private.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Surface.h"

#include <cstdlib>
#include <cstring>

namespace {

// x, y non-negative and the rectangle inside the surface.
bool inside(const Surface* surface, int64_t x, int64_t y, int64_t width, int64_t height) {
    // The 64-bit parameters keep the sums from wrapping: x 2000000000 with width 4000000000 gives
    // 6000000000 and is refused, where 32 bits would wrap to a smaller number. Touching the edge
    // is allowed, so x 700 with width 20 fits a surface 720 wide, and an empty rectangle passes
    // too.
    return surface != nullptr && x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= surface->width() &&
           y + height <= surface->height();
}

// Models other than ARGB4444 and RGB565 end up as 32-bit pixels. That would include CLUT8, so
// newOffscreen has to turn that model away before it comes here.
Surface* createSurfaceOfModel(uint32_t width, uint32_t height, ZAZ_OsdColourModel model) {
    int format = model == ZAZ_OSD_ARGB4444 ? Surface::PIXEL_A4R4G4B4
               : model == ZAZ_OSD_RGB565   ? Surface::PIXEL_R5G6B5
                                           : Surface::PIXEL_A8R8G8B8;
    return osd_new_surface(format, width, height);
}

// A new off-screen surface record cleared to transparent, or null.
ZAZ_OsdSurfaceHandle* newOffscreen(uint32_t width, uint32_t height, ZAZ_OsdColourModel model) {
    // An off-screen surface has nowhere to keep a palette: palettes live in the plane records, and
    // ZAZ_OsdSurfaceSetPalette ignores handles that are not a plane's.
    if (model == ZAZ_OSD_CLUT8) return nullptr;
    ZAZ_OsdSurfaceHandle* handle = static_cast<ZAZ_OsdSurfaceHandle*>(ZIDAD_PartitionAlloc(nullptr, sizeof(ZAZ_OsdSurfaceHandle)));
    if (handle == nullptr) return nullptr;
    // The zeroes carry meaning: planeSurface 0 and a null plane mark the handle as off-screen for
    // isPlaneSurface, and a null memory.address says that it is not locked.
    std::memset(handle, 0, sizeof *handle);
    handle->surface = createSurfaceOfModel(width, height, model);
    if (handle->surface == nullptr) {
        OSD_ERR("Creating surface failed!\n");
        ZIDAD_PartitionFree(nullptr, handle);
        return nullptr;
    }
    handle->width = width;
    handle->height = height;
    handle->colourModel = model;
    GraphicsRect whole = osd_rect(0, 0, width, height);
    Graphics2D::FillSettings fill = {handle->surface, whole, 0};
    // The fill is not waited for here, so a caller that writes pixels with the CPU must first wait
    // for the engine. A failed fill is only printed, and the handle is still returned.
    int result = osd_engine_call([&] { return osd_engine()->fill(fill); });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Fill failed! Error %#x\n", result);
    return handle;
}

// Decides who owns the surface and whether locks and change marks apply. Callers use handle->plane
// without a further check once this is true, which is why the pointer is tested as well as the
// flag.
bool isPlaneSurface(const ZAZ_OsdSurfaceHandle* handle) { return handle->planeSurface != 0 && handle->plane != nullptr; }

// A blend equation with its remaining terms zero, so that the result is just a times b. The blits
// use it to scale a channel by the constant alpha.
Graphics2D::BlendEquation product(int a, int b) { return Graphics2D::BlendEquation{a, b, false, Graphics2D::F_ZERO, Graphics2D::F_ZERO, false, Graphics2D::F_ZERO}; }

}  // namespace

// Works in one or two passes. With alpha 255 the source goes straight to the Porter-Duff blit;
// otherwise a temporary surface first receives the source with colour and alpha both scaled, so a
// pixel of alpha 200 under a global alpha of 128 enters the second pass with about 100. The
// destination is both the second input and the output, and marking a plane as changed is left to
// the callers.
bool zaz_OsdBlit(Surface* destination, const GraphicsRect& destinationRect, const GraphicsRect& outputRect, Surface* source,
                 const GraphicsRect& sourceRect, uint8_t alpha, bool blend) {
    Surface* temporary = nullptr;
    Surface* from = source;
    if (alpha != 255) {
        // The temporary takes the source's size and format, so the same sourceRect addresses the
        // same pixels in both passes.
        Surface::CreateSettings like;
        source->getCreateSettings(&like);
        // Without clearing these two, a source that was created over given memory, as a bitmap
        // sharing a plane's memory is, could hand that memory to the temporary, and the clear
        // below would wipe the source's pixels.
        like.memory = nullptr;
        like.pitch = 0;
        temporary = Surface::create(like);
        if (temporary == nullptr) {
            OSD_ERR("Creating surface failed!\n");
        } else {
            // The next pass writes only sourceRect; the clear gives the rest of the new surface a
            // defined content.
            Graphics2D::FillSettings clear = {temporary, osd_rect(0, 0, temporary->width(), temporary->height()), 0};
            osd_engine_call([&] { return osd_engine()->fill(clear); });
            Graphics2D::BlitSettings premultiply;
            Graphics2D::getDefaultBlitSettings(&premultiply);
            premultiply.source = source;
            premultiply.sourceRect = sourceRect;
            premultiply.output = temporary;
            premultiply.outputRect = sourceRect;
            premultiply.colourOp = Graphics2D::COLOUR_USE_BLEND_EQUATION;
            premultiply.alphaOp = Graphics2D::ALPHA_USE_BLEND_EQUATION;
            // Colour is scaled along with alpha because source-over adds the source colour as it
            // is: scaling alpha alone would leave a faded source too bright.
            premultiply.colourBlend = product(Graphics2D::F_SOURCE_COLOUR, Graphics2D::F_CONSTANT_ALPHA);
            premultiply.alphaBlend = product(Graphics2D::F_SOURCE_ALPHA, Graphics2D::F_CONSTANT_ALPHA);
            // The engine takes the constant alpha from the top byte of a colour: 128 becomes
            // 0x80000000.
            premultiply.constantColour = uint32_t(alpha) << 24;
            int result = osd_engine_call([&] { return osd_engine()->blit(premultiply); });
            if (result != CHIP_OK) {
                ZIDAD_DebugPrintf("ZAZ_OSD ERROR: %d: %s() NEXUS_Graphics2D_Blit failed with error %#x!\n", __LINE__,
                                  "zaz_OsdPremultiplySurfaceWithAlpha", result);
            }
            from = temporary;
        }
    }
    Graphics2D::PorterDuffBlitSettings settings;
    Graphics2D::getDefaultPorterDuffBlitSettings(&settings);
    settings.operation = blend ? Graphics2D::PD_SRC_OVER : Graphics2D::PD_SRC;
    settings.source = from;
    settings.sourceRect = sourceRect;
    settings.second = destination;
    settings.secondRect = destinationRect;
    settings.output = destination;
    settings.outputRect = outputRect;
    int result = osd_engine_call([&] { return osd_engine()->porterDuffBlit(settings); });
    // The wait must come before the temporary is destroyed, since the engine may still be reading
    // from it. It also means that the destination's pixels are finished when the function returns.
    osd_wait_graphics_idle();
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Blit failed! Error %#x\n", result);
    Surface::destroy(temporary);
    return result == CHIP_OK;
}

// The two unnamed arguments are ignored. The answer is null for a missing description, for CLUT8
// and when memory runs out.
ZAZ_OsdSurfaceHandle* ZAZ_OsdSurfaceCreate(const ZAZ_OsdSurfaceDescription* description, void*, void*) {
    if (description == nullptr) return nullptr;
    return newOffscreen(description->width, description->height, description->colourModel);
}

// Copies a rectangle of a 32-bit bitmap into a new surface of the rectangle's size. The bitmap's
// own size is not passed in, so the caller must give a rectangle that lies within it. The caller
// owns the handle and gives it back with ZAZ_OsdSurfaceDestroy.
ZAZ_OsdSurfaceHandle* ZAZ_OsdSurfaceCreateFromBitmap(const uint32_t* pixels, uint32_t stride, const ZAZ_OsdRect* rect,
                                                     ZAZ_OsdColourModel model) {
    if (pixels == nullptr || rect == nullptr || rect->x < 0 || rect->y < 0) return nullptr;
    ZAZ_OsdSurfaceHandle* handle = newOffscreen(rect->width, rect->height, model);
    if (handle == nullptr) return nullptr;
    // The clearing fill of newOffscreen may still be running and would erase pixels that the CPU
    // has already written.
    osd_wait_graphics_idle();
    Surface* surface = handle->surface;
    for (uint32_t y = 0; y < rect->height; ++y) {
        // The stride counts pixels, not bytes, because it is added to a uint32_t pointer. With
        // stride 100 and a rectangle at x 5, y 2, the first row starts at pixel 205 and the next
        // at 305. The widening to 64 bits keeps the product from wrapping.
        const uint32_t* in = pixels + (uint64_t(rect->y) + y) * stride + rect->x;
        if (surface->pixelFormat() == Surface::PIXEL_A8R8G8B8) {
            // Copied row by row, as the surface's pitch need not equal the width times four.
            std::memcpy(surface->row(y), in, 4 * size_t(rect->width));
        } else {
            // A 16-bit surface takes the pixels converted: its rows are half as long.
            for (uint32_t x = 0; x < rect->width; ++x) surface->writePixel(x, y, in[x]);
        }
    }
    surface->flush();
    return handle;
}

// A plane's surface belongs to its plane, so destroying its handle here does nothing. For an
// off-screen surface both the chip surface and the record go, and a memory pointer obtained from
// the lock is dead afterwards.
void ZAZ_OsdSurfaceDestroy(ZAZ_OsdSurfaceHandle* surface) {
    if (surface == nullptr || isPlaneSurface(surface)) return;
    Surface::destroy(surface->surface);
    ZIDAD_PartitionFree(nullptr, surface);
}

// Waits for the engine, so that the CPU does not draw into pixels the engine is still working on,
// then hands out a pointer into the handle itself. For a plane the OSD lock is held only while the
// address is read; the plane's mutex is what stays held until ZAZ_OsdSurfaceUnlock, so each
// successful lock needs its unlock.
ZAZ_OsdSurfaceMemory* ZAZ_OsdSurfaceLock(ZAZ_OsdSurfaceHandle* surface) {
    if (surface == nullptr || surface->surface == nullptr) return nullptr;
    Surface::Memory memory;
    if (isPlaneSurface(surface)) {
        OsdLockResult lock = osd_mutex_wait();
        // On a time-out the plane's mutex has not been taken, so the caller gets null and has
        // nothing to unlock.
        if (lock == OSD_LOCK_FAILED) return nullptr;
        osd_wait_graphics_idle();
        surface->surface->getMemory(&memory);
        osd_mutex_signal(lock);
        // Taken only after the OSD lock was given back, and the unlock releases it before asking
        // for the OSD lock. Neither function thus waits for one of the two under its own hold of
        // the other, which could deadlock two threads.
        if (surface->plane->mutex != nullptr) ZIDAD_MutexLock(surface->plane->mutex);
    } else {
        osd_wait_graphics_idle();
        surface->surface->getMemory(&memory);
    }
    surface->memory.address = memory.buffer;
    surface->memory.pitch = memory.pitch;
    return &surface->memory;
}

void ZAZ_OsdSurfaceUnlock(ZAZ_OsdSurfaceHandle* surface, const ZAZ_OsdRect* rect) {
    // A null address means that the surface is not locked. A second unlock therefore stops here
    // and does not release the plane's mutex twice.
    if (surface == nullptr || surface->surface == nullptr || surface->memory.address == nullptr) return;
    if (isPlaneSurface(surface)) {
        ZAZ_OsdPlaneRecord* plane = surface->plane;
        // The address is cleared while the mutex is still held. Done after the release, it could
        // wipe the address that another thread's lock had just stored.
        surface->memory.address = nullptr;
        surface->memory.pitch = 0;
        if (plane->mutex != nullptr) ZIDAD_MutexUnlock(plane->mutex);
        OsdLockResult lock = osd_mutex_wait();
        surface->surface->flush();
        // Without a rectangle the pixels are flushed but no change is recorded, so a client that
        // drew must say where for the next composition to pick it up.
        if (rect != nullptr) osd_mark_changed_in(plane, osd_rect(rect->x, rect->y, rect->width, rect->height));
        osd_mutex_signal(lock);
    } else {
        surface->surface->flush();
        surface->memory.address = nullptr;
        surface->memory.pitch = 0;
    }
}

void ZAZ_OsdSurfaceSetPalette(ZAZ_OsdSurfaceHandle* surface, const ZAZ_Colour* palette) {
    if (surface == nullptr || !isPlaneSurface(surface)) return;
    osd_set_plane_palette(surface->plane, palette);
}

// Turns the colour into the 32-bit form that the engine takes, fills, waits, and answers 1 only
// when the fill succeeded. The colour is read in the surface's own model: a full ARGB8888 value,
// or the low 16 bits as ARGB4444. Models other than these two are refused with 0.
int ZAZ_OsdSurfaceFillRect(ZAZ_OsdSurfaceHandle* surface, const uint32_t* colour, const ZAZ_OsdRect* rect, int blend) {
    if (surface == nullptr || surface->surface == nullptr || colour == nullptr) return 0;
    if (isPlaneSurface(surface) && surface->plane->colourModel == ZAZ_OSD_CLUT8) return 0;
    ZAZ_OsdRect r = rect != nullptr ? *rect : ZAZ_OsdRect{0, 0, surface->width, surface->height};
    if (!inside(surface->surface, r.x, r.y, r.width, r.height)) {
        OSD_ERR("Invalid destination rectangle size!\n");
        return 0;
    }
    uint32_t fill;
    uint32_t alpha;
    if (surface->colourModel == ZAZ_OSD_ARGB8888) {
        uint32_t c = *colour;
        alpha = c >> 24;
        if (blend) {
            // Source-over wants colours already multiplied by their alpha. For 0x80FF0000 the
            // alpha is 128 and red becomes (255 * 128 + 1) >> 8 = 127, so the fill colour is
            // 0x807F0000.
            uint32_t red = (((c >> 16) & 0xFF) * alpha + 1) >> 8, green = (((c >> 8) & 0xFF) * alpha + 1) >> 8,
                     blue = ((c & 0xFF) * alpha + 1) >> 8;
            c = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
        fill = c;
    } else if (surface->colourModel == ZAZ_OSD_ARGB4444) {
        uint32_t c = *colour & 0xFFFF;
        uint32_t a4 = c >> 12;
        alpha = a4 * 0x11;
        fill = 0;
        // Goes from the alpha nibble down to blue and widens each nibble to a byte by doubling it
        // (0xF to 0xFF). When blending, the colour nibbles are first scaled by alpha, but not
        // alpha itself: 0x8F00 has alpha 8, red becomes (15 * 8 + 1) >> 4 = 7, and the result is
        // 0x88770000.
        for (int shift = 12; shift >= 0; shift -= 4) {
            uint32_t nibble = (c >> shift) & 0xF;
            if (blend && shift != 12) nibble = (nibble * a4 + 1) >> 4;
            fill = (fill << 8) | (nibble * 0x11);
        }
    } else {
        return 0;
    }
    // The latest fill decides: alpha 0 sets the flag and any other alpha clears it. The plane that
    // osd_purpose_one_plane answers is left out.
    if (isPlaneSurface(surface) && surface->plane != osd_purpose_one_plane()) surface->plane->becomesEmpty = alpha == 0 ? 1 : 0;
    Graphics2D::PorterDuffFillSettings settings;
    settings.operation = blend ? Graphics2D::PD_SRC_OVER : Graphics2D::PD_SRC;
    settings.surface = surface->surface;
    settings.rect = osd_rect(r.x, r.y, r.width, r.height);
    settings.colour = fill;
    surface->surface->flush();
    int result = osd_engine_call([&] { return osd_engine()->porterDuffFill(settings); });
    osd_wait_graphics_idle();
    if (result != CHIP_OK) {
        OSD_ERR("NEXUS_Graphics2D_PorterDuffFill failed! Error %#x\n", result);
        return 0;
    }
    // Reached only after a successful fill, so a failed one causes no composition.
    if (isPlaneSurface(surface)) osd_mark_changed_in(surface->plane, settings.rect);
    return 1;
}

// Answers the flags that are still to be done: 0 when the blit was made, and the flags unchanged
// when it was refused or failed.
uint32_t ZAZ_OsdSurfaceBlit(ZAZ_OsdSurfaceHandle* destination, ZAZ_OsdSurfaceHandle* source, uint32_t flags, int x, int y,
                            int width, int height, const ZAZ_OsdRect* sourceRect, uint8_t alpha) {
    if (destination == nullptr || source == nullptr || destination->surface == nullptr || source->surface == nullptr ||
        destination->colourModel == ZAZ_OSD_CLUT8 || source->colourModel == ZAZ_OSD_CLUT8 ||
        (flags & ZAZ_OSD_BLIT_REFUSED) != 0 || (flags & (ZAZ_OSD_BLIT_REPLACE | ZAZ_OSD_BLIT_BLEND)) == 0)
        return flags;
    // Replace wins when both bits are set.
    bool blend = (flags & ZAZ_OSD_BLIT_REPLACE) == 0;
    ZAZ_OsdRect from = sourceRect != nullptr ? *sourceRect : ZAZ_OsdRect{0, 0, source->width, source->height};
    // Without the scale flag, width and height are ignored and the source's size is used. The
    // signed 64-bit type keeps a negative width negative, so that inside refuses it; as an
    // unsigned 32-bit number, -1 would read as 4294967295.
    int64_t toWidth = (flags & ZAZ_OSD_BLIT_SCALE) != 0 ? width : int64_t(from.width);
    int64_t toHeight = (flags & ZAZ_OSD_BLIT_SCALE) != 0 ? height : int64_t(from.height);
    if (!inside(source->surface, from.x, from.y, from.width, from.height) ||
        !inside(destination->surface, x, y, toWidth, toHeight)) {
        OSD_ERR("Invalid source/destination rectangle size!\n");
        // Nothing was drawn: the caller is told so, as for the other refusals.
        return flags;
    }
    source->surface->flush();
    destination->surface->flush();
    GraphicsRect to = osd_rect(x, y, static_cast<unsigned>(toWidth), static_cast<unsigned>(toHeight));
    // Marked before the blit and whatever its result; a failed blit costs no more than composing
    // unchanged pixels again.
    if (isPlaneSurface(destination)) osd_mark_changed_in(destination->plane, to);
    bool done = zaz_OsdBlit(destination->surface, to, to, source->surface, osd_rect(from.x, from.y, from.width, from.height), alpha,
                            blend);
    return done ? 0 : flags;
}

// Copies from one place to another within the same surface. The answer 0 stands for a missing
// argument only; an engine error is printed and the answer stays 1.
int ZAZ_OsdCopy(ZAZ_OsdSurfaceHandle* surface, const ZAZ_OsdRect* source, const ZAZ_OsdRect* destination) {
    if (surface == nullptr || surface->surface == nullptr || source == nullptr || destination == nullptr) return 0;
    GraphicsRect from = osd_rect(source->x, source->y, source->width, source->height);
    GraphicsRect to = osd_rect(destination->x, destination->y, destination->width, destination->height);
    surface->surface->flush();
    int result = osd_engine_call([&] { return osd_engine()->fastBlit(surface->surface, to, surface->surface, from); });
    osd_wait_graphics_idle();
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_FastBlit failed with error %#x!\n", result);
    if (isPlaneSurface(surface)) osd_mark_changed_in(surface->plane, to);
    return 1;
}

// Blends a rectangle of the source over one of the same size in the destination. The constant kind
// weighs the pixels by the global alpha alone and needs one pass; the source kind weighs them by
// each pixel's alpha times the global alpha and needs two. Unknown kinds draw nothing and still
// answer 1.
int ZAZ_OsdAlphaBlendSurfaces(ZAZ_OsdSurfaceHandle* destination, ZAZ_OsdSurfaceHandle* source, const ZAZ_OsdRect* rect,
                              int sourceX, int sourceY, uint8_t alpha, int kind) {
    if (destination == nullptr || source == nullptr || rect == nullptr || destination->surface == nullptr ||
        source->surface == nullptr)
        return 0;
    if (kind != ZAZ_OSD_BLEND_CONSTANT_ALPHA && kind != ZAZ_OSD_BLEND_SOURCE_ALPHA) return 1;
    GraphicsRect from = osd_rect(sourceX, sourceY, rect->width, rect->height);
    GraphicsRect to = osd_rect(rect->x, rect->y, rect->width, rect->height);
    Graphics2D::BlitSettings settings;
    if (kind == ZAZ_OSD_BLEND_SOURCE_ALPHA) {
        // The global alpha goes into the source's own alpha first, in place.
        Graphics2D::getDefaultBlitSettings(&settings);
        settings.source = source->surface;
        settings.sourceRect = from;
        // The source is its own output, so its alpha stays changed after the call. Repeating the
        // blend with alpha 128 fades it further: 200 becomes about 100, then about 50.
        settings.output = source->surface;
        settings.outputRect = from;
        settings.alphaOp = Graphics2D::ALPHA_USE_BLEND_EQUATION;
        settings.alphaBlend = product(Graphics2D::F_SOURCE_ALPHA, Graphics2D::F_CONSTANT_ALPHA);
        settings.constantColour = uint32_t(alpha) << 24;
        int result = osd_engine_call([&] { return osd_engine()->blit(settings); });
        if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Blit failed with error %#x!\n", result);
        // The pass above altered the source's pixels too, so a plane used as the source has to be
        // composed again.
        if (isPlaneSurface(source)) osd_mark_changed_in(source->plane, from);
    }
    // Starts again from the defaults, so that nothing set for the first pass carries over into the
    // second.
    Graphics2D::getDefaultBlitSettings(&settings);
    settings.source = source->surface;
    settings.sourceRect = from;
    settings.second = destination->surface;
    settings.secondRect = to;
    settings.output = destination->surface;
    settings.outputRect = to;
    settings.colourOp = kind == ZAZ_OSD_BLEND_CONSTANT_ALPHA ? Graphics2D::COLOUR_USE_CONSTANT_ALPHA : Graphics2D::COLOUR_USE_SOURCE_ALPHA;
    settings.alphaOp = Graphics2D::ALPHA_COMBINE;
    settings.constantColour = uint32_t(alpha) << 24;
    source->surface->flush();
    destination->surface->flush();
    int result = osd_engine_call([&] { return osd_engine()->blit(settings); });
    osd_wait_graphics_idle();
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Blit failed with error %#x!\n", result);
    if (isPlaneSurface(destination)) osd_mark_changed_in(destination->plane, to);
    return 1;
}

void* ZAZ_OsdGetBuffer(uint32_t size) { return ZIDAD_PartitionAlloc(nullptr, size); }

// Takes buffers from ZAZ_OsdGetBuffer, which come from the partition allocator and must go back to
// it.
void ZAZ_OsdReleaseBuffer(void* buffer) {
    if (buffer != nullptr) ZIDAD_PartitionFree(nullptr, buffer);
}

// Makes one of three kinds of bitmap: the plane's surface itself, a separate surface laid over the
// plane's memory, or a surface with memory of its own. usePlaneSurface wins when both switches are
// set. The first kind covers the plane's whole surface, with width and height serving only for the
// size check.
ZAZ_OsdBitmapHandle* zaz_osdCreateBitmap(ZAZ_OsdPlaneHandle plane, uint32_t width, uint32_t height, int usePlaneSurface,
                                         int sharePlaneMemory) {
    if (plane == nullptr) {
        OSD_ERR("Invalid plane handle!\n");
        return nullptr;
    }
    ZAZ_OsdBitmapHandle* bitmap = static_cast<ZAZ_OsdBitmapHandle*>(ZIDAD_PartitionAlloc(nullptr, sizeof(ZAZ_OsdBitmapHandle)));
    if (bitmap == nullptr) {
        OSD_ERR("Couldn't create bitmap handle!\n");
        return nullptr;
    }
    bitmap->plane = plane;
    bitmap->surface = nullptr;
    bitmap->usesPlaneSurface = usePlaneSurface != 0;
    // Also covers a plane without a surface, which the two kinds built on the plane's surface
    // could not use. A bitmap with its own memory may be larger than the plane.
    bool fits = width <= plane->width && height <= plane->height && plane->surface != nullptr;
    if (usePlaneSurface || sharePlaneMemory) {
        if (!fits) {
            OSD_ERR("Invalid main screen dimensions!\n");
            ZIDAD_PartitionFree(nullptr, bitmap);
            return nullptr;
        }
    }
    if (usePlaneSurface) {
        bitmap->surface = plane->surface;
        return bitmap;
    }
    Surface::CreateSettings settings;
    settings.pixelFormat = plane->colourModel == ZAZ_OSD_CLUT8    ? Surface::PIXEL_PALETTE8
                         : plane->colourModel == ZAZ_OSD_ARGB4444 ? Surface::PIXEL_A4R4G4B4
                                                                  : Surface::PIXEL_A8R8G8B8;
    settings.width = width;
    settings.height = height;
    settings.memory = nullptr;
    settings.pitch = 0;
    if (sharePlaneMemory) {
        Surface::Memory memory;
        // The plane's pitch is taken over with its address, so that rows line up and the bitmap
        // covers the plane's top left corner. With a pitch of 5120 bytes, row 1 of a bitmap 100
        // pixels wide starts 5120 bytes in, not 400.
        plane->surface->getMemory(&memory);
        settings.memory = memory.buffer;
        settings.pitch = memory.pitch;
        settings.pixelFormat = plane->surface->pixelFormat();
    }
    bitmap->surface = Surface::create(settings);
    if (bitmap->surface == nullptr) {
        OSD_ERR("Creating surface failed!\n");
        ZIDAD_PartitionFree(nullptr, bitmap);
        return nullptr;
    }
    // For a bitmap that shares the plane's memory this clears the plane's own pixels in that
    // corner.
    Graphics2D::FillSettings fill = {bitmap->surface, osd_rect(0, 0, width, height), 0};
    int result = osd_engine_call([&] { return osd_engine()->fill(fill); });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Fill failed! Error %#x\n", result);
    return bitmap;
}

void zaz_osdDestroyBitmap(ZAZ_OsdBitmapHandle* bitmap) {
    if (bitmap == nullptr) {
        OSD_ERR("Invalid bitmap handle!\n");
        return;
    }
    // The plane's surface outlives the bitmap; only a surface created for the bitmap is destroyed
    // with it.
    if (!bitmap->usesPlaneSurface) Surface::destroy(bitmap->surface);
    ZIDAD_PartitionFree(nullptr, bitmap);
}

// Waits first, so that the engine's work is finished before the CPU touches the pixels. The
// pointer belongs to the surface and must not be released.
void* zaz_osdGetBitmapBuffer(ZAZ_OsdBitmapHandle* bitmap) {
    osd_wait_graphics_idle();
    if (bitmap == nullptr || bitmap->surface == nullptr) return nullptr;
    Surface::Memory memory;
    bitmap->surface->getMemory(&memory);
    return memory.buffer;
}

// Takes no lock and keeps no state: it only waits for the engine, so it does not keep other
// threads out.
int zaz_osdLockBitmap(ZAZ_OsdBitmapHandle*) {
    osd_wait_graphics_idle();
    return 1;
}

int zaz_osdUnlockBitmap(ZAZ_OsdBitmapHandle* bitmap) {
    // The caller does not say what it drew, so the whole plane counts as changed.
    if (bitmap != nullptr && bitmap->usesPlaneSurface) osd_mark_changed(bitmap->plane);
    return 1;
}

// Three rectangles take part: s is read from the source, the plain one is read from the
// destination as the background, and o is where the result is written in the destination. Strategy
// 0 replaces and strategy 1 blends.
int zaz_osdStretchBlit(ZAZ_OsdBitmapHandle* destination, int x, int y, int w, int h, int ox, int oy, int ow, int oh,
                       ZAZ_OsdBitmapHandle* source, int sx, int sy, int sw, int sh, uint8_t alpha, int strategy) {
    if (destination == nullptr || source == nullptr || destination->surface == nullptr || source->surface == nullptr) {
        OSD_ERR("Invalid bitmap handle!\n");
        return 0;
    }
    if (strategy < 0 || strategy >= 2) {
        OSD_ERR("Invalid blit strategy!\n");
        return 0;
    }
    if (!inside(destination->surface, x, y, w, h) || !inside(source->surface, sx, sy, sw, sh) || ox < 0 || oy < 0) {
        OSD_ERR("Invalid source/destination rectangle size!\n");
        return 0;
    }
    destination->surface->flush();
    source->surface->flush();
    if (destination->usesPlaneSurface) {
        osd_mark_changed_in(destination->plane, osd_rect(x, y, w, h));
        // The result is written to the output rectangle, which may lie apart from the destination
        // rectangle and so needs its own mark.
        osd_mark_changed_in(destination->plane, osd_rect(ox, oy, ow, oh));
    }
    return zaz_OsdBlit(destination->surface, osd_rect(x, y, w, h), osd_rect(ox, oy, ow, oh), source->surface,
                       osd_rect(sx, sy, sw, sh), alpha, strategy == 1)
               ? 1
               : 0;
}
