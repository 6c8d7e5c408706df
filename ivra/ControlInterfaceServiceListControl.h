// ControlInterfaceServiceListControl: the control API facade as the application's service list,
// duplicate removal, the service comparers and channel numbering ask it: each query goes through
// the facade (and so reports to the notify hook like a client's call), the control task is the
// list's control task, and signals are compared from tuner 0's cached figures.
#ifndef IVRA_CONTROLINTERFACESERVICELISTCONTROL_H
#define IVRA_CONTROLINTERFACESERVICELISTCONTROL_H

#include "ivra/AnyServiceNumberingControl.h"
#include "ivra/IVRASignalQualityComparator.h"
#include "slx/servicelist/AnyServiceListControl.h"

class IVRAControlInterface;

class ControlInterfaceServiceListControl : public AnyServiceListControl, public AnyServiceNumberingControl {
public:
    explicit ControlInterfaceServiceListControl(IVRAControlInterface& api) : m_api(api), m_quality(*this) {}

    bool queryServiceName(int handle, UString& name) const override;
    bool queryServiceVisible(int handle, bool& visible) const override;
    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const override;
    bool queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) const override;
    bool queryServiceId(int handle, int& serviceId) const override;
    bool queryServiceTransportStreamId(int handle, int& tsid) const override;
    bool queryServiceOriginalNetworkId(int handle, int& onid) const override;
    bool queryServiceType(int handle, ServiceType& type) const override;
    bool queryServiceNetworkType(int handle, NetworkType& type) const override;
    AnyScanPublisher& getScanPublisher() override;
    AnyServiceListControlTask* controlTask() override;
    const AnySignalQualityComparator& signalQualityComparator() const override { return m_quality; }

    CountryCode getCountry() const override;
    bool queryServiceLogicalChannelNumber(int handle, int& lcn) const override;
    bool queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const override;
    void getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const override;
    bool getServiceHandleFromDvbService(int originalNetworkId, int transportStreamId, int serviceId, int& handle) const override;

private:
    IVRAControlInterface& m_api;
    IVRASignalQualityComparator m_quality;
};

#endif
