// BATSubtableConstIterator: the transport stream entries of a whole BAT in section order, with
// their ids and lookups in their descriptor loops.
#ifndef SLX_BATSUBTABLECONSTITERATOR_H
#define SLX_BATSUBTABLECONSTITERATOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/DescriptorLookup.h"
#include "slx/tables/SubtableConstIterator.h"

#include <utility>

class BATSubtableConstIterator : public SubtableConstIterator, public DescriptorLookup<BATSubtableConstIterator> {
public:
    enum : unsigned { SERVICE_LIST_TAG = 0x41, DSMART_LOGICAL_CHANNEL_TAG = 0xE2, DSMART_SERVICE_ORDER_LIST_TAG = 0xE4 };

    BATSubtableConstIterator() {}
    BATSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    BATSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    unsigned transportStreamId() const;
    unsigned originalNetworkId() const;

    // The entry's descriptor loop.
    DescriptorList descriptors() const;
    // The first service list descriptor (0x41); the null view when none.
    Descriptor serviceListDescriptor() const { return findDescriptor(SERVICE_LIST_TAG); }
    using DescriptorLookup::privateDescriptor;
    // The first descriptor with the tag, whatever private data specifier it stands after.
    Descriptor privateDescriptor(unsigned tag) const { return findDescriptor(tag); }
    // The D-Smart platform's logical channel (0xE2) and service order list (0xE4) descriptors,
    // found by tag alone.
    Descriptor dsmartLogicalChannelDescriptor() const { return privateDescriptor(DSMART_LOGICAL_CHANNEL_TAG); }
    Descriptor dsmartServiceOrderListDescriptor() const { return privateDescriptor(DSMART_SERVICE_ORDER_LIST_TAG); }
};

#endif
