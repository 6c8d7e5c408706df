/*
 * Forwards S/PDIF settings and queries to the porting layer, testing ready() before locking the
 * borrowed mutex. The test must come first: m_mutex stays null until setAudioContext has run, and
 * the lock dereferences it. The default delay is a constant and needs neither.
 */
#include "slx/av/ZazSPDIF.h"

#include "porting/media/zaz_spdif.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadMutex.h"

namespace {
QuoltTracer s_tracer("slx/icespdif", false);
}

void ZazSPDIF::setAudioContext(ZidadMutex& mutex, ZAZ_AudioHandle handle) {
    // Only the address is kept, so the mutex must outlive this object.
    if (m_mutex == nullptr) m_mutex = &mutex;
    m_handle = handle;
}

bool ZazSPDIF::enable(bool) {
    if (!ready()) return false;
    ZidadMutexLock lock(*m_mutex);
    return ZAZ_SPDIFEnable() == 1;
}

int ZazSPDIF::getMaximumAudioDelay() {
    if (!ready()) return 0;
    ZidadMutexLock lock(*m_mutex);
    return static_cast<int>(ZAZ_SPDIFGetMaximumAudioDelay());
}

int ZazSPDIF::getDefaultAudioDelay() { return 0; }

int ZazSPDIF::getAudioDelay() {
    if (!ready()) return 0;
    ZidadMutexLock lock(*m_mutex);
    return static_cast<int>(ZAZ_SPDIFGetAudioDelay());
}

bool ZazSPDIF::setAudioDelay(int milliseconds) {
    // Refused before the cast, which would turn -1 into a huge unsigned delay.
    if (!ready() || milliseconds < 0) return false;
    ZidadMutexLock lock(*m_mutex);
    return ZAZ_SPDIFSetAudioDelay(m_handle, static_cast<unsigned>(milliseconds)) == 1;
}

bool ZazSPDIF::setAudioOutput(AudioOutputType type) {
    if (!ready()) return false;
    ZidadMutexLock lock(*m_mutex);
    ZAZ_SPDIFSetOutputType(type == 1 ? 1 : 0);
    return true;
}

bool ZazSPDIF::setSCMS(bool first, bool second) {
    if (!ready()) return false;
    ZidadMutexLock lock(*m_mutex);
    return ZAZ_SPDIFSetSCMS(m_handle, first ? 1 : 0, second ? 1 : 0) == 1;
}
