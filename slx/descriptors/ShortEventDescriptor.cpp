#include "slx/descriptors/ShortEventDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

quolt::String ShortEventDescriptor::name() const {
    return DescriptorText::raw(*this, 6, byteAt(5));
}

quolt::String ShortEventDescriptor::text() const {
    unsigned nameLength = byteAt(5);
    return DescriptorText::raw(*this, 7 + nameLength, byteAt(6 + nameLength));
}
