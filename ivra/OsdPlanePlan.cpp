#include "ivra/OsdPlanePlan.h"

#include <cstddef>

namespace {

bool valid(const OsdPlaneRecord* planes, unsigned count) {
    if (planes == nullptr || count == 0) return false;
    uint32_t seen = 0;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t purpose = planes[i].purpose();
        if (planes[i].surfaceCount() == 0 || purpose == 0) return false;
        if ((purpose & ~0x2FFu) != 0 && (purpose & OsdPlanePlan::UNMANAGED) == 0) return false;
        if ((seen & purpose) != 0) return false;
        seen |= purpose;
    }
    return true;
}

}  // namespace

bool OsdPlanePlan::plan(const OsdPlaneRecord* planes, unsigned count) {
    m_managers.clear();
    m_glue.clear();
    if (!valid(planes, count)) return false;
    uint32_t firstIndex = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (planes[i].purpose() != UNMANAGED) {
            Manager manager = {i, firstIndex, planes[i].purpose(), {TopOsdListener::NONE, 0}};
            m_managers.push_back(manager);
        }
        firstIndex += planes[i].surfaceCount();
    }
    std::size_t n = m_managers.size();
    if (n == 1) {
        m_managers[0].listener = {TopOsdListener::KEYPRESS_MANAGER, 0};
        return true;
    }
    if (n == 0) return true;
    // Managers of MHEG planes report to G0's bottom listener, else those of UI planes to its top
    // listener; then each further glue object takes the one before it on top and the
    // next manager at the bottom; the last glue object reports to the key-press manager.
    m_glue.assign(n - 1, TopOsdListener{TopOsdListener::KEYPRESS_MANAGER, 0});
    for (Manager& manager : m_managers) {
        if ((manager.purpose & MHEG) != 0) {
            manager.listener = {TopOsdListener::GLUE_BOTTOM, 0};
        } else if ((manager.purpose & UI) != 0) {
            manager.listener = {TopOsdListener::GLUE_TOP, 0};
        }
    }
    for (unsigned k = 1; k + 1 < n; ++k) {
        m_glue[k - 1] = {TopOsdListener::GLUE_TOP, k};
        m_managers[k + 1].listener = {TopOsdListener::GLUE_BOTTOM, k};
    }
    m_glue[n - 2] = {TopOsdListener::KEYPRESS_MANAGER, 0};
    return true;
}

int OsdPlanePlan::managerFor(uint32_t purposeMask) const {
    for (std::size_t i = 0; i < m_managers.size(); ++i) {
        if ((m_managers[i].purpose & purposeMask) != 0) return static_cast<int>(i);
    }
    return -1;
}
