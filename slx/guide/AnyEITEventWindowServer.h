// AnyEITEventWindowServer: the window keeper's windows as the other parts of the EIT cache read
// them: the services and times the cache keeps (complete) and those it favours (prioritised).
#ifndef SLX_ANYEITEVENTWINDOWSERVER_H
#define SLX_ANYEITEVENTWINDOWSERVER_H

#include "slx/guide/EITEventTimeRange.h"
#include "slx/guide/ServiceWindow.h"

class AnyEITEventWindowObserver;

class AnyEITEventWindowServer {
public:
    virtual const ServiceWindow& prioritisedServiceWindow() const = 0;
    virtual const ServiceWindow& completeServiceWindow() const = 0;
    virtual EITEventTimeRange prioritisedTimeWindow() const = 0;
    // Now to the end of the day limit's last day; infinite while the broadcast time is unknown.
    virtual EITEventTimeRange completeTimeWindow() const = 0;
    virtual unsigned prioritisedInitialRange() const = 0;
    // At most 16 observers; a repeated or a 17th attach changes nothing.
    virtual void attach(AnyEITEventWindowObserver& observer) = 0;
    virtual void detach(AnyEITEventWindowObserver& observer) = 0;
    virtual ~AnyEITEventWindowServer() {}
};

#endif
