// DlnaProgressLock: holds the DLNA progress lock (the event manager's recursive lock) for a
// scope; nothing when there is no event manager.
#ifndef DLNA_DLNAPROGRESSLOCK_H
#define DLNA_DLNAPROGRESSLOCK_H

#include "dlna/DlnaEventManager.h"

class DlnaProgressLock {
public:
    explicit DlnaProgressLock(DlnaEventManager* progress) : m_progress(progress) {
        if (m_progress != nullptr) m_progress->progress_lock();
    }
    ~DlnaProgressLock() {
        if (m_progress != nullptr) m_progress->progress_unlock();
    }
    DlnaProgressLock(const DlnaProgressLock&) = delete;
    DlnaProgressLock& operator=(const DlnaProgressLock&) = delete;

private:
    DlnaEventManager* m_progress;
};

#endif
