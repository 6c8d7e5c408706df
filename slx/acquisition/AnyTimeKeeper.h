// AnyTimeKeeper: the receiver's time as the control API, the guide, the service list and others
// ask the time keeper for it: UTC and local time, conversions across an announced offset change,
// the country and region whose offsets apply, a user's own offset and time, and the observers of
// time and offset changes.
#ifndef SLX_ANYTIMEKEEPER_H
#define SLX_ANYTIMEKEEPER_H

#include "slx/acquisition/TimeConversion.h"
#include "slx/core/CountryIF.h"
#include "utilities/DateTime.h"

class AnyTimeObserver;
class AnyTimeOffsetObserver;

class AnyTimeKeeper {
public:
    virtual void setCountry(CountryCode country) = 0;
    virtual CountryCode getCountry() const = 0;
    virtual void setTimezone(Timezone timezone) = 0;
    virtual void overrideOffsetFromUTC(bool on) = 0;
    // A signed BCD offset hhmmss (+0x010000 one hour ahead of UTC).
    virtual void setOffsetFromUTC(int offset) = 0;
    // The current time; useStored gives the last stored UTC while broadcast time is not known.
    virtual DateTime getLocal(bool useStored) const = 0;
    virtual DateTime getUTC(bool useStored) const = 0;
    virtual void convertUTCToLocal(DateTime& time, TimeConversionAmbiguity& ambiguity) const = 0;
    virtual void convertLocalToUTC(DateTime& time, TimeConversionStatus& status, const TimeConversionAmbiguity& ambiguity) const = 0;
    virtual bool isLocalTimeOffsetKnown() const = 0;
    // True once the broadcast has given the time.
    virtual bool isBroadcastTimeKnown() const = 0;
    virtual bool isNvramTimeLoaded() const = 0;
    // A time the user sets: it sets the clock and marks broadcast time as not known.
    virtual void setCurrentDateTime(const DateTime& time) = 0;
    virtual void enableCurrentDateTimeAutoUpdate(bool enabled) = 0;
    virtual bool isCurrentDateTimeAutoUpdateEnabled() const = 0;
    // One observer of each kind; a second attach is ignored.
    virtual void attach(AnyTimeObserver& observer) = 0;
    virtual void detach(AnyTimeObserver& observer) = 0;
    virtual void attach(AnyTimeOffsetObserver& observer) = 0;
    virtual void detach(AnyTimeOffsetObserver& observer) = 0;
    virtual ~AnyTimeKeeper() {}
};

#endif
