#include "porting/system/zaz_power.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipPower.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/IrInput.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_system_command.h"
#include "porting/tuners/zaz_tuner.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

enum { WAKE_GPIO_KIND = 4, WAKE_GPIO_PIN = 3, PASSIVE_STANDBY_POLL_MS = 100 };

// The last key the passive-standby call-back accepted (715 none); written on the key threads and
// read by the waiting thread.
std::atomic<ZAZ_keypressId> g_standbyKey(ZAZ_KEY_NONE);
// The caller's wake request (ZAZ_HardwareStandbyWakeRequest); kept across the standby call.
std::atomic<bool> g_wakeRequested(false);

IrInput::DataFilter g_wakeupFilter;
IrInput::DataFilter g_powerManagementFilter;

bool isWakeUpKey(ZAZ_keypressId key) {
    return (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) || key == ZAZ_KEY_POWER || key == ZAZ_KEY_PROGRAM_UP ||
           key == ZAZ_KEY_PROGRAM_DOWN;
}

void standbyKeyCallback(ZAZ_keypressId key, void*) {
    if (!isWakeUpKey(key)) return;
    ZIDAD_DebugOut("Key is accepted\n", 0);
    g_standbyKey.store(key);
}

IrInput::DataFilter wakeupFilterFromProfile() {
    IrInput::DataFilter filter;
    filter.pattern = static_cast<uint32_t>(Profile_GetRCWakeUpKeyPattern());
    filter.mask = static_cast<uint32_t>(Profile_GetRCWakeUpKeyMask());
    return filter;
}

}  // namespace

void zaz_power_reset_standby_state(void) {
    g_standbyKey.store(ZAZ_KEY_NONE);
    g_wakeRequested.store(false);
}

void ZAZ_HardwareStandbyWakeRequest(int on) { g_wakeRequested.store(on != 0); }

int zaz_standby_wake_requested(void) { return g_wakeRequested.load() ? 1 : 0; }

int ZAZ_HardwareActiveStandby(int action) {
    int target = action == 0 ? 0 : action == 1 ? 1 : 2;
    if (target == ZAZ_GetPowerMode()) return 1;
    if (target == 0) {
        ZAZ_ScartOnOff(0, 0);
        ZAZ_HDMIMute();
        ZIDAD_Sleep(500);
    }
    zaz_set_power_mode(target);
    return 1;
}

int ZAZ_HardwareStandby(unsigned seconds) {
    zaz_set_power_mode(0);
    g_standbyKey.store(ZAZ_KEY_NONE);
    // The remote's keys come here for the time of the standby; the previous call-back (the
    // middleware's) is given back when it ends.
    ZAZ_RemoteRegisterKeypressFunction(standbyKeyCallback, nullptr);
    ZIDAD_DebugOut("Standby: waiting for a wake key\n", 0);
    ZIDAD_Time_t start = ZIDAD_Time();
    uint64_t limitMs = static_cast<uint64_t>(seconds) * 1000u;
    zaz_hdmi_5v_control(0);
    int result = ZAZ_STANDBY_TIMER_EXPIRED;
    while (ZIDAD_TimeSubtract(ZIDAD_Time(), start) < limitMs) {
        if (isWakeUpKey(g_standbyKey.load()) || g_wakeRequested.load()) {
            ZIDAD_DebugOut("Wake Wake!\n", 0);
            result = ZAZ_STANDBY_WOKEN_BY_KEY;
            break;
        }
        ZIDAD_Sleep(PASSIVE_STANDBY_POLL_MS);
    }
    if (result == ZAZ_STANDBY_TIMER_EXPIRED) ZIDAD_DebugOut("Timer expired!\n", 0);
    ZAZ_RestorePreviousKeypressFunction();
    zaz_set_power_mode(1);
    return result;
}

int ZAZ_HardwarePowerUpReason(void) {
    switch (ZAZ_LowPowerModeQueryExitType()) {
    case ZAZ_WAKE_IR:
    case ZAZ_WAKE_GPIO:
        return 1;
    case ZAZ_WAKE_TIMER:
        return 2;
    default:
        return 0;
    }
}

int ZAZ_LowPowerModeInit(void) {
    g_wakeupFilter = wakeupFilterFromProfile();
    return 1;
}

int ZAZ_PowerManagement_Init(void) {
    ZIDAD_DebugPrintf("%s : ", "ZAZ_PowerManagement_Init");
    ZIDAD_DebugOut("************************************\n", 0);
    g_powerManagementFilter = wakeupFilterFromProfile();
    return 1;
}

int ZAZ_LowPowerModeSleep(unsigned timeout) {
    GpioBank& gpio = ChipPlatform::instance().gpio();
    if (Gpio* line = gpio.open(WAKE_GPIO_KIND, WAKE_GPIO_PIN)) {
        Gpio::Settings settings{Gpio::MODE_INPUT, 0};
        line->setSettings(settings);
    }
    zaz_cancel_all_filters(0);  // tuner 0
    if (ZAZ_GetNumberOfTuners() > 1) zaz_cancel_all_filters(1);
    zaz_cancel_all_filters(ZAZ_SOURCE_TS_FILE_PLAYER);
    if (IrInput* input = zaz_rc_get_ir_handle()) input->enableDataFilter(g_wakeupFilter);

    ChipPower& power = ChipPower::instance();
    ChipPower::StandbySettings settings;
    power.getStandbySettings(&settings);
    settings.mode = ChipPower::STANDBY_DEEP_SLEEP;
    settings.wakeupIr = true;
    settings.wakeupGpio = true;
    settings.wakeupTimeout = timeout;
    if (power.setStandbySettings(settings) != CHIP_OK) return 0;

    std::string haltMode = quoltRootPath(ZAZ_HALT_MODE_FILE);
    if (FILE* file = fopen(haltMode.c_str(), "w")) {
        fwrite("1", 1, 2, file);  // "1" and its terminating zero
        fclose(file);
    }
    deinitialiseFrontPanel();
    ZAZ_P_stopHDD();
    zaz_system_command_halt();
    return 1;
}

int ZAZ_LowPowerModeQueryExitType(void) {
    uint32_t status = ChipPower::instance().readRegister(ChipPower::WAKEUP_STATUS_REGISTER);
    if (status & (1u << 1)) return ZAZ_WAKE_IR;
    if (status & (1u << 5)) return ZAZ_WAKE_GPIO;
    if (status & (1u << 3)) return ZAZ_WAKE_TIMER;
    return ZAZ_WAKE_UNKNOWN;
}

int ZAZ_LowPowerModeQueryKeypress(int* key) {
    if (key != nullptr) *key = 0;
    return 1;
}

unsigned ZAZ_LowPowerModeQueryVersion(void) { return 0; }

void ZAZ_LowPowerSetPowerUpMode(int) {}

void ZAZ_LowPowerLocalKeysInit(void) {}
