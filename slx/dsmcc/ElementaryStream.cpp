#include "slx/dsmcc/ElementaryStream.h"

#include "dsmcc_src/ModuleAssembler.h"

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
    m_assembler.reset(new ModuleAssembler(carousel, cache, m_pid, unsigned(carouselType), carouselId, garbage));
    m_assembler->setBootPid(m_boot);
}

unsigned ElementaryStream::AcceptNewSection(const unsigned char* section) {
    if (!section) return ModuleAssembler::STATUS_NOT_LOADABLE;
    if (m_carouselType == 1 || m_carouselType == 2) return ModuleAssembler::STATUS_NOTHING;
    if (!m_assembler) return ModuleAssembler::STATUS_NOTHING;
    unsigned length = (((section[1] & 0x0Fu) << 8) | section[2]) + 3;
    return m_assembler->AcceptNewSection(section, length);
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
