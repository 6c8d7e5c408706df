// The service list descriptor (tag 0x41): the services of a multiplex, 3 bytes each:
// service_id and service_type.
#ifndef SLX_SERVICELISTDESCRIPTOR_H
#define SLX_SERVICELISTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class ServiceListDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x41 };
    explicit ServiceListDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfServices() const { return entryCount(2, 3); }
    unsigned serviceId(unsigned i) const { return uint16At(2 + 3 * i); }
    unsigned serviceType(unsigned i) const { return byteAt(4 + 3 * i); }
};

#endif
