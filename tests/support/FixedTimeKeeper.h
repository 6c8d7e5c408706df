// FixedTimeKeeper: a time keeper for the guide's tests, fuzzing and benchmark: the broadcast time
// is known or not, and is the given UTC second, as the test sets them; local time is UTC moved by
// the offset the test sets (0 unless set). Observers are not kept.
#ifndef TESTS_SUPPORT_FIXEDTIMEKEEPER_H
#define TESTS_SUPPORT_FIXEDTIMEKEEPER_H

#include "slx/acquisition/AnyTimeKeeper.h"

namespace testsupport {

class FixedTimeKeeper : public AnyTimeKeeper {
public:
    FixedTimeKeeper(bool timeKnown = false, unsigned utc = 0) : known(timeKnown), now(utc) {}

    void setCountry(CountryCode) override {}
    CountryCode getCountry() const override { return 4; }
    void setTimezone(Timezone) override {}
    void overrideOffsetFromUTC(bool) override {}
    void setOffsetFromUTC(int) override {}
    DateTime getLocal(bool) const override { return DateTime(unsigned(int(now) + offset)); }
    DateTime getUTC(bool) const override { return DateTime(now); }
    void convertUTCToLocal(DateTime& time, TimeConversionAmbiguity&) const override { time = DateTime(unsigned(int(time.cTime32()) + offset)); }
    void convertLocalToUTC(DateTime& time, TimeConversionStatus&, const TimeConversionAmbiguity&) const override {
        time = DateTime(unsigned(int(time.cTime32()) - offset));
    }
    bool isLocalTimeOffsetKnown() const override { return known; }
    bool isBroadcastTimeKnown() const override { return known; }
    bool isNvramTimeLoaded() const override { return false; }
    void setCurrentDateTime(const DateTime&) override {}
    void enableCurrentDateTimeAutoUpdate(bool) override {}
    bool isCurrentDateTimeAutoUpdateEnabled() const override { return true; }
    void attach(AnyTimeObserver&) override {}
    void detach(AnyTimeObserver&) override {}
    void attach(AnyTimeOffsetObserver&) override {}
    void detach(AnyTimeOffsetObserver&) override {}

    bool known;
    unsigned now;
    int offset = 0;  // local time minus UTC, in seconds
};

}  // namespace testsupport

#endif
