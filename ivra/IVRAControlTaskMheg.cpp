// The control task's MHEG operations: the forwards to the MHEG client, the key offered to MHEG,
// the MHEG availability of each tuner's service, the MHEG subtitle mode and the application's
// interruptibility.
#include "ivra/IVRAControlTask.h"

#include "slx/selection/AnyMHEGClient.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/selection/MhegInterruptionStatusMessage.h"
#include "utilities/AppNotify.h"

// Each forward answers what the MHEG client answers; without an MHEG client, false. None takes
// the task mutex: the client has its own lock.
bool IVRAControlTask::mhegOn() { return m_mheg != nullptr && m_mheg->enabledByUI(); }

// The primary tuner's next availability report is published again, even when unchanged.
bool IVRAControlTask::mhegOff() {
    if (m_mheg == nullptr) return false;
    bool result = m_mheg->disabledByUI();
    TaskLock lock(*this);
    int tuner = getPrimaryTunerLocked();
    if (inRange(tuner)) m_tunerEntries[tuner].mhegAvailabilityPublished = false;
    return result;
}

bool IVRAControlTask::mhegRestart() { return m_mheg != nullptr && m_mheg->restartApplication(); }

bool IVRAControlTask::mhegOnForServiceSuperVisor() { return m_mheg != nullptr && m_mheg->enabledByServiceSupervisor(); }

bool IVRAControlTask::mhegOffForServiceSuperVisor() { return m_mheg != nullptr && m_mheg->disabledByServiceSupervisor(); }

bool IVRAControlTask::isMhegEnabled() { return m_mheg != nullptr && m_mheg->isMhegEnabled(); }

bool IVRAControlTask::isMhegEnabledByServiceSuperVisor() { return m_mheg != nullptr && m_mheg->isMhegEnabledByServiceSuperVisor(); }

bool IVRAControlTask::enableMhegKeypressHandler(bool enable) { return m_mheg != nullptr && m_mheg->keypressHandlerEnable(enable); }

bool IVRAControlTask::enableMhegPinProtection(bool enable) { return m_mheg != nullptr && m_mheg->enableMhegPinProtection(enable); }

bool IVRAControlTask::mhegCamApplicationAvailable(unsigned int module, UString name, SolvaneMHEGProfile profile) {
    return m_mheg != nullptr && m_mheg->camApplicationAvailable(module, name, profile);
}

bool IVRAControlTask::mhegCamApplicationUnavailable(unsigned int module) {
    return m_mheg != nullptr && m_mheg->camApplicationUnavailable(module);
}

bool IVRAControlTask::selectMhegProfile(SolvaneMHEGProfile profile) { return m_mheg != nullptr && m_mheg->selectMhegProfile(profile); }

bool IVRAControlTask::queryMhegProfile(SolvaneMHEGProfile& profile) { return m_mheg != nullptr && m_mheg->getMhegProfile(profile); }

bool IVRAControlTask::isMhegProfileSupported(SolvaneMHEGProfile profile) {
    quolt::app_notify.callNotifyFunction("isMhegProfileSupported");
    return m_mheg != nullptr && m_mheg->isMhegProfileSupported(profile);
}

bool IVRAControlTask::mhegAllowDisplayScaling() { return m_mheg != nullptr && m_mheg->allowDisplayScaling(); }

// While MHEG is off (or absent) the key is not offered, so it goes on to the next key client.
bool IVRAControlTask::mhegHandleKeypress(ZAZ_keypressId& key) {
    if (m_mheg == nullptr || !m_mheg->isMhegEnabled()) return false;
    return m_mheg->handleKeypress(key);
}

// Published once per value and selection, and only once the tuner's service runs (its actual
// service known, no request pending, a status in); otherwise kept for the status handling.
void IVRAControlTask::mhegAvailable(int tuner, bool available) {
    TaskLock lock(*this);
    if (!inRange(tuner)) return;
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    bool before = entry.mhegAvailable;
    entry.mhegAvailable = available;
    entry.mhegAvailabilityReported = true;
    if (before == available && entry.mhegAvailabilityPublished) return;
    if (entry.actualServiceHandle == -1 || entry.pendingRequests != 0 || entry.lastStatus == 0) return;
    m_mhegAvailabilityPublisher.mhegAvailability(entry.actualServiceHandle, tuner, entry.decoderSet, available);
    entry.mhegAvailabilityPublished = true;
}

bool IVRAControlTask::queryMHEGAvailability(bool& available) {
    TaskLock lock(*this);
    int tuner = getPrimaryTunerLocked();
    if (!inRange(tuner) || !m_tunerEntries[tuner].mhegAvailabilityReported) return false;
    available = m_tunerEntries[tuner].mhegAvailable;
    return true;
}

// The CA publisher's listeners hear every choice, also one that changes nothing, under the task
// mutex.
void IVRAControlTask::selectMhegSubtitleMode(SolvaneMhegSubtitleMode mode) {
    TaskLock lock(*this);
    m_mhegSubtitleMode = mode;
    m_caPublisher.caSubtitleModeChanged();
}

bool IVRAControlTask::queryMhegSubtitleMode(SolvaneMhegSubtitleMode& mode) {
    TaskLock lock(*this);
    mode = m_mhegSubtitleMode;
    return true;
}

void IVRAControlTask::handleMhegInterruptionStatusMessageLocked(AnyMessage& message) {
    m_mhegInterruptionStatusPublisher.mhegIsInterruptible(static_cast<const MhegInterruptionStatusMessage&>(message).isInterruptible());
}

void IVRAControlTask::handleMhegApplicationIsInterruptibleMessageLocked(AnyMessage& message) {
    m_mhegApplicationInterruptible =
        static_cast<const MhegApplicationIsInterruptibleAfterServiceChangeMessage&>(message).isInterruptible();
}
