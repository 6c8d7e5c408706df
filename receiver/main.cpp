// The receiver program: prepares the platform, starts debug support and the test-tool console,
// loads the hardware and software profiles, starts the hardware and the real-time clock, and
// starts the middleware. Once start-up has succeeded the main thread sleeps for ever, an hour at
// a time; a start-up that stops ends the program with status 0.
#include "ivra/StartupLog.h"
#include "ivra/Startup.h"
#include "porting/system/zaz_hardware_state.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

namespace {

const char kModule[] = "main";

}  // namespace

int main() {
    // On a PC the console's "reboot" ends the process the way a reset of the box would.
    ZIDAD_DebugSetResetFunction(ZAZ_HardwareReset);
    StartupLog::absent(kModule, "ZAZ_InitialiseSystemMemory", "system porting layer");
    StartupLog::absent(kModule, "ZAZ_DebugInit", "system porting layer");
    ZIDAD_DebugStartConsole();
    // Without its profiles the receiver still runs: every setting takes its default.
    profileManagerStart();
    StartupLog::absent(kModule, "ZAZ_HardwareInit", "system porting layer");
    StartupLog::absent(kModule, "ZAZ_InitRTC", "system porting layer");
    if (!solvaneStart()) return 0;
    for (;;) ZIDAD_Sleep(3600u * 1000u);
}
