// AnyTuner: a tuner as the middleware sees it. Observers attached to it are told, on the tuner's
// own thread, when a tune starts, locks, fails and loses lock; state clients hear its state,
// signal figures and error status. Requests that touch the hardware are queued on the tuner's
// command thread and answered at once with whether they were taken; the queries answer at once
// on the caller's thread from the tuner's kept state and cache, and none waits for tuning.
//
// The operations past the first five have answers for a tuner that cannot do them (false, or
// nothing done), so that a stand-in tuner implements only what it is asked.
#ifndef SLX_ANYTUNER_H
#define SLX_ANYTUNER_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/acquisition/AnyTunerControllerAction.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

class AnyTunerObserver;
class AnyTunerStateClient;

// The play speed of a source that can change it; a broadcast tuner reports 3.
enum TrickMode : int { TRICK_MODE_BROADCAST = 3 };

class AnyTuner {
public:
    virtual ~AnyTuner() {}
    virtual void attach(AnyTunerObserver& observer) = 0;
    virtual void detach(AnyTunerObserver& observer) = 0;
    // The tuner's index (0 for the first tuner).
    virtual unsigned tunerId() const = 0;
    // Copies the address of the multiplex the tuner was last asked for or reported on.
    virtual void currentTransportStreamAddress(TransportStreamAddress& address) const = 0;
    // The signal figures and tuning parameters cached for a multiplex the tuner has locked on
    // before; false (outputs untouched) when the tuner's cache knows nothing of the address.
    virtual bool getSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal,
                               ZAZ_TuneToParams& tuning) const = 0;

    virtual void stateClientAttach(AnyTunerStateClient& client) {}
    virtual void stateClientDetach(AnyTunerStateClient& client) {}
    // Asks for a tune to the address; the newest request wins over one not yet served. False when
    // the address cannot be tuned (nothing changes then). bypassCache: tune from the address
    // alone, not from what worked for it before, even when it is the multiplex locked on.
    virtual bool setCurrentTunerChannel(const TransportStreamAddress& address, bool bypassCache) { return false; }
    // A channel search by the delivery system's own seek, reported through the observers.
    virtual bool seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end, const ArrayOfInt& values) {
        return false;
    }
    virtual bool continueSeekChannel() { return false; }
    virtual bool abortSeekChannel() { return false; }
    // The signal figures and locked parameters last read; false while closed or tuning.
    virtual bool getSignalInfo(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) const { return false; }
    // Whether the tuner is locked on the multiplex it was last asked for.
    virtual bool isLocked() const { return false; }
    virtual bool getTunerErrorStatus(ZAZ_TunerError& error) const { return false; }
    // Whether the two addresses name the same multiplex (second == first).
    virtual bool isAddressSameAs(const TransportStreamAddress& first, const TransportStreamAddress& second) const {
        return second == first;
    }
    // The multiplexes the tuner's caches know, terrestrial first.
    virtual bool getKnownTransportStreams(ArrayOfTransportStreamAddress& addresses) const { return false; }
    virtual bool setAntennaVoltage(ZAZ_Voltage voltage) { return false; }
    // The receiver's RF plan changed: the locked multiplex is tuned again at the next check.
    virtual bool configurationChanged() { return false; }
    // Runs the action (taking it over); false for none.
    virtual bool executeAction(AnyTunerControllerAction* action) {
        delete action;
        return false;
    }
    // Closes the tuner (observers hear lostLock) until resumeTuner; no lock checks meanwhile.
    virtual bool suspendTuner() { return false; }
    virtual bool resumeTuner() { return false; }
    virtual bool suspendMonitor() { return false; }
    virtual void resumeMonitor() {}
    // While a scan runs the lock checks neither retune nor report.
    virtual void setScanningStarted(bool started) {}
    virtual void setAlternativeFrequencyScaningStarted(bool started) {}
    virtual bool setTrickMode(TrickMode mode) { return false; }
    virtual bool getTrickMode(TrickMode& mode) const { return false; }
    virtual bool setPosition(int position) { return false; }
    virtual bool getPosition(int& position) const { return false; }
    virtual bool getDuration(int& duration) const { return false; }
};

#endif
