// AnyStandbyHost: what the standby manager needs of the application: stopping the service on
// screen before standby, selecting one again on waking, and showing a service on the front panel.
//
// Used on the UI thread.
#ifndef APP_ANYSTANDBYHOST_H
#define APP_ANYSTANDBYHOST_H

class AnyStandbyHost {
public:
    virtual ~AnyStandbyHost() {}
    // Stops the main service (picture and sound) as the box goes into standby.
    virtual void stopMainService() = 0;
    // Selects the service of that application service-list index for display; false when refused.
    virtual bool selectMainService(int serviceIndex) = 0;
    // Shows that service's number on the front panel, or blanks it for an index outside the list.
    virtual void showServiceOnFrontPanel(int serviceIndex) = 0;
};

#endif
