// AnyEITEventWindowKeeper: decides which services and times the EIT cache keeps and favours.
// Called under the cache mutex.
#ifndef SLX_ANYEITEVENTWINDOWKEEPER_H
#define SLX_ANYEITEVENTWINDOWKEEPER_H

#include "slx/core/CountryIF.h"
#include "slx/guide/ServiceIdentifier.h"
#include "utilities/BasicArrays.h"
#include "utilities/DateTime.h"

class AnyEITEventWindowServer;
class AnyTimeKeeper;
class EventWindow;
class ServiceList;

class AnyEITEventWindowKeeper {
public:
    virtual bool initialise(const ServiceList& serviceList, const AnyTimeKeeper& timeKeeper, unsigned dayLimit) = 0;
    virtual void setDayLimit(unsigned days) = 0;
    virtual void setUserServices(const ArrayOfInt& serviceHandles) = 0;
    virtual void clearUserServices() = 0;
    virtual void setUserPrioritisedWindow(const EventWindow& window) = 0;
    virtual void clearUserPrioritisedWindow() = 0;
    virtual void setPrioritisedInitialRange(unsigned seconds) = 0;
    // True when the complete window changed (the banks must then be re-sized).
    virtual bool notifyServiceListChanged() = 0;
    virtual void notifyServiceChanged(const ServiceIdentifier& service) = 0;
    virtual void notifyScheduleEventsQueried(const ServiceIdentifier& service, const DateTime& start, unsigned seconds) = 0;
    virtual void notifyNowNextEventsQueried(const ServiceIdentifier& service) = 0;
    virtual AnyEITEventWindowServer& server() = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual ~AnyEITEventWindowKeeper() {}
};

#endif
