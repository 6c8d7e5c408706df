#include "dlna/AccessDlnaVolumePeer.h"

#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaEventManager.h"
#include "ivra/AnyDlnaVolumeControl.h"

AccessDlnaVolumePeer::AccessDlnaVolumePeer(DlnaEventManager* progress, dlnaVolumeCallback_ callback, void* userData)
    : m_progress(progress), m_callback(callback), m_userData(userData), m_stack(progress != nullptr ? progress->getDlnaStack() : nullptr) {}

bool AccessDlnaVolumePeer::getVolume(int* volume) {
    AnyDlnaVolumeControl* task = m_stack != nullptr ? m_stack->uiControlTask() : nullptr;
    if (task == nullptr) return false;
    *volume = static_cast<int>(task->getVolume());
    return true;
}

bool AccessDlnaVolumePeer::getMuteState(int* state) {
    AnyDlnaVolumeControl* task = m_stack != nullptr ? m_stack->uiControlTask() : nullptr;
    if (task == nullptr) return false;
    *state = task->isMuted() ? 1 : 0;
    return true;
}

bool AccessDlnaVolumePeer::setMuteState(int state) {
    AnyDlnaVolumeControl* task = m_stack != nullptr ? m_stack->uiControlTask() : nullptr;
    if (task == nullptr || state == -1) return false;
    if (state == 1)
        task->muteOn();
    else
        task->muteOff();
    return true;
}

bool AccessDlnaVolumePeer::setVolume(int value) {
    AnyDlnaVolumeControl* task = m_stack != nullptr ? m_stack->uiControlTask() : nullptr;
    if (task == nullptr || value < 0 || value > 100) return false;
    bool result = task->setVolume(static_cast<unsigned>(value));
    if (result) doVolumeChangedCallback();
    return result;
}

void AccessDlnaVolumePeer::doVolumeChangedCallback() {
    if (m_progress != nullptr) m_progress->progress_lock();
    if (m_callback != nullptr) m_callback(this, 0, m_userData);
    if (m_progress != nullptr) m_progress->progress_unlock();
}
