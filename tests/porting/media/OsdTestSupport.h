// Helpers of the OSD and output tests: the OSD back in its start state around each test with the
// chip's displays reset and their vertical sync in the test's hands, planes filled through their
// surfaces, the display's reports of every buffer handed over, and the PIL peer.
#ifndef TESTS_PORTING_MEDIA_OSDTESTSUPPORT_H
#define TESTS_PORTING_MEDIA_OSDTESTSUPPORT_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Surface.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_osd_private.h"
#include "tests/porting/media/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace osdtest {

// The OSD with no plane open, displays reset, the chip's clock stopped: a display reports a
// buffer only when the test lets a vertical sync pass.
class OsdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ChipClock::instance().setManual(true);
        resetDisplays();
        zaz_OsdInit();
        zaz_osd_reset_for_test();
        setMainFormat(35);  // 720p: the screen is the frame buffer's size
    }
    void TearDown() override {
        zaz_osd_reset_for_test();
        resetDisplays();
        ChipClock::instance().setManual(false);
    }

    static void resetDisplays() {
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    }
    static void setMainFormat(unsigned format) {
        Display::Settings settings;
        display(0)->getSettings(&settings);
        settings.format = format;
        display(0)->setSettings(settings);
    }
    static Display* display(unsigned i) { return ChipPlatform::instance().display(i); }

    // Lets the manual flip task finish and the displays report every buffer handed over.
    static void settle() {
        for (int round = 0; round < 20; ++round) {
            mediatest::waitFor([] {
                // No flip asked of the manual flip task, and the task through with every wait begun.
                ZazOsdCounters c = zaz_osd_counters();
                return !osd_module().displayNeedsManualFlip.load() && c.manualFlipRounds == c.manualFlipWaits;
            });
            OsdLockResult lock = osd_mutex_wait();  // a forced flip in progress ends first
            osd_mutex_signal(lock);
            if (display(0)->pendingFramebuffer() == nullptr && display(1)->pendingFramebuffer() == nullptr) return;
            ChipClock::instance().advance(1800);
        }
    }

    // The buffer display 0 shows once the sync has passed.
    static Surface* screen() {
        settle();
        return display(0)->shownFramebuffer();
    }

    static ZAZ_OsdPlaneHandle open(unsigned index, ZAZ_OsdColourModel model = ZAZ_OSD_ARGB8888, uint32_t w = 1280,
                                   uint32_t h = 720) {
        return ZAZ_OsdPlaneOpen(index, w, h, model);
    }

    // Writes every pixel of an ARGB8888 plane through its surface lock and shows it.
    static void paint(ZAZ_OsdPlaneHandle plane, const std::function<uint32_t(unsigned, unsigned)>& pixel) {
        ZAZ_OsdSurfaceHandle* surface = ZAZ_OsdPlaneGetSurface(plane);
        ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(surface);
        ASSERT_NE(nullptr, memory);
        for (unsigned y = 0; y < plane->height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory->address) + size_t(y) * memory->pitch);
            for (unsigned x = 0; x < plane->width; ++x) row[x] = pixel(x, y);
        }
        ZAZ_OsdRect all = {0, 0, plane->width, plane->height};
        ZAZ_OsdSurfaceUnlock(surface, &all);
    }

    static bool dumpRaw(ZAZ_OsdPlaneHandle plane, const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        for (unsigned y = 0; y < plane->height; ++y)
            out.write(reinterpret_cast<const char*>(plane->surface->row(y)), 4 * std::streamsize(plane->width));
        return bool(out);
    }
};

// Runs the PIL peer; true when its check holds.
inline bool pilCheck(const std::string& arguments) {
    std::string command = "/usr/bin/python3 " + std::string(QUOLT_MEDIA_TEST_DIR) + "/peers/pil_peer.py " + arguments;
    return std::system(command.c_str()) == 0;
}

}  // namespace osdtest

#endif
