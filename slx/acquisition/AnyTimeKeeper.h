// AnyTimeKeeper: the broadcast time as the middleware's users ask the time keeper for it: whether
// a TDT or TOT has given the time yet, and the current UTC time.
#ifndef SLX_ANYTIMEKEEPER_H
#define SLX_ANYTIMEKEEPER_H

#include "utilities/DateTime.h"

class AnyTimeKeeper {
public:
    virtual ~AnyTimeKeeper() {}
    // True once the broadcast has given the time.
    virtual bool isBroadcastTimeKnown() const = 0;
    // The current UTC time; local adds the local time offset.
    virtual DateTime getUTC(bool local) const = 0;
};

#endif
