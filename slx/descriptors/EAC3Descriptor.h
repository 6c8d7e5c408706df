// The enhanced AC-3 descriptor (tag 0x7A): the AC-3 fields plus mixinfoexists (no byte) and
// three optional substream bytes.
#ifndef SLX_EAC3DESCRIPTOR_H
#define SLX_EAC3DESCRIPTOR_H

#include "slx/descriptors/AC3Descriptor.h"

class EAC3Descriptor : public AC3Descriptor {
public:
    enum : unsigned { TAG = 0x7A };
    explicit EAC3Descriptor(const Descriptor& d) : AC3Descriptor(d, TAG) {}

    bool mixInfoExists() const { return (byteAt(2) & MIX_INFO_EXISTS) != 0; }
    bool substream1(unsigned char& value) const { return getField(SUBSTREAM1, value); }
    bool substream2(unsigned char& value) const { return getField(SUBSTREAM2, value); }
    bool substream3(unsigned char& value) const { return getField(SUBSTREAM3, value); }
};

#endif
