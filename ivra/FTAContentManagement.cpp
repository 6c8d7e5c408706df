/*
 * Builds the output protection objects in the order they depend on each other and hands them out
 * by tuner number. The position in each vector is the tuner number, so entries must be added in
 * tuner order.
 */
#include "ivra/FTAContentManagement.h"

#include "ivra/FTAContentManagementCache.h"
#include "ivra/FreeviewHDContentManagementProcessor.h"
#include "slx/selection/ContentProtectorAACS.h"
#include "slx/selection/ContentProtectorHDCP.h"

FTAContentManagement::FTAContentManagement() {}

// Processors were given the caches and protectors by reference, so they go first; within each
// vector the highest tuner goes first.
FTAContentManagement::~FTAContentManagement() {
    while (!m_processors.empty()) m_processors.pop_back();
    while (!m_caches.empty()) m_caches.pop_back();
    while (!m_aacs.empty()) m_aacs.pop_back();
    m_hdcp.reset();
}

bool FTAContentManagement::initialise(unsigned tuners, AnyNITHub& nitHub, AnySDTBATHub& sdtHub, AnyEITCache& eitCache,
                                      AnyNowNextUpdatePublisher& nowNext, AnyServiceStatusPublisher& status, AnyServiceLookupProvider& services) {
    m_hdcp.reset(new ContentProtectorHDCP);
    // A failure at any step returns at once and leaves the objects made so far to the destructor.
    if (!m_hdcp->initialise()) return false;
    for (unsigned t = 0; t < tuners; ++t) {
        m_aacs.emplace_back(new ContentProtectorAACS(t));
        if (!m_aacs.back()->initialise()) return false;
    }
    // Needs the loop above complete, as m_aacs[t] must exist for each tuner.
    for (unsigned t = 0; t < tuners; ++t) {
        m_caches.emplace_back(new FTAContentManagementCache(nitHub, sdtHub, eitCache, nowNext, t));
        if (!m_caches.back()->initialise()) return false;
        m_processors.emplace_back(new FreeviewHDContentManagementProcessor(status, *m_hdcp, *m_aacs[t], *m_caches.back(), services, t));
        if (!m_processors.back()->initialise()) return false;
    }
    return true;
}

ContentProtectorAACS* FTAContentManagement::contentProtectorAACS(unsigned tuner) const {
    // With two tuners, 0 and 1 are answered and 2 gives null.
    return tuner < m_aacs.size() ? m_aacs[tuner].get() : nullptr;
}

FreeviewHDContentManagementProcessor* FTAContentManagement::contentManagementProcessor(unsigned tuner) const {
    return tuner < m_processors.size() ? m_processors[tuner].get() : nullptr;
}
