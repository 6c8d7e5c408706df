#include "dsmcc_src/BIOP_ID.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/Module.h"
#include "dsmcc_src/ObjectPath.h"

Module* BIOP_ID::module(bool requestDii) {
    if (m_carousel == nullptr) return nullptr;
    if (m_pid == 0) {
        unsigned pid = 0;
        if (!m_carousel->getModuleDetailsFromDIIPid(m_diiPid, m_moduleId, &pid, nullptr)) {
            // No DII has described the module yet: nothing to look for until one does.
            if (requestDii) m_carousel->requestDII(m_moduleId, m_diiPid, false, 40);
            return nullptr;
        }
        m_pid = pid;
    }
    return m_carousel->findModule(m_moduleId, m_pid);
}

bool BIOP_ID::OpenFile(FileRequest& request, unsigned timeoutMs) {
    if (m_carousel == nullptr) return false;
    bool knownPid = m_pid != 0;
    Module* found = module(true);
    if (found != nullptr) {
        request.SetBiopId(*this);
        return found->OpenFile(request);
    }
    if (knownPid || m_pid != 0) m_carousel->requestModule(m_moduleId, m_pid, request.IsUrgent(), timeoutMs);
    return false;
}

unsigned BIOP_ID::ModulePercentageComplete() {
    Module* found = module(true);
    if (found == nullptr) return 0;
    if (found->BackupAvailable()) return 100;
    return found->GetPercentageComplete();
}

bool BIOP_ID::DumpAllObjectsToFile(const std::string& path) {
    ObjectPath onPath;
    return DumpAllObjectsToFile(path, onPath);
}

bool BIOP_ID::DumpAllObjectsToFile(const std::string& path, ObjectPath& onPath) {
    Module* found = module(false);
    return found != nullptr && found->DumpAllObjectsToFile(*this, path, onPath);
}

bool BIOP_ID::Accept(DSMCC_Visitor& visitor) {
    Module* found = module(false);
    return found == nullptr || found->Accept(visitor);
}
