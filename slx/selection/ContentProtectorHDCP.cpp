#include "slx/selection/ContentProtectorHDCP.h"

#include "porting/media/zaz_hdmi.h"
#include "slx/selection/HDCPContentProtection.h"

ContentProtectorHDCP::ContentProtectorHDCP() : m_applied(false), m_stale(false) {}

bool ContentProtectorHDCP::initialise() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ZAZ_HDMIHDCPEnableDisable(0);
    return true;
}

ContentProtectorHandle* ContentProtectorHDCP::newClient() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return ContentProtector::newClient();
}

void ContentProtectorHDCP::freeClient(ContentProtectorHandle* handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ContentProtector::freeClient(handle);
    updateLocked();
}

bool ContentProtectorHDCP::enableHDCP(ContentProtectorHandle* handle, bool wanted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (findHandle(handle) == nullptr) return false;
    HDCPContentProtection* protection = static_cast<HDCPContentProtection*>(getProtection(handle));
    if (protection == nullptr) {
        setProtection(handle, new HDCPContentProtection(wanted));
    } else {
        protection->setWanted(wanted);
    }
    return updateLocked();
}

bool ContentProtectorHDCP::isHDCPEnabled() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applied;
}

void ContentProtectorHDCP::forgetAppliedState() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stale = true;
}

bool ContentProtectorHDCP::updateLocked() {
    bool wanted = false;
    for (ContentProtectorHandle** it = begin(); it != end(); ++it) {
        HDCPContentProtection* protection = static_cast<HDCPContentProtection*>(getProtection(it));
        if (protection != nullptr && protection->isWanted()) wanted = true;
    }
    if (wanted == m_applied && !m_stale) return m_applied;
    int answer = ZAZ_HDMIHDCPEnableDisable(wanted ? 1 : 0);
    m_applied = wanted;
    m_stale = false;
    return answer == 1;
}
