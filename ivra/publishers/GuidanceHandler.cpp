#include "ivra/publishers/GuidanceHandler.h"

void GuidanceHandler::guidanceAccepted(bool accepted) {
    if (!m_semaphore.isInitialised()) return;
    m_accepted = accepted;
    m_semaphore.signal();
}

bool GuidanceHandler::waitForResponse() {
    if (!m_semaphore.isInitialised()) return false;
    m_semaphore.wait();
    return m_accepted;
}
