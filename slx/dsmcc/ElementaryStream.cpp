#include "slx/dsmcc/ElementaryStream.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/Basic_Section.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Module.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "slx/dsmcc/AnySsuStreamContext.h"

#include <new>

ElementaryStream::ElementaryStream(unsigned pid, bool carouselIdFound, unsigned carouselId, int carouselType,
                                   const int (&tags)[kTagSlots], bool mhegBoot, bool oadBoot,
                                   bool streamDescriptors, unsigned bootPriority)
    : m_pid(pid),
      m_carouselIdFound(carouselIdFound),
      m_carouselId(carouselId),
      m_carouselType(carouselType),
      m_mhegBoot(mhegBoot),
      m_oadBoot(oadBoot),
      m_streamDescriptors(streamDescriptors),
      m_bootPriority(bootPriority) {
    for (int i = 0; i < kTagSlots; ++i) m_tags[i] = tags[i];
}

void ElementaryStream::getCarouselInfo(bool& carouselIdFound, unsigned& carouselId, int& carouselType,
                                       bool& mhegBoot, bool& oadBoot, unsigned& bootPriority) const {
    carouselIdFound = m_carouselIdFound;
    carouselId = m_carouselId;
    carouselType = m_carouselType;
    mhegBoot = m_mhegBoot;
    oadBoot = m_oadBoot;
    bootPriority = m_bootPriority;
}

unsigned ElementaryStream::getPidFromAssociationTag(unsigned tag) const {
    for (int slot : m_tags)
        if (slot >= 0 && unsigned(slot) == (tag & 0xFFu)) return m_pid;
    return 0x2000;
}

ElementaryStream::~ElementaryStream() {}

void ElementaryStream::setBootPid(bool flag) {
    m_boot = flag;
    if (m_assembler) m_assembler->setBootPid(flag);
}

void ElementaryStream::attachCarousel(AnyModuleCarousel& carousel, CacheManager& cache, int carouselType,
                                      unsigned carouselId, AnyModuleGarbage* garbage) {
    m_carousel = &carousel;
    m_cache = &cache;
    m_tableCarouselType = carouselType;
    m_tableCarouselId = carouselId;
    m_garbage = garbage;
    m_assembler.reset(new ModuleAssembler(carousel, cache, m_pid, unsigned(carouselType), carouselId, garbage));
    m_assembler->setBootPid(m_boot);
}

void ElementaryStream::ResetSsuCache() {
    m_ssuDii.reset();
    if (!m_assembler) return;
    m_cache->Reset();
    // The old table hands its locked modules to garbage as it goes.
    m_assembler.reset(new ModuleAssembler(*m_carousel, *m_cache, m_pid, unsigned(m_tableCarouselType),
                                          m_tableCarouselId, m_garbage));
    m_assembler->setBootPid(m_boot);
}

unsigned ElementaryStream::AcceptNewSection(const unsigned char* section, AnySsuStreamContext* ssu) {
    if (!section) return ModuleAssembler::STATUS_NOT_LOADABLE;
    if (!m_assembler) return ModuleAssembler::STATUS_NOTHING;
    unsigned length = (((section[1] & 0x0Fu) << 8) | section[2]) + 3;
    const bool ssuStream = m_carouselType == 1 || m_carouselType == 2;
    const bool objectStream = m_carouselType >= 3 && m_carouselType <= 6;
    if (objectStream || (!ssuStream && !ssu)) return m_assembler->AcceptNewSection(section, length);
    if (!ssu) return ModuleAssembler::STATUS_NOTHING;
    Basic_Section parsed;
    if (!parsed.LoadsFromStream(section, length)) return ModuleAssembler::STATUS_NOT_LOADABLE;
    // A stream of an SSU data carousel reads its DSI and DII here, and its blocks as any module's.
    // A stream of no carousel type of its own becomes one when the session's UNT locates the
    // update; until then its sections go to the module table as before.
    if (parsed.GetMessageType() == Basic_Section::DSI && (ssuStream || ssu->ssuUntStatus() == 1))
        return processSsuDsi(parsed, section, *ssu);
    if (parsed.GetMessageType() == Basic_Section::DII && ssuStream) return processSsuDii(parsed, section, *ssu);
    return m_assembler->AcceptParsedSection(parsed, section);
}

unsigned ElementaryStream::processSsuDsi(const Basic_Section& parsed, const unsigned char* section,
                                         AnySsuStreamContext& ssu) {
    if (!ssu.ssuDownloadInProgress()) return ModuleAssembler::STATUS_NOTHING;
    if (ssu.ssuUntStatus() == 1) m_carouselType = 2;
    if (m_carouselType != 1 && m_carouselType != 2) return ModuleAssembler::STATUS_NOTHING;
    const unsigned version = parsed.GetVersion();
    if (version == m_ssuDsiVersion) return ModuleAssembler::STATUS_NOTHING;
    if (m_ssuDsiVersion != 0xFFFF) {  // a new DSI: the modules are described anew
        m_ssuDsiSeen = false;
        m_ssuDsiVersion = 0xFFFF;
        ResetSsuCache();
    }
    unsigned transactionId = 0;
    if (ssu.readSsuDsi(section + parsed.GetPayloadStart(), parsed.GetPayloadLength(), m_carouselType, transactionId)) {
        m_diiTransactionId = transactionId;
        m_ssuDsiSeen = true;
        m_ssuDsiVersion = version;
        m_carousel->setCarouselMounted(unsigned(m_carouselType));
    }
    return ModuleAssembler::STATUS_NOTHING;
}

unsigned ElementaryStream::processSsuDii(const Basic_Section& parsed, const unsigned char* section,
                                         AnySsuStreamContext& ssu) {
    const int mounted = ssu.mountedCarouselType();
    if ((mounted != 1 && mounted != 2) || !m_ssuDsiSeen) return ModuleAssembler::STATUS_NOTHING;
    if (parsed.GetTransactionId() != m_diiTransactionId) return ModuleAssembler::STATUS_NOTHING;
    const unsigned version = parsed.GetVersion();
    if (m_ssuDii) {
        if (m_ssuDii->IsVersionSame(version)) return ModuleAssembler::STATUS_NOTHING;
        ResetSsuCache();
    }
    std::unique_ptr<DownloadInfoIndicationSSU> dii(new (std::nothrow) DownloadInfoIndicationSSU(version));
    if (!dii || !dii->LoadsFromStream(section + parsed.GetPayloadStart(), parsed.GetPayloadLength()))
        return ModuleAssembler::STATUS_NOTHING;
    m_ssuDii = std::move(dii);
    const unsigned scenario = m_ssuDii->GetTCDownloadScenario();
    for (unsigned i = 0; i < m_ssuDii->GetNumberOfModules(); ++i) {
        const ModuleInfoSSU* entry = m_ssuDii->moduleAt(i);
        const unsigned moduleId = entry->GetModuleId();
        m_carousel->mapDIIPidtoModulePid(m_pid, moduleId, m_pid, scenario);
        Module* module = m_carousel->findModule(moduleId, m_pid);
        if (module != nullptr) {
            if (module->GetModuleVersion() == entry->GetModuleVersion() || module->IsLocked()) continue;
        } else {
            module = m_assembler->CreateModule(moduleId);
            if (module == nullptr) continue;
        }
        module->SetAttributes(moduleId, entry->GetModuleSize(), entry->GetUncompressedSize(), m_ssuDii->GetBlockSize(),
                              entry->GetModuleVersion(), entry->IsCompressed(), m_pid, scenario);
    }
    return ModuleAssembler::STATUS_SSU_DII;
}

Module* ElementaryStream::FindModule(unsigned moduleId) const {
    return m_assembler ? m_assembler->FindModule(moduleId) : nullptr;
}

Module* ElementaryStream::CreateModule(unsigned moduleId) {
    return m_assembler ? m_assembler->CreateModule(moduleId) : nullptr;
}

bool ElementaryStream::DeleteModule(unsigned moduleId) { return m_assembler && m_assembler->DeleteModule(moduleId); }

bool ElementaryStream::Accept(DSMCC_Visitor& visitor) { return !m_assembler || m_assembler->Accept(visitor); }

unsigned ElementaryStream::moduleCount() const { return m_assembler ? m_assembler->moduleCount() : 0; }
