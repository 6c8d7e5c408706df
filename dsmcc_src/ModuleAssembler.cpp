#include "dsmcc_src/ModuleAssembler.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/AnyModuleGarbage.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/Basic_Section.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/DownloadInfoIndicationUK.h"
#include "dsmcc_src/DownloadServerInitiate.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "dsmcc_src/MemoryModuleStorage.h"
#include "dsmcc_src/Module.h"

ModuleAssembler::ModuleAssembler(AnyModuleCarousel& carousel, CacheManager& cache, unsigned pid, unsigned carouselType,
                                 unsigned carouselId, AnyModuleGarbage* garbage)
    : m_carousel(carousel),
      m_cache(cache),
      m_pid(pid),
      m_carouselType(carouselType),
      m_carouselId(carouselId),
      m_garbageSink(garbage) {}

// A module a file still reads outlives the table: it goes to the garbage.
ModuleAssembler::~ModuleAssembler() {
    for (auto& entry : m_modules)
        if (entry.second->IsLocked()) dropModule(std::move(entry.second));
    if (m_garbageSink)
        for (auto& module : m_garbage) m_garbageSink->scheduleModuleForDeletion(std::move(module));
}

void ModuleAssembler::dropModule(std::unique_ptr<Module> module) {
    if (m_garbageSink) m_garbageSink->scheduleModuleForDeletion(std::move(module));
    else m_garbage.push_back(std::move(module));
}

unsigned ModuleAssembler::AcceptNewSection(const unsigned char* section, unsigned length) {
    Basic_Section parsed;
    if (!parsed.LoadsFromStream(section, length)) return STATUS_NOT_LOADABLE;
    return AcceptParsedSection(parsed, section);
}

unsigned ModuleAssembler::AcceptParsedSection(const Basic_Section& parsed, const unsigned char* section) {
    switch (parsed.GetMessageType()) {
    case Basic_Section::DSI:
        return processDSI(parsed, section);
    case Basic_Section::DII:
        return processDII(parsed, section);
    case Basic_Section::DDB:
        return processDDB(parsed, section);
    default:
        return STATUS_NOT_LOADABLE;
    }
}

unsigned ModuleAssembler::processDSI(const Basic_Section& section, const unsigned char* bytes) {
    if (!m_boot || m_carouselType < 3 || m_carouselType > 6) return STATUS_NOTHING;
    DownloadServerInitiate dsi;
    if (!dsi.LoadsFromStream(bytes + section.GetPayloadStart(), section.GetBytesToSectionEnd())) return STATUS_NOTHING;
    if (dsi.GetCrcBytes() == m_dsiCrc) return STATUS_NOTHING;  // the same DSI again
    if (m_carouselType != 3 && m_carouselId != kUnknownCarouselId && !dsi.CheckCarouselIdWithIorCarouselId(m_carouselId))
        return STATUS_NOTHING;
    unsigned moduleId = dsi.GetServiceGatewayModuleID();
    const ObjectKey& key = dsi.GetServiceGatewayObjectKey();
    unsigned diiPid = m_carousel.getPidFromAssociationTag(dsi.GetServiceGatewayAssociationTag());
    unsigned status = STATUS_NOTHING;
    unsigned modulePid = 0;
    if (diiPid == 0x2000) {
        m_carousel.setServiceGateway(BIOP_ID(&m_carousel));
    } else if (m_carousel.getModuleDetailsFromDIIPid(diiPid, moduleId, &modulePid, nullptr)) {
        m_carousel.setServiceGateway(BIOP_ID(&m_carousel, moduleId, key, modulePid, diiPid));
        m_carousel.requestModule(moduleId, modulePid, true, 0);
        status = STATUS_BOOT_DSI;
    } else {
        m_carousel.setServiceGateway(BIOP_ID(&m_carousel, moduleId, key, 0, diiPid));
        m_carousel.requestDII(moduleId, diiPid, true, 0);
    }
    m_dsiCrc = dsi.GetCrcBytes();
    m_carousel.setCarouselMounted(m_carouselType);
    return status;
}

unsigned ModuleAssembler::processDII(const Basic_Section& section, const unsigned char* bytes) {
    if (m_carouselType < 3 || m_carouselType > 6) return STATUS_NOTHING;
    DownloadInfoIndicationUK dii(section.GetVersion());
    if (!dii.LoadsFromStream(bytes + section.GetPayloadStart(), section.GetPayloadLength())) return STATUS_NOTHING;
    for (const ModuleInfoUK& entry : dii.modules()) {
        unsigned pid = m_carousel.getPidFromAssociationTag(entry.GetAssociationTag());
        if (pid == 0x2000) continue;
        unsigned moduleId = entry.GetModuleId();
        m_carousel.mapDIIPidtoModulePid(m_pid, moduleId, pid, entry.GetTimeoutMs());
        Module* module = m_carousel.findModule(moduleId, pid);
        if (module != nullptr) {
            if (module->GetModuleVersion() == entry.GetModuleVersion() || module->IsLocked()) continue;
        } else {
            module = m_carousel.createModule(moduleId, pid);
            if (module == nullptr) continue;
        }
        module->SetAttributes(moduleId, entry.GetModuleSize(), entry.GetUncompressedSize(), dii.GetBlockSize(),
                              entry.GetModuleVersion(), entry.IsCompressed(), pid, entry.GetTimeoutMs());
    }
    bool found = false;
    m_carousel.gotControlSection(&found);
    return found ? STATUS_DII_FOUND : STATUS_NOTHING;
}

unsigned ModuleAssembler::processDDB(const Basic_Section& section, const unsigned char* bytes) {
    Download_Data_Block ddb;
    if (!ddb.LoadsFromStream(bytes + section.GetPayloadStart(), section.GetPayloadLength())) return STATUS_NOTHING;
    unsigned moduleId = ddb.GetModuleId();
    Module* module = FindModule(moduleId);
    if (module == nullptr) return STATUS_NOTHING;
    if (ddb.GetModuleVersion() != module->GetModuleVersion()) {
        if (!module->IsLocked()) {
            if (m_carousel.isModuleWanted(moduleId, m_pid)) {
                m_carousel.requestDII(moduleId, m_carousel.getDIIPidFromModulePid(moduleId, m_pid), false, 40);
                m_carousel.setToControlMode();
            }
            DeleteModule(moduleId);
        }
        return STATUS_NOTHING;
    }
    bool wanted = m_carousel.isModuleWanted(moduleId, m_pid);
    if (module->GetPercentageComplete() == 100) {
        if (!wanted) return STATUS_NOTHING;
        module->UpdateUsageCount(1);
        m_carousel.gotModule(moduleId, m_pid, false);
        return STATUS_WANTED_MODULE;
    }
    if (!m_cache.isRoomForModule(*module) && !wanted) return STATUS_NOTHING;
    module->AcceptNewBlock(ddb);
    if (module->GetPercentageComplete() != 100) return STATUS_NOTHING;
    if (wanted) module->UpdateUsageCount(1);
    m_carousel.gotModule(moduleId, m_pid, false);
    return wanted ? STATUS_WANTED_MODULE : STATUS_NOTHING;
}

Module* ModuleAssembler::CreateModule(unsigned moduleId) {
    auto found = m_modules.find(moduleId);
    if (found != m_modules.end()) return found->second.get();
    std::unique_ptr<Module> module(new Module(&m_carousel, new MemoryModuleStorage(m_cache), m_cache));
    Module* made = module.get();
    m_modules[moduleId] = std::move(module);
    return made;
}

Module* ModuleAssembler::FindModule(unsigned moduleId) const {
    auto found = m_modules.find(moduleId);
    return found != m_modules.end() ? found->second.get() : nullptr;
}

bool ModuleAssembler::DeleteModule(unsigned moduleId) {
    auto found = m_modules.find(moduleId);
    if (found == m_modules.end()) return true;
    if (found->second->IsLocked()) dropModule(std::move(found->second));
    m_modules.erase(found);
    return true;
}

bool ModuleAssembler::Accept(DSMCC_Visitor& visitor) {
    for (auto& entry : m_modules) {
        if (!entry.second->Accept(visitor)) return false;
    }
    return true;
}

void ModuleAssembler::collectGarbage() {
    for (auto it = m_garbage.begin(); it != m_garbage.end();) {
        if ((*it)->IsLocked()) ++it;
        else it = m_garbage.erase(it);
    }
}
