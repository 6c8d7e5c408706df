// The preferred name identifier descriptor (private tag 0x85): which name of a preferred name
// list an event's service goes by.
#ifndef SLX_PREFERREDNAMEIDENTIFIERDESCRIPTOR_H
#define SLX_PREFERREDNAMEIDENTIFIERDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class PreferredNameIdentifierDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x85 };
    explicit PreferredNameIdentifierDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned id() const { return byteAt(2); }
};

#endif
