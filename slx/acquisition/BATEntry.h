// The SDT and BAT hub's cache record of one BAT: the multiplex it was received on, a counted
// reference to the table, and whether the hub is still validating it.
#ifndef SLX_BATENTRY_H
#define SLX_BATENTRY_H

#include "slx/tables/BAT.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/TypedArray.h"

struct BATEntry {
    TransportStreamAddress address;
    CountedPointerOfBAT bat;  // null in a new entry
    bool validating = false;
};

// Copying an entry copies the address and the flag and adds a reference to the BAT.
QUOLT_DECLARE_ARRAY(ArrayOfBATEntry, BATEntry);

#endif
