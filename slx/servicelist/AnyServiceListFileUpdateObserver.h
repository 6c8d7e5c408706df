// AnyServiceListFileUpdateObserver: receives the services of a newly delivered service-list file,
// on the file manager's thread with the manager's observer mutex held.
#ifndef SLX_ANYSERVICELISTFILEUPDATEOBSERVER_H
#define SLX_ANYSERVICELISTFILEUPDATEOBSERVER_H

#include "slx/servicelist/ServiceListFileData.h"

class AnyServiceListFileUpdateObserver {
public:
    virtual void serviceListFileUpdated(CountedPointerOfVectorOfServiceListFileData records) = 0;
    virtual ~AnyServiceListFileUpdateObserver() {}
};

#endif
