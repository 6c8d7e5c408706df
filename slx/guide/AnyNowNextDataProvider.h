// AnyNowNextDataProvider: the present and following events of a service, asked by the reminder
// manager's poll for followed reminders (with the manager's mutex held). False when the service
// has no now/next data.
#ifndef SLX_GUIDE_ANYNOWNEXTDATAPROVIDER_H
#define SLX_GUIDE_ANYNOWNEXTDATAPROVIDER_H

class ServiceEvent;

class AnyNowNextDataProvider {
public:
    virtual bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) = 0;
    virtual ~AnyNowNextDataProvider() {}
};

#endif
