// HDSimulcastServiceInformation: one service of an HD simulcast channel list as the control
// API hands it out: where the service is (network, original network, transport stream and
// service ids), whether it is visible and its channel number (-1 when none).
#ifndef SLX_HDSIMULCASTSERVICEINFORMATION_H
#define SLX_HDSIMULCASTSERVICEINFORMATION_H

#include "utilities/TypedArray.h"

class HDSimulcastServiceInformation {
public:
    HDSimulcastServiceInformation()
        : m_networkId(0), m_originalNetworkId(0), m_transportStreamId(0), m_serviceId(0), m_visible(false), m_lcn(-1) {}
    HDSimulcastServiceInformation(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId,
                                  bool visible, int lcn)
        : m_networkId(networkId),
          m_originalNetworkId(originalNetworkId),
          m_transportStreamId(transportStreamId),
          m_serviceId(serviceId),
          m_visible(visible),
          m_lcn(lcn) {}

    unsigned networkId() const { return m_networkId; }
    unsigned originalNetworkId() const { return m_originalNetworkId; }
    unsigned transportStreamId() const { return m_transportStreamId; }
    unsigned serviceId() const { return m_serviceId; }
    bool visible() const { return m_visible; }
    int lcn() const { return m_lcn; }

private:
    unsigned m_networkId;
    unsigned m_originalNetworkId;
    unsigned m_transportStreamId;
    unsigned m_serviceId;
    bool m_visible;
    int m_lcn;
};

QUOLT_DECLARE_ARRAY(VectorOfHDSimulcastServiceInformation, HDSimulcastServiceInformation);

#endif
