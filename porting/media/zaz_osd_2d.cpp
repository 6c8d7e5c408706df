// The OSD module's wait for the 2D engine and its 2D helpers: fill, plain copy and blit with the
// blend modes the compositions and the surface operations use.
#include "porting/media/zaz_osd_private.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Surface.h"
#include "porting/media/zaz_global_handles.h"

namespace {

// A null rectangle, or one whose width and height are both 0, stands for the whole surface: 0 x 0
// at (10, 10) on a 1280 x 720 surface becomes 0, 0, 1280, 720. A rectangle with only one side 0 is
// passed on unchanged, and nothing is clipped to the surface.
GraphicsRect wholeOr(const GraphicsRect* rect, const Surface* surface) {
    if (rect == nullptr || (rect->width == 0 && rect->height == 0)) return osd_rect(0, 0, surface->width(), surface->height());
    return *rect;
}

}  // namespace

Graphics2D* osd_engine() { return get_graphics2d_handle(); }

GraphicsRect osd_rect(int x, int y, unsigned width, unsigned height) {
    GraphicsRect rect;
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    return rect;
}

// Neither pixel memory nor a pitch is supplied, so both are left to Surface::create. The format
// goes through unchecked, including the -1 that osd_pixel_format gives for an unknown model.
Surface* osd_new_surface(int format, unsigned width, unsigned height) {
    Surface::CreateSettings settings;
    settings.pixelFormat = format;
    settings.width = width;
    settings.height = height;
    settings.memory = nullptr;
    settings.pitch = 0;
    return Surface::create(settings);
}

int osd_pixel_format(ZAZ_OsdColourModel model) {
    switch (model) {
    case ZAZ_OSD_CLUT8: return Surface::PIXEL_PALETTE8;
    case ZAZ_OSD_ARGB4444: return Surface::PIXEL_A4R4G4B4;
    case ZAZ_OSD_ARGB8888: return Surface::PIXEL_A8R8G8B8;
    case ZAZ_OSD_RGB565: return Surface::PIXEL_R5G6B5;
    default: return -1;
    }
}

// The mutex stays held during the wait, so one thread at a time sets a checkpoint and waits on the
// shared event. The event is waited for only when the checkpoint was queued, and with a limit of
// 1000; the wait's result is dropped, so callers cannot tell a finished engine from an expired
// limit.
void osd_wait_graphics_idle() {
    OsdModule& osd = osd_module();
    ZIDAD_MutexLock(osd.graphicsSyncMutex);
    if (osd.graphicsSyncEnabled.load() && osd_engine()->checkpoint() == CHIP_QUEUED) osd.graphicsSyncEvent.wait(1000);
    ZIDAD_MutexUnlock(osd.graphicsSyncMutex);
}

// Takes no mutex: a thread already waiting is not released, and the new value counts from the next
// osd_wait_graphics_idle, which returns without a checkpoint while the sync is off.
void iceosd_enable_disable_graphics_sync(int enabled) { osd_module().graphicsSyncEnabled.store(enabled != 0); }

void graphics2D_async_checkpoint() { osd_wait_graphics_idle(); }

// Does not call osd_wait_graphics_idle itself, unlike the two copies below.
int zaz_surface_fill(Surface* surface, const GraphicsRect* rect, uint32_t colour) {
    if (surface == nullptr) return 1;
    surface->flush();
    Graphics2D::FillSettings settings;
    settings.surface = surface;
    settings.rect = wholeOr(rect, surface);
    settings.colour = colour;
    int result = osd_engine_call([&] { return osd_engine()->fill(settings); });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Fill failed with error %#x!\n", result);
    return result;
}

int zaz_surface_fast_blit(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                          const GraphicsRect* sourceRect) {
    return zaz_surface_scaled_copy(destination, destinationRect, source, sourceRect, nullptr);
}

// Both rectangles are required here: null is refused with 1 and does not mean the whole surface,
// as it does for fill and blit. Only the clip may be null.
int zaz_surface_scaled_copy(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                            const GraphicsRect* sourceRect, const GraphicsRect* clip) {
    if (destination == nullptr || destinationRect == nullptr || source == nullptr || sourceRect == nullptr) return 1;
    source->flush();
    destination->flush();
    int result = osd_engine_call([&] { return osd_engine()->fastBlit(destination, *destinationRect, source, *sourceRect, clip); });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_FastBlit failed with error %#x!\n", result);
    // Waits even after a failed copy, so earlier queued work is also given time to end before the
    // caller goes on.
    osd_wait_graphics_idle();
    return result;
}

int zaz_surface_filtered_copy(Surface* destination, const GraphicsRect* destinationRect, Surface* source,
                              const GraphicsRect* sourceRect, const GraphicsRect* clip, unsigned horizontalFilter,
                              unsigned verticalFilter) {
    if (destination == nullptr || destinationRect == nullptr || source == nullptr || sourceRect == nullptr) return 1;
    source->flush();
    destination->flush();
    int result = osd_engine_call([&] {
        return osd_engine()->filteredBlit(destination, *destinationRect, source, *sourceRect, clip, horizontalFilter, verticalFilter);
    });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Blit failed with error %#x!\n", result);
    osd_wait_graphics_idle();
    return result;
}

// Mode bits choose colour and alpha separately. Mode 65 (0x41), used for the cloned frame buffer,
// blends colour by source alpha (0x01) and combines the alphas (0x40); the output is also passed
// as second there, so the blend has the existing picture as its other input.
int zaz_surface_blit(Surface* output, const GraphicsRect* outputRect, uint32_t mode, Surface* source,
                     const GraphicsRect* sourceRect, Surface* second, const GraphicsRect* secondRect, uint32_t constant) {
    if (output == nullptr || source == nullptr) return 0;
    Graphics2D::BlitSettings settings;
    Graphics2D::getDefaultBlitSettings(&settings);
    settings.source = source;
    settings.sourceRect = wholeOr(sourceRect, source);
    settings.second = second;
    // Without a second surface the rectangle keeps its default from getDefaultBlitSettings.
    if (second != nullptr) settings.secondRect = wholeOr(secondRect, second);
    settings.output = output;
    settings.outputRect = wholeOr(outputRect, output);
    if ((mode & 0x01) != 0) {
        // Bit 0x01 wins over the constant. Without it, 255 copies the source colour and other
        // values, such as 128, blend by the constant; the comparison covers the full 32-bit word.
        settings.colourOp = Graphics2D::COLOUR_USE_SOURCE_ALPHA;
    } else if (constant == 255) {
        settings.colourOp = Graphics2D::COLOUR_COPY_SOURCE;
    } else {
        settings.colourOp = Graphics2D::COLOUR_USE_CONSTANT_ALPHA;
    }
    // Bit 0x10 is tested first, so 0x50 copies the source alpha and does not combine.
    if ((mode & 0x10) != 0) {
        settings.alphaOp = Graphics2D::ALPHA_COPY_SOURCE;
    } else if ((mode & 0x40) != 0) {
        settings.alphaOp = Graphics2D::ALPHA_COMBINE;
    } else {
        settings.alphaOp = Graphics2D::ALPHA_COPY_CONSTANT;
    }
    settings.constantColour = constant;
    source->flush();
    output->flush();
    if (second != nullptr) second->flush();
    int result = osd_engine_call([&] { return osd_engine()->blit(settings); });
    if (result != CHIP_OK) OSD_ERR("NEXUS_Graphics2D_Blit failed with error %#x!\n", result);
    return result;
}
