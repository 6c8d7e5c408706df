#include "porting/system/zaz_hardware_state.h"

#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <unistd.h>

// The outputs and the front panel are not driven yet; the restart itself ends the process as a
// box reset would.
void ZAZ_HardwareReset(void) {
    ZIDAD_Sleep(100);
    fflush(stdout);
    fflush(stderr);
    _exit(ZAZ_PC_RESET_EXIT_STATUS);
}
