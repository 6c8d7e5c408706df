// OfdmDemodulator: model of one of the chip's OFDM demodulators (DVB-T and DVB-T2). A tune looks
// for a multiplex of the mode's system at the frequency and bandwidth. DVB-T locks in automatic
// mode, or with the transmission parameters given when they are the multiplex's; DVB-T2 locks on
// the first data PLP in automatic PLP mode, or on the PLP given when it is on air (otherwise only
// the receiver locks). The verdict comes after the broadcast's lock delay, followed by the lock
// call-back; a locked DVB-T2 signal answers the asynchronous reports of L1-pre signalling (4),
// PLPs (7) and signal figures (8), each followed by the asynchronous-status call-back.
#ifndef PLATFORM_FRONTENDS_OFDMDEMODULATOR_H
#define PLATFORM_FRONTENDS_OFDMDEMODULATOR_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/SignalAcquisition.h"

#include <mutex>
#include <vector>

class OfdmDemodulator : public ChipFrontend {
public:
    OfdmDemodulator(const char* sourceName, ChipFrontendUserParameters routing, AnyTransportStreamSink* output);
    ~OfdmDemodulator() override;

    ChipFrontendCapabilities capabilities() const override;
    ChipFrontendUserParameters userParameters() const override;
    int tuneOfdm(const ChipOfdmSettings& settings) override;
    int ofdmStatus(ChipOfdmStatus* status) override;
    int fastStatus(ChipFastStatus* status) override;
    int requestT2AsyncStatus(int type) override;
    int t2AsyncStatusReady(ChipT2AsyncReady* ready) override;
    int t2AsyncStatus(int type, ChipT2AsyncStatus* status) override;
    void untune() override;
    void hardwareReset() override;

    bool isDelivering() const;
    // The tunes asked for since the last call (tests).
    std::vector<ChipOfdmSettings> takeTunes();
    // The asynchronous reports asked for since the last call, by type (tests).
    std::vector<int> takeReportRequests();

private:
    bool lockedOnT2();

    const ChipFrontendUserParameters m_routing;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    bool m_carrierFound;
    ChipOfdmSettings m_tuned;
    ChipT2AsyncReady m_ready;
    std::vector<ChipOfdmSettings> m_tunes;
    std::vector<int> m_reportRequests;
};

#endif
