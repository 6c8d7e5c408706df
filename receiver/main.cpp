// The receiver program. Start-up grows with the system; for now it brings up debug support and
// the test-tool console, loads the hardware and software profiles, then sleeps for ever as the
// box's main thread does.
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_profile_data.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

int main() {
    ZIDAD_DebugSetResetFunction(ZAZ_HardwareReset);
    if (ZIDAD_DebugStartConsole() == nullptr) return 1;
    // Without its profiles the receiver still runs: every setting takes its default.
    zaz_AttachStartupProfiles();
    for (;;) ZIDAD_Sleep(3600u * 1000u);
}
