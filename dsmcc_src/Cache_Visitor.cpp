#include "dsmcc_src/Cache_Visitor.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/Module.h"

bool Cache_Visitor::Visit(Module& module, AnyModuleCarousel* carousel) {
    unsigned bytes = module.GetBytesOccupied();
    bool qualifies = bytes >= m_minBytes && module.GetUsageCount() <= m_maxUsage && module.GetNumSections() <= m_maxBlocks;
    if (qualifies && module.GetUsageCount() != 0 && module.GetIdleTime() < m_minIdleMs) qualifies = false;
    if (qualifies && (!module.CanBeReset() || module.IsBeingRead())) qualifies = false;
    if (qualifies && carousel != nullptr) {
        const BIOP_ID* gateway = carousel->getServiceGateway();
        bool isGateway = gateway != nullptr && gateway->GetModuleID() == module.GetModuleId() &&
                         gateway->GetPid() == module.GetPid();
        if (isGateway || carousel->isModuleWanted(module.GetModuleId(), module.GetPid())) qualifies = false;
    }
    if (qualifies) {
        m_reclaimed += bytes;
        m_candidates.push_front(&module);
    }
    return m_reclaimed < m_target;
}
