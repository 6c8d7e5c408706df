/*
 * Wraps one porting-layer clock handle, which open obtains and the later calls pass on, and keeps
 * a copy of the PCR PID so that a repeated set or clear needs no porting call.
 */
#include "slx/av/SystemTimeClockIF.h"

#include "slx/core/MPEG.h"

SystemTimeClockIF::SystemTimeClockIF(unsigned stcIndex)
    : m_remapper(nullptr), m_stcIndex(stcIndex), m_stc(nullptr), m_pcrPid(NO_PCR_PID) {}

SystemTimeClockIF::~SystemTimeClockIF() { m_mutex.terminate(); }

bool SystemTimeClockIF::initialise() { return m_mutex.initialise(); }

bool SystemTimeClockIF::open() {
    if (m_stc == nullptr) m_stc = ZAZ_StcOpen(m_stcIndex);
    return m_stc != nullptr;
}

bool SystemTimeClockIF::close() {
    if (m_stc == nullptr) return false;
    bool result = ZAZ_StcClose(m_stc) != 0;
    m_stc = nullptr;
    // Without this, setting the same PID after a reopen would return early and never reach the new
    // handle.
    m_pcrPid = NO_PCR_PID;
    return result;
}

bool SystemTimeClockIF::setPcrPid(unsigned pid) {
    ZidadMutexLock lock(m_mutex);
    // Remapping comes first, so the comparison, the check and the stored value use the remapped
    // PID.
    if (m_remapper != nullptr) m_remapper->remapPid(pid);
    if (pid == m_pcrPid) return true;
    if (MPEG::isValidPCRPid(pid)) {
        // Stored before the porting call; a refusal falls through to the clean-up below, which
        // resets it.
        m_pcrPid = pid;
        if (ZAZ_StcSetPcrPid(m_stc, pid) != 0) return true;
    }
    m_pcrPid = NO_PCR_PID;
    ZAZ_StcClearPcrPid(m_stc);
    return false;
}

bool SystemTimeClockIF::clearPcrPid() {
    ZidadMutexLock lock(m_mutex);
    if (m_pcrPid == NO_PCR_PID) return true;
    m_pcrPid = NO_PCR_PID;
    return ZAZ_StcClearPcrPid(m_stc) != 0;
}

bool SystemTimeClockIF::getDecoderClock(zidad_uint64s* clock) { return ZAZ_StcGetClock(m_stc, clock) != 0; }

bool SystemTimeClockIF::setTransportStreamSource(ZAZ_DeviceSource source) {
    if (m_pcrPid != NO_PCR_PID) return false;
    ZAZ_StcSelectSource(m_stc, source);
    return true;
}
