// FTAContentManagementCacheService: the content management data of a service of the SDT, keyed
// by service id alone.
#ifndef IVRA_FTACONTENTMANAGEMENTCACHESERVICE_H
#define IVRA_FTACONTENTMANAGEMENTCACHESERVICE_H

#include "ivra/FTAContentManagementData.h"

class FTAContentManagementCacheService {
public:
    FTAContentManagementCacheService(unsigned serviceId, const FTAContentManagementData& data) : m_serviceId(serviceId), m_data(data) {}
    void updateData(const FTAContentManagementData& data) { m_data = data; }
    unsigned serviceId() const { return m_serviceId; }
    const FTAContentManagementData& data() const { return m_data; }

private:
    unsigned m_serviceId;
    FTAContentManagementData m_data;
};

#endif
