/*
 * Models the terrestrial tuner's registers as the driver kit writes them. Most writes are only
 * stored; SOFT_RESET and START_TUNE act at once, and tune() turns the stored channel into the
 * state that rfState() hands out. Lock status and received power are computed when read. The
 * public methods take the mutex, and the private register methods rely on it being held.
 */
#include "platform/frontends/SiliconTuner.h"

#include "platform/frontends/SimulatedBroadcast.h"

#include <cstring>

namespace {

// Received power in hundredths of a dBm for a signal strength in percent; the noise floor
// when nothing is on the channel.
int receivedPower(const std::shared_ptr<const Multiplex>& mux) {
    if (mux == nullptr) return -10000;
    // Strength 0 to 100 gives -9000 to -3000, so even the weakest signal stays above the floor of
    // -10000; 50 gives -6000.
    return -9000 + int(mux->strength) * 60;
}

}  // namespace

SiliconTuner::SiliconTuner() : m_rf{false, 0, 0, 0, 0} { hardwareReset(); }

void SiliconTuner::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    memset(m_regs, 0, sizeof m_regs);
    m_regs[SiTunerRegister::CHIP_ID] = CHIP_ID_VALUE;
    m_regs[SiTunerRegister::CHIP_VERSION] = CHIP_VERSION_VALUE;
    // tuneCount carries on from its old value, which is why the constructor has to set m_rf before
    // calling this.
    m_rf = RfState{false, 0, 0, 0, m_rf.tuneCount + 1};
}

SiliconTuner::RfState SiliconTuner::rfState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rf;
}

bool SiliconTuner::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    uint8_t reg = bytes[0];
    // A lone register number changes nothing. The read position is set by writing a value to
    // READ_POINTER, unlike in SatelliteTuner, where the first byte of a write sets it.
    for (size_t i = 1; i < count; ++i) writeRegister(uint8_t(reg + i - 1), bytes[i]);
    return true;
}

bool SiliconTuner::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = readRegister(m_regs[SiTunerRegister::READ_POINTER]);
        // The pointer is itself a register, so a later read goes on where this one ended.
        ++m_regs[SiTunerRegister::READ_POINTER];
    }
    return true;
}

void SiliconTuner::writeRegister(uint8_t reg, uint8_t value) {
    switch (reg) {
        case SiTunerRegister::CHIP_ID:
        case SiTunerRegister::CHIP_VERSION:
        case SiTunerRegister::LOCK_STATUS:
        case SiTunerRegister::RX_POWER:
        case SiTunerRegister::RX_POWER + 1:
            return;  // read only
        case SiTunerRegister::SOFT_RESET:
            if (value == 0xFF) {
                // Saved so that the count goes up across the reset instead of starting again at
                // zero.
                uint32_t tunes = m_rf.tuneCount;
                memset(m_regs, 0, sizeof m_regs);
                m_regs[SiTunerRegister::CHIP_ID] = CHIP_ID_VALUE;
                m_regs[SiTunerRegister::CHIP_VERSION] = CHIP_VERSION_VALUE;
                m_rf = RfState{false, 0, 0, 0, tunes + 1};
            }
            return;
        case SiTunerRegister::START_TUNE:
            m_regs[reg] = value;
            if (value == 1) {
                tune();
            } else {
                // Any value but 1 drops the lock. The count goes up here as well, so one
                // SiTuner_TuneChannel() call that succeeds raises it twice.
                m_rf.locked = false;
                ++m_rf.tuneCount;
            }
            return;
        default:
            m_regs[reg] = value;
    }
}

// Tunes to the channel of the registers: the synthesiser locks when the chip has its defaults
// and an application mode, the channel is in range and the bandwidth code is known.
void SiliconTuner::tune() {
    using namespace SiTunerRegister;
    uint32_t hz = (uint32_t(m_regs[RF_FREQUENCY]) << 24) | (uint32_t(m_regs[RF_FREQUENCY + 1]) << 16) |
                  (uint32_t(m_regs[RF_FREQUENCY + 2]) << 8) | m_regs[RF_FREQUENCY + 3];
    uint32_t khz = hz / 1000;
    unsigned bandwidth = 0;
    switch (m_regs[BANDWIDTH]) {
        case 0x20: bandwidth = 6; break;
        case 0x21: bandwidth = 7; break;
        case 0x22: bandwidth = 8; break;
        default: break;
    }
    // Checked only at this moment: loading the defaults or the mode after START_TUNE does not
    // bring a lock until the next tune.
    bool ready = (m_regs[SUPPLY] & 0x80) != 0 && m_regs[MODE_SIGNAL] != 0;
    // The requested channel is recorded and the count raised even when the lock fails, so readers
    // must check locked before using the frequency.
    m_rf.frequencyKHz = khz;
    m_rf.bandwidthMHz = bandwidth;
    m_rf.ifKHz = (unsigned(m_regs[MODE_IF_KHZ]) << 8) | m_regs[MODE_IF_KHZ + 1];
    m_rf.locked = ready && bandwidth != 0 && khz >= LOWEST_KHZ && khz <= HIGHEST_KHZ;
    ++m_rf.tuneCount;
}

uint8_t SiliconTuner::readRegister(uint8_t reg) {
    using namespace SiTunerRegister;
    switch (reg) {
        case LOCK_STATUS: {
            // The reference needs no tuning: a nonzero crystal setting or loaded defaults are
            // enough.
            bool referenceLocked = m_regs[XTAL + 1] != 0 || m_regs[XTAL] != 0 || (m_regs[SUPPLY] & 0x80) != 0;
            return uint8_t((m_rf.locked ? 1 : 0) | (referenceLocked ? 2 : 0));
        }
        case RX_POWER:
        case RX_POWER + 1: {
            std::shared_ptr<const Multiplex> mux;
            // Without a lock mux stays null, so the power reads as the noise floor whatever is on
            // air.
            if (m_rf.locked) mux = SimulatedBroadcast::instance().headend()->findSignal(m_rf.frequencyKHz);
            // The cast keeps the two's complement bits, which are then split high byte first:
            // -6000 becomes E8 90.
            uint16_t power = uint16_t(int16_t(receivedPower(mux)));
            return reg == RX_POWER ? uint8_t(power >> 8) : uint8_t(power);
        }
        default:
            return m_regs[reg];
    }
}
