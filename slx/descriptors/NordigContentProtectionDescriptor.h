// The NorDig content protection descriptor (tag 0xA0, programme loop of the PMT).
#ifndef SLX_NORDIGCONTENTPROTECTIONDESCRIPTOR_H
#define SLX_NORDIGCONTENTPROTECTIONDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class NordigContentProtectionDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0xA0 };
    explicit NordigContentProtectionDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned contentProtectionLevel() const { return byteAt(2); }
};

#endif
