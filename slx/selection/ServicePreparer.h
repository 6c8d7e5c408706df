// ServicePreparer: gets a service ready on a tuner before anybody watches it: tunes the tuner to
// the service's multiplex (or takes the multiplex it is on), waits for the tuner's PMT hub to
// deliver the service's PMT, and publishes the service as prepared (8), or as failed to prepare
// (9) when the service is unknown, the tune is refused or fails, the PMT goes missing, or a
// preparation is already running. Statuses go out as (handle, -1, tuner, decoder set 2).
//
// Every event, from the control task, the tuner or the PMT hub, becomes a command on the shared
// "ServicePreparer" command thread, where all state changes happen one at a time; the preparer
// takes no lock. States: 0 idle, 1 awaiting lock, 2 awaiting the PMT.
//
// Deleting a preparer detaches it from the tuner and the PMT hub and waits until the commands it
// queued have run; those that would attach or register again publish failed-to-prepare instead.
// It must not be deleted on the shared command thread.
#ifndef SLX_SERVICEPREPARER_H
#define SLX_SERVICEPREPARER_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/selection/IVRAServiceStatus.h"

#include <atomic>

class AnyCommandThread;
class AnyPMTHub;
class AnyServiceStatusNotifier;
class ServiceList;

class ServicePreparer : public AnyDigitalTunerObserver, public PMTClient {
public:
    enum State { IDLE = 0, AWAITING_LOCK = 1, AWAITING_PMT = 2 };

    ServicePreparer(int tunerIndex, AnyCommandThread& commandThread, ServiceList& serviceList, AnyPMTHub* pmtHub,
                    AnyTuner* tuner, AnyServiceStatusNotifier& statusPublisher);
    ~ServicePreparer() override;

    // Queues the preparation of the service (tuning first when tune is set); false when the
    // preparer has no tuner or no PMT hub, or the command thread refuses it.
    bool prepareService(int serviceHandle, bool tune);

    // Tuner events (the tuner's command thread).
    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // PMT hub events (the hub's thread).
    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress&, unsigned) override {}
    void missing(const TransportStreamAddress& address, unsigned programme) override;
    void valid(const TransportStreamAddress&, unsigned) override {}

    // Read on the command thread, or once its commands have run (tests).
    State state() const { return m_state; }
    int serviceHandle() const { return m_serviceHandle; }

private:
    ServicePreparer(const ServicePreparer&) = delete;
    ServicePreparer& operator=(const ServicePreparer&) = delete;

    class Command;
    enum Observation { TUNE_STARTED = 0, LOCK_SUCCEEDED = 1, LOCK_FAILED = 2, LOCK_IN_PROGRESS = 3, LOST_LOCK = 4 };

    bool post(Command* command);
    void queueObservation(Observation observation);

    // On the command thread.
    void eventTuneToService(int serviceHandle);
    void eventPrepareService(int serviceHandle);
    void eventLockSucceeded();
    void eventLockFailed();
    void eventPMTUpdate(const CountedPointerOfPMT& pmt);
    void eventPMTMissing(unsigned programme);
    void enterStateAwaitPMT(int serviceHandle);
    // Whether the PMT of this programme is the one of the service being prepared.
    bool isPreparedProgramme(unsigned programme) const;
    void publish(int serviceHandle, IVRAServiceStatus status);
    void publishFailedToPrepare(int serviceHandle) { publish(serviceHandle, IVRA_SERVICE_PREPARATION_FAILED); }

    int m_tunerIndex;
    ServiceList& m_serviceList;
    AnyPMTHub* m_pmtHub;
    AnyTuner* m_tuner;
    AnyServiceStatusNotifier& m_statusPublisher;
    State m_state;
    int m_serviceHandle;
    AnyCommandThread& m_commandThread;
    std::atomic<bool> m_closing;  // set by the destructor, read on the command thread
};

#endif
