/*
 * Adapts the control API facade to the interfaces used by service lists and channel numbering.
 * Every call goes straight to the borrowed facade, which must outlive this object; no result is
 * cached, checked or locked here.
 */
#include "ivra/ControlInterfaceServiceListControl.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"

// The result is the facade's own. On false, nothing here gives name a value, so callers should
// test the result first; the same holds for the other bool queries.
bool ControlInterfaceServiceListControl::queryServiceName(int handle, UString& name) const { return m_api.queryServiceName(handle, name); }

bool ControlInterfaceServiceListControl::queryServiceVisible(int handle, bool& visible) const {
    return m_api.queryServiceVisible(handle, visible);
}

bool ControlInterfaceServiceListControl::queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const {
    return m_api.queryServiceTransportStreamAddress(handle, address);
}

bool ControlInterfaceServiceListControl::queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) const {
    return m_api.queryServiceTargetRegions(handle, regions);
}

bool ControlInterfaceServiceListControl::queryServiceId(int handle, int& serviceId) const { return m_api.queryServiceId(handle, serviceId); }

bool ControlInterfaceServiceListControl::queryServiceTransportStreamId(int handle, int& tsid) const {
    return m_api.queryServiceTransportStreamId(handle, tsid);
}

bool ControlInterfaceServiceListControl::queryServiceOriginalNetworkId(int handle, int& onid) const {
    return m_api.queryServiceOriginalNetworkId(handle, onid);
}

bool ControlInterfaceServiceListControl::queryServiceType(int handle, ServiceType& type) const { return m_api.queryServiceType(handle, type); }

bool ControlInterfaceServiceListControl::queryServiceNetworkType(int handle, NetworkType& type) const {
    return m_api.queryServiceNetworkType(handle, type);
}

// The facade hands out a pointer and this interface a reference, so the facade must have a
// publisher by the time of the call.
AnyScanPublisher& ControlInterfaceServiceListControl::getScanPublisher() { return *m_api.getScanPublisher(); }

// Never null, since it is the address of a reference. The conversion to the base class needs the
// full task type, hence the include of IVRAControlTask.h.
AnyServiceListControlTask* ControlInterfaceServiceListControl::controlTask() { return &m_api.controlTask(); }

CountryCode ControlInterfaceServiceListControl::getCountry() const { return m_api.getCountry(); }

bool ControlInterfaceServiceListControl::queryServiceLogicalChannelNumber(int handle, int& lcn) const {
    return m_api.queryServiceLogicalChannelNumber(handle, lcn);
}

// Looked up by transport stream address, not by handle; a caller holding a handle gets the address
// from queryServiceTransportStreamAddress first.
bool ControlInterfaceServiceListControl::queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const {
    return m_api.queryCachedSignalInfo(address, signal);
}

// Reports no success or failure, so a caller has only the contents of info to go by.
void ControlInterfaceServiceListControl::getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const {
    m_api.getHDSimulcastServiceInformation(info);
}

// Goes the opposite way to the three id queries above, from ids to a handle. All three ids are
// plain ints, so the compiler accepts them in the wrong order: network, then transport stream,
// then service.
bool ControlInterfaceServiceListControl::getServiceHandleFromDvbService(int originalNetworkId, int transportStreamId, int serviceId,
                                                                        int& handle) const {
    return m_api.getServiceHandleFromDvbService(originalNetworkId, transportStreamId, serviceId, handle);
}
