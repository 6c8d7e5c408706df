// The private data specifier descriptor (tag 0x5F): the owner of the private descriptors that
// follow it in a loop.
// Class PrivateDataSpecifierDescriptor.
#ifndef SLX_PRIVATEDATADESCRIPTOR_H
#define SLX_PRIVATEDATADESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class PrivateDataSpecifierDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x5F };
    explicit PrivateDataSpecifierDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The 32-bit private_data_specifier (bytes 2-5); 0 for a descriptor too short to hold it,
    // which then matches no specifier but the wildcard 0.
    unsigned value() const;
};

#endif
