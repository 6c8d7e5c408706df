// AnyEITTuneStrategy: sends a tuner the viewer does not use to other multiplexes to collect
// their events. Called under the EIT cache mutex.
#ifndef SLX_ANYEITTUNESTRATEGY_H
#define SLX_ANYEITTUNESTRATEGY_H

#include "slx/core/CountryIF.h"
#include "slx/guide/EITEventTimeRange.h"
#include "slx/guide/ServiceIdentifier.h"

class AnyEITEventWindowServer;
class AnyEITNowNextEventBank;
class AnyEITScheduleEventBank;

class AnyEITTuneStrategy {
public:
    // The banks are only read (the schedule bank's look-up is not const).
    virtual bool initialise(AnyEITEventWindowServer& windows, const AnyEITNowNextEventBank& nowNext,
                            AnyEITScheduleEventBank& schedule) = 0;
    virtual bool startTuning(int tunerIndex) = 0;
    virtual bool stopTuning() = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual void setFullBandSearchRequest(bool on) = 0;
    // Each event the section handler stores.
    virtual void eventReceived(const ServiceIdentifier& service, const EITEventTimeRange& range, bool presentFollowing) = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual ~AnyEITTuneStrategy() {}
};

#endif
