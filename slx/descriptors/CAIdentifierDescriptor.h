// The CA identifier descriptor (tag 0x53): the conditional-access systems a service uses.
#ifndef SLX_CAIDENTIFIERDESCRIPTOR_H
#define SLX_CAIDENTIFIERDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class CAIdentifierDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x53 };
    explicit CAIdentifierDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfSystemIds() const { return entryCount(2, 2); }
    // CA_system_id n (0 beyond the descriptor).
    unsigned systemId(unsigned n) const { return uint16At(2 + 2 * n); }
};

#endif
