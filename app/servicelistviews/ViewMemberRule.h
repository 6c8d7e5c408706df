// ViewMemberRule: decides whether a service belongs to one of the application tuner's ready-built
// views. The tuner walks its service list in order and asks each rule about each service.
#ifndef APP_SERVICELISTVIEWS_VIEWMEMBERRULE_H
#define APP_SERVICELISTVIEWS_VIEWMEMBERRULE_H

#include "slx/servicelist/Service.h"

class ViewMemberRule {
public:
    // True when the service (service-list index, handle, simplified type: 1 television, 2 radio,
    // anything else data or text) belongs to the rule's view.
    virtual bool isServiceInView(int service, int handle, ServiceType type) = 0;

protected:
    // The rules are members of the application tuner, never deleted through this interface.
    ~ViewMemberRule() {}
};

#endif
