// The stream identifier descriptor (tag 0x52): the component tag of an elementary stream.
#ifndef SLX_STREAMIDENTIFIERDESCRIPTOR_H
#define SLX_STREAMIDENTIFIERDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class StreamIdentifierDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x52 };
    explicit StreamIdentifierDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned componentTag() const { return byteAt(2); }
};

#endif
