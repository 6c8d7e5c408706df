// PMTEntry: what a PMT hub's look-ups hand out for a programme: its cached PMT (null when none),
// the programme number and the state of the cache entry.
#ifndef SLX_PMTENTRY_H
#define SLX_PMTENTRY_H

#include "slx/tables/PMT.h"
#include "utilities/TypedArray.h"

struct PMTEntry {
    // The states of a cache entry (PMTHub::PMTState).
    enum State { CURRENT = 0, MISSING = 1, UNKNOWN = 2 };

    PMTEntry() : programme(0), state(UNKNOWN) {}

    CountedPointerOfPMT pmt;
    unsigned programme;
    State state;
};

QUOLT_DECLARE_ARRAY(ArrayOfPMTEntry, PMTEntry);

#endif
