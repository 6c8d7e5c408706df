/*
 * Turns raw delivery fields into plain units, with -1 for codes that have no value here.
 */
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"

unsigned TerrestrialDeliveryDescriptor::centreFrequency() const {
    BitReader r = readerFrom(2);
    return r.getUInt32();
}

int TerrestrialDeliveryDescriptor::bandwidthHz() const {
    static const int HZ[3] = {8000000, 7000000, 6000000};
    unsigned code = bandwidth();
    // The code is 3 bits wide, so 4 to 7 and 3 must stay off the table.
    return code < 3 ? HZ[code] : -1;
}

int TerrestrialDeliveryDescriptor::transmissionModeK() const {
    switch (transmissionMode()) {
        case 0:
            return 2;
        case 1:
            return 8;
        default:
            return -1;
    }
}
