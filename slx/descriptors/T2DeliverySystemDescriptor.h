// The T2 delivery system descriptor (extension descriptor 0x7F/0x04): the physical layer pipe
// and T2 system of a DVB-T2 multiplex and, without time-frequency slicing, its first centre
// frequency (units of 10 Hz). A descriptor of descriptor_length 4 carries only the PLP and
// the system id.
#ifndef SLX_T2DELIVERYSYSTEMDESCRIPTOR_H
#define SLX_T2DELIVERYSYSTEMDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class T2DeliverySystemDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x04 };
    explicit T2DeliverySystemDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned plpId() const { return byteAt(3); }
    unsigned t2SystemId() const { return uint16At(4); }
    // tfs_flag; meaningful only when descriptor_length is above 4.
    unsigned tfsFlag() const { return byteAt(7) & 0x01u; }
    // The first centre frequency; 0 when the descriptor is shorter than 14 bytes or uses
    // time-frequency slicing.
    unsigned centreFrequency() const;
};

#endif
