// AnyTimeOffsetObserver: told of each new local time offset: its sign and its hours and minutes
// (an unknown offset is reported as negative 0:00). Called with the clock's lock held: an
// observer calls none of the clock's setters.
#ifndef SLX_ANYTIMEOFFSETOBSERVER_H
#define SLX_ANYTIMEOFFSETOBSERVER_H

class AnyTimeOffsetObserver {
public:
    virtual void setTimeOffset(bool negative, unsigned hours, unsigned minutes) = 0;
    virtual ~AnyTimeOffsetObserver() {}
};

#endif
