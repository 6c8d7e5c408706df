// AnyServiceNumberingControl: the control API as channel numbering sees it: the broadcast facts of
// a service by handle, the receiver's country, the HD simulcast channel lists of the NITs and the
// signal figures cached for a multiplex. The control API facade implements it; each query is
// false, its output untouched, when the handle names no service.
#ifndef IVRA_ANYSERVICENUMBERINGCONTROL_H
#define IVRA_ANYSERVICENUMBERINGCONTROL_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/core/CountryIF.h"
#include "slx/servicelist/Service.h"
#include "slx/tables/HDSimulcastServiceInformation.h"

class TransportStreamAddress;

class AnyServiceNumberingControl {
public:
    virtual ~AnyServiceNumberingControl() {}
    virtual CountryCode getCountry() const = 0;
    virtual bool queryServiceVisible(int handle, bool& visible) const = 0;
    virtual bool queryServiceType(int handle, ServiceType& type) const = 0;
    // The service's logical channel number, 0 when it has none.
    virtual bool queryServiceLogicalChannelNumber(int handle, int& lcn) const = 0;
    virtual bool queryServiceOriginalNetworkId(int handle, int& onid) const = 0;
    virtual bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const = 0;
    // The signal figures tuner 0 cached when it last locked on the multiplex.
    virtual bool queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const = 0;
    // Appends the services named by the HD simulcast channel lists of the NITs held.
    virtual void getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const = 0;
    // The handle of the service with these DVB ids (any network id).
    virtual bool getServiceHandleFromDvbService(int originalNetworkId, int transportStreamId, int serviceId, int& handle) const = 0;
};

#endif
