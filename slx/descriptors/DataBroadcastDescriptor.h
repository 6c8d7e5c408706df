// The data broadcast descriptor (tag 0x64): the data_broadcast_id of a data service.
#ifndef SLX_DATABROADCASTDESCRIPTOR_H
#define SLX_DATABROADCASTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class DataBroadcastDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x64 };
    explicit DataBroadcastDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned id() const { return uint16At(2); }
};

#endif
