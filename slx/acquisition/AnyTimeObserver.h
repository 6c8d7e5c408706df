// AnyTimeObserver: told by the time keeper of each time it sets the clock to (UTC).
#ifndef SLX_ANYTIMEOBSERVER_H
#define SLX_ANYTIMEOBSERVER_H

#include "utilities/DateTime.h"

class AnyTimeObserver {
public:
    virtual void setTime(DateTime time) = 0;
    virtual ~AnyTimeObserver() {}
};

#endif
