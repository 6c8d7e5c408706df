// AnyEITEventReplacementStrategy: whether a received event may replace the stored one in its
// slot or time.
#ifndef SLX_ANYEITEVENTREPLACEMENTSTRATEGY_H
#define SLX_ANYEITEVENTREPLACEMENTSTRATEGY_H

#include "slx/guide/EITEventRecord.h"

class AnyEITEventReplacementStrategy {
public:
    virtual bool initialise() = 0;
    virtual bool isReplaceable(const EITEventRecord& stored, const EITEventKey& incoming, bool presentFollowing) const = 0;
    virtual ~AnyEITEventReplacementStrategy() {}
};

#endif
