#include "slx/tables/SDT.h"

#include "slx/tables/RawSection.h"
#include "slx/tables/SDTSection.h"
#include "slx/tables/SectionBytes.h"

#include <new>

SDT::SDT(unsigned pid, unsigned transportStreamId, unsigned originalNetworkId, bool actual)
    : Subtable(SubtableAddress(pid, actual ? ACTUAL_TABLE_ID : OTHER_TABLE_ID, transportStreamId)),
      m_originalNetworkId(originalNetworkId),
      m_pid(pid) {}

SDT::~SDT() {}

Section* SDT::makeSection(const RawSection& section) {
    return makeTypedSection<SDTSection>(section);
}

bool SDT::validSDTSection(const AnySection& section, unsigned pid) {
    return Subtable::isValidSection(section) && section.pid() == pid &&
           (section.tid() == ACTUAL_TABLE_ID || section.tid() == OTHER_TABLE_ID);
}

unsigned SDT::originalNetworkId(const AnySection& section) {
    return (SectionBytes::byteAt(section, 8) << 8) | SectionBytes::byteAt(section, 9);
}

bool SDT::ourSDTAddress(const AnySection& section) const {
    return validSDTSection(section, m_pid) && section.tid() == address().tid() &&
           originalNetworkId(section) == m_originalNetworkId;
}

SDTSubtableConstIterator SDT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return SDTSubtableConstIterator(first->begin(), first, this);
}

SDTSubtableConstIterator SDT::find(unsigned serviceId) const {
    for (SDTSubtableConstIterator it = begin(); it != end(); ++it) {
        if (it.id() == serviceId) return it;
    }
    return end();
}
