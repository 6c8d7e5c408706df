#include "platform/frontends/SatelliteDemodulator.h"

#include <cstring>

using namespace SatDemodRegister;

namespace {

uint32_t get16(const uint8_t* bytes) { return (uint32_t(bytes[0]) << 8) | bytes[1]; }
uint32_t get24(const uint8_t* bytes) { return (uint32_t(bytes[0]) << 16) | (uint32_t(bytes[1]) << 8) | bytes[2]; }

void put16(uint8_t* bytes, uint32_t value) {
    bytes[0] = uint8_t(value >> 8);
    bytes[1] = uint8_t(value);
}

// The SNR (tenths of a dB) at which a signal of quality percent shows: quality = SNR * 100 / 160.
unsigned snrForQuality(unsigned quality) { return (quality * 160 + 99) / 100; }

}  // namespace

const uint8_t SatelliteDemodulator::FIRMWARE_MAGIC[4] = {'Q', 'S', 'F', 'W'};

// The tuner behind the repeater: a transfer passes only while the repeater is open. A write of a
// register pointer keeps it open for the read that follows; any other transfer shuts it.
class SatelliteDemodulator::TunerPort : public AnyI2cDevice {
public:
    explicit TunerPort(SatelliteDemodulator& demod) : m_demod(demod) {}

    bool i2cWrite(const uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_demod.m_mutex);
        if (!m_demod.m_repeaterOpen) return false;
        m_demod.m_repeaterOpen = count == 1;
        return m_demod.m_tuner->i2cWrite(bytes, count);
    }
    bool i2cRead(uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_demod.m_mutex);
        if (!m_demod.m_repeaterOpen) return false;
        m_demod.m_repeaterOpen = false;
        if (m_demod.m_failTunerReads > 0) {
            --m_demod.m_failTunerReads;
            return false;
        }
        return m_demod.m_tuner->i2cRead(bytes, count);
    }

private:
    SatelliteDemodulator& m_demod;
};

SatelliteDemodulator::SatelliteDemodulator(const char* sourceName, SatelliteTuner* tuner, const SatelliteFeed* feed,
                                           LnbSupply* lnb, AnyTransportStreamSink* output)
    : m_tuner(tuner),
      m_feed(feed),
      m_lnb(lnb),
      m_tunerPort(new TunerPort(*this)),
      m_acquisition(sourceName, output),
      m_pointer(0),
      m_firmwareRunning(false),
      m_repeaterOpen(false),
      m_carrier{nullptr, 0},
      m_tunerTuneCount(0),
      m_lost(false),
      m_holdDiseqc(false),
      m_failTunerReads(0) {
    chipReset();
}

SatelliteDemodulator::~SatelliteDemodulator() = default;

AnyI2cDevice* SatelliteDemodulator::tunerPort() { return m_tunerPort.get(); }

// The registers, the firmware and the acquisition back to power-on; with the lock held (or from
// the constructor).
void SatelliteDemodulator::chipReset() {
    m_acquisition.stop();
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CHIP_ID] = CHIP_ID_VALUE;
    m_regs[REVISION] = REVISION_VALUE;
    m_pointer = 0;
    m_image.clear();
    m_firmwareRunning = false;
    m_repeaterOpen = false;
    m_carrier = SatelliteFeed::Carrier{nullptr, 0};
    m_lost = false;
}

bool SatelliteDemodulator::running() const {
    return m_firmwareRunning && (m_regs[CONTROL] & (CONTROL_SLEEP | CONTROL_HIGH_Z)) == 0;
}

bool SatelliteDemodulator::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return false;
    std::vector<uint8_t> message;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pointer = bytes[0];
        if (bytes[0] == FIRMWARE_PORT && count > 1) {
            if ((m_regs[FIRMWARE_CONTROL] & FIRMWARE_DOWNLOAD) == 0 || m_image.size() + count - 1 > FIRMWARE_SIZE) return false;
            m_image.insert(m_image.end(), bytes + 1, bytes + count);
            return true;
        }
        for (size_t i = 1; i < count; ++i) writeRegister(uint8_t(bytes[0] + i - 1), bytes[i], message);
    }
    if (!message.empty()) m_lnb->sendMessage(message.data(), message.size());
    return true;
}

// One register write, with the lock held. A DiSEqC message to send goes to message.
void SatelliteDemodulator::writeRegister(uint8_t reg, uint8_t value, std::vector<uint8_t>& message) {
    switch (reg) {
        case CHIP_ID:
        case REVISION:
        case FIRMWARE_STATUS:
        case STATUS:
        case DISEQC_STATUS:
        case LNB_STATUS:
            return;
        case CONTROL:
            if (value & CONTROL_RESET) {
                chipReset();
                return;
            }
            m_regs[CONTROL] = value;
            if (!running()) m_acquisition.stop();
            return;
        case REPEATER:
            m_repeaterOpen = value == REPEATER_OPEN;
            return;
        case FIRMWARE_CONTROL:
            if ((value & FIRMWARE_DOWNLOAD) && !(m_regs[FIRMWARE_CONTROL] & FIRMWARE_DOWNLOAD)) {
                m_image.clear();
                m_firmwareRunning = false;
                m_acquisition.stop();
            }
            m_regs[FIRMWARE_CONTROL] = value;
            if (value & FIRMWARE_RUN) startFirmware();
            return;
        case ACQUIRE:
            if (value == 1) startAcquisition();
            return;
        case DISEQC_CONTROL: {
            m_regs[DISEQC_CONTROL] = value;
            const unsigned length = value & DISEQC_LENGTH_MASK;
            if ((value & DISEQC_START) == 0 || length == 0 || length > DISEQC_MAX) return;
            m_regs[DISEQC_STATUS] = 1;
            if (m_holdDiseqc) return;
            message.assign(m_regs + DISEQC_DATA, m_regs + DISEQC_DATA + length);
            m_regs[DISEQC_STATUS] = 0;
            return;
        }
        case LNB_LINES:
            m_regs[LNB_LINES] = value;
            m_regs[LNB_STATUS] = (value & 1) ? 0x02 : 0;
            return;
        default:
            m_regs[reg] = value;
    }
}

// Checks the downloaded image and runs it when it is whole and built for this revision.
void SatelliteDemodulator::startFirmware() {
    bool valid = m_image.size() == FIRMWARE_SIZE && memcmp(m_image.data(), FIRMWARE_MAGIC, 4) == 0 &&
                 m_image[4] == m_regs[REVISION];
    if (valid) {
        uint16_t sum = 0;
        for (size_t i = 0; i + 2 < m_image.size(); ++i) sum = uint16_t(sum + m_image[i]);
        valid = get16(&m_image[FIRMWARE_SIZE - 2]) == sum;
    }
    m_firmwareRunning = valid;
    m_regs[FIRMWARE_STATUS] = valid ? 1 : 0;
}

// Looks for the carrier nearest the tuner within the search range: it locks when the firmware
// runs, the tuner is locked, and the symbol rate and the standard sought are the carrier's.
void SatelliteDemodulator::startAcquisition() {
    const TunerRfState rf = m_tuner->rfState();
    const unsigned symbolRate = get24(&m_regs[SYMBOL_RATE]);
    const unsigned range = get16(&m_regs[SEARCH_RANGE]);
    const uint8_t sought = m_regs[STANDARD_SOUGHT];
    m_acquisitions.push_back(Acquisition{rf.frequencyKHz, symbolRate, range, sought});
    m_tunerTuneCount = rf.tuneCount;
    m_lost = false;
    m_carrier = SatelliteFeed::Carrier{nullptr, 0};
    SatelliteFeed::Carrier found{nullptr, 0};
    bool locks = running() && rf.locked && m_feed->carrierNear(rf.frequencyKHz, range, &found) &&
                 found.mux->symbolRateKsps == symbolRate;
    if (locks) {
        const bool s2 = found.mux->system == DeliverySystem::S2;
        locks = sought == SOUGHT_EITHER || sought == (s2 ? SOUGHT_DVBS2 : SOUGHT_DVBS);
    }
    if (locks) m_carrier = found;
    m_acquisition.start(locks ? found.mux : nullptr);
}

// Brings the status registers up to date: the verdict once due, and a lock lost when the tuner
// was retuned or the feed no longer shows the carrier (the supply, tone or switch changed).
void SatelliteDemodulator::refresh() {
    SignalAcquisition::State state = m_acquisition.state();
    if (state == SignalAcquisition::LOCKED &&
        (!running() || m_tuner->rfState().tuneCount != m_tunerTuneCount || !m_feed->shows(m_carrier))) {
        m_acquisition.stop();
        m_lost = true;
        state = SignalAcquisition::IDLE;
    }
    memset(&m_regs[STATUS], 0, CARRIER_OFFSET + 2 - STATUS);
    if (state == SignalAcquisition::ACQUIRING) {
        m_regs[STATUS] = STATUS_ACQUIRING;
    } else if (state == SignalAcquisition::NO_SIGNAL || m_lost) {
        m_regs[STATUS] = STATUS_FAILED;
    } else if (state == SignalAcquisition::LOCKED) {
        const Multiplex& mux = *m_carrier.mux;
        m_regs[STATUS] = STATUS_CARRIER | STATUS_FEC;
        m_regs[MODULATION] = mux.constellation == 1 ? MODULATION_8PSK : MODULATION_QPSK;
        m_regs[CODE_RATE] = uint8_t(mux.codeRate);
        m_regs[STANDARD] = mux.system == DeliverySystem::S2 ? 2 : 1;
        put16(&m_regs[SNR], snrForQuality(mux.quality));
        put16(&m_regs[CARRIER_OFFSET], uint32_t(int32_t(m_carrier.ifKHz) - int32_t(m_tuner->rfState().frequencyKHz)));
    }
}

bool SatelliteDemodulator::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pointer <= CARRIER_OFFSET + 1 && uint32_t(m_pointer) + count > STATUS) refresh();
    for (size_t i = 0; i < count; ++i) bytes[i] = m_regs[m_pointer++];
    return true;
}

void SatelliteDemodulator::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    chipReset();
    m_holdDiseqc = false;
    m_failTunerReads = 0;
    m_acquisitions.clear();
}

bool SatelliteDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

bool SatelliteDemodulator::firmwareRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmwareRunning;
}

bool SatelliteDemodulator::asleep() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_regs[CONTROL] & CONTROL_SLEEP) != 0;
}

bool SatelliteDemodulator::outputsHighImpedance() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_regs[CONTROL] & CONTROL_HIGH_Z) != 0;
}

uint8_t SatelliteDemodulator::lnbLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regs[LNB_LINES];
}

std::vector<SatelliteDemodulator::Acquisition> SatelliteDemodulator::takeAcquisitions() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Acquisition> taken;
    taken.swap(m_acquisitions);
    return taken;
}

void SatelliteDemodulator::holdDiseqc(bool hold) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdDiseqc = hold;
}

void SatelliteDemodulator::failTunerReads(unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failTunerReads = count;
}
