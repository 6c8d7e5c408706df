#include "slx/tables/BATSubtableConstIterator.h"

#include "slx/core/BitReader.h"

namespace {
const unsigned SERVICE_LIST_TAG = 0x41;
}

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
    if (entry == nullptr || n <= 4) return DescriptorList();
    return DescriptorList(entry + 4, entry + n, true);
}

Descriptor BATSubtableConstIterator::serviceListDescriptor() const {
    DescriptorList list = descriptors();
    return list.descriptorAt(list.find(SERVICE_LIST_TAG));
}

Descriptor BATSubtableConstIterator::descriptor(unsigned tag, unsigned n) const {
    DescriptorList list = descriptors();
    return list.descriptorAt(list.find(tag, n));
}

Descriptor BATSubtableConstIterator::privateDescriptor(unsigned tag, unsigned specifier, unsigned n) const {
    DescriptorList list = descriptors();
    return list.descriptorAt(list.findPrivate(specifier, tag, n));
}

Descriptor BATSubtableConstIterator::privateDescriptor(unsigned tag) const {
    DescriptorList list = descriptors();
    return list.descriptorAt(list.find(tag));
}
