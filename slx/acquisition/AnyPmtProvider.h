// AnyPmtProvider: the cached PMT of a programme on a tuner, for components that know only the
// tuner index and the programme number.
#ifndef SLX_ANYPMTPROVIDER_H
#define SLX_ANYPMTPROVIDER_H

#include "slx/tables/PMT.h"

class AnyPmtProvider {
public:
    virtual CountedPointerOfPMT getPmt(int tunerIndex, unsigned programme) const = 0;
    virtual ~AnyPmtProvider() {}
};

#endif
