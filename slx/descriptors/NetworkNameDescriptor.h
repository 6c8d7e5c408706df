// The network name descriptor (tag 0x40): the network's name in DVB text.
#ifndef SLX_NETWORKNAMEDESCRIPTOR_H
#define SLX_NETWORKNAMEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/UString.h"

class NetworkNameDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x40 };
    explicit NetworkNameDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The name decoded to UTF-8 (long form).
    UString networkName() const;
};

#endif
