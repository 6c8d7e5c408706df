// NordigBarkerChannelFinder: finds the barker channel of a network in the NIT the NIT hub holds
// for it (the first published NIT of that network id): the transport stream that a linkage of type 4 in the network loop points at, as the
// address its terrestrial (a channel of the country's plan), satellite or cable delivery
// descriptor gives. The EIT cache's tune strategy asks it for the multiplex to collect a
// network's schedules from, so it sits here with the guide rather than with channel scanning.
#ifndef SLX_NORDIGBARKERCHANNELFINDER_H
#define SLX_NORDIGBARKERCHANNELFINDER_H

#include "slx/guide/AnyNordigBarkerChannelFinder.h"

class AnyNITHubAccessor;

class NordigBarkerChannelFinder : public AnyNordigBarkerChannelFinder {
public:
    enum : unsigned { LINKAGE_TS_CONTAINING_COMPLETE_NETWORK_SI = 4 };

    explicit NordigBarkerChannelFinder(const AnyNITHubAccessor& nitHub);

    bool barkerChannelForONID(unsigned id, CountryCode country, const TransportStreamAddress& current,
                              TransportStreamAddress& barker, bool fullBand) override;
    // The first channel of the country's plan whose band holds the frequency (kHz) strictly; -1
    // when none does or the receiver has no terrestrial tuner.
    int channelIndexForFrequency(CountryCode country, int frequency, bool fullBand) const;

protected:
    // Whether the hardware has a terrestrial tuner (the hardware profile's setting).
    virtual bool terrestrialTunerEnabled() const;

private:
    const AnyNITHubAccessor& m_nitHub;
};

#endif
