// The frequency list descriptor (tag 0x62): the coding type (1 satellite, 2 cable, 3
// terrestrial) and the other frequencies a multiplex is broadcast on, raw 32-bit values (for
// terrestrial lists in units of 10 Hz).
#ifndef SLX_FREQUENCYLISTDESCRIPTOR_H
#define SLX_FREQUENCYLISTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class FrequencyListDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x62, SATELLITE = 1, CABLE = 2, TERRESTRIAL = 3 };
    explicit FrequencyListDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned codingType() const { return byteAt(2) & 0x03u; }
    // (length() - 3) >> 2 with sign: -1 for a descriptor without its coding byte; callers loop
    // while the index is below it.
    int numberOfFrequencies() const { return (static_cast<int>(length()) - 3) >> 2; }
    unsigned centreFrequency(unsigned i) const;
};

#endif
