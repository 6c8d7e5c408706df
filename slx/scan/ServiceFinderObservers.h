// ServiceFinderObservers: who hears a service finder's reports: its primary observer (the service
// list, or whoever built the finder) and up to sixteen attached observers, each once. A report
// goes to the primary observer first, outside the lock, then, under it, to every attached observer
// in attach order; all on the finder's thread. Observers must not attach or detach from inside a
// report.
#ifndef SLX_SCAN_SERVICEFINDEROBSERVERS_H
#define SLX_SCAN_SERVICEFINDEROBSERVERS_H

#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "utilities/ZidadMutex.h"

class ServiceFinderObservers {
public:
    enum : unsigned { MAX_OBSERVERS = 16 };

    // tuner: the number passed first in every report.
    ServiceFinderObservers(AnyServiceFinderObserver& primary, int tuner);

    // Makes the lock; false when that fails.
    bool initialise() { return m_mutex.initialise(); }
    // Appends the observer unless it is attached already or sixteen are.
    void attach(AnyServiceFinderObserver& observer);
    // Removes it, moving the last one into its place.
    void detach(AnyServiceFinderObserver& observer);

    void foundServices(const TransportStreamAddress& address, const CountedPointerOfSolvaneServices& services, const UString& networkName);
    void foundNoServices(const TransportStreamAddress& address);
    // toPrimary: whether the primary observer hears the end too.
    void findComplete(bool toPrimary);

private:
    ServiceFinderObservers(const ServiceFinderObservers&) = delete;
    ServiceFinderObservers& operator=(const ServiceFinderObservers&) = delete;

    AnyServiceFinderObserver& m_primary;
    const int m_tuner;
    AnyServiceFinderObserver* m_observers[MAX_OBSERVERS];
    unsigned m_count;
    ZidadMutex m_mutex;  // guards the table; held while attached observers run
};

#endif
