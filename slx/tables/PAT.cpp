#include "slx/tables/PAT.h"

#include "slx/tables/PATSection.h"
#include "slx/tables/RawSection.h"

#include <new>

PAT::PAT(unsigned transportStreamId) : Subtable(SubtableAddress(PID, TABLE_ID, transportStreamId)) {}

PAT::~PAT() {}

Section* PAT::makeSection(const RawSection& section) {
    return makeTypedSection<PATSection>(section);
}

bool PAT::validPATSection(const AnySection& section) {
    return Subtable::isValidSection(section) && section.pid() == PID && section.tid() == TABLE_ID;
}

bool PAT::ourPATAddress(const AnySection& section) const {
    return validPATSection(section) && section.tid() == address().tid() && section.tidxt() == transportStreamId();
}

PATSubtableConstIterator PAT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return PATSubtableConstIterator(first->begin(), first, this);
}
