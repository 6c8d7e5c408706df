// SDTSubtableConstIterator: the service entries of a whole SDT in section order, with the
// fields of the current service and lookups in its descriptor loop. Views point into the SDT's
// stored sections and stay valid while the SDT does.
#ifndef SLX_SDTSUBTABLECONSTITERATOR_H
#define SLX_SDTSUBTABLECONSTITERATOR_H

#include "slx/descriptors/DescriptorLookup.h"
#include "slx/tables/SubtableConstIterator.h"

#include <utility>

class SDTSubtableConstIterator : public SubtableConstIterator, public DescriptorLookup<SDTSubtableConstIterator> {
public:
    SDTSubtableConstIterator() {}
    SDTSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    SDTSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    // service_id.
    unsigned id() const;
    // EIT_present_following_flag (0 or 1).
    unsigned EITPresentFollowingStatus() const;
    // running_status 0 to 6; the reserved value 7 is reported as 6.
    unsigned runningStatus() const;
    // free_CA_mode (0 or 1).
    unsigned hasScrambledComponents() const;

    // The service's descriptor loop (built afresh at each call); the look-ups of
    // DescriptorLookup read it.
    DescriptorList descriptors() const;
    DescriptorList descriptorList() const { return descriptors(); }
    // The first descriptor of the loop (entry byte 5) and the bytes from it to the entry's end.
    const unsigned char* getDescriptors(unsigned& length) const;
};

#endif
