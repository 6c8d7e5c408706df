/*
 * Wraps one porting-layer primer handle in a small state machine: start() sets it priming,
 * startDecoding() offers its stream to the display, and notifyDecodingStopped() replaces the used
 * handle. initialise() has to succeed first, since it prepares the mutex that the other calls
 * lock.
 */
#include "slx/av/VideoPrimer.h"

bool operator==(const ZAZ_VideoPrimeParameters& a, const ZAZ_VideoPrimeParameters& b) {
    return a.source == b.source && a.pid == b.pid && a.streamType == b.streamType;
}

VideoPrimer::VideoPrimer() : m_state(NOT_OPEN), m_handle(nullptr), m_parameters{50, 0x2000, 0} {}

VideoPrimer::~VideoPrimer() {
    if (m_state == PRIMING) ZAZ_VideoPrimerStop(m_handle);
    if (m_handle != nullptr) ZAZ_VideoPrimerClose(m_handle);
}

bool VideoPrimer::initialise() {
    if (!m_mutex.initialise()) return false;
    m_handle = ZAZ_VideoPrimerOpen();
    if (m_handle == nullptr) return false;
    m_state = IDLE;
    return true;
}

bool VideoPrimer::start(const ZAZ_VideoPrimeParameters& parameters) {
    ZidadMutexLock lock(m_mutex);
    // Only the answer 1 counts as started; after any other, the state and the stored parameters
    // stay as they were.
    if (m_handle == nullptr || ZAZ_VideoPrimerStart(m_handle, &parameters) != 1) return false;
    m_parameters = parameters;
    m_state = PRIMING;
    return true;
}

void VideoPrimer::stop() {
    ZidadMutexLock lock(m_mutex);
    ZAZ_VideoPrimerStop(m_handle);
    m_state = IDLE;
}

bool VideoPrimer::startDecoding() {
    ZidadMutexLock lock(m_mutex);
    int answer = ZAZ_VideoPrimerStartDecode(m_handle);
    if (answer < 0) {
        ZAZ_VideoPrimerStop(m_handle);
        m_state = IDLE;
        return false;
    }
    // True alone does not mean that the primer has the display: the answer 0 also returns true, so
    // callers must check state() too.
    m_state = answer == 0 ? IDLE : DECODING;
    return true;
}

// The decoding that took over keeps the porting-layer primer's clock and PID channel until it
// stops; the primer is then opened afresh so that it can prime again.
void VideoPrimer::notifyDecodingStopped() {
    ZidadMutexLock lock(m_mutex);
    // A late or repeated notification must not close a primer that is idle or priming.
    if (m_state != DECODING) return;
    ZAZ_VideoPrimerClose(m_handle);
    m_handle = ZAZ_VideoPrimerOpen();
    // If reopening failed, the handle is null and start() refuses from here on.
    m_state = m_handle != nullptr ? IDLE : NOT_OPEN;
}

VideoPrimer::State VideoPrimer::state() const {
    ZidadMutexLock lock(m_mutex);
    return m_state;
}

ZAZ_VideoPrimeParameters VideoPrimer::parameters() const {
    ZidadMutexLock lock(m_mutex);
    return m_parameters;
}

unsigned VideoPrimer::maximumNumberOfPrimers() { return ZAZ_VideoPrimerMaximumNumberOfPrimers(); }
