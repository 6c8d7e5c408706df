// TunerControllerProxy: one tuner as the rest of the middleware sees it (AnyTuner). It owns the
// tuner's state machine (TunerController) and a command thread "TunerController<index>" on which
// every operation that touches the hardware runs, so callers on any thread never wait for a tune.
// Of several tune requests made while one is served only the newest is tuned. Every 1200 ms the
// controller's lock check runs on the same thread. A copy of the tuner's state, current address,
// signal figures and error status answers the queries at once.
//
// Observers and state clients are called on the command thread with their store's mutex held
// (see TunerObserverStore). suspendTuner and resumeTuner run on the command thread too, after
// whatever it is doing: the caller waits for them, so they must not be called from a thread the
// command thread is waiting for (an observer of the same tuner may call them: they then run at
// once).
#ifndef SLX_TUNERCONTROLLERPROXY_H
#define SLX_TUNERCONTROLLERPROXY_H

#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/AnyPendingTuneRequest.h"
#include "slx/selection/TunerController.h"
#include "slx/selection/TunerObserverStore.h"
#include "slx/selection/TunerStatusClientStore.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/CommandThread.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <functional>
#include <thread>

class AnyTunerTraits;
class TSFilePlayer;

class TunerControllerProxy : public AnyTuner,
                             public AnyTunerStateClient,
                             public AnyTimeoutHandler,
                             public AnyPendingTuneRequest {
public:
    enum : int { MONITOR_INTERVAL_MS = 1200 };
    enum : int { COMMAND_THREAD_PRIORITY = 3, COMMAND_THREAD_STACK = 0x8000, COMMAND_QUEUE_LENGTH = 256 };

    TunerControllerProxy(unsigned tunerIndex, const AnyTunerTraits& traits);
    // Stops the lock checks and the command thread (commands still queued are deleted unrun),
    // then closes the tuner.
    ~TunerControllerProxy() override;

    // Starts the command thread and opens the tuner; the lock checks then run. False when any
    // step fails.
    bool initialise(TSFilePlayer* player);
    // The time between lock checks; MONITOR_INTERVAL_MS unless a test shortens it. The pending
    // check is armed again with the new time.
    void setMonitorIntervalMs(int ms) {
        m_monitorIntervalMs.store(ms);
        if (m_running.load()) setTimeout();
    }

    // AnyTuner.
    void attach(AnyTunerObserver& observer) override { m_observers.attach(observer); }
    void detach(AnyTunerObserver& observer) override { m_observers.detach(observer); }
    void stateClientAttach(AnyTunerStateClient& client) override { m_stateClients.attach(client); }
    void stateClientDetach(AnyTunerStateClient& client) override { m_stateClients.detach(client); }
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool bypassCache) override;
    bool seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end, const ArrayOfInt& values) override;
    bool continueSeekChannel() override;
    bool abortSeekChannel() override;
    void currentTransportStreamAddress(TransportStreamAddress& address) const override;
    bool getSignalInfo(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) const override;
    // The last state the controller reported is a lock (digital or analogue).
    bool isLocked() const override;
    bool getSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal,
                       ZAZ_TuneToParams& tuning) const override;
    bool getTunerErrorStatus(ZAZ_TunerError& error) const override;
    bool getKnownTransportStreams(ArrayOfTransportStreamAddress& addresses) const override;
    bool setAntennaVoltage(ZAZ_Voltage voltage) override;
    bool configurationChanged() override;
    bool executeAction(AnyTunerControllerAction* action) override;
    bool suspendTuner() override;
    bool resumeTuner() override;
    bool suspendMonitor() override { return m_controller.suspendMonitor(); }
    void resumeMonitor() override { m_controller.resumeMonitor(); }
    unsigned tunerId() const override { return m_index; }
    void setScanningStarted(bool started) override { m_controller.setScaningStarted(started); }
    void setAlternativeFrequencyScaningStarted(bool started) override {
        m_controller.setAlternativeFrequencyScaningStarted(started);
    }
    bool setTrickMode(TrickMode mode) override;
    bool getTrickMode(TrickMode& mode) const override;
    bool setPosition(int position) override;
    bool getPosition(int& position) const override { return m_controller.getPosition(position); }
    bool getDuration(int& duration) const override { return m_controller.getDuration(duration); }

    // AnyTunerStateClient: the controller's reports, kept for the queries.
    void updateSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) override;
    void updateTunerState(TunerState state, const TransportStreamAddress& address) override;
    void updateTunerErrorStatus(ZAZ_TunerError error) override;

    // AnyPendingTuneRequest: the newest request not yet served.
    bool nextRequest(TuneRequest& request) override;

    // AnyTimeoutHandler: the monitor timer (timer thread) queues a lock check.
    void timeout(int id) override;

    // The state last reported by the controller.
    TunerState tunerState() const;

private:
    TunerControllerProxy(const TunerControllerProxy&) = delete;
    TunerControllerProxy& operator=(const TunerControllerProxy&) = delete;

    class Command;
    class ExecuteActionCommand;

    // Queues work for the command thread; false when the thread no longer takes commands.
    bool enqueue(std::function<void()> work);
    // Runs work on the command thread and waits for it; at once when called on that thread or
    // when the thread no longer runs.
    bool runSerialised(const std::function<bool()>& work);
    // Arms the next lock check, unless the proxy is stopping or the tuner is suspended.
    void setTimeout();
    void cancelTimeout();
    void markCommandThread() { m_commandThreadId.store(std::this_thread::get_id()); }

    unsigned m_index;
    TunerObserverStore m_observers;
    TunerStatusClientStore m_stateClients;
    const AnyTunerTraits& m_traits;
    TunerController m_controller;

    ZidadMutex m_timerMutex;    // guards m_monitorTimer
    ZidadMutex m_timeoutMutex;  // held by timeout() while it queues a lock check; never taken on the command thread
    Solvane::TimerHandle* m_monitorTimer;
    std::atomic<int> m_monitorIntervalMs;

    mutable ZidadMutex m_statusMutex;  // guards the fields from m_state to m_pendingBypassCache
    TunerState m_state;
    TransportStreamAddress m_currentAddress;
    ZAZ_SignalParams m_signal;
    ZAZ_TuneToParams m_signalTuning;
    ZAZ_TunerError m_error;
    TransportStreamAddress m_pendingAddress;
    bool m_pendingBypassCache;

    CommandThread m_commandThread;
    std::atomic<std::thread::id> m_commandThreadId;
    std::atomic<bool> m_running;
    bool m_storesReady;  // the mutexes and stores exist (initialise got past them)
};

#endif
