// FTAContentManagementCacheTransportStream: the content management data of a transport stream
// of a network's NIT.
#ifndef IVRA_FTACONTENTMANAGEMENTCACHETRANSPORTSTREAM_H
#define IVRA_FTACONTENTMANAGEMENTCACHETRANSPORTSTREAM_H

#include "ivra/FTAContentManagementData.h"

// Ties the flags to the three ids that locate a stream, which are fixed at construction, while
// updateData() replaces the flags whole when a newer descriptor arrives.
class FTAContentManagementCacheTransportStream {
public:
    FTAContentManagementCacheTransportStream(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId,
                                             const FTAContentManagementData& data)
        : m_networkId(networkId), m_originalNetworkId(originalNetworkId), m_transportStreamId(transportStreamId), m_data(data) {}
    void updateData(const FTAContentManagementData& data) { m_data = data; }
    unsigned networkId() const { return m_networkId; }
    unsigned originalNetworkId() const { return m_originalNetworkId; }
    unsigned transportStreamId() const { return m_transportStreamId; }
    // All three must agree: in DVB a transport stream id is unique only within its original
    // network, and each network's NIT may give the same stream a different descriptor.
    bool matches(unsigned nid, unsigned onid, unsigned tsid) const {
        return m_networkId == nid && m_originalNetworkId == onid && m_transportStreamId == tsid;
    }
    const FTAContentManagementData& data() const { return m_data; }

private:
    unsigned m_networkId;
    unsigned m_originalNetworkId;
    unsigned m_transportStreamId;
    FTAContentManagementData m_data;
};

#endif
