// NITEntry: the NIT hub's cache record of one network's NIT (see CachedTableEntry); its sections
// count as current for 20 s after they last arrived.
#ifndef SLX_NITENTRY_H
#define SLX_NITENTRY_H

#include "slx/acquisition/CachedTableEntry.h"
#include "slx/tables/NIT.h"
#include "utilities/TypedArray.h"

class NITEntry : public CachedTableEntry<CountedPointerOfNIT> {
public:
    enum : unsigned { MAX_AGE_MS = 20000 };

    void setNIT(const TransportStreamAddress& address, const CountedPointerOfNIT& nit) { set(address, nit); }
    const CountedPointerOfNIT& nit() const { return table(); }
    void maintainTimestamps(unsigned now) { maintain(MAX_AGE_MS, now); }
    bool isCurrent(unsigned now) const { return current(MAX_AGE_MS, now); }
};

QUOLT_DECLARE_ARRAY(ArrayOfNITEntry, NITEntry);

#endif
