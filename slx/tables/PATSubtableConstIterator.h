// PATSubtableConstIterator: the programme entries of a whole PAT in section order, the network
// PID entry (program_number 0) included.
#ifndef SLX_PATSUBTABLECONSTITERATOR_H
#define SLX_PATSUBTABLECONSTITERATOR_H

#include "slx/tables/SubtableConstIterator.h"

#include <utility>

class PATSubtableConstIterator : public SubtableConstIterator {
public:
    PATSubtableConstIterator() {}
    PATSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    PATSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    unsigned programNo() const;
    // The 13-bit PMT PID (the network PID for program_number 0).
    unsigned pmtPid() const;
};

#endif
