// ChipSatelliteDemodulator: model of one of the chip's own DVB-S/S2 demodulators with its tuner. A
// tune takes the carrier its feed shows nearest the tuner's frequency, within CAPTURE_KHZ; it locks
// when the symbol rate is the carrier's and the mode its standard and modulation (DVB-S for a DVB-S
// transponder, DVB-S2 QPSK or 8PSK for a DVB-S2 one), after the broadcast's lock delay, and loses
// the lock when the feed no longer shows the carrier. Its status gives the headend's quality and
// strength as near as the usual readings of its figures allow: quality from the SNR estimate N
// (1/100 dB) as (1 - 10^(-(N * 256 / 100) / 5120)) * 100, strength from the input power its AGC
// word stands for. On a single-cable dish the SNR estimate moves by the dish's step with each
// command the dish receives (down, then back). DiSEqC messages and tone bursts go out through the LNB supply controller of its
// input; their completion call-back runs on the thread "frontend callbacks".
#ifndef PLATFORM_FRONTENDS_CHIPSATELLITEDEMODULATOR_H
#define PLATFORM_FRONTENDS_CHIPSATELLITEDEMODULATOR_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/LnbSupply.h"
#include "platform/frontends/SatelliteFeed.h"
#include "platform/frontends/SignalAcquisition.h"

#include <mutex>
#include <vector>

class ChipSatelliteDemodulator : public ChipFrontend {
public:
    enum : uint32_t { CAPTURE_KHZ = 5000 };
    // The AGC word of a tuner that finds no signal.
    enum : uint32_t { NO_SIGNAL_AGC = 0xFFFF0000u };

    ChipSatelliteDemodulator(const char* sourceName, ChipFrontendUserParameters routing, const SatelliteFeed* feed,
                             LnbSupply* lnb, AnyTransportStreamSink* output);
    ~ChipSatelliteDemodulator() override;

    ChipFrontendCapabilities capabilities() const override;
    ChipFrontendUserParameters userParameters() const override;
    int tuneSatellite(const ChipSatelliteSettings& settings) override;
    int satelliteStatus(ChipSatelliteStatus* status) override;
    int diseqcSettings(ChipDiseqcSettings* settings) override;
    int setDiseqcSettings(const ChipDiseqcSettings& settings) override;
    int sendDiseqcMessage(const uint8_t* bytes, unsigned count, ChipFrontendCallback completed) override;
    void untune() override;
    void hardwareReset() override;

    bool isDelivering() const;
    // The tunes asked for since the last call (tests).
    std::vector<ChipSatelliteSettings> takeTunes();
    // Tests: the next count DiSEqC sends are refused.
    void failDiseqcSends(unsigned count);

    // The SNR estimate (1/100 dB) for a quality in percent, and the AGC word for a strength in
    // percent at a tuner frequency: the figures whose usual reading gives them.
    static uint32_t snrForQuality(unsigned quality);
    static uint32_t agcForStrength(unsigned strength, uint32_t tunerFrequencyHz);

private:
    void refresh();

    const ChipFrontendUserParameters m_routing;
    const SatelliteFeed* m_feed;
    LnbSupply* m_lnb;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    ChipSatelliteSettings m_tuned;
    SatelliteFeed::Carrier m_carrier;
    ChipDiseqcSettings m_diseqc;
    unsigned m_failSends;
    std::vector<ChipSatelliteSettings> m_tunes;
};

#endif
