/*
 * Models the tuner as a 256-byte register file in which a few registers trigger actions.
 * i2cWrite() stores bytes in order and acts on reset, power and tune as it meets them, keeping the
 * lock state in m_rf. Reads come from the registers, except the gain, which is worked out from the
 * feed at that moment and so follows supply and switch changes without a new tune.
 */
#include "platform/frontends/SatelliteTuner.h"

#include <cstring>

using namespace SatTunerRegister;

namespace {

const uint16_t kNoSignalGain = 0xFFFF;

uint32_t distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

SatelliteTuner::SatelliteTuner(const SatelliteFeed* feed) : m_feed(feed), m_pointer(0), m_rf() { reset(); }

// Power-on registers; called with the lock held (or from the constructor).
void SatelliteTuner::reset() {
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CHIP_ID] = CHIP_ID_VALUE;
    m_regs[POWER] = 1;
    m_pointer = 0;
    // The count goes on rather than restarting, so a reset also shows as a change to whoever
    // compares counts.
    m_rf = TunerRfState{false, 0, 0, 0, m_rf.tuneCount + 1};
}

uint16_t SatelliteTuner::gainForStrength(unsigned strength) {
    if (strength > 100) strength = 100;
    // Rounds up so that the reverse formula returns the same percentage: 50 gives 32768 and a gain
    // of 32767, which converts back to 50; rounding down would give 49.
    const uint32_t fromTop = (strength * 0xFFFFu + 99) / 100;
    return uint16_t(0xFFFFu - fromTop);
}

bool SatelliteTuner::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pointer = bytes[0];
    if (count == 1) return true;
    for (size_t i = 1; i < count; ++i) {
        // The register number wraps from 0xFF to 0x00.
        const uint8_t reg = uint8_t(bytes[0] + i - 1);
        const uint8_t value = bytes[i];
        if (reg == SOFT_RESET && value == 1) {
            reset();
            continue;
        }
        if (reg == CHIP_ID || reg == LOCK_STATUS || reg == GAIN || reg == GAIN + 1) continue;
        m_regs[reg] = value;
        // Going to sleep drops the lock, and waking does not restore it: a new write to TUNE is
        // needed.
        if (reg == POWER && (value & 1) != 0) {
            m_rf.locked = false;
            m_regs[LOCK_STATUS] = 0;
        }
        // TUNE follows the three FREQUENCY bytes, so one write of 10 10 C8 E0 01 sets 1100000 kHz
        // and then tunes to it.
        if (reg == TUNE && value == 1) {
            const uint32_t frequency = (uint32_t(m_regs[FREQUENCY]) << 16) | (uint32_t(m_regs[FREQUENCY + 1]) << 8) | m_regs[FREQUENCY + 2];
            const bool locks = (m_regs[POWER] & 1) == 0 && frequency >= LOWEST_KHZ && frequency <= HIGHEST_KHZ;
            m_rf = TunerRfState{locks, frequency, 0, frequency, m_rf.tuneCount + 1};
            m_regs[LOCK_STATUS] = locks ? 1 : 0;
        }
    }
    return true;
}

uint8_t SatelliteTuner::readRegister(uint8_t reg) const {
    if (reg != GAIN && reg != GAIN + 1) return m_regs[reg];
    uint16_t gain = kNoSignalGain;
    SatelliteFeed::Carrier carrier;
    // The nearest carrier counts only if the tuned frequency lies within half its symbol rate: at
    // 27500 ksps, up to 13750 kHz away.
    if (m_rf.locked && m_feed->carrierNear(m_rf.frequencyKHz, 50000, &carrier) &&
        distance(carrier.ifKHz, m_rf.frequencyKHz) <= carrier.mux->symbolRateKsps / 2) {
        gain = gainForStrength(carrier.mux->strength);
    }
    return reg == GAIN ? uint8_t(gain >> 8) : uint8_t(gain);
}

bool SatelliteTuner::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < count; ++i) bytes[i] = readRegister(m_pointer++);
    return true;
}

TunerRfState SatelliteTuner::rfState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rf;
}

void SatelliteTuner::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    reset();
}
