// AnyInternetMonitorEventsObserver: an observer of the internet monitor, told the status on the
// monitor's thread with the monitor's mutex held (it must not attach or detach from there).
#ifndef NETWORK_ANYINTERNETMONITOREVENTSOBSERVER_H
#define NETWORK_ANYINTERNETMONITOREVENTSOBSERVER_H

struct InternetParams;

class AnyInternetMonitorEventsObserver {
public:
    virtual void internetStatusUpdatedEvent(const InternetParams& status) = 0;
    virtual ~AnyInternetMonitorEventsObserver() {}
};

class AnyInternetMonitorEventsNotifier {
public:
    virtual bool attach(AnyInternetMonitorEventsObserver& observer) = 0;
    virtual bool detach(AnyInternetMonitorEventsObserver& observer) = 0;
    virtual ~AnyInternetMonitorEventsNotifier() {}
};

#endif
