#include "slx/dsmcc/ElementaryStream.h"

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
