#include "slx/descriptors/ServiceAvailabilityDescriptor.h"

unsigned ServiceAvailabilityDescriptor::serviceAvailableInCell(unsigned cell) const {
    for (unsigned i = 0; i < numberOfCells(); ++i) {
        if (cellIdentifier(i) == cell) return availability();
    }
    return availability() ^ 1u;
}
