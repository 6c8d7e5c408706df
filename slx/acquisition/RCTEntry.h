// RCTEntry: an RCT hub's record of one related content table: the multiplex it was received on,
// a counted reference to it and whether the hub is validating it.
#ifndef SLX_RCTENTRY_H
#define SLX_RCTENTRY_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/tables/RCT.h"
#include "utilities/TypedArray.h"

struct RCTEntry {
    TransportStreamAddress address;
    CountedPointerOfRCT rct;  // null in a new entry
    bool validating = false;
};

QUOLT_DECLARE_ARRAY(ArrayOfRCTEntry, RCTEntry);

#endif
