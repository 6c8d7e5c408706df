#include "slx/descriptors/LocalTimeOffsetDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

UString LocalTimeOffsetDescriptor::countryCode(unsigned i) const {
    quolt::String bytes = DescriptorText::raw(*this, 2 + ENTRY_LENGTH * i, 3);
    return UString(bytes.charArray(), bytes.length());
}

unsigned LocalTimeOffsetDescriptor::timeOfChange(unsigned i) const {
    unsigned offset = 10 + ENTRY_LENGTH * i;
    if (!holds(offset, 3)) return 0;
    BitReader r = readerFrom(offset);
    return r.getUInt24();
}
