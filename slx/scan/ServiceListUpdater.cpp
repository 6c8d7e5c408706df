#include "slx/scan/ServiceListUpdater.h"

#include "slx/scan/AnyNITServiceInfo.h"
#include "slx/servicelist/ServiceList.h"

#include <vector>

void ServiceListUpdater::updateFromNIT(const AnyNITServiceInfo& info) {
    std::vector<Service> updated;
    for (ServiceListConstIterator it = m_list.begin(); it != m_list.end(); ++it) {
        const Service& s = *it;
        if (s.logicalChannel() >= 0) continue;
        if (s.onid() == STOPPING_ONID) return;
        AnyNITServiceInfo::Result r;
        if (!info.extract(static_cast<unsigned>(s.onid()), static_cast<unsigned>(s.tsid()), s.id(), r)) continue;
        unsigned flags = s.flags() | (r.numericSelection ? Service::NUMERIC_SELECTION : 0u) | (r.visible ? Service::VISIBLE : 0u) |
                         (r.hdSimulcastPresent ? Service::HD_SIMULCAST_LCN_PRESENT : 0u) |
                         (r.hdSimulcastVisible ? Service::HD_SIMULCAST_LCN_SERVICE_VISIBLE : 0u);
        updated.push_back(Service(s.rawName(), s.rawProvider(), s.id(), s.handle(), r.logicalChannelNumber,
                                  r.hdSimulcastLogicalChannelNumber, s.channelHandle(), s.onid(), s.tsid(), s.nid(), r.plpId,
                                  s.nordigSimulcastReplacementSid(), s.country(), s.type(), s.networkType(), static_cast<int>(flags)));
    }
    for (const Service& s : updated) m_list.addService(s);
}
