#include "slx/av/ResourceAccess.h"

bool ResourceAccess::initialise() {
    if (!m_solvane.initialise()) return false;
    if (!m_mheg.initialise()) {
        m_solvane.terminate();
        return false;
    }
    return true;
}

void ResourceAccess::lockForSolvane() {
    m_solvane.lock();
    m_mheg.lock();
}

void ResourceAccess::unlockForSolvane() {
    m_mheg.unlock();
    m_solvane.unlock();
}
