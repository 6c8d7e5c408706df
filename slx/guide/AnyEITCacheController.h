// AnyEITCacheController: how the control task steers the EIT cache: settings and limits,
// background tuning, the services and window to keep, the country and the event languages.
#ifndef SLX_ANYEITCACHECONTROLLER_H
#define SLX_ANYEITCACHECONTROLLER_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/core/CountryIF.h"
#include "slx/guide/EventCacheSettings.h"
#include "utilities/BasicArrays.h"

class EventWindow;

class AnyEITCacheController {
public:
    virtual bool applySettings(const EventCacheSettings& settings) = 0;
    virtual void setCacheMemoryLimit(unsigned bytes) = 0;
    virtual void setCacheDayLimit(unsigned days) = 0;
    // Background tuning is allowed while nothing else uses the tuner.
    virtual void setTuningAllowed(bool allowed, int tuner) = 0;
    virtual void setTunerToUse(int tuner) = 0;
    virtual void serviceListChanged() = 0;
    virtual void setUserServices(const ArrayOfInt& serviceHandles) = 0;
    virtual void setUserPrioritisedWindow(const EventWindow& window) = 0;
    virtual void clearUserPrioritisedWindow() = 0;
    virtual void serviceChanged(int serviceHandle) = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual void setEventLanguages(const ArrayOfLanguageCode& languages) = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual ~AnyEITCacheController() {}
};

#endif
