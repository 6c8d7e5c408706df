// SDTEntry: the SDT and BAT hub's cache record of one SDT (see CachedTableEntry). Its sections
// count as current for 4 s (SDT actual) or 20 s (SDT other) after they last arrived.
#ifndef SLX_SDTENTRY_H
#define SLX_SDTENTRY_H

#include "slx/acquisition/CachedTableEntry.h"
#include "slx/tables/SDT.h"
#include "utilities/TypedArray.h"

class SDTEntry : public CachedTableEntry<CountedPointerOfSDT> {
public:
    enum : unsigned { ACTUAL_MAX_AGE_MS = 4000, OTHER_MAX_AGE_MS = 20000 };

    void setSDT(const TransportStreamAddress& address, const CountedPointerOfSDT& sdt) { set(address, sdt); }
    const CountedPointerOfSDT& sdt() const { return table(); }
    void maintainTimestamps(unsigned now) { maintain(maxAge(), now); }
    bool isCurrent(unsigned now) const { return current(maxAge(), now); }

private:
    unsigned maxAge() const {
        return !sdt().isNull() && sdt()->address().tid() == SDT::ACTUAL_TABLE_ID ? ACTUAL_MAX_AGE_MS : OTHER_MAX_AGE_MS;
    }
};

QUOLT_DECLARE_ARRAY(ArrayOfSDTEntry, SDTEntry);

#endif
