#include "slx/guide/EITCacheDoor.h"

#include "slx/acquisition/AnySDTCache.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/servicelist/ServiceList.h"

EITCacheDoor::EITCacheDoor(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList, EITHub::EventMask eventMask)
    : m_cache(hub.cache()),
      m_hub(hub),
      m_sdtHub(sdtHub),
      m_serviceList(serviceList),
      m_eventMask(eventMask),
      m_caching(false),
      m_availability(0) {}

bool EITCacheDoor::initialise() {
    if (!m_mutex.initialise()) return false;
    enableCaching(m_caching.load());
    return true;
}

// Registration and deregistration take the hub mutex: neither happens under the door's mutex, so
// the hub thread (hub mutex, then door mutex) can never wait for this caller while it waits for
// the hub.
void EITCacheDoor::enableCaching(bool on) {
    if (on) {
        if (!m_caching.exchange(true)) m_hub.registerForEventUpdates(*this, m_eventMask);
    } else {
        m_hub.deregisterFromEventUpdates(*this);
        m_caching.store(false);
    }
}

bool EITCacheDoor::lookupService(int handle, DIRU_DVBService& dvb, CountedPointerOfSDT& sdt) const {
    if (!m_serviceList.lookupServiceInformation(handle, dvb)) return false;
    sdt = m_sdtHub.getSDT(static_cast<unsigned>(dvb.transportStreamId), static_cast<unsigned>(dvb.originalNetworkId));
    return true;
}
