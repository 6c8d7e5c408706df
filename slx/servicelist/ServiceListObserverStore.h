// ServiceListObserverStore: the observers the control task tells that the application's service
// list changed.
#ifndef SLX_SERVICELISTOBSERVERSTORE_H
#define SLX_SERVICELISTOBSERVERSTORE_H

#include "slx/servicelist/AnyServiceListObserver.h"
#include "slx/servicelist/ObserverStore.h"

class ServiceListObserverStore : public ObserverStore<AnyServiceListObserver> {
public:
    void broadcastServiceListChanged() const { broadcast(&AnyServiceListObserver::serviceListChanged); }
};

#endif
