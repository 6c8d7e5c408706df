/*
 * Models the tuner chip as a bank of registers behind an I2C read/write pointer. Writes pass
 * through writeRegister, where most registers just store the byte, while ACTIVE and START change
 * the tuning state; reads pass through readRegister, which computes status and power on demand.
 * The public methods take m_mutex, which is not recursive, so the private ones rely on it being
 * held. Whatever changes m_rf also raises tuneCount.
 */
#include "platform/frontends/GridTuner.h"

#include "platform/frontends/SimulatedBroadcast.h"

#include <cmath>
#include <cstring>

using namespace GridTunerRegister;

GridTuner::GridTuner() : m_pointer(0), m_activated(false), m_rf{false, 0, 0, 0, 0} { hardwareReset(); }

void GridTuner::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CHIP_ID] = CHIP_ID_VALUE;
    m_regs[XTAL_MHZ] = XTAL_MHZ_VALUE;
    m_pointer = 0;
    m_activated = false;
    // The count carries on across a reset, so a reset shows as a change too; this is why the
    // constructor gives m_rf a value first.
    m_rf = TunerRfState{false, 0, 0, 0, m_rf.tuneCount + 1};
}

TunerRfState GridTuner::rfState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rf;
}

bool GridTuner::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pointer = bytes[0];
    // The pointer advances past read-only registers as well, and wraps from 255 to 0.
    for (size_t i = 1; i < count; ++i) writeRegister(m_pointer++, bytes[i]);
    return true;
}

bool GridTuner::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < count; ++i) bytes[i] = readRegister(m_pointer++);
    return true;
}

void GridTuner::writeRegister(uint8_t reg, uint8_t value) {
    switch (reg) {
        case CHIP_ID:
        case XTAL_MHZ:
        case STATUS:
        case RSSI:
        case RSSI + 1:
            return;  // read only
        case ACTIVE:
            m_regs[reg] = value & 1;
            if (m_regs[reg] == 1) m_activated = true;
            if (m_regs[reg] == 0) {
                m_rf.locked = false;
                ++m_rf.tuneCount;
            }
            return;
        case START:
            // ACTIVE must be set before tune(), which locks only an active chip.
            if (value == 1 && m_activated) m_regs[ACTIVE] = 1;
            if (value == 1) tune();
            return;
        default:
            m_regs[reg] = value;
    }
}

// Tunes the divider of the registers: the synthesiser locks when the chip is active, the
// bandwidth code is known and the channel is in range.
void GridTuner::tune() {
    unsigned divider = (unsigned(m_regs[DIVIDER]) << 8) | m_regs[DIVIDER + 1];
    unsigned ifKHz = (unsigned(m_regs[IF_KHZ]) << 8) | m_regs[IF_KHZ + 1];
    // Divider 2874 with an IF of 5000 kHz gives 479 MHz - 5 MHz = 474000 kHz.
    double channelHz = divider * stepHz() - double(ifKHz) * 1000;
    uint32_t khz = channelHz > 0 ? uint32_t(std::lround(channelHz / 1000)) : 0;
    unsigned bandwidth = m_regs[BANDWIDTH] <= 2 ? 6 + m_regs[BANDWIDTH] : 0;
    m_rf.frequencyKHz = khz;
    m_rf.bandwidthMHz = bandwidth;
    m_rf.ifKHz = ifKHz;
    m_rf.locked = m_regs[ACTIVE] == 1 && bandwidth != 0 && khz >= LOWEST_KHZ && khz <= HIGHEST_KHZ;
    // A new channel drops the corrections, so they have to be applied after START.
    m_regs[PATCHES] = 0;
    ++m_rf.tuneCount;
}

uint8_t GridTuner::readRegister(uint8_t reg) const {
    switch (reg) {
        case STATUS:
            return uint8_t((m_rf.locked ? 1 : 0) | (m_regs[ACTIVE] ? 2 : 0));
        case RSSI:
        case RSSI + 1: {
            // The signal the channel carries: the headend's strength as dBm above -100; the
            // noise floor, -110 dBm, where nothing is on air.
            std::shared_ptr<const Multiplex> mux;
            if (m_rf.locked) mux = SimulatedBroadcast::instance().headend()->findSignal(m_rf.frequencyKHz);
            int dBm = mux != nullptr ? int(mux->strength) - 100 : -110;
            // Strength 70 gives -30 dBm, sent as 0xFF then 0xE2.
            uint16_t word = uint16_t(int16_t(dBm));
            return reg == RSSI ? uint8_t(word >> 8) : uint8_t(word);
        }
        default:
            return m_regs[reg];
    }
}
