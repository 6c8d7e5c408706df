// AlwaysAuthoriseMethod: an authorisation method that always grants (for selections the viewer
// did not make, such as a return to the service watched before).
#ifndef APP_SERVICELISTVIEWS_ALWAYSAUTHORISEMETHOD_H
#define APP_SERVICELISTVIEWS_ALWAYSAUTHORISEMETHOD_H

#include "app/servicelistviews/AuthorisationMethod.h"

class AlwaysAuthoriseMethod : public AuthorisationMethod {
public:
    bool authorise(int) override { return true; }
};

#endif
