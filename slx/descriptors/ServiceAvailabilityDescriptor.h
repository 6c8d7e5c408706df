// The service availability descriptor (tag 0x72): whether a service is available (flag 1) or
// not (flag 0) in the listed cells; the opposite holds for every other cell.
#ifndef SLX_SERVICEAVAILABILITYDESCRIPTOR_H
#define SLX_SERVICEAVAILABILITYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class ServiceAvailabilityDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x72 };
    explicit ServiceAvailabilityDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned availability() const { return byteAt(2) >> 7; }
    unsigned numberOfCells() const { return entryCount(3, 2); }
    unsigned cellIdentifier(unsigned i) const { return uint16At(3 + 2 * i); }
    // availability() for a listed cell, its opposite for any other.
    unsigned serviceAvailableInCell(unsigned cell) const;
};

#endif
