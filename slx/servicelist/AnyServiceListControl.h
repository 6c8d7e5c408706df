// AnyServiceListControl: the control interface as the application's service list, duplicate
// removal and the region comparer see it: questions about services by handle, the scan
// publisher, the control task and the signal-quality comparator. The control API facade, above
// the middleware, implements it; tests answer from a list of their own. The queries run on the
// caller's thread and are each false when the handle names no service.
#ifndef SLX_ANYSERVICELISTCONTROL_H
#define SLX_ANYSERVICELISTCONTROL_H

#include "slx/core/TunerTypes.h"
#include "slx/descriptors/TargetRegion.h"
#include "slx/servicelist/Service.h"

class AnyScanPublisher;
class AnyServiceListControlTask;
class AnySignalQualityComparator;
class TransportStreamAddress;
class UString;

class AnyServiceListControl {
public:
    virtual ~AnyServiceListControl() {}
    virtual bool queryServiceName(int handle, UString& name) const = 0;
    virtual bool queryServiceVisible(int handle, bool& visible) const = 0;
    virtual bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const = 0;
    // The service's target regions, from the SDT, else the NIT.
    virtual bool queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) const = 0;
    virtual bool queryServiceId(int handle, int& serviceId) const = 0;
    virtual bool queryServiceTransportStreamId(int handle, int& tsid) const = 0;
    virtual bool queryServiceOriginalNetworkId(int handle, int& onid) const = 0;
    virtual bool queryServiceType(int handle, ServiceType& type) const = 0;
    virtual bool queryServiceNetworkType(int handle, NetworkType& type) const = 0;
    virtual AnyScanPublisher& getScanPublisher() = 0;
    // The control task; null when there is none.
    virtual AnyServiceListControlTask* controlTask() = 0;
    virtual const AnySignalQualityComparator& signalQualityComparator() const = 0;
};

#endif
