#include "slx/descriptors/FrequencyListDescriptor.h"

unsigned FrequencyListDescriptor::centreFrequency(unsigned i) const {
    unsigned offset = 3 + 4 * i;
    if (!holds(offset, 4)) return 0;
    BitReader r = readerFrom(offset);
    return r.getUInt32();
}
