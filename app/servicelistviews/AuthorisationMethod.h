// AuthorisationMethod: how the viewer may be authorised for a locked service when it is
// selected (the application's PIN entry, for one). The tuner manager asks it only when the
// service is locked and not already authorised.
#ifndef APP_SERVICELISTVIEWS_AUTHORISATIONMETHOD_H
#define APP_SERVICELISTVIEWS_AUTHORISATIONMETHOD_H

class AuthorisationMethod {
public:
    virtual ~AuthorisationMethod() {}
    // Whether the viewer may watch the service (a service-list index); may run a modal dialog.
    virtual bool authorise(int serviceIndex) = 0;
};

#endif
