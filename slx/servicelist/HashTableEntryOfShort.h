// HashTableEntryOfShort: one entry of the service list's handle index: a service handle and the
// position of its entry. A position not below the number of entries counts as absent.
#ifndef SLX_HASHTABLEENTRYOFSHORT_H
#define SLX_HASHTABLEENTRYOFSHORT_H

#include "utilities/TypedArray.h"

struct HashTableEntryOfShort {
    int handle;
    short position;
};

QUOLT_DECLARE_ARRAY(ArrayOfHashTableEntryOfShort, HashTableEntryOfShort);

#endif
