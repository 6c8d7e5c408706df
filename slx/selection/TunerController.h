// TunerController: the state machine of one tuner behind its TunerControllerProxy. It opens and
// closes the porting-layer tuner, turns an address into tuning parameters (from the tuner cache,
// else through the tuner traits), tunes, reads the signal, keeps the cache current, watches a
// locked tuner for loss of lock and retunes an unlocked one, and tells the tuner's observers and
// state clients.
//
// Everything runs on the tuner's command thread, so the controller takes no lock of its own.
// Only the flag setters suspendMonitor, resumeMonitor, setScaningStarted and
// setAlternativeFrequencyScaningStarted may be called from other threads; the command thread
// sees them at its next check.
//
// Tuner states (AnyTunerStateClient::TunerState): 0 closed, 1 tuning, 2 locked (digital), 3 open
// but not locked, 4 locked (analogue). Observers hear tuneStarted before each tune of a new
// request, lockSucceeded once per lock gained, lockFailed once per request that ends unlocked,
// lostLock once per lock lost and on suspension.
#ifndef SLX_TUNERCONTROLLER_H
#define SLX_TUNERCONTROLLER_H

#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/core/AntennaConfiguration.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

#include <atomic>

class AnyFullScanHelper;
class AnyPendingTuneRequest;
class AnyTunerCache;
class AnyTunerControllerAction;
class AnyTunerTraits;
class TSFilePlayer;
class TunerObserverStore;
class TunerStatusClientStore;

class TunerController {
public:
    enum : uint32_t { NO_FREQUENCY = 0xFFFFFFFFu };

    TunerController(const AnyTunerTraits& traits, TunerObserverStore& observers, TunerStatusClientStore& stateClients);
    // With an open tuner: closes the file player and the tuner and resets the front end.
    virtual ~TunerController();

    // Initialises the porting layer's tuner support for the index, switches the antenna supply
    // off, attaches the state client and opens the tuner; false when any of it fails.
    virtual bool initialise(unsigned tunerIndex, AnyTunerStateClient* stateClient, TSFilePlayer* player);
    // Detaches the state client (nothing for null).
    void terminate(AnyTunerStateClient* stateClient);

    // Whether the traits can build tuning parameters for the address.
    bool validAddress(const TransportStreamAddress& address) const;
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool bypassCache);
    // Serves requests from source until none is pending: of several, only the tunes still
    // needed run, and the lock verdict is told for the last one. False when suspended or when
    // the first request is missing or cannot be tuned.
    bool setCurrentTunerChannel(AnyPendingTuneRequest& source);
    bool tuneTo(const TransportStreamAddress& address, bool bypassCache);
    // The periodic lock check: reports a lost lock, retunes an unlocked tuner and reports the lock
    // it regains. True when locked afterwards.
    bool monitor();
    void updateSignalInfo();
    void readSignalInfo(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning);
    void updateCache(ZAZ_TuneToParams& tuning, ZAZ_SignalParams& signal) const;
    void setCurrentAddress(const TransportStreamAddress& address);
    void setState(AnyTunerStateClient::TunerState state);
    bool openTuner();
    bool closeTuner();

    bool setAntennaVoltage(ZAZ_Voltage voltage);
    bool configurationChanged();
    bool executeAction(AnyTunerControllerAction& action);

    bool seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end, const ArrayOfInt& values);
    bool continueSeekChannel();
    bool abortSeekChannel();

    // Closes the tuner until resumeTuner; observers hear lostLock whether or not it was locked.
    bool suspendTuner();
    // Reopens a suspended tuner; the next lock check tunes the current address again.
    bool resumeTuner();
    bool suspendMonitor();
    void resumeMonitor();
    void setScaningStarted(bool started);
    void setAlternativeFrequencyScaningStarted(bool started);

    bool breakTuning() { return true; }
    bool setTrickMode(int) { return false; }
    bool getTrickMode(int& mode) const {
        mode = 3;
        return false;
    }
    bool setPosition(int) { return false; }
    bool getPosition(int& position) const {
        position = 0;
        return false;
    }
    bool getDuration(int& duration) const {
        duration = 0;
        return false;
    }

    // Whether the tuner is suspended (any thread).
    bool isSuspended() const { return m_suspended.load(); }

private:
    TunerController(const TunerController&) = delete;
    TunerController& operator=(const TunerController&) = delete;

    AnyTunerCache* cacheFor(const TransportStreamAddress& address) const;
    bool isLocked() const {
        return m_state == AnyTunerStateClient::LOCKED || m_state == AnyTunerStateClient::LOCKED_ANALOGUE;
    }
    // Tells the observers of the lock gained (state 2 or 4); collects the PLP ids first.
    void reportLock();
    void reportLostLock(const TransportStreamAddress& address);
    bool readSignalFromTuner(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning);
    // The current address rebuilt from the parameters the tuner locked with, and the cache
    // entry for it.
    void takeLockedParameters(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning);
    // No signal to read: zero figures, and the current address keeps the cached frequency.
    void takeCachedParameters(ZAZ_SignalParams& signal);

    const AnyTunerTraits& m_traits;
    TunerObserverStore& m_observers;
    TunerStatusClientStore& m_stateClients;
    bool m_lockReported;
    TransportStreamAddress m_currentAddress;
    bool m_bypassCache;
    bool m_configurationChanged;
    AnyTunerStateClient::TunerState m_state;
    ZAZ_TunerId m_tunerId;
    AntennaConfiguration m_requestedAntenna;
    AntennaConfiguration m_appliedAntenna;
    ZAZ_TunerHandle m_handle;
    AnyFullScanHelper* m_fullScanHelper;
    std::atomic<bool> m_suspended;
    std::atomic<bool> m_monitorSuspended;
    std::atomic<bool> m_scanning;
    std::atomic<bool> m_alternativeFrequencyScanning;
    TSFilePlayer* m_filePlayer;
};

#endif
