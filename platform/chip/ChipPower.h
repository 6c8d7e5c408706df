// ChipPower: the simulated chip's platform start and its power states.
//
// start() brings the platform up, as the first call of the porting layer's hardware start-up.
// It fails with CHIP_ERROR_INJECTED after failNextStart(), or when the refusal switch
// "<root>/sys/quolt/refuse/chip_platform_start" exists (platform/kernel/plat_refusal.h), so that
// a test can see start-up stop where the box's would.
//
// Standby settings: a mode (STANDBY_DEEP_SLEEP puts the chip to sleep until a wake-up), whether a
// remote-control key (the IR receiver's data filter) or the wake-up GPIO may wake it, and a
// wake-up time-out in seconds (0 none). On the box the operating system then halts and the next
// power-up starts the program again; the chip's always-on wake-up status register
// (WAKEUP_STATUS_REGISTER) then tells what woke it. A PC keeps that register in the root folder
// across the run that sleeps and the next one:
//
//   <root>/sys/quolt/power/wakeup-status   written when deep sleep is set: the status bits of the
//                                          wake that will end the sleep; read and removed by the
//                                          next start()
//   <root>/sys/quolt/power/wake-by         optional: "ir", "gpio" or "timer", the wake a developer
//                                          or test plans (see planWake)
//
// The wake that ends a sleep: the one planned when its source is enabled; otherwise the timer
// when a time-out is set; otherwise a key of the remote (when IR wake-up is on) or the GPIO.
#ifndef PLATFORM_CHIP_CHIPPOWER_H
#define PLATFORM_CHIP_CHIPPOWER_H

#include "platform/chip/InjectedFailure.h"

#include <cstdint>
#include <mutex>

class ChipPower {
public:
    enum StandbyMode { STANDBY_ON = 0, STANDBY_ACTIVE = 1, STANDBY_PASSIVE = 2, STANDBY_DEEP_SLEEP = 3 };
    // Bits of the wake-up status register.
    enum WakeStatus { WAKE_IR = 1u << 1, WAKE_TIMER = 1u << 3, WAKE_GPIO = 1u << 5 };
    enum { WAKEUP_STATUS_REGISTER = 0x408440 };

    struct StandbySettings {
        int mode;  // StandbyMode
        bool wakeupIr;
        bool wakeupGpio;
        unsigned wakeupTimeout;  // seconds, 0 none
    };

    static ChipPower& instance();

    // CHIP_OK, or CHIP_ERROR_INJECTED when the start is refused. A start loads the wake-up
    // status kept from a sleep of the previous run (0 after a cold start).
    int start();
    bool isStarted() const;

    void getStandbySettings(StandbySettings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for an unknown mode; CHIP_ERROR_INJECTED after failNextStandbySettings.
    int setStandbySettings(const StandbySettings& settings);

    // The wake-up status register; 0 for any other address.
    uint32_t readRegister(uint32_t address) const;

    // The wake that ends the next sleep: one WakeStatus bit, 0 to let the settings decide.
    void planWake(uint32_t status);
    void failNextStart(int code);
    void failNextStandbySettings(int code);
    // Not started, settings on, register clear, nothing planned or injected (the files stay).
    void reset();

private:
    ChipPower();
    ~ChipPower() = delete;
    ChipPower(const ChipPower&) = delete;
    ChipPower& operator=(const ChipPower&) = delete;

    uint32_t wakeForSleep(const StandbySettings& settings) const;

    mutable std::mutex m_mutex;  // guards the fields below
    bool m_started;
    StandbySettings m_settings;
    uint32_t m_wakeupStatus;
    uint32_t m_plannedWake;
    InjectedFailure m_failNextStart;
    InjectedFailure m_failNextStandby;
};

#endif
