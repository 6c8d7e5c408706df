/*
 * Runs one tuner from opening to closing: it takes tune requests, watches the lock and reports to
 * observers and state clients. initialise has to succeed first; after that setCurrentTunerChannel
 * starts tunes through tuneTo, and repeated calls of monitor hold the lock or tune again. What the
 * tuner reports after a lock refines m_currentAddress and goes into the cache of its network type.
 * m_state follows the tuner, while m_lockReported records what observers were last told, so the
 * two can differ for a while. The suspend and scan flags are atomic and are checked between steps.
 */
#include "slx/selection/TunerController.h"

#include "slx/acquisition/AnyTunerControllerAction.h"
#include "slx/selection/AnyFullScanHelper.h"
#include "slx/selection/AnyTunerCache.h"
#include "slx/selection/AnyTunerTraits.h"
#include "slx/selection/PendingTuneRequest.h"
#include "slx/selection/TSFilePlayer.h"
#include "slx/selection/TunerObserverStore.h"
#include "slx/selection/TunerStatusClientStore.h"

#include <vector>

namespace {

bool isAnalogue(const TransportStreamAddress& address) { return address.getNetworkType() == NETWORK_ANALOGUE; }

// The word of the tuning parameters that carries the scanning flag: the porting layer passes it
// through unread.
void setScanningFlag(ZAZ_TuneToParams& tuning, bool scanning) { tuning.unused1 = scanning ? 1 : 0; }

}  // namespace

// m_bypassCache starts true, so tunes before the first reported lock build their parameters from
// the traits, and updateCache does not write to storage yet.
TunerController::TunerController(const AnyTunerTraits& traits, TunerObserverStore& observers,
                                 TunerStatusClientStore& stateClients)
    : m_traits(traits),
      m_observers(observers),
      m_stateClients(stateClients),
      m_lockReported(false),
      m_bypassCache(true),
      m_configurationChanged(false),
      m_state(AnyTunerStateClient::CLOSED),
      m_tunerId{0, 0, 0},
      m_handle(nullptr),
      m_fullScanHelper(nullptr),
      m_suspended(false),
      m_monitorSuspended(false),
      m_scanning(false),
      m_alternativeFrequencyScanning(false),
      m_filePlayer(nullptr) {}

TunerController::~TunerController() {
    if (m_handle == nullptr) return;
    // The player and the handle are closed before the reset, so nothing still uses the tuner when
    // it is reset.
    if (m_filePlayer != nullptr) m_filePlayer->close();
    closeTuner();
    ZAZ_TunerReset(m_tunerId.kind, m_tunerId.networks, m_tunerId.index);
}

bool TunerController::initialise(unsigned tunerIndex, AnyTunerStateClient* stateClient, TSFilePlayer* player) {
    // Fills m_tunerId, which ZAZ_TunerInit and every later open depend on.
    m_traits.constructTunerId(tunerIndex, m_tunerId);
    m_filePlayer = player;
    if (!ZAZ_TunerInit(&m_tunerId)) return false;
    m_requestedAntenna.setVoltage(0);
    m_appliedAntenna.setVoltage(0);
    ZAZ_SetAntennaVoltage(0);
    // Attached before the tuner opens, so the client also hears the change from CLOSED to
    // NOT_LOCKED.
    if (stateClient != nullptr) m_stateClients.attach(*stateClient);
    if (!openTuner()) return false;
    updateSignalInfo();
    return true;
}

// Only detaches the client; the tuner stays open until it is suspended or the controller is
// destroyed.
void TunerController::terminate(AnyTunerStateClient* stateClient) {
    if (stateClient != nullptr) m_stateClients.detach(*stateClient);
}

// An address is valid when the traits can build tuning parameters for it; the parameters
// themselves are thrown away.
bool TunerController::validAddress(const TransportStreamAddress& address) const {
    ZAZ_TuneToParams tuning = {};
    return m_traits.constructTuneToParams(address, tuning);
}

AnyTunerCache* TunerController::cacheFor(const TransportStreamAddress& address) const {
    return m_traits.getTunerCache(address.getNetworkType());
}

bool TunerController::setCurrentTunerChannel(const TransportStreamAddress& address, bool bypassCache) {
    PendingTuneRequest request(address, bypassCache);
    return setCurrentTunerChannel(request);
}

// Works through the requests of the source until it has no more or gives an invalid one, and
// reports success or failure once, for the outcome of the last. False means that the first request
// was missing or invalid, or that the tuner was suspended. True says only that requests were
// handled, not that the tuner locked.
bool TunerController::setCurrentTunerChannel(AnyPendingTuneRequest& source) {
    if (m_suspended.load()) return false;
    AnyPendingTuneRequest::TuneRequest request;
    if (!source.nextRequest(request) || !validAddress(request.address)) return false;

    // A request that bypasses the cache gives up the digital lock first, so that even the address
    // already locked is tuned again.
    if (request.bypassCache && m_state == AnyTunerStateClient::LOCKED && m_lockReported) {
        reportLostLock(m_currentAddress);
        setState(AnyTunerStateClient::NOT_LOCKED);
    }

    TransportStreamAddress lastRequested;
    for (;;) {
        // Kept because setCurrentAddress replaces m_currentAddress before the lost lock of the old
        // address is reported.
        TransportStreamAddress previous = m_currentAddress;
        bool tuneNeeded = !(isLocked() && request.address == previous);
        m_bypassCache = request.bypassCache;
        // Checked again in every round, since the tuner may be suspended while earlier requests
        // are being tuned.
        if (m_suspended.load()) return false;
        // A new analogue fine-tune offset calls for a tune even if the address otherwise equals
        // the locked one.
        bool fineTuneChanged = isAnalogue(request.address) &&
                               request.address.getFineTuneOffset() != m_currentAddress.getFineTuneOffset();
        if (tuneNeeded || fineTuneChanged) {
            setCurrentAddress(request.address);
            // Observers hear that the old channel is lost before they hear that the new tune has
            // started.
            if (m_state == AnyTunerStateClient::LOCKED && m_lockReported) reportLostLock(previous);
            m_observers.broadcastEvent(&AnyTunerObserver::tuneStarted, request.address);
            tuneTo(request.address, m_bypassCache);
        }
        // Saved because nextRequest may overwrite request even when its result is then refused,
        // and lockFailed must name the address that was tuned.
        lastRequested = request.address;
        if (!source.nextRequest(request) || !validAddress(request.address)) break;
    }

    // Also reached without a tune: a request for the address already locked reports that lock
    // again.
    if (isLocked()) {
        reportLock();
    } else {
        m_observers.broadcastEvent(&AnyTunerObserver::lockFailed, lastRequested);
        m_lockReported = false;
    }
    return true;
}

void TunerController::reportLock() {
    if (m_state == AnyTunerStateClient::LOCKED_ANALOGUE) {
        m_observers.broadcastEvent(&AnyTunerObserver::lockSucceededAnalog, m_currentAddress);
    } else {
        VectorRazidud_uint8 plpIds;
        // Tests one bit, so a type that combines DVB-T2 with others also asks for the PLPs.
        if ((m_currentAddress.getNetworkType() & NETWORK_DVB_T2) != 0) {
            // A front end that cannot count PLPs on the multiplex (the DVB-T front ends, and the
            // DVB-T2 ones locked on DVB-T) reports none: the multiplex is DVB-T.
            uint16_t count = 0;
            if (!ZAZ_GetNumPLPs(m_handle, &count)) count = 0;
            if (count != 0) {
                std::vector<uint8_t> ids(count, 0);
                int written = ZAZ_GetPLPIds(m_handle, ids.data(), count, 0);
                // Takes at most count ids, even if the tuner claims to have written more, and none
                // when written is zero or negative.
                for (int i = 0; i < written && i < count; ++i) plpIds.push_back(ids[i]);
            }
            TransportStreamAddress address = m_currentAddress;
            // The type is settled before the event goes out, so observers get DVB-T2 when PLPs
            // were counted and DVB-T otherwise.
            address.setNetworkType(count != 0 ? NETWORK_DVB_T2 : NETWORK_DVB_T);
            setCurrentAddress(address);
        }
        m_observers.broadcastLockSucceededDigitalEvent(plpIds, m_currentAddress);
    }
    m_lockReported = true;
    // From here on retunes by monitor may use the cache, and updateCache writes it to storage.
    m_bypassCache = false;
}

void TunerController::reportLostLock(const TransportStreamAddress& address) {
    m_observers.broadcastEvent(&AnyTunerObserver::lostLock, address);
    m_lockReported = false;
}

// Picks the parameters, reopens the tuner if the supply changed, tunes, then publishes the signal.
// The address may be m_currentAddress itself, as monitor passes it, so updates of that member
// below can change it during the call.
bool TunerController::tuneTo(const TransportStreamAddress& address, bool bypassCache) {
    // Cleared before the work starts, so a configuration change that arrives during the tune still
    // leads to another one.
    m_configurationChanged = false;

    ZAZ_TuneToParams tuning = {};
    AnyTunerCache* cache = cacheFor(address);
    if (!bypassCache) {
        if (cache == nullptr || !cache->lookup(address, tuning)) {
            tuning = ZAZ_TuneToParams();
            if (!m_traits.constructTuneToParams(address, tuning)) return false;
        }
        ZAZ_TuneToParams cached = {};
        // For an analogue channel the cached entry knows where the station was really found, so
        // the current address takes its frequency and offset.
        if (isAnalogue(m_currentAddress) && cache != nullptr && cache->lookup(address, cached)) {
            m_currentAddress.setFrequency(cached.frequency);
            m_currentAddress.setFineTuneOffset(static_cast<int>(cached.fineTuneOffset));
        }
        // Both streams of a hierarchical channel can share one cache entry, so the priority has to
        // come from the address and not from the entry.
        tuning.highPriority = address.isLowPriority() ? 0 : 1;
    } else if (address.isLowPriority() && cache != nullptr && cache->lookup(address, tuning)) {
        // A low-priority stream uses cached parameters even when the cache is bypassed, with the
        // priority corrected because the entry may stem from the other stream.
        tuning.highPriority = 0;
    } else {
        tuning = ZAZ_TuneToParams();
        if (!m_traits.constructTuneToParams(address, tuning)) return false;
    }

    // configureAntenna comes first in the condition because it also updates m_appliedAntenna,
    // which openTuner passes on. A closed tuner is opened here as well.
    if (m_traits.configureAntenna(address, m_requestedAntenna, m_appliedAntenna) || m_handle == nullptr) {
        closeTuner();
        if (!openTuner()) return false;
    }
    // Without a frequency there is nothing to tune to, so the tuner is left alone and the state
    // says not locked.
    if (tuning.frequency == NO_FREQUENCY) {
        setState(AnyTunerStateClient::NOT_LOCKED);
        return false;
    }

    setState(AnyTunerStateClient::TUNING);
    ZAZ_SetTunerNetworkType(m_handle, tuning.networkType);
    setScanningFlag(tuning, m_scanning.load());
    // An earlier file is closed so that the tuner gets the first try; the player is asked only if
    // the tuner fails.
    if (m_filePlayer != nullptr) m_filePlayer->close();
    bool tuned = ZAZ_TuneTo(m_handle, &tuning);
    if (!tuned && m_filePlayer != nullptr) tuned = m_filePlayer->tuneTo(&tuning);
    if (!tuned) {
        setState(AnyTunerStateClient::NOT_LOCKED);
    } else {
        // Judged by the parameters that were tuned, not by the type in the address.
        setState(tuning.networkType == ZAZ_NETWORK_ANALOGUE ? AnyTunerStateClient::LOCKED_ANALOGUE
                                                            : AnyTunerStateClient::LOCKED);
    }

    if (m_scanning.load() || !isAnalogue(m_currentAddress) || !bypassCache) {
        updateSignalInfo();
    } else {
        // An analogue tune that bypassed the cache: the channel is where the tuner found it.
        ZAZ_SignalParams signal = {};
        ZAZ_TuneToParams locked = {};
        // These values are what the state clients receive if the tuner cannot be read below.
        if (!m_traits.constructTuneToParams(m_currentAddress, locked)) locked = ZAZ_TuneToParams();
        if (readSignalFromTuner(signal, locked)) {
            takeLockedParameters(signal, locked);
        } else {
            takeCachedParameters(signal);
        }
        m_stateClients.broadcastSignalInfo(signal, locked);
    }
    return tuned;
}

bool TunerController::readSignalFromTuner(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) {
    // While a file plays, the signal comes from the player and the tuner is not asked.
    if (m_filePlayer != nullptr && m_filePlayer->isActive()) return m_filePlayer->getSignalInfo(&signal, &tuning);
    return m_handle != nullptr && ZAZ_GetSignalInfo(m_handle, &signal, &tuning);
}

void TunerController::takeLockedParameters(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) {
    // A copy of the current address goes in because constructAddress may read its channel number
    // to choose a plan.
    TransportStreamAddress address = m_currentAddress;
    if (m_traits.constructAddress(tuning, address)) {
        // Set after constructAddress, which may replace the whole address and with it these two
        // values.
        address.setFrequency(tuning.frequency);
        address.setFineTuneOffset(static_cast<int>(tuning.fineTuneOffset));
        setCurrentAddress(address);
    }
    // The parameters now describe a signal that was found, so a later tune from the cache is not a
    // blind search.
    tuning.searchFlag = 0;
    updateCache(tuning, signal);
}

// Used when there is no lock or no reading: the signal becomes zero, while frequency and offset
// come from the last entry for the channel.
void TunerController::takeCachedParameters(ZAZ_SignalParams& signal) {
    signal.quality = 0;
    signal.strength = 0;
    AnyTunerCache* cache = cacheFor(m_currentAddress);
    ZAZ_TuneToParams cached = {};
    if (m_currentAddress.getNetworkType() != NETWORK_NONE && cache != nullptr && cache->lookup(m_currentAddress, cached)) {
        m_currentAddress.setFrequency(cached.frequency);
        m_currentAddress.setFineTuneOffset(static_cast<int>(cached.fineTuneOffset));
        // Puts the zero signal beside the same parameters, so readers of the cache do not see the
        // level of an earlier lock.
        cache->insert(m_currentAddress, cached, signal);
    }
}

void TunerController::readSignalInfo(ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) {
    // Gives tuning usable values even for an address without a channel, since it is broadcast
    // whether or not a signal could be read.
    if (!m_traits.constructTuneToParams(m_currentAddress, tuning)) m_traits.getDefaultTuneToParams(tuning);
    if (isLocked() && readSignalFromTuner(signal, tuning)) {
        takeLockedParameters(signal, tuning);
    } else {
        takeCachedParameters(signal);
    }
}

void TunerController::updateSignalInfo() {
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams tuning = {};
    readSignalInfo(signal, tuning);
    m_stateClients.broadcastSignalInfo(signal, tuning);
    // These updates change m_currentAddress directly, so no tuner state is broadcast for them.
    if (tuning.hierarchy != 0) {
        m_currentAddress.setHierarchy(true);
        if (tuning.highPriority == 0) m_currentAddress.setLowPriority(true);
    }
    // For cable the symbol rate in use is read from the satellite member of the parameters.
    if (m_currentAddress.getNetworkType() == NETWORK_DVB_C && m_currentAddress.getSymbolRate() != tuning.satSymbolRate) {
        m_currentAddress.setSymbolRate(tuning.satSymbolRate);
    }
}

void TunerController::updateCache(ZAZ_TuneToParams& tuning, ZAZ_SignalParams& signal) const {
    // Parameters whose frequency does not fit the current channel are dropped, so they cannot be
    // stored under the wrong number.
    if (!m_traits.validateTuneToParams(tuning, m_currentAddress)) return;
    // The cache follows the type the tuner reported, which can differ from the type in the
    // address.
    AnyTunerCache* cache = m_traits.getTunerCache(static_cast<NetworkType>(tuning.networkType));
    if (cache != nullptr) cache->insert(m_currentAddress, tuning, signal);
    // While the cache is bypassed only the copy in memory is updated; storage is written by an
    // update after the next reported lock.
    if (!m_bypassCache) m_traits.writeToPersistentStorage();
}

void TunerController::setCurrentAddress(const TransportStreamAddress& address) {
    m_currentAddress = address;
    m_stateClients.broadcastTunerState(m_state, m_currentAddress);
}

void TunerController::setState(AnyTunerStateClient::TunerState state) {
    // Repeated states are swallowed, so clients hear only real changes.
    if (state == m_state) return;
    m_state = state;
    m_stateClients.broadcastTunerState(m_state, m_currentAddress);
}

// Closes any earlier handle first, so at most one is held. On failure the handle stays null, and
// tuneTo tries to open again.
bool TunerController::openTuner() {
    closeTuner();
    TunerOpenParams open = {};
    open.tunerId = m_tunerId;
    open.antenna.lnbSupply = m_appliedAntenna.voltage();
    m_handle = ZAZ_TunerOpen(&open);
    if (m_handle == nullptr) return false;
    ZAZ_SetAntennaVoltage(m_requestedAntenna.voltage());
    setState(AnyTunerStateClient::NOT_LOCKED);
    return true;
}

// Returns whether the antenna supply was switched off; with no tuner open it does nothing and
// returns false.
bool TunerController::closeTuner() {
    if (m_handle == nullptr) return false;
    // Clients learn of the closing while the handle still exists.
    setState(AnyTunerStateClient::CLOSED);
    ZAZ_TunerClose(m_handle);
    bool off = ZAZ_SetAntennaVoltage(0);
    m_handle = nullptr;
    return off;
}

// One supervision pass. The result says whether the tuner is locked afterwards, and a pass that is
// skipped returns false whatever the lock.
bool TunerController::monitor() {
    if (m_handle == nullptr || m_monitorSuspended.load() || m_suspended.load()) return false;
    ZAZ_TunerError error = ZAZ_TUNER_NO_ERROR;
    // Read before the scan checks, so tuner errors are still reported during a scan.
    if (ZAZ_GetTunerErrorStatus(m_handle, &error)) m_stateClients.broadcastTunerErrorStatus(error);
    // A scan moves the tuner itself, and a retune from here would disturb it.
    if ((m_fullScanHelper != nullptr && m_fullScanHelper->isBusy(m_handle)) || m_scanning.load() ||
        m_alternativeFrequencyScanning.load()) {
        return false;
    }

    if (isLocked()) {
        if (m_configurationChanged) {
            tuneTo(m_currentAddress, m_bypassCache);
            if (!isAnalogue(m_currentAddress) && !m_scanning.load()) updateSignalInfo();
            // The retune under the new plan may not lock again: that is a lost lock too.
            if (!isLocked() && m_lockReported) reportLostLock(m_currentAddress);
        } else {
            // While a file plays, the player decides whether the lock holds.
            bool held = m_filePlayer != nullptr && m_filePlayer->isActive() ? m_filePlayer->maintainLock()
                                                                              : ZAZ_MaintainLock(m_handle);
            if (held) {
                updateSignalInfo();
            } else {
                setState(AnyTunerStateClient::NOT_LOCKED);
                if (m_lockReported) reportLostLock(m_currentAddress);
            }
        }
    } else {
        // Tries again on each pass while there is no lock. Success is reported, but a failed try
        // sends no lockFailed.
        tuneTo(m_currentAddress, m_bypassCache);
        if (!isAnalogue(m_currentAddress) && !m_scanning.load()) updateSignalInfo();
        if (isLocked()) reportLock();
    }
    return isLocked();
}

bool TunerController::setAntennaVoltage(ZAZ_Voltage voltage) {
    if (m_handle == nullptr) return false;
    unsigned previous = m_requestedAntenna.voltage();
    m_requestedAntenna.setVoltage(voltage);
    bool changed = m_traits.configureAntenna(m_currentAddress, m_requestedAntenna, m_appliedAntenna);
    // True without touching the supply when the traits see no change; otherwise the result depends
    // on whether the tuner accepts the voltage.
    if (!changed || ZAZ_SetAntennaVoltage(voltage)) return true;

    setState(AnyTunerStateClient::NOT_LOCKED);
    if (m_lockReported) reportLostLock(m_currentAddress);
    // The voltage was refused while the tuner was open, so it is reopened with the new voltage in
    // its open parameters.
    closeTuner();
    bool reopened = openTuner();
    if (!reopened) {
        // Reopening failed too, so the previous voltage is put back in both configurations before
        // the last attempt.
        m_requestedAntenna.setVoltage(previous);
        m_traits.configureAntenna(m_currentAddress, m_requestedAntenna, m_appliedAntenna);
        reopened = openTuner();
        // No tuner is open any more, so the current address is emptied and clients are told.
        if (!reopened) setCurrentAddress(TransportStreamAddress());
    }
    return reopened;
}

bool TunerController::configurationChanged() {
    // Only sets a mark: the next pass of monitor retunes a locked channel under the new plan.
    m_configurationChanged = true;
    return true;
}

// The action is handed a null handle while the tuner is closed.
bool TunerController::executeAction(AnyTunerControllerAction& action) { return action.execute(m_handle); }

bool TunerController::seekChannel(const TransportStreamAddress& start, const TransportStreamAddress& end,
                                  const ArrayOfInt& values) {
    // Remembered for the continue and abort calls and for the busy check in monitor. Traits
    // without a helper give null, which replaces the one from an earlier scan.
    m_fullScanHelper = m_traits.getFullScanHelper(start);
    if (m_handle == nullptr || m_fullScanHelper == nullptr) return false;
    return m_fullScanHelper->seekChannel(m_handle, m_observers, start, end, values);
}

bool TunerController::continueSeekChannel() {
    if (m_handle == nullptr || m_fullScanHelper == nullptr) return false;
    return m_fullScanHelper->continueSeekChannel(m_handle);
}

bool TunerController::abortSeekChannel() {
    if (m_handle == nullptr || m_fullScanHelper == nullptr) return false;
    return m_fullScanHelper->abortSeekChannel(m_handle);
}

bool TunerController::suspendTuner() {
    if (m_suspended.load()) return true;
    // Set before the tuner is taken down, so that monitor and new requests already stay away.
    m_suspended.store(true);
    setState(AnyTunerStateClient::NOT_LOCKED);
    reportLostLock(m_currentAddress);
    if (m_filePlayer != nullptr) m_filePlayer->close();
    return closeTuner();
}

// Reopens the tuner but does not tune; the next pass of monitor returns to the current address.
// True means that a handle is open.
bool TunerController::resumeTuner() {
    if (m_suspended.load()) {
        m_suspended.store(false);
        openTuner();
    }
    return m_handle != nullptr;
}

// Stops only the supervision: the tuner stays open and requests are still accepted.
bool TunerController::suspendMonitor() {
    m_monitorSuspended.store(true);
    return true;
}

void TunerController::resumeMonitor() { m_monitorSuspended.store(false); }

// Besides pausing monitor, the flag travels with the parameters of each later tune.
void TunerController::setScaningStarted(bool started) { m_scanning.store(started); }

// Pauses monitor only; the tuning parameters do not carry this flag.
void TunerController::setAlternativeFrequencyScaningStarted(bool started) { m_alternativeFrequencyScanning.store(started); }
