// AnyTunerManager: the application's tuner manager, as the service views and the application
// tuner ask it. The plain receiver's manager (no recording) answers with one tuner that never
// records.
#ifndef APP_SERVICELISTVIEWS_ANYTUNERMANAGER_H
#define APP_SERVICELISTVIEWS_ANYTUNERMANAGER_H

class AnyTunerManager {
public:
    virtual ~AnyTunerManager() {}
    virtual int getNumberOfTuners() const = 0;
    // Whether some tuner is free to change multiplex for a service change.
    virtual bool isATunerFree() const = 0;
    // Whether a service of the application's list lies on the transport stream the tuner receives.
    virtual bool isServiceIndexOnCurrentTransportStream(int tuner, int service) const = 0;
};

#endif
