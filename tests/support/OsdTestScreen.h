// The porting layer's OSD for the graphics layer's tests and benchmarks: brought to its start
// state with the chip's displays reset and their clock stopped (720p on display 0), and the
// screen of display 0 made current and saved as a PNG once every composition has been flipped.
#ifndef TESTS_SUPPORT_OSDTESTSCREEN_H
#define TESTS_SUPPORT_OSDTESTSCREEN_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Display.h"
#include "platform/chip/DisplayScreen.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_osd_private.h"
#include "tests/support/WaitFor.h"

#include <string>

namespace osdscreen {

inline void resetDisplays() {
    for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
}

// The OSD with no plane open and display 0 in 720p, the chip's clock stopped.
inline void start() {
    ChipClock::instance().setManual(true);
    resetDisplays();
    zaz_OsdInit();
    zaz_osd_reset_for_test();
    Display* main = ChipPlatform::instance().display(0);
    Display::Settings settings;
    main->getSettings(&settings);
    settings.format = 35;
    main->setSettings(settings);
}

inline void stop() {
    zaz_osd_reset_for_test();
    resetDisplays();
    ChipClock::instance().setManual(false);
}

// Lets the manual flip task finish and the displays take every buffer handed over; false when
// that does not happen.
inline bool settle() {
    for (int round = 0; round < 20; ++round) {
        bool quiet = testsupport::waitFor(
            [] {
                ZazOsdCounters c = zaz_osd_counters();
                return !osd_module().displayNeedsManualFlip.load() && c.manualFlipRounds == c.manualFlipWaits;
            },
            30000);
        if (!quiet) return false;
        OsdLockResult lock = osd_mutex_wait();  // a forced flip in progress ends first
        osd_mutex_signal(lock);
        ChipPlatform& chip = ChipPlatform::instance();
        if (chip.display(0)->pendingFramebuffer() == nullptr && chip.display(1)->pendingFramebuffer() == nullptr) return true;
        ChipClock::instance().advance(1800);
    }
    return false;
}

// What display 0 shows, as a PNG.
inline bool savePng(const std::string& path) { return settle() && DisplayScreen::savePng(0, path); }

}  // namespace osdscreen

#endif
