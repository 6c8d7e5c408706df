// StandardEITEventReplacementStrategy: a received event replaces the stored one when it is the
// full form of a basic event, in another language, of another version from the same kind of
// table (actual or other), or from an actual table over an other one; an event from an other
// table replaces an actual one only with another version and a later start.
#ifndef SLX_STANDARDEITEVENTREPLACEMENTSTRATEGY_H
#define SLX_STANDARDEITEVENTREPLACEMENTSTRATEGY_H

#include "slx/guide/AnyEITEventReplacementStrategy.h"

class StandardEITEventReplacementStrategy : public AnyEITEventReplacementStrategy {
public:
    bool initialise() override { return true; }
    bool isReplaceable(const EITEventRecord& stored, const EITEventKey& incoming, bool presentFollowing) const override;
};

#endif
