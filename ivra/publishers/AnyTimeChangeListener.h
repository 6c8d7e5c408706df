// AnyTimeChangeListener: what a listener of TimeChangePublisher receives. The broadcast time (UTC)
// and the local time offset (its sign, hours and minutes; an unknown offset comes as negative
// 0:00), passed on from the time keeper, to which the control task attaches it as time and time
// offset observer.
#ifndef IVRA_PUBLISHERS_ANYTIMECHANGELISTENER_H
#define IVRA_PUBLISHERS_ANYTIMECHANGELISTENER_H

#include "utilities/DateTime.h"

class AnyTimeChangeListener {
public:
    virtual ~AnyTimeChangeListener() {}
    virtual void setTime(DateTime time) = 0;
    virtual void setTimeOffset(bool negative, unsigned int hours, unsigned int minutes) = 0;
};

#endif
