// The simulated front panel of the application's tests: reset, opened for the test's time, and
// reset again at its end; what it shows and its light, read back from the device.
#ifndef TESTS_APP_SIMULATEDFRONTPANEL_H
#define TESTS_APP_SIMULATEDFRONTPANEL_H

#include "platform/chip/FrontPanelDevice.h"
#include "porting/system/zaz_front_panel.h"

#include <string>

namespace apptest {

struct SimulatedFrontPanel {
    SimulatedFrontPanel() {
        FrontPanelDevice::instance().reset();
        zaz_front_panel_reset();
        opened = initialiseFrontPanel() == 1;
    }
    ~SimulatedFrontPanel() {
        zaz_front_panel_reset();
        FrontPanelDevice::instance().reset();
    }
    SimulatedFrontPanel(const SimulatedFrontPanel&) = delete;
    SimulatedFrontPanel& operator=(const SimulatedFrontPanel&) = delete;

    static std::string shown() { return FrontPanelDevice::instance().shownText(); }
    static int led() { return FrontPanelDevice::instance().led(); }
    // Every place lit ("8888"), so that a request that leaves places as they were shows.
    static bool fill() {
        int full = 8888;
        ZAZ_FrontPanelData data{ZAZ_FP_DIGITS, &full};
        return ZAZ_FrontPanelDisplay(&data) == 1;
    }

    bool opened = false;
};

}  // namespace apptest

#endif
