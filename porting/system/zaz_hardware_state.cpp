/*
 * Restarts the box and keeps a few hardware state values. Both resets go through restart, which
 * quiets the outputs once start-up has succeeded and then asks the system command module to
 * reboot; they differ in the panel pattern and in what follows a reboot that was accepted. The
 * state words are process-wide atomics shared by the get, set and clear functions, while the
 * front-panel type is passed through to the panel module. The remaining entry points return
 * constants or do nothing.
 */
#include "porting/system/zaz_hardware_state.h"

#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_hardware_init.h"
#include "porting/system/zaz_system_command.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

// Ends without a newline, so the text printed next completes the same line.
#define HARDWARE_ERROR(line, function) ZIDAD_DebugPrintf("ZAZ_HARDWARE ERROR: %d:  %s() ", line, function)

namespace {

// Atomic, so the console and other threads may read and set a word without a lock.
std::atomic<int> g_state1(0);
std::atomic<int> g_state2(0);

// Outputs off and the panel showing the pattern, then the restart; false when it failed. A reset
// asked for while the hardware is still starting (the console runs by then) restarts at once:
// the outputs and the panel are the start-up's until it has ended.
bool restart(int panelPattern) {
    if (zaz_hardware_started()) {
        ZAZ_HDMIMute();
        ZAZ_ScartOnOff(0, 0);
        ZAZ_FrontPanelData pattern{panelPattern, nullptr};
        ZAZ_FrontPanelDisplay(&pattern);
    }
    // Runs on both paths: 100 ms pass before the reboot even when no output was switched.
    ZIDAD_Sleep(100);
    return zaz_system_command_reboot() == 0;
}

}  // namespace

void ZAZ_HardwareReset(void) {
    if (!restart(ZAZ_FP_BLANK)) {
        HARDWARE_ERROR(__LINE__, "ZAZ_HardwareReset");
        ZIDAD_DebugOut("reboot failed\n", 0);
    }
}

void ZAZ_WarmReset(void) {
    if (!restart(ZAZ_FP_INIT)) {
        HARDWARE_ERROR(__LINE__, "ZAZ_WarmReset");
        ZIDAD_DebugOut("reboot failed\n", 0);
        return;
    }
    // The reboot was accepted; this holds the caller for a second instead of letting it carry on
    // at once.
    ZIDAD_Sleep(1000);
}

void KalvixerExitCommandRecieved(void) { zaz_system_command_reboot(); }

int ZAZ_HardwareWatchdog(int) { return 0; }

int ZAZ_HardwareGetState(int kind, int* out) {
    if (out == nullptr) return 0;
    switch (kind) {
    case ZAZ_HW_STATE_FRONT_PANEL_TYPE:
        *out = getFrontPanelType();
        return 1;
    case ZAZ_HW_STATE_1:
        *out = g_state1.load();
        return 1;
    case ZAZ_HW_STATE_2:
        *out = g_state2.load();
        return 1;
    default:
        return 0;
    }
}

// A refused call, for a null pointer or an unknown kind, changes nothing.
int ZAZ_HardwareSetState(int kind, const int* in) {
    if (in == nullptr) return 0;
    switch (kind) {
    case ZAZ_HW_STATE_FRONT_PANEL_TYPE:
        setFrontPanelType(*in);
        return 1;
    case ZAZ_HW_STATE_1:
        g_state1.store(*in);
        return 1;
    case ZAZ_HW_STATE_2:
        g_state2.store(*in);
        return 1;
    default:
        return 0;
    }
}

int ZAZ_HardwareGetPanelInfo(void*) { return 0; }
int ZAZ_HardwareModulator(int) { return 0; }
int ZAZ_HotplugInit(void) { return 0; }
int ZAZ_ImageReadAndDecode(void*) { return 2; }
int ZAZ_ImageZoom(void*) { return 0; }
int ZAZ_ImageHide(void*) { return 0; }
int ZAZ_ImageAbortDecompress(void*) { return 0; }
int ZAZ_ImageResize(void*) { return 0; }
int ZAZ_ImageResizeToFit(void*) { return 0; }
void ZAZ_ImageZoomMove(void*) {}
void ZAZ_ImageDisplay(void*) {}
void ZAZ_ImageRotate(void*) {}
int ZAZ_ImageGetWidth(void*) { return 100; }
int ZAZ_ImageGetHeight(void*) { return 100; }
void ZAZ_MHEG_DebugOut(const char*) {}

void zaz_hardware_state_reset(void) {
    g_state1.store(0);
    g_state2.store(0);
}
