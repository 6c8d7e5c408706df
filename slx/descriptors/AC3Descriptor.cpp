#include "slx/descriptors/AC3Descriptor.h"

bool AC3Descriptor::getField(unsigned flag, unsigned char& value) const {
    unsigned flags = byteAt(2);
    if ((flags & flag) == 0 || !holds(2, 1)) return false;
    unsigned position = 3;
    for (unsigned above = 0x80; above > flag; above >>= 1) {
        if (above != MIX_INFO_EXISTS && (flags & above) != 0) ++position;
    }
    if (!holds(position, 1)) return false;
    value = static_cast<unsigned char>(byteAt(position));
    return true;
}
