#include "diagnostics/KalvScanListener.h"

#include "ivra/IVRAControlTask.h"
#include "utilities/os/zidad_os.h"

void KalvScanListener::scanFinished() {
    unsigned now = static_cast<unsigned>(ZIDAD_Time());
    const IVRAControlTask* task = m_task.load();
    if (task == nullptr || task->uiServiceList() == nullptr) {
        m_lastScan.store(now);
        return;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending = true;
    m_pendingTime = now;
}

void KalvScanListener::serviceListChanged() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pending) return;
    m_pending = false;
    m_lastScan.store(m_pendingTime);
}
