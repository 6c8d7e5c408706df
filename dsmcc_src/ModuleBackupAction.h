// ModuleBackupAction: a refresh of a module (a request with cache priority 0): once the module is
// free, its inflated bytes become the backup and the carousel collects the module again.
#ifndef DSMCC_SRC_MODULEBACKUPACTION_H
#define DSMCC_SRC_MODULEBACKUPACTION_H

#include "dsmcc_src/AnyModuleAction.h"

class AnyModuleCarousel;

class ModuleBackupAction : public AnyModuleAction {
public:
    ModuleBackupAction(AnyModuleCarousel* carousel, bool urgent, unsigned timeoutMs)
        : m_carousel(carousel), m_urgent(urgent), m_timeoutMs(timeoutMs) {}
    // False, leaving the module alone, while it cannot be reset (a file open, a lock, no bytes).
    bool executeModuleAction(Module& module) override;

private:
    AnyModuleCarousel* m_carousel;
    bool m_urgent;
    unsigned m_timeoutMs;
};

#endif
