// The HD simulcast logical channel descriptor (private tag 0x88): the channel numbers a
// receiver that shows high definition gives to services, 4 bytes per service: service_id,
// visible_service_flag (bit 7 of the third byte) and a 10-bit number.
#ifndef SLX_HDSIMULCASTLOGICALCHANNELDESCRIPTOR_H
#define SLX_HDSIMULCASTLOGICALCHANNELDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class HDSimulcastLogicalChannelDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x88 };
    explicit HDSimulcastLogicalChannelDescriptor(const Descriptor& d) : Descriptor(d) {}

    // (length() - 2) / 4 when the descriptor holds more than 3 payload bytes, else 0.
    unsigned numberOfServices() const { return length() > 5 ? entryCount(2, 4) : 0u; }
    unsigned serviceID(unsigned i) const { return uint16At(2 + 4 * i); }
    unsigned visibleServiceFlag(unsigned i) const { return byteAt(4 + 4 * i) >> 7; }
    unsigned logicalChannelNumber(unsigned i) const { return uint16At(4 + 4 * i) & 0x03FFu; }
};

#endif
