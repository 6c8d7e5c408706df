#include "slx/descriptors/PrivateDataDescriptor.h"

unsigned PrivateDataSpecifierDescriptor::value() const {
    BitReader r = readerFrom(2);
    unsigned v = r.getUInt32();
    return r.error() ? 0u : v;
}
