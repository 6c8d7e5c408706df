#include "platform/frontends/ChipSatelliteDemodulator.h"

#include "platform/frontends/CallbackThread.h"

#include <cmath>
#include <cstdlib>

namespace {

// The usual reading of the figures (the porting layer's): quality from the SNR estimate, the input
// power (dBm) from the tuner's frequency and AGC word, and strength from the input power.
unsigned qualityOf(uint32_t snr) {
    const uint32_t n = uint32_t(uint64_t(snr) * 256 / 100);
    const double quality = (1.0 - std::pow(10.0, -double(n) / 5120.0)) * 100.0;
    return quality >= 100.0 ? 100u : unsigned(quality);
}

int inputPowerOf(uint32_t tunerFrequencyHz, uint32_t agc) {
    const double f = (double(tunerFrequencyHz) - 950000000.0) / 1000000.0;
    double k0 = -0.0014882, k1 = -26.2103, k2 = 0.0045247, k3 = -34.3448;
    if (agc == 0) {
        k0 = 0.00040586, k1 = -32.6998, k2 = 0.0039915, k3 = -11.6626;
    } else if (agc == 0xFFFF0000u) {
        k0 = -0.00071424, k1 = -20.5163, k2 = 0.0057254, k3 = -47.5023;
    }
    return int(f * k2 + k3 + (double(agc >> 8) * std::pow(2.0, -24)) * (f * k0 + k1));
}

unsigned strengthOf(int pin) {
    if (pin < -55) return 20;
    if (pin <= -51) return unsigned((pin + 55) * 8 + 20);
    if (pin <= -46) return unsigned((pin + 65) * 4);
    if (pin <= -36) return unsigned((pin + 85) * 2);
    return 100;
}

bool isWanted(const Multiplex& mux, int mode) {
    switch (mode) {
        case CHIP_SAT_DVBS: return mux.system == DeliverySystem::S;
        case CHIP_SAT_DVBS2_QPSK: return mux.system == DeliverySystem::S2 && mux.constellation == 0;
        case CHIP_SAT_DVBS2_8PSK: return mux.system == DeliverySystem::S2 && mux.constellation == 1;
        default: return false;
    }
}

}  // namespace

uint32_t ChipSatelliteDemodulator::snrForQuality(unsigned quality) {
    uint32_t low = 0, high = 4000000;  // 40000 dB: quality 100
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (qualityOf(middle) >= quality) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

uint32_t ChipSatelliteDemodulator::agcForStrength(unsigned strength, uint32_t tunerFrequencyHz) {
    // The input power whose strength is nearest, then the AGC word (its low byte set, so that it is
    // neither of the two words read with their own constants) that stands for it.
    int bestPin = -20;
    for (int pin = -70; pin <= -20; ++pin) {
        if (std::abs(int(strengthOf(pin)) - int(strength)) < std::abs(int(strengthOf(bestPin)) - int(strength))) bestPin = pin;
    }
    const double f = (double(tunerFrequencyHz) - 950000000.0) / 1000000.0;
    const double k0 = -0.0014882, k1 = -26.2103, k2 = 0.0045247, k3 = -34.3448;
    double x = (double(bestPin) - 0.5 - f * k2 - k3) / (f * k0 + k1);
    x = x < 0 ? 0 : x > 0.999999 ? 0.999999 : x;
    uint32_t word = uint32_t(x * 16777216.0);
    for (int step = 0; step < 64; ++step) {
        const int pin = inputPowerOf(tunerFrequencyHz, (word << 8) | 0x80);
        if (pin == bestPin || (pin > bestPin && word == 0xFFFFFF) || (pin < bestPin && word == 0)) break;
        word = pin > bestPin ? word + 1 : word - 1;
    }
    return (word << 8) | 0x80;
}

ChipSatelliteDemodulator::ChipSatelliteDemodulator(const char* sourceName, ChipFrontendUserParameters routing,
                                                   const SatelliteFeed* feed, LnbSupply* lnb, AnyTransportStreamSink* output)
    : m_routing(routing),
      m_feed(feed),
      m_lnb(lnb),
      m_acquisition(sourceName, output),
      m_tuned(),
      m_carrier{nullptr, 0},
      m_diseqc{false, false, CHIP_TONE_BURST_NONE, 0},
      m_failSends(0) {}

ChipSatelliteDemodulator::~ChipSatelliteDemodulator() { CallbackThread::instance().cancel(this); }

ChipFrontendCapabilities ChipSatelliteDemodulator::capabilities() const { return ChipFrontendCapabilities{false, false, true}; }

ChipFrontendUserParameters ChipSatelliteDemodulator::userParameters() const { return m_routing; }

int ChipSatelliteDemodulator::tuneSatellite(const ChipSatelliteSettings& settings) {
    if (settings.frequencyHz == 0 || settings.symbolRate == 0) return CHIP_FRONTEND_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tunes.push_back(settings);
    m_tuned = settings;
    m_carrier = SatelliteFeed::Carrier{nullptr, 0};
    SatelliteFeed::Carrier found{nullptr, 0};
    const bool locks = m_feed->carrierNear(settings.frequencyHz / 1000, CAPTURE_KHZ, &found) &&
                       uint64_t(found.mux->symbolRateKsps) * 1000 == settings.symbolRate && isWanted(*found.mux, settings.mode);
    if (locks) m_carrier = found;
    m_acquisition.start(locks ? found.mux : nullptr);
    return CHIP_FRONTEND_OK;
}

// Drops the lock when the feed no longer shows the carrier; with the lock held.
void ChipSatelliteDemodulator::refresh() {
    if (m_acquisition.state() == SignalAcquisition::LOCKED && !m_feed->shows(m_carrier)) {
        m_acquisition.stop();
    }
}

int ChipSatelliteDemodulator::satelliteStatus(ChipSatelliteStatus* status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    refresh();
    *status = ChipSatelliteStatus{0, 0, 0, 0, m_tuned.frequencyHz, NO_SIGNAL_AGC};
    if (m_tuned.frequencyHz == 0) return CHIP_FRONTEND_OK;
    SatelliteFeed::Carrier seen{nullptr, 0};
    const uint32_t tunerKHz = m_tuned.frequencyHz / 1000;
    if (m_feed->carrierNear(tunerKHz, CAPTURE_KHZ, &seen)) status->tunerAgc = agcForStrength(seen.mux->strength, m_tuned.frequencyHz);
    if (m_acquisition.state() != SignalAcquisition::LOCKED) return CHIP_FRONTEND_OK;
    const Multiplex& mux = *m_carrier.mux;
    status->demodLocked = 1;
    status->carrierOffsetHz = (int32_t(m_carrier.ifKHz) - int32_t(tunerKHz)) * 1000;
    status->symbolRate = mux.symbolRateKsps * 1000;
    uint32_t snr = snrForQuality(mux.quality);
    const uint32_t step = m_feed->singleCableSnrStep();
    if (m_feed->commandsReceived() % 2 == 1) snr = snr > step ? snr - step : snr + step;
    status->snrEstimate = snr;
    return CHIP_FRONTEND_OK;
}

int ChipSatelliteDemodulator::diseqcSettings(ChipDiseqcSettings* settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_diseqc;
    return CHIP_FRONTEND_OK;
}

int ChipSatelliteDemodulator::setDiseqcSettings(const ChipDiseqcSettings& settings) {
    if (settings.toneBurst < CHIP_TONE_BURST_NONE || settings.toneBurst > CHIP_TONE_BURST_B) return CHIP_FRONTEND_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_diseqc = settings;
    return CHIP_FRONTEND_OK;
}

int ChipSatelliteDemodulator::sendDiseqcMessage(const uint8_t* bytes, unsigned count, ChipFrontendCallback completed) {
    if (count == 0 || count > 8) return CHIP_FRONTEND_INVALID;
    int burst;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failSends > 0) {
            --m_failSends;
            return CHIP_FRONTEND_UNAVAILABLE;
        }
        burst = m_diseqc.toneBurst;
    }
    m_lnb->sendMessage(bytes, count);
    if (burst != CHIP_TONE_BURST_NONE) m_lnb->sendToneBurst(burst == CHIP_TONE_BURST_B);
    if (completed.callback != nullptr) {
        CallbackThread::instance().post(this, CallbackThread::Clock::now(),
                                        [completed] { completed.callback(completed.context, completed.param); });
    }
    return CHIP_FRONTEND_OK;
}

void ChipSatelliteDemodulator::untune() {
    CallbackThread::instance().cancel(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acquisition.stop();
    m_carrier = SatelliteFeed::Carrier{nullptr, 0};
}

void ChipSatelliteDemodulator::hardwareReset() {
    untune();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tuned = ChipSatelliteSettings();
    m_diseqc = ChipDiseqcSettings{false, false, CHIP_TONE_BURST_NONE, 0};
    m_failSends = 0;
    m_tunes.clear();
}

bool ChipSatelliteDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

std::vector<ChipSatelliteSettings> ChipSatelliteDemodulator::takeTunes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ChipSatelliteSettings> taken;
    taken.swap(m_tunes);
    return taken;
}

void ChipSatelliteDemodulator::failDiseqcSends(unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failSends = count;
}
