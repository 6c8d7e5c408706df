// The AAC descriptor (tag 0x7C): profile and level, and an optional AAC type.
#ifndef SLX_AACDESCRIPTOR_H
#define SLX_AACDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class AACDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7C };
    explicit AACDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned getProfileAndLevel() const { return byteAt(2); }
    // AAC_type (byte 4) when AAC_type_flag (bit 7 of byte 3) is set and the byte is there;
    // false with value unchanged otherwise.
    bool aacType(unsigned char& value) const {
        if ((byteAt(3) & 0x80u) == 0 || !holds(4, 1)) return false;
        value = static_cast<unsigned char>(byteAt(4));
        return true;
    }
};

#endif
