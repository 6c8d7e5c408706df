// DsmccObserverStore: the one observer of a session's DSIs. Registering replaces it;
// unregistering clears it whichever observer is passed. The observer is called under the store's
// mutex, so an unregistered observer is never called after unregisterObserver returns.
#ifndef SLX_DSMCC_DSMCCOBSERVERSTORE_H
#define SLX_DSMCC_DSMCCOBSERVERSTORE_H

#include "utilities/ZidadMutex.h"

class AnyDsmccObserver;

class DsmccObserverStore {
public:
    bool initialise();
    void terminate();
    bool registerObserver(AnyDsmccObserver& observer);
    bool unregisterObserver(AnyDsmccObserver& observer);
    void dsiNotification(int serviceIndex, unsigned pid);
    bool hasObserver();

private:
    ZidadMutex m_mutex;
    AnyDsmccObserver* m_observer = nullptr;
};

#endif
