// FTAContentManagementCacheNetwork: the content management data of a network's NIT loop.
#ifndef IVRA_FTACONTENTMANAGEMENTCACHENETWORK_H
#define IVRA_FTACONTENTMANAGEMENTCACHENETWORK_H

#include "ivra/FTAContentManagementData.h"

// Ties a network id, fixed at construction and used by the cache as the search key, to the latest
// flags, which updateData() replaces whole while the id stays the same.
class FTAContentManagementCacheNetwork {
public:
    FTAContentManagementCacheNetwork(unsigned networkId, const FTAContentManagementData& data) : m_networkId(networkId), m_data(data) {}
    void updateData(const FTAContentManagementData& data) { m_data = data; }
    unsigned networkId() const { return m_networkId; }
    const FTAContentManagementData& data() const { return m_data; }

private:
    unsigned m_networkId;
    FTAContentManagementData m_data;
};

#endif
