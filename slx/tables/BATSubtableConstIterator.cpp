/*
 * Reads the ids and the descriptor loop from the bytes of the entry the iterator stands on.
 */
#include "slx/tables/BATSubtableConstIterator.h"

#include "slx/core/BitReader.h"

unsigned BATSubtableConstIterator::transportStreamId() const {
    BitReader r(body(), length());
    return r.getUInt16();
}

unsigned BATSubtableConstIterator::originalNetworkId() const {
    BitReader r(body(), length());
    r.skip(2);
    return r.getUInt16();
}

DescriptorList BATSubtableConstIterator::descriptors() const {
    const unsigned char* entry = body();
    unsigned n = length();
    // The ids fill the first 4 bytes, so an entry cut to 4 or fewer has no descriptor loop and
    // gives an empty list.
    if (entry == nullptr || n <= 4) return DescriptorList();
    return DescriptorList(entry + 4, entry + n, true);
}

