// Standby, low power and power management.
//
// Active standby keeps the program running with its outputs off (power mode 0; ZAZ_GetPowerMode
// of porting/media/zaz_global_handles.h). Passive standby blocks its caller for a given time with
// the HDMI 5 V supply off; a digit, power or programme key of the remote ends it early. Deep
// standby puts the chip to sleep (wake-up by remote key, wake-up GPIO or timer) and halts the
// system; the next start reads the cause back as the power-up reason.
//
// Passive standby takes the remote's key call-back for its time and gives the previous one back
// when it ends; it counts on the monotonic clock, so broadcast time setting the clock does not
// shorten or lengthen it.
#ifndef PORTING_SYSTEM_ZAZ_POWER_H
#define PORTING_SYSTEM_ZAZ_POWER_H

#include <cstdint>

enum { ZAZ_STANDBY_WOKEN_BY_KEY = 1, ZAZ_STANDBY_TIMER_EXPIRED = 2 };
// Wake-up causes of ZAZ_LowPowerModeQueryExitType.
enum { ZAZ_WAKE_IR = 1, ZAZ_WAKE_TIMER = 2, ZAZ_WAKE_GPIO = 5, ZAZ_WAKE_UNKNOWN = 12 };

#define ZAZ_HALT_MODE_FILE "/sys/devices/platform/brcmstb/halt_mode"

// What active standby is asked to do: 0 outputs off, 1 normal operation (others: the third state).
enum ZAZ_HardwareActiveStandbyAction : int { ZAZ_ACTIVE_STANDBY_OUTPUTS_OFF = 0, ZAZ_ACTIVE_STANDBY_NORMAL = 1 };

// Action 0 outputs off (SCART off, HDMI muted), 1 normal operation, anything else the third
// state (2). Nothing happens when the box is in that state already. 1.
int ZAZ_HardwareActiveStandby(int action);
// Passive standby for the given seconds: 1 when a wake-up key ended it, 2 when the time ran out.
// The power mode is 0 during it and 1 afterwards.
int ZAZ_HardwareStandby(unsigned seconds);
// A wake request for passive standby, set (1) or cleared (0) by the caller that entered it: while
// set, ZAZ_HardwareStandby ends as if a wake-up key had come, also when it was set before the
// call began to listen for keys. A wake-up key the caller's own key path received in the moment
// between its decision to enter standby and the platform's listening is passed on this way; the
// caller clears the request once the standby call has returned.
void ZAZ_HardwareStandbyWakeRequest(int on);
// 1 while the caller's wake request is set.
int zaz_standby_wake_requested(void);
// The power-up reason from the wake-up cause: 1 a key (remote or GPIO), 2 the timer, else 0.
int ZAZ_HardwarePowerUpReason(void);

// Prepare the IR wake-up filter from the hardware profile ("RemoteControl" "WakeUpKeyPattern"
// and "WakeUpKeyMask"). Called by ZAZ_HardwareInit. 1.
int ZAZ_LowPowerModeInit(void);
int ZAZ_PowerManagement_Init(void);
// Deep standby with a wake-up time-out in seconds (0 none): 0 when the chip refused the standby
// settings; otherwise the system halts (on a PC the program ends with status 0).
int ZAZ_LowPowerModeSleep(unsigned timeout);
// The wake-up cause from the chip's status register: ZAZ_WAKE_IR, ZAZ_WAKE_GPIO, ZAZ_WAKE_TIMER
// or ZAZ_WAKE_UNKNOWN.
int ZAZ_LowPowerModeQueryExitType(void);
// The standby controller's key and version; this board has no controller: key 0 (result 1) and 0.
int ZAZ_LowPowerModeQueryKeypress(int* key);
unsigned ZAZ_LowPowerModeQueryVersion(void);
void ZAZ_LowPowerSetPowerUpMode(int mode);
void ZAZ_LowPowerLocalKeysInit(void);

// The standby key word, which hardware start-up clears (715).
void zaz_power_reset_standby_state(void);

#endif
