#include "platform/frontends/TerrestrialDemodulator.h"

#include "platform/frontends/SimulatedBroadcast.h"

#include <cstring>

namespace {

using namespace TerrDemodRegister;

// How far the IF the demodulator is set for may be from the tuner's IF output.
const unsigned kIfToleranceKHz = 50;

// The strength in percent that the usual reading of the chip's IF AGC and RF levels gives.
unsigned strengthOfLevels(unsigned ifAgc, unsigned rfLevel) {
    unsigned a = ifAgc < 2000 ? 0 : ifAgc >= 2800 ? 69 : unsigned(0.7 * double((ifAgc * 100 - 200000) / 800));
    unsigned b = rfLevel < 480 ? 0 : rfLevel >= 575 ? 29 : unsigned(0.3 * double((rfLevel * 100 - 48000) / 95));
    int strength = 100 - int((a + b) * (a + b) / 100);
    return strength < 0 ? 0 : unsigned(strength);
}

void put16(uint8_t* at, unsigned value) {
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

}  // namespace

// The registers of the cable core: kept, never acted on (no cable multiplex is tuned through it).
class TerrestrialDemodulator::CableCore : public AnyI2cDevice {
public:
    CableCore() { reset(); }
    bool i2cWrite(const uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (count == 0) return true;
        m_pointer = bytes[0];
        for (size_t i = 1; i < count; ++i) m_regs[m_pointer++] = bytes[i];
        return true;
    }
    bool i2cRead(uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i) bytes[i] = m_regs[m_pointer++];
        return true;
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        memset(m_regs, 0, sizeof m_regs);
        m_pointer = 0;
    }

private:
    std::mutex m_mutex;
    uint8_t m_regs[256];
    uint8_t m_pointer;
};

void TerrestrialDemodulator::levelsForStrength(unsigned strength, uint16_t& ifAgc, uint16_t& rfLevel) {
    // The IF AGC takes up a fall in signal first, the RF AGC only once the IF AGC is at its end;
    // the pair nearest to the strength wins, the first one found on a tie.
    unsigned bestDistance = ~0u;
    for (unsigned rf = 479; rf <= 575; ++rf) {
        for (unsigned agc = 1999; agc <= 2800; ++agc) {
            unsigned shown = strengthOfLevels(agc, rf);
            unsigned distance = shown > strength ? shown - strength : strength - shown;
            if (distance < bestDistance) {
                bestDistance = distance;
                ifAgc = uint16_t(agc);
                rfLevel = uint16_t(rf);
                if (distance == 0) return;
            }
        }
    }
}

TerrestrialDemodulator::TerrestrialDemodulator(const char* sourceName, const AnyRfInput* rfInput,
                                               AnyTransportStreamSink* output, AnyI2cDevice* gatewayTuner,
                                               uint8_t gatewayTunerAddress)
    : m_rfInput(rfInput),
      m_gatewayTuner(gatewayTuner),
      m_gatewayTunerAddress(gatewayTunerAddress),
      m_chipId(gatewayTuner != nullptr ? GATEWAY_CHIP_ID_VALUE : CHIP_ID_VALUE),
      m_cableCore(new CableCore()),
      m_acquisition(sourceName, output),
      m_pointer(0),
      m_verdictShown(false),
      m_tunerTuneCount(0),
      m_plpTuned(0),
      m_tuneInfo(0),
      m_gatewayReadPending(false),
      m_failReadRegister(0),
      m_failReadCount(0) {
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CHIP_ID] = m_chipId;
}

TerrestrialDemodulator::~TerrestrialDemodulator() = default;

AnyI2cDevice* TerrestrialDemodulator::cableCore() { return m_cableCore.get(); }

void TerrestrialDemodulator::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    clearAcquisition();
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CHIP_ID] = m_chipId;
    m_pointer = 0;
    m_gatewayReadPending = false;
    m_failReadCount = 0;
    m_acquisitions.clear();
    m_cableCore->reset();
}

std::vector<TerrestrialDemodulator::Acquisition> TerrestrialDemodulator::takeAcquisitions() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Acquisition> taken;
    taken.swap(m_acquisitions);
    return taken;
}

void TerrestrialDemodulator::failReads(uint8_t reg, unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failReadRegister = reg;
    m_failReadCount = count;
}

bool TerrestrialDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

bool TerrestrialDemodulator::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pointer = bytes[0];
    if (m_pointer == GATEWAY && m_gatewayTuner != nullptr) return gatewayWrite(bytes + 1, count - 1);
    for (size_t i = 1; i < count; ++i) writeRegister(m_pointer++, bytes[i]);
    return true;
}

// A write to the gateway: the tuner's address in 8-bit form, then what goes to it. An odd address
// asks for a read: the next read of GATEWAY then reads from the tuner.
bool TerrestrialDemodulator::gatewayWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    if ((bytes[0] >> 1) != m_gatewayTunerAddress) return false;  // nothing answers on the secondary bus
    if (bytes[0] & 1) {
        m_gatewayReadPending = true;
        return true;
    }
    m_gatewayReadPending = false;
    return count == 1 || m_gatewayTuner->i2cWrite(bytes + 1, count - 1);
}

bool TerrestrialDemodulator::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failReadCount > 0 && m_pointer == m_failReadRegister) {
        --m_failReadCount;
        return false;
    }
    if (m_pointer == GATEWAY && m_gatewayTuner != nullptr) {
        if (!m_gatewayReadPending) return false;
        m_gatewayReadPending = false;
        return m_gatewayTuner->i2cRead(bytes, count);
    }
    refresh();
    const std::shared_ptr<const Multiplex>& mux = m_acquisition.multiplex();
    for (size_t i = 0; i < count; ++i, ++m_pointer) {
        if (m_pointer >= PLP_IDS) {
            unsigned at = unsigned(m_regs[PLP_WINDOW]) + (m_pointer - PLP_IDS);
            bool shown = mux != nullptr && m_verdictShown && mux->system == DeliverySystem::T2 && at < mux->plpIds.size();
            bytes[i] = shown ? mux->plpIds[at] : 0;
        } else {
            bytes[i] = m_regs[m_pointer];
        }
    }
    return true;
}

void TerrestrialDemodulator::writeRegister(uint8_t reg, uint8_t value) {
    if (reg == CHIP_ID || (reg >= STATUS && reg < CONFIG) || reg == PLP_COUNT || reg >= PLP_IDS) return;  // read only
    switch (reg) {
        case SOFT_RESET:
            if (value & 1) {
                clearAcquisition();
                memset(m_regs, 0, sizeof m_regs);
                m_regs[CHIP_ID] = m_chipId;
            }
            return;
        case STATE:
            m_regs[reg] = value;
            if (value == 0) clearAcquisition();
            return;
        case START:
            if (value == 1) startAcquisition();
            return;
        default:
            m_regs[reg] = value;
    }
}

// Stops the output and forgets the acquisition and every figure it showed.
void TerrestrialDemodulator::clearAcquisition() {
    m_acquisition.stop();
    m_verdictShown = false;
    memset(m_regs + STATUS, 0, CONFIG - STATUS);
    m_regs[PLP_COUNT] = 0;
}

// Starts an acquisition with the settings in the registers: the verdict comes after the lock
// delay. It will lock when the tuner in front is locked on a channel of the headend carrying a
// multiplex of the system set, at the bandwidth set, the IF set matches the tuner's, and a DVB-T
// FFT mode and guard interval given match the multiplex's.
void TerrestrialDemodulator::startAcquisition() {
    clearAcquisition();
    if (m_regs[STATE] != 1) return;  // asleep: nothing happens

    m_regs[STATUS] = STATUS_ACQUIRING;
    TunerRfState rf = m_rfInput != nullptr ? m_rfInput->rfState() : TunerRfState{false, 0, 0, 0, 0};
    const bool blind = m_regs[ACQUIRE_MODE] == 1;
    m_acquisitions.push_back({m_regs[SYSTEM], m_regs[BANDWIDTH], blind, m_regs[T2_PLP], rf.frequencyKHz});
    m_tunerTuneCount = rf.tuneCount;
    uint32_t ifCode = (uint32_t(m_regs[IF_CODE]) << 16) | (uint32_t(m_regs[IF_CODE + 1]) << 8) | m_regs[IF_CODE + 2];
    unsigned ifKHz = unsigned((uint64_t(ifCode) * XTAL_KHZ + (1u << 23)) >> 24);
    bool ifMatches = rf.ifKHz != 0 && (ifKHz > rf.ifKHz ? ifKHz - rf.ifKHz : rf.ifKHz - ifKHz) <= kIfToleranceKHz;
    unsigned bandwidth = m_regs[BANDWIDTH];
    bool systemKnown = m_regs[SYSTEM] == 1 || m_regs[SYSTEM] == 2;
    DeliverySystem system = m_regs[SYSTEM] == 2 ? DeliverySystem::T2 : DeliverySystem::T;

    std::shared_ptr<const Multiplex> mux;
    if (systemKnown && rf.locked && ifMatches && rf.bandwidthMHz >= bandwidth) {
        mux = SimulatedBroadcast::instance().headend()->findTerrestrial(system, rf.frequencyKHz, bandwidth);
    }
    const uint8_t manual = m_regs[T_MANUAL];
    if (mux != nullptr && system == DeliverySystem::T && !blind && (manual & T_MANUAL_GIVEN) &&
        (mux->fftMode != ((manual >> 4) & 3u) || mux->guardInterval != (manual & 3u))) {
        mux = nullptr;
    }

    m_plpTuned = 0;
    m_tuneInfo = 0;
    if (mux != nullptr && system == DeliverySystem::T2) {
        uint8_t wanted = m_regs[T2_PLP];
        bool onAir = false;
        for (uint8_t id : mux->plpIds) onAir = onAir || id == wanted;
        m_plpTuned = blind || !onAir ? mux->plpIds.front() : wanted;
        m_tuneInfo = blind || onAir ? 0 : 1;
    }
    m_acquisition.start(mux);
}

// Gives the verdict of an acquisition once its time has come, and drops the lock when the tuner
// in front has been retuned since or the multiplex has gone off air.
void TerrestrialDemodulator::refresh() {
    SignalAcquisition::State state = m_acquisition.state();
    if (!m_verdictShown && (state == SignalAcquisition::LOCKED || state == SignalAcquisition::NO_SIGNAL)) {
        m_verdictShown = true;
        if (state == SignalAcquisition::LOCKED) {
            showLock();
        } else {
            m_regs[STATUS] = STATUS_NO_SIGNAL;
        }
    } else if (m_verdictShown && state == SignalAcquisition::NO_SIGNAL && (m_regs[STATUS] & STATUS_DEMOD_LOCK) != 0) {
        clearAcquisition();
        m_regs[STATUS] = STATUS_NO_SIGNAL;
    }
    if (m_acquisition.multiplex() != nullptr && m_rfInput != nullptr && m_rfInput->rfState().tuneCount != m_tunerTuneCount) {
        clearAcquisition();
        m_regs[STATUS] = STATUS_NO_SIGNAL;
    }
}

// Fills the status and figure registers of a lock on the acquisition's multiplex.
void TerrestrialDemodulator::showLock() {
    const Multiplex& mux = *m_acquisition.multiplex();
    bool t2 = mux.system == DeliverySystem::T2;
    m_regs[STATUS] = STATUS_DEMOD_LOCK | STATUS_TS_LOCK;
    m_regs[QUALITY] = uint8_t(mux.quality);
    put16(m_regs + MER, mux.quality * 3);
    uint16_t ifAgc = 0, rfLevel = 0;
    if (mux.ifAgc >= 0) {
        ifAgc = uint16_t(mux.ifAgc);
        rfLevel = uint16_t(mux.rfLevel);
    } else {
        levelsForStrength(mux.strength, ifAgc, rfLevel);
    }
    put16(m_regs + RF_LEVEL, rfLevel);
    put16(m_regs + IF_AGC, ifAgc);
    m_regs[DETECTED_SYSTEM] = t2 ? 2 : 1;
    if (t2) {
        m_regs[PLP_TUNED] = m_plpTuned;
        m_regs[TUNE_INFO] = m_tuneInfo;
        uint8_t* ofdm = m_regs + T2_OFDM;
        ofdm[0] = 0;                  // no mixed frames
        ofdm[1] = 0;                  // SISO
        ofdm[2] = uint8_t(mux.fftMode);
        ofdm[3] = uint8_t(mux.guardInterval);
        ofdm[4] = uint8_t(mux.pilotPattern);
        ofdm[5] = 1;                  // extended carriers
        ofdm[6] = 0;                  // no PAPR reduction
        put16(ofdm + 7, mux.fftMode == 5 ? 59 : 100);
        put16(m_regs + T2_L1_CELL, mux.cellId);
        m_regs[PLP_COUNT] = uint8_t(mux.plpIds.size() > 255 ? 255 : mux.plpIds.size());
    } else {
        uint8_t* tps = m_regs + TPS;
        tps[0] = uint8_t(mux.constellation);
        tps[1] = uint8_t(mux.hierarchy);
        tps[2] = uint8_t(mux.codeRate);
        tps[3] = uint8_t(mux.codeRate);
        tps[4] = uint8_t(mux.guardInterval);
        tps[5] = uint8_t(mux.fftMode);
        put16(tps + 6, mux.cellId);
    }
}
