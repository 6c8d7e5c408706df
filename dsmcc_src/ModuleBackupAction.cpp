/*
 * Backs up a resettable module and then requests it again; without a carousel the backup alone
 * counts as success.
 */
#include "dsmcc_src/ModuleBackupAction.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/Module.h"

bool ModuleBackupAction::executeModuleAction(Module& module) {
    if (!module.CanBeReset()) return false;
    module.Backup();
    if (m_carousel != nullptr) m_carousel->requestModule(module.GetModuleId(), module.GetPid(), m_urgent, m_timeoutMs);
    return true;
}
