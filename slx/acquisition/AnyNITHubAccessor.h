// AnyNITHubAccessor: the NITs the NIT hub has published.
#ifndef SLX_ANYNITHUBACCESSOR_H
#define SLX_ANYNITHUBACCESSOR_H

#include "slx/acquisition/NITEntry.h"

class AnyNITHubAccessor {
public:
    // Clears the array and appends a copy of every published entry, in cache order.
    virtual void getNITs(ArrayOfNITEntry& entries) const = 0;
    virtual ~AnyNITHubAccessor() {}
};

#endif
