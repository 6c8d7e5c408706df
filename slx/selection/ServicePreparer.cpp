/*
 * Prepares a service by tuning to it if asked, waiting for the lock and then for the service's
 * PMT, and publishes success or failure. Requests and the callbacks of tuner and hub only queue
 * commands; the event methods run on the command thread, which is why the state and the service
 * handle need no lock. The state goes from IDLE through AWAITING_LOCK, when tuning, and
 * AWAITING_PMT back to IDLE. A request that arrives in another state is answered with a failure
 * and leaves the running one alone.
 */
#include "slx/selection/ServicePreparer.h"

#include "slx/acquisition/AnyPMTHub.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/selection/AnyServiceStatusNotifier.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/SynchronousCommand.h"

#include <functional>
#include <utility>

// One event for the preparer, run on the shared command thread. A PMT it carries stays counted
// while the command exists.
class ServicePreparer::Command : public AnyCommand {
public:
    explicit Command(std::function<void()> work) : m_work(std::move(work)) {}
    void execute() override { m_work(); }

private:
    std::function<void()> m_work;
};

ServicePreparer::ServicePreparer(int tunerIndex, AnyCommandThread& commandThread, ServiceList& serviceList,
                                 AnyPMTHub* pmtHub, AnyTuner* tuner, AnyServiceStatusNotifier& statusPublisher)
    : m_tunerIndex(tunerIndex),
      m_serviceList(serviceList),
      m_pmtHub(pmtHub),
      m_tuner(tuner),
      m_statusPublisher(statusPublisher),
      m_state(IDLE),
      m_serviceHandle(-1),
      m_commandThread(commandThread),
      m_closing(false) {}

ServicePreparer::~ServicePreparer() {
    // From now on a command still to run neither attaches nor registers again.
    m_closing.store(true);
    // The tuner and the hub would otherwise call a deleted preparer.
    if (m_tuner != nullptr) m_tuner->detach(*this);
    if (m_pmtHub != nullptr) m_pmtHub->deregisterFromPMTUpdates(*this);
    // Commands queued before now run first; afterwards none refers to this preparer.
    doSyncCommand(m_commandThread, new Command([] {}));
}

bool ServicePreparer::post(Command* command) { return m_commandThread.enqueueCommand(command); }

// True means only that the request was queued; the outcome comes through the status notifier.
// Tuner and hub are both required, even when tune is false.
bool ServicePreparer::prepareService(int serviceHandle, bool tune) {
    if (m_tuner == nullptr || m_pmtHub == nullptr) return false;
    return post(new Command([this, serviceHandle, tune] {
        if (tune) {
            eventTuneToService(serviceHandle);
        } else {
            eventPrepareService(serviceHandle);
        }
    }));
}

// All observations are queued, but only a lock that succeeded or failed has an effect; the others
// run as empty commands.
void ServicePreparer::queueObservation(Observation observation) {
    post(new Command([this, observation] {
        if (observation == LOCK_SUCCEEDED) eventLockSucceeded();
        if (observation == LOCK_FAILED) eventLockFailed();
    }));
}

void ServicePreparer::tuneStarted(const TransportStreamAddress&, AnyTuner&) { queueObservation(TUNE_STARTED); }

void ServicePreparer::lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) {
    queueObservation(LOCK_SUCCEEDED);
}

void ServicePreparer::lockFailed(const TransportStreamAddress&, AnyTuner&) { queueObservation(LOCK_FAILED); }

void ServicePreparer::lockInProgress(const TransportStreamAddress&, AnyTuner&) { queueObservation(LOCK_IN_PROGRESS); }

void ServicePreparer::lostLock(const TransportStreamAddress&, AnyTuner&) { queueObservation(LOST_LOCK); }

void ServicePreparer::update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int) {
    // The command runs after this call has returned, so it needs a counted pointer of its own, not
    // the caller's reference.
    CountedPointerOfPMT held = pmt;
    post(new Command([this, held] { eventPMTUpdate(held); }));
}

void ServicePreparer::missing(const TransportStreamAddress&, unsigned programme) {
    post(new Command([this, programme] { eventPMTMissing(programme); }));
}

void ServicePreparer::eventTuneToService(int serviceHandle) {
    if (m_state != IDLE) {
        publishFailedToPrepare(serviceHandle);
        return;
    }
    m_serviceHandle = serviceHandle;
    TransportStreamAddress address;
    if (m_closing.load() || !m_serviceList.lookup(serviceHandle, address)) {
        publishFailedToPrepare(serviceHandle);
        return;
    }
    // Attached before tuning so that no lock report is missed. A report that comes during the call
    // is queued behind this command and so finds the state already at AWAITING_LOCK.
    m_tuner->attach(*this);
    if (m_tuner->setCurrentTunerChannel(address, false)) {
        m_state = AWAITING_LOCK;
    } else {
        // The state is still IDLE here, so the next request is accepted.
        publishFailedToPrepare(serviceHandle);
        m_tuner->detach(*this);
    }
}

void ServicePreparer::eventPrepareService(int serviceHandle) {
    if (m_state == IDLE) {
        enterStateAwaitPMT(serviceHandle);
    } else {
        publishFailedToPrepare(serviceHandle);
    }
}

void ServicePreparer::eventLockSucceeded() {
    // Drops reports that were queued before the detach but run after the wait has ended.
    if (m_state != AWAITING_LOCK) return;
    m_tuner->detach(*this);
    enterStateAwaitPMT(m_serviceHandle);
}

void ServicePreparer::eventLockFailed() {
    if (m_state != AWAITING_LOCK) return;
    m_tuner->detach(*this);
    m_state = IDLE;
    publishFailedToPrepare(m_serviceHandle);
    m_serviceHandle = -1;
}

void ServicePreparer::enterStateAwaitPMT(int serviceHandle) {
    Service service;
    if (m_closing.load() || !m_serviceList.lookupService(serviceHandle, service)) {
        // Whatever state it came from (a lock of a service since removed, or the preparer being
        // deleted), the preparer is free for the next request.
        m_state = IDLE;
        publishFailedToPrepare(serviceHandle);
        return;
    }
    m_serviceHandle = serviceHandle;
    // An update that arrives during registration is queued too, and runs only once the state below
    // is set.
    m_pmtHub->registerForPMTUpdates(*this, service.id(), true);
    m_state = AWAITING_PMT;
}

// Looks the service up afresh on each call, so a PMT of another programme, or one that comes after
// the service has left the list, does not count.
bool ServicePreparer::isPreparedProgramme(unsigned programme) const {
    Service service;
    return m_serviceList.lookupService(m_serviceHandle, service) && service.id() == programme;
}

void ServicePreparer::eventPMTUpdate(const CountedPointerOfPMT& pmt) {
    // The null test has to come before the programme number is read.
    if (m_state != AWAITING_PMT || pmt.isNull() || !isPreparedProgramme(pmt->programNo())) return;
    m_pmtHub->deregisterFromPMTUpdates(*this);
    // A listener that asks for the next service from within this call is not refused: its request
    // is queued and runs after the state is IDLE.
    publish(m_serviceHandle, IVRA_SERVICE_PREPARED);
    m_state = IDLE;
}

void ServicePreparer::eventPMTMissing(unsigned programme) {
    // Only the absence of the awaited programme ends the wait; reports about other programmes are
    // ignored.
    if (m_state != AWAITING_PMT || !isPreparedProgramme(programme)) return;
    m_pmtHub->deregisterFromPMTUpdates(*this);
    publishFailedToPrepare(m_serviceHandle);
    m_state = IDLE;
}

void ServicePreparer::publish(int serviceHandle, IVRAServiceStatus status) {
    m_statusPublisher.serviceStatus(serviceHandle, -1, m_tunerIndex, DECODER_SET_NONE, status);
}
