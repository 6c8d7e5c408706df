/*
 * Models the chip's standby and wake-up across a power cycle. Entering deep sleep works out what
 * will wake the box and writes it to a status file; the next start() loads that file into the
 * value readRegister() returns, then deletes it. m_mutex guards the state, and the outcome can be
 * steered with planWake(), the wake-by file and the two failNext calls.
 */
#include "platform/chip/ChipPower.h"

#include "platform/chip/ChipResult.h"
#include "platform/kernel/plat_refusal.h"
#include "utilities/os/quolt_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

const char kStatusFile[] = "/sys/quolt/power/wakeup-status";
const char kWakeByFile[] = "/sys/quolt/power/wake-by";

std::string readSmallFile(const char* boxPath) {
    std::string path = quoltRootPath(boxPath);
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr) return std::string();
    // Holds at most 31 characters and the terminator. A file that cannot be opened gives an empty
    // string, which start() turns into status 0.
    char text[32] = {};
    size_t n = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[n] = '\0';
    return text;
}

}  // namespace

ChipPower& ChipPower::instance() {
    static ChipPower* power = new ChipPower();
    return *power;
}

ChipPower::ChipPower() { reset(); }

int ChipPower::start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both refusals come before the file is touched, so a failed start leaves the wake-up status
    // for the next try.
    if (int code = m_failNextStart.take()) return code;
    if (plat_call_refused("chip_platform_start", 0)) return CHIP_ERROR_INJECTED;
    std::string status = readSmallFile(kStatusFile);
    m_wakeupStatus = static_cast<uint32_t>(strtoul(status.c_str(), nullptr, 0));
    // Removed once read, so a later start with no deep sleep in between does not report the old
    // cause again.
    remove(quoltRootPath(kStatusFile).c_str());
    m_started = true;
    return CHIP_OK;
}

bool ChipPower::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

void ChipPower::getStandbySettings(StandbySettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int ChipPower::setStandbySettings(const StandbySettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int code = m_failNextStandby.take()) return code;
    if (settings.mode < STANDBY_ON || settings.mode > STANDBY_DEEP_SLEEP) return CHIP_ERROR_BAD_ARGUMENT;
    m_settings = settings;
    if (settings.mode == STANDBY_DEEP_SLEEP) {
        // The register the next power-up reads: kept in the root folder across the halt.
        std::string folder = quoltRootPath("/sys/quolt/power");
        // Makes each parent in turn: for /a/b, at = 2 makes /a and at = 4 makes /a/b. mkdir()
        // fails on a folder that exists, which is ignored.
        for (size_t at = 1; at <= folder.size(); ++at) {
            if (at == folder.size() || folder[at] == '/') mkdir(folder.substr(0, at).c_str(), 0755);
        }
        FILE* file = fopen(quoltRootPath(kStatusFile).c_str(), "w");
        if (file != nullptr) {
            fprintf(file, "%u\n", wakeForSleep(settings));
            fclose(file);
        }
    }
    return CHIP_OK;
}

// The caller holds m_mutex, which must not be locked again here.
uint32_t ChipPower::wakeForSleep(const StandbySettings& settings) const {
    uint32_t planned = m_plannedWake;
    std::string wakeBy = readSmallFile(kWakeByFile);
    // The file's word overrides planWake(). Only the start is compared, so a trailing newline does
    // no harm.
    if (wakeBy.compare(0, 2, "ir") == 0) planned = WAKE_IR;
    if (wakeBy.compare(0, 4, "gpio") == 0) planned = WAKE_GPIO;
    if (wakeBy.compare(0, 5, "timer") == 0) planned = WAKE_TIMER;
    // A planned source counts only if the settings enable it; otherwise the first enabled one of
    // timer, IR and GPIO is taken. With "timer" in the file, a zero timeout and wakeupIr set, the
    // result is WAKE_IR.
    if ((planned == WAKE_IR && settings.wakeupIr) || (planned == WAKE_GPIO && settings.wakeupGpio) ||
        (planned == WAKE_TIMER && settings.wakeupTimeout != 0)) {
        return planned;
    }
    if (settings.wakeupTimeout != 0) return WAKE_TIMER;
    if (settings.wakeupIr) return WAKE_IR;
    return settings.wakeupGpio ? WAKE_GPIO : 0;
}

uint32_t ChipPower::readRegister(uint32_t address) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return address == WAKEUP_STATUS_REGISTER ? m_wakeupStatus : 0;
}

void ChipPower::planWake(uint32_t status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_plannedWake = status;
}

void ChipPower::failNextStart(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextStart.set(code);
}

void ChipPower::failNextStandbySettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextStandby.set(code);
}

void ChipPower::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_settings = StandbySettings{STANDBY_ON, false, false, 0};
    m_wakeupStatus = 0;
    m_plannedWake = 0;
    m_failNextStart.set(0);
    m_failNextStandby.set(0);
}
