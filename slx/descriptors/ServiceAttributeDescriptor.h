// The service attribute descriptor (private tag 0x86, read in the scope of the UK private data
// specifier 0x233A): per service, whether it may be selected by number and whether it is shown
// in lists; 3 bytes each: service_id, then the two flags in bits 1 and 0.
#ifndef SLX_SERVICEATTRIBUTEDESCRIPTOR_H
#define SLX_SERVICEATTRIBUTEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class ServiceAttributeDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x86 };
    explicit ServiceAttributeDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfServices() const { return entryCount(2, 3); }
    unsigned serviceID(unsigned i) const { return uint16At(2 + 3 * i); }
    unsigned numericSelectionFlag(unsigned i) const { return (byteAt(4 + 3 * i) >> 1) & 0x01u; }
    unsigned visibleServiceFlag(unsigned i) const { return byteAt(4 + 3 * i) & 0x01u; }
};

#endif
