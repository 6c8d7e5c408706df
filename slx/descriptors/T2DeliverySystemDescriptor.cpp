#include "slx/descriptors/T2DeliverySystemDescriptor.h"

unsigned T2DeliverySystemDescriptor::centreFrequency() const {
    if (length() < 14 || tfsFlag() != 0) return 0;
    BitReader r = readerFrom(10);
    return r.getUInt32();
}
