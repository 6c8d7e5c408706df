// QamDemodulator: model of one of the chip's QAM (cable) demodulators. A tune looks for a cable
// multiplex at the frequency: with the symbol rate and annex A the receiver locks; with the mode
// too (or in automatic mode) the FEC locks and the multiplex's stream goes to the output. The
// verdict comes after the broadcast's lock delay, followed by the lock call-back. The SNR estimate
// gives the headend's quality as (SNR * 256) / 4500 percent.
#ifndef PLATFORM_FRONTENDS_QAMDEMODULATOR_H
#define PLATFORM_FRONTENDS_QAMDEMODULATOR_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/SignalAcquisition.h"

#include <mutex>
#include <vector>

class QamDemodulator : public ChipFrontend {
public:
    // The stream goes to output (an input band or an MTSIF connector, as routing says).
    QamDemodulator(const char* sourceName, ChipFrontendUserParameters routing, unsigned connector,
                   AnyTransportStreamSink* output);
    ~QamDemodulator() override;

    ChipFrontendCapabilities capabilities() const override;
    ChipFrontendUserParameters userParameters() const override;
    int connector(unsigned* connector) const override;
    int tuneQam(const ChipQamSettings& settings) override;
    int qamStatus(ChipQamStatus* status) override;
    void untune() override;
    void hardwareReset() override;

    bool isDelivering() const;
    // The tunes asked for since the last call (tests).
    std::vector<ChipQamSettings> takeTunes();

private:
    const ChipFrontendUserParameters m_routing;
    const unsigned m_connector;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    bool m_carrierFound;  // the acquisition will find the carrier (receiver lock)
    ChipQamSettings m_tuned;
    std::vector<ChipQamSettings> m_tunes;
};

#endif
