// The service relocated descriptor (extension descriptor 0x7F/0x0B): where a service was
// before it moved (old original network, transport stream and service ids).
#ifndef SLX_SERVICERELOCATEDDESCRIPTOR_H
#define SLX_SERVICERELOCATEDDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class ServiceRelocatedDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x0B };
    explicit ServiceRelocatedDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned old_originalNetworkId() const { return uint16At(3); }
    unsigned old_transportStreamId() const { return uint16At(5); }
    unsigned old_serviceId() const { return uint16At(7); }
};

#endif
