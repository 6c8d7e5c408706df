// Pictures of the OSD: the BMP grab of a plane (into memory or over a socket), the composition of
// one plane into the second display's frame buffer, the coverage estimates, and the console
// command that saves what a display shows as a PNG file.
#include "porting/media/zaz_osd_private.h"
#include "porting/media/zaz_osd_screen.h"

#include "platform/chip/DisplayScreen.h"
#include "platform/chip/Surface.h"
#include "porting/system/zaz_socket.h"
#include "utilities/os/quolt_root.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum { BMP_HEADER_SIZE = 54 };

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The 54-byte header of a 32-bit, bottom-up BMP of width x height.
void bmpHeader(uint8_t* h, uint32_t width, uint32_t height) {
    uint32_t image = 4 * width * height;
    std::memset(h, 0, BMP_HEADER_SIZE);
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, BMP_HEADER_SIZE + image);
    put32(h + 10, BMP_HEADER_SIZE);
    put32(h + 14, 40);
    put32(h + 18, width);
    put32(h + 22, height);
    put16(h + 26, 1);
    put16(h + 28, 32);
    put32(h + 34, image);
    put32(h + 38, 2835);
    put32(h + 42, 2835);
}

// The plane in a slot of the composition order, or null after printing the slot message.
ZAZ_OsdPlaneRecord* planeInSlot(unsigned slot) {
    OsdModule& osd = osd_module();
    if (slot >= osd.openPlanes) {
        ZIDAD_DebugPrintf("Plane index should be less than %d!!\n", osd.openPlanes);
        return nullptr;
    }
    return osd.order[slot];
}

// One row of the plane as BMP pixels (4 bytes each); false for a model the grab does not take.
bool bmpRow(const ZAZ_OsdPlaneRecord* plane, unsigned y, uint8_t* out) {
    const Surface* surface = plane->surface;
    if (surface == nullptr) return false;
    if (plane->colourModel == ZAZ_OSD_ARGB8888) {
        std::memcpy(out, surface->row(y), 4 * plane->width);
        return true;
    }
    if (plane->colourModel == ZAZ_OSD_CLUT8) {
        const uint8_t* in = surface->row(y);
        for (unsigned x = 0; x < plane->width; ++x) std::memcpy(out + 4 * x, &plane->convertedPalette[in[x]], 4);
        return true;
    }
    return false;
}

void saveScreenCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* param = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    if (param == nullptr || param->text == nullptr || param->text[0] == '\0') {
        ZIDAD_DebugPrintf("usage: screen_png <file> [display]\n");
        return;
    }
    // Absolute paths land in the root folder, as every path of the receiver does.
    std::string path = param->text[0] == '/' ? quoltRootPath(param->text) : std::string(param->text);
    unsigned display = param->value == 1 ? 1 : 0;
    if (zaz_osd_save_screen_png(display, path)) {
        ZIDAD_DebugPrintf("display %u saved as %s\n", display, path.c_str());
    } else {
        ZIDAD_DebugPrintf("display %u could not be saved as %s\n", display, path.c_str());
    }
}

}  // namespace

// Only the copy of the frame buffer is taken under the OSD lock; the picture is composed, encoded
// and written after it is released. Composing a full-size picture and asking the decoders whether
// they show video can take seconds on a busy machine, and the menus' drawing waits for the lock
// only so long before it gives up.
bool zaz_osd_compose_screen(unsigned index, DisplayScreen& screen, bool latest) {
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return false;
    if (latest) osd_flip_owed();
    bool taken = screen.takeGraphics(index, latest);
    osd_mutex_signal(lock);
    return taken && screen.compose(index);
}

// The last composition is on its way to the screen for up to a refresh (20 ms) and the manual
// flip task's wait: a picture saved right after an update would show the frame before it.
bool zaz_osd_save_screen_png(unsigned index, const std::string& path) {
    DisplayScreen screen;
    return zaz_osd_compose_screen(index, screen, true) && screen.writePng(path);
}

uint8_t* ZAZ_OsdGrabScreenBMP(unsigned slot, uint32_t* count) {
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return nullptr;
    ZAZ_OsdPlaneRecord* plane = planeInSlot(slot);
    if (plane == nullptr) {
        osd_mutex_signal(lock);
        return nullptr;
    }
    ZIDAD_DebugPrintf("size of : %d\n", BMP_HEADER_SIZE);
    size_t size = BMP_HEADER_SIZE + size_t(4) * plane->width * plane->height;
    uint8_t* bmp = static_cast<uint8_t*>(malloc(size));
    if (bmp == nullptr) {
        OSD_ERR("malloc failed!");
        osd_mutex_signal(lock);
        return nullptr;
    }
    bmpHeader(bmp, plane->width, plane->height);
    uint32_t total = BMP_HEADER_SIZE;
    if (plane->mutex != nullptr) ZIDAD_MutexLock(plane->mutex);
    uint8_t* out = bmp + BMP_HEADER_SIZE;
    for (unsigned row = plane->height; row-- > 0;) {
        if (!bmpRow(plane, row, out)) break;
        out += 4 * plane->width;
        total += 4 * plane->width;
    }
    if (plane->mutex != nullptr) ZIDAD_MutexUnlock(plane->mutex);
    if (count != nullptr) *count += total;
    osd_mutex_signal(lock);
    return bmp;
}

void screen_capture(unsigned slot, int socket) {
    OsdLockResult lock = osd_mutex_wait();
    if (lock == OSD_LOCK_FAILED) return;
    ZAZ_OsdPlaneRecord* plane = planeInSlot(slot);
    if (plane == nullptr) {
        osd_mutex_signal(lock);
        return;
    }
    uint8_t header[BMP_HEADER_SIZE];
    bmpHeader(header, plane->width, plane->height);
    bool sent = ZAZ_SocketSend(socket, header, BMP_HEADER_SIZE, 0) == BMP_HEADER_SIZE;
    std::vector<uint8_t> row(4 * size_t(plane->width));
    if (plane->mutex != nullptr) ZIDAD_MutexLock(plane->mutex);
    for (unsigned y = plane->height; sent && y-- > 0;) {
        if (!bmpRow(plane, y, row.data())) break;
        sent = ZAZ_SocketSend(socket, row.data(), static_cast<int>(row.size()), 0) == static_cast<int>(row.size());
    }
    if (plane->mutex != nullptr) ZIDAD_MutexUnlock(plane->mutex);
    osd_mutex_signal(lock);
    const char* done = "Screen is captured...\n";
    if (sent && ZAZ_SocketSend(socket, done, static_cast<int>(std::strlen(done)), 0) == static_cast<int>(std::strlen(done))) {
        ZIDAD_DebugPrintf("Screen is captured...");
    } else {
        ZIDAD_DebugPrintf("\nUnable to send over socket");
    }
}

void osd_graphics_cloned_sync(ZAZ_OsdPlaneHandle plane) {
    OsdModule& osd = osd_module();
    if (plane == nullptr || plane->surface == nullptr || osd.clonedFramebuffer == nullptr) return;
    const ZAZ_DisplayWindow& d = plane->destination;
    GraphicsRect from = osd_rect(static_cast<int>(plane->source.x), static_cast<int>(plane->source.y), plane->source.width,
                                 plane->source.height);
    GraphicsRect to = osd_rect(static_cast<int>(d.x * OSD_CLONE_WIDTH / OSD_FRAME_WIDTH),
                               static_cast<int>(d.y * OSD_CLONE_HEIGHT / OSD_FRAME_HEIGHT), d.width * OSD_CLONE_WIDTH / OSD_FRAME_WIDTH,
                               d.height * OSD_CLONE_HEIGHT / OSD_FRAME_HEIGHT);
    if (plane->mutex != nullptr) ZIDAD_MutexLock(plane->mutex);
    zaz_surface_blit(osd.clonedFramebuffer, &to, 65, plane->surface, &from, osd.clonedFramebuffer, &to, 255);
    if (plane->mutex != nullptr) ZIDAD_MutexUnlock(plane->mutex);
}

uint32_t __ZAZ_OsdCalculatePercentage(const uint16_t* pixels, uint32_t width, uint32_t height) {
    if (pixels == nullptr || width == 0 || height == 0) return 0;
    uint64_t samples = 0;
    for (uint32_t y = 0; y < height; y += 80) {
        for (uint32_t x = 0; x < width; x += 80) samples += pixels[uint64_t(y) * width + x] != 0;
    }
    return static_cast<uint32_t>(samples * 640000 / (uint64_t(width) * height));
}

uint32_t zaz_CalculateMHEGOsdPercentage(ZAZ_OsdPlaneHandle plane, const uint8_t* pixels, uint32_t width, uint32_t height) {
    uint64_t area = uint64_t(width) * height;
    if (plane == nullptr || pixels == nullptr || area < 100) return 0;
    uint64_t samples = 0;
    for (uint32_t y = 0; y < height; y += 10) {
        for (uint32_t x = 0; x < width; x += 10) {
            uint8_t index = pixels[uint64_t(y) * width + x];
            samples += plane->paletteCopy != nullptr && plane->paletteCopy[4 * index] != 255;
        }
    }
    return static_cast<uint32_t>(samples * 100 / (area / 100));
}

// Registers the console command that saves a display's picture ("screen_png <file> [display]").
void zaz_osd_register_commands() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ZIDAD_RegisterCommand("screen_png", "Save what display 0 (or 1) shows as a PNG file", saveScreenCommand,
                          ZIDAD_DEBUG_PARAM_STRING_INT);
}
