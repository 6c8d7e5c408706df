// Resets and hardware state of the box.
#ifndef PORTING_SYSTEM_ZAZ_HARDWARE_STATE_H
#define PORTING_SYSTEM_ZAZ_HARDWARE_STATE_H

// On a PC the receiver process stands for the box: restarting the box ends the process with this
// status, so a supervising script can start it again.
enum { ZAZ_PC_RESET_EXIT_STATUS = 75 };

extern "C" {

// Restarts the box. Returns only when the restart could not be made.
void ZAZ_HardwareReset(void);

}

#endif
