// The AC-3 descriptor (tag 0x6A): a flag byte (byte 2) saying which optional one-byte fields
// follow it, in the order component_type, bsid, mainid, asvc.
#ifndef SLX_AC3DESCRIPTOR_H
#define SLX_AC3DESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class AC3Descriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x6A };
    enum Flag : unsigned {
        COMPONENT_TYPE = 0x80,
        BSID = 0x40,
        MAINID = 0x20,
        ASVC = 0x10,
        MIX_INFO_EXISTS = 0x08,  // enhanced AC-3 only; carries no byte
        SUBSTREAM1 = 0x04,
        SUBSTREAM2 = 0x02,
        SUBSTREAM3 = 0x01
    };

    explicit AC3Descriptor(const Descriptor& d) : Descriptor(d) {}
    // The tag value is not used; the enhanced AC-3 view is built through this one.
    AC3Descriptor(const Descriptor& d, unsigned tag) : Descriptor(d) {}

    bool ac3Type(unsigned char& value) const { return getField(COMPONENT_TYPE, value); }
    bool bsid(unsigned char& value) const { return getField(BSID, value); }
    bool mainid(unsigned char& value) const { return getField(MAINID, value); }
    bool asvc(unsigned char& value) const { return getField(ASVC, value); }

protected:
    // The byte of an optional field: false (value unchanged) when its flag is clear or the byte
    // lies beyond the descriptor; else the byte after the flag byte and the bytes of the set
    // flags above it.
    bool getField(unsigned flag, unsigned char& value) const;
};

#endif
