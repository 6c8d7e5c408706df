// The content protection descriptor (tag 0xB9, SDT service loop): analogue copy protection and
// the CGMS-A bits.
#ifndef SLX_CONTENTPROTECTIONDESCRIPTOR_H
#define SLX_CONTENTPROTECTIONDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class ContentProtectionDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0xB9 };
    explicit ContentProtectionDescriptor(const Descriptor& d) : Descriptor(d) {}

    bool macrovisionFlag() const { return (byteAt(2) & 0x80u) != 0; }
    unsigned cgmsaBits() const { return (byteAt(2) >> 5) & 0x03u; }
};

#endif
