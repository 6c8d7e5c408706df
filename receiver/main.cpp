// The receiver program: prepares the platform, starts debug support and the test-tool console,
// loads the hardware and software profiles, starts the hardware and the real-time clock, and
// starts the middleware with the test and diagnostics commands. Once start-up has succeeded the
// main thread sleeps for ever, an hour at a time; a start-up that stops ends the program with
// status 0.
#include "diagnostics/SolvaneTestTool.h"
#include "ivra/Startup.h"
#include "receiver/HeadlessChannelList.h"
#include "receiver/HeadlessEventLog.h"
#include "receiver/HeadlessTestMenu.h"
#include "porting/system/zaz_debug.h"
#include "porting/system/zaz_hardware_init.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_rtc.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdlib>

int main() {
    // Tracer levels for a PC run ("slx/eitcache=4,..."), set before any thread starts.
    trace_apply_levels(getenv("QUOLT_TRACE_LEVELS"));
    // On a PC the console's "reboot" ends the process the way a reset of the box would.
    ZIDAD_DebugSetResetFunction(ZAZ_HardwareReset);
    ZAZ_InitialiseSystemMemory();
    if (!ZAZ_DebugInit()) return 0;
    ZIDAD_DebugStartConsole();
    // Without its profiles the receiver still runs: every setting takes its default.
    profileManagerStart();
    if (!ZAZ_HardwareInit()) return 0;
    ZAZ_InitRTC();
    // The test console commands and framed test queries, registered near the end of start-up.
    static SolvaneTestTool testTool;
    solvaneSetTestTool(&testTool);
    // Without a UI application the program keeps the channel list itself: read back during
    // start-up, stored after each scan. It lives as long as the process.
    static HeadlessChannelList* channels = new HeadlessChannelList;
    solvaneRegisterPlugin(*channels);
    // What a UI would be told of devices, time and related content, as trace lines on request.
    static HeadlessEventLog* events = new HeadlessEventLog;
    solvaneRegisterPlugin(*events);
    if (!solvaneStart()) return 0;
    // The factory test menu opens on its PIN as the UI's would, in front of the remote control.
    static HeadlessTestMenu* testMenu = new HeadlessTestMenu;
    testMenu->install();
    for (;;) ZIDAD_Sleep(3600u * 1000u);
}
