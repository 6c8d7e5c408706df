#include "slx/selection/TunerControllerProxy.h"

#include "slx/acquisition/AnyTunerControllerAction.h"
#include "slx/selection/AnyTunerCache.h"
#include "slx/selection/AnyTunerCacheVisitor.h"
#include "slx/selection/AnyTunerTraits.h"
#include "utilities/SynchronousCommand.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Appends every address of the caches it visits.
class KnownAddressBuilder : public AnyTunerCacheVisitor {
public:
    explicit KnownAddressBuilder(ArrayOfTransportStreamAddress& addresses) : m_addresses(addresses) {}
    bool visitCacheEntry(const AnyTunerCache&, const TransportStreamAddress& address, const ZAZ_TuneToParams&,
                         const ZAZ_SignalParams&, const ZAZ_SignalParams&) override {
        m_addresses.push_back(address);
        return true;
    }

private:
    ArrayOfTransportStreamAddress& m_addresses;
};

}  // namespace

// A piece of work for the command thread; it notes that thread as the one running commands.
class TunerControllerProxy::Command : public AnyCommand {
public:
    Command(TunerControllerProxy& proxy, std::function<void()> work) : m_proxy(proxy), m_work(std::move(work)) {}
    void execute() override {
        m_proxy.markCommandThread();
        m_work();
    }

private:
    TunerControllerProxy& m_proxy;
    std::function<void()> m_work;
};

// Runs a client's action with the open tuner; the action is deleted whether or not it ran.
class TunerControllerProxy::ExecuteActionCommand : public AnyCommand {
public:
    ExecuteActionCommand(TunerControllerProxy& proxy, AnyTunerControllerAction* action) : m_proxy(proxy), m_action(action) {}
    void execute() override {
        m_proxy.markCommandThread();
        m_proxy.m_controller.executeAction(*m_action);
    }

private:
    TunerControllerProxy& m_proxy;
    std::unique_ptr<AnyTunerControllerAction> m_action;
};

TunerControllerProxy::TunerControllerProxy(unsigned tunerIndex, const AnyTunerTraits& traits)
    : m_index(tunerIndex),
      m_traits(traits),
      m_controller(traits, m_observers, m_stateClients),
      m_monitorTimer(nullptr),
      m_monitorIntervalMs(MONITOR_INTERVAL_MS),
      m_state(CLOSED),
      m_signal{0, 0},
      m_signalTuning(),
      m_error(ZAZ_TUNER_NO_ERROR),
      m_pendingBypassCache(false),
      m_running(false),
      m_storesReady(false) {}

TunerControllerProxy::~TunerControllerProxy() {
    if (m_storesReady) {
        {
            // A lock check the timer is handing over right now is queued before this goes on;
            // any later one finds the proxy stopping.
            ZidadMutexLock lock(m_timeoutMutex);
            m_running.store(false);
        }
        cancelTimeout();
        m_controller.terminate(this);
    }
    m_commandThread.terminateAndWaitForExit();
}

bool TunerControllerProxy::initialise(TSFilePlayer* player) {
    if (!m_statusMutex.initialise() || !m_timerMutex.initialise() || !m_timeoutMutex.initialise()) return false;
    if (!m_observers.initialise(*this) || !m_stateClients.initialise()) return false;
    m_storesReady = true;
    char name[32];
    snprintf(name, sizeof name, "TunerController%u", m_index);
    if (!m_commandThread.initialise(name, COMMAND_THREAD_PRIORITY, COMMAND_THREAD_STACK, COMMAND_QUEUE_LENGTH)) return false;
    if (!m_controller.initialise(m_index, this, player)) return false;
    m_running.store(true);
    setTimeout();
    return true;
}

bool TunerControllerProxy::enqueue(std::function<void()> work) {
    return m_commandThread.enqueueCommand(new Command(*this, std::move(work)));
}

bool TunerControllerProxy::runSerialised(const std::function<bool()>& work) {
    if (m_commandThreadId.load() == std::this_thread::get_id()) return work();
    bool result = false;
    bool ran = doSyncCommand(m_commandThread, new Command(*this, [&] { result = work(); }));
    // Refused: the command thread has ended, so nothing else uses the controller.
    return ran ? result : work();
}

bool TunerControllerProxy::setCurrentTunerChannel(const TransportStreamAddress& address, bool bypassCache) {
    if (!m_controller.validAddress(address)) return false;
    {
        ZidadMutexLock lock(m_statusMutex);
        m_pendingAddress = address;
        m_pendingBypassCache = bypassCache;
    }
    return enqueue([this] { m_controller.setCurrentTunerChannel(*this); });
}

bool TunerControllerProxy::nextRequest(TuneRequest& request) {
    ZidadMutexLock lock(m_statusMutex);
    if (!m_pendingAddress.isValid()) return false;
    request.address = m_pendingAddress;
    request.bypassCache = m_pendingBypassCache;
    m_pendingAddress = TransportStreamAddress();
    return true;
}

bool TunerControllerProxy::seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end,
                                       const ArrayOfInt& values) {
    {
        ZidadMutexLock lock(m_statusMutex);
        m_currentAddress = start;
    }
    return enqueue([this, start, end, values] { m_controller.seekChannel(start, end, values); });
}

bool TunerControllerProxy::continueSeekChannel() {
    return enqueue([this] { m_controller.continueSeekChannel(); });
}

bool TunerControllerProxy::abortSeekChannel() {
    return enqueue([this] { m_controller.abortSeekChannel(); });
}

void TunerControllerProxy::currentTransportStreamAddress(TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_statusMutex);
    address = m_currentAddress;
}

bool TunerControllerProxy::getSignalInfo(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) const {
    ZidadMutexLock lock(m_statusMutex);
    if (m_state != LOCKED && m_state != NOT_LOCKED && m_state != LOCKED_ANALOGUE) return false;
    signal = m_signal;
    tuning = m_signalTuning;
    return true;
}

bool TunerControllerProxy::getSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal,
                                         ZAZ_TuneToParams& tuning) const {
    AnyTunerCache* cache = m_traits.getTunerCache(address.getNetworkType());
    if (cache == nullptr || !cache->lookup(address, signal)) return false;
    return cache->lookup(address, tuning);
}

bool TunerControllerProxy::getTunerErrorStatus(ZAZ_TunerError& error) const {
    ZidadMutexLock lock(m_statusMutex);
    error = m_error;
    return true;
}

bool TunerControllerProxy::getKnownTransportStreams(ArrayOfTransportStreamAddress& addresses) const {
    addresses.clear();
    KnownAddressBuilder builder(addresses);
    AnyTunerCache* terrestrial = m_traits.getTunerCache(NETWORK_TERRESTRIAL);
    AnyTunerCache* cable = m_traits.getTunerCache(NETWORK_DVB_C);
    bool result = terrestrial != nullptr && terrestrial->accept(builder);
    // Traits that keep one cache for every network type would list it twice.
    if (cable != nullptr && cable != terrestrial) result = cable->accept(builder);
    return result;
}

bool TunerControllerProxy::setAntennaVoltage(ZAZ_Voltage voltage) {
    return enqueue([this, voltage] { m_controller.setAntennaVoltage(voltage); });
}

bool TunerControllerProxy::configurationChanged() {
    return enqueue([this] { m_controller.configurationChanged(); });
}

bool TunerControllerProxy::executeAction(AnyTunerControllerAction* action) {
    if (action == nullptr) return false;
    {
        ZidadMutexLock lock(m_statusMutex);
        if (action->mayRunOnCallerThread() && m_state != CLOSED) {
            m_controller.executeAction(*action);
            delete action;
            return true;
        }
    }
    return m_commandThread.enqueueCommand(new ExecuteActionCommand(*this, action));
}

bool TunerControllerProxy::suspendTuner() {
    cancelTimeout();
    return runSerialised([this] { return m_controller.suspendTuner(); });
}

bool TunerControllerProxy::resumeTuner() {
    bool resumed = runSerialised([this] { return m_controller.resumeTuner(); });
    setTimeout();
    return resumed;
}

bool TunerControllerProxy::setTrickMode(TrickMode mode) {
    enqueue([this, mode] { m_controller.setTrickMode(mode); });
    return true;
}

bool TunerControllerProxy::getTrickMode(TrickMode& mode) const {
    int value = 0;
    bool answer = m_controller.getTrickMode(value);
    mode = static_cast<TrickMode>(value);
    return answer;
}

bool TunerControllerProxy::setPosition(int position) {
    enqueue([this, position] { m_controller.setPosition(position); });
    return true;
}

void TunerControllerProxy::updateSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) {
    ZidadMutexLock lock(m_statusMutex);
    m_signal = signal;
    m_signalTuning = tuning;
}

void TunerControllerProxy::updateTunerState(TunerState state, const TransportStreamAddress& address) {
    ZidadMutexLock lock(m_statusMutex);
    m_state = state;
    m_currentAddress = address;
}

void TunerControllerProxy::updateTunerErrorStatus(ZAZ_TunerError error) {
    ZidadMutexLock lock(m_statusMutex);
    m_error = error;
}

bool TunerControllerProxy::isLocked() const {
    ZidadMutexLock lock(m_statusMutex);
    return m_state == LOCKED || m_state == LOCKED_ANALOGUE;
}

AnyTunerStateClient::TunerState TunerControllerProxy::tunerState() const {
    ZidadMutexLock lock(m_statusMutex);
    return m_state;
}

void TunerControllerProxy::timeout(int) {
    // A fired timer no longer waits for this call when it is cancelled: the destructor waits here
    // instead.
    ZidadMutexLock lock(m_timeoutMutex);
    if (!m_running.load()) return;
    enqueue([this] {
        cancelTimeout();
        m_controller.monitor();
        setTimeout();
    });
}

void TunerControllerProxy::setTimeout() {
    ZidadMutexLock lock(m_timerMutex);
    Solvane::cancelTimer(m_monitorTimer);
    m_monitorTimer = nullptr;
    if (m_running.load() && !m_controller.isSuspended()) {
        m_monitorTimer = Solvane::setTimer(*this, m_monitorIntervalMs.load(), 0, false);
    }
}

void TunerControllerProxy::cancelTimeout() {
    ZidadMutexLock lock(m_timerMutex);
    Solvane::cancelTimer(m_monitorTimer);
    m_monitorTimer = nullptr;
}
