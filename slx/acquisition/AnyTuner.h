// AnyTuner: a tuner as the SI hubs see it. Observers attached to it are told, on the tuner's own
// thread, when a tune starts, locks, fails and loses lock.
#ifndef SLX_ANYTUNER_H
#define SLX_ANYTUNER_H

class AnyTunerObserver;

class AnyTuner {
public:
    virtual ~AnyTuner() {}
    virtual void attach(AnyTunerObserver& observer) = 0;
    virtual void detach(AnyTunerObserver& observer) = 0;
    // The tuner's index (0 for the first tuner).
    virtual unsigned tunerId() const = 0;
};

#endif
