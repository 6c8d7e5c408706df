#include "slx/tables/NITSubtableConstIterator.h"

#include "slx/core/BitReader.h"

namespace {
const CountryCode FRANCE = 4;
const CountryCode UNITED_KINGDOM = 13;
}  // namespace

unsigned NITSubtableConstIterator::transportStreamId() const {
    BitReader r(body(), length());
    return r.getUInt16();
}

unsigned NITSubtableConstIterator::originalNetworkId() const {
    BitReader r(body(), length());
    r.skip(2);
    return r.getUInt16();
}

DescriptorList NITSubtableConstIterator::descriptors() const {
    const unsigned char* entry = body();
    unsigned n = length();
    if (entry == nullptr || n <= 4) return DescriptorList();
    return DescriptorList(entry + 4, entry + n, true);
}

Descriptor NITSubtableConstIterator::hdSimulcastLogicalChannelDescriptor(CountryCode country) const {
    if (country == FRANCE) return descriptor(HD_SIMULCAST_LOGICAL_CHANNEL_TAG, 0);
    return privateDescriptor(HD_SIMULCAST_LOGICAL_CHANNEL_TAG, country == UNITED_KINGDOM ? UK_SPECIFIER : EACEM_SPECIFIER, 0);
}
