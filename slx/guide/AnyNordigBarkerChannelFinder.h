// AnyNordigBarkerChannelFinder: where the guide's tune strategy learns the barker channel of a
// network: the multiplex that carries the network's complete SI, as a tunable address.
#ifndef SLX_ANYNORDIGBARKERCHANNELFINDER_H
#define SLX_ANYNORDIGBARKERCHANNELFINDER_H

#include "slx/core/CountryIF.h"

class TransportStreamAddress;

class AnyNordigBarkerChannelFinder {
public:
    // The barker channel of the network of the id (the current network's original network id);
    // false when the network's NIT names none that can be tuned.
    virtual bool barkerChannelForONID(unsigned id, CountryCode country, const TransportStreamAddress& current,
                                      TransportStreamAddress& barker, bool fullBand) = 0;
    virtual ~AnyNordigBarkerChannelFinder() {}
};

#endif
