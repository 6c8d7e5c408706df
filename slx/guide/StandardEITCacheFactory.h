// StandardEITCacheFactory: the EIT cache's parts of this system: banks in memory, the standard
// strategies and window keeper over the cache's timers, and the tune strategy with a NorDig
// barker channel finder over the NIT hub's tables.
#ifndef SLX_STANDARDEITCACHEFACTORY_H
#define SLX_STANDARDEITCACHEFACTORY_H

#include "slx/guide/AnyEITCacheFactory.h"

class AnyChannelAccessFilter;
class AnyEITTimerManager;
class AnyNITHubAccessor;
class ServiceList;
class TunerCollection;

class StandardEITCacheFactory : public AnyEITCacheFactory {
public:
    StandardEITCacheFactory(AnyEITTimerManager& timers, const AnyChannelAccessFilter& filter, const AnyNITHubAccessor& nitHub,
                            const ServiceList& serviceList, const TunerCollection& tuners)
        : m_timers(timers), m_filter(filter), m_nitHub(nitHub), m_serviceList(serviceList), m_tuners(tuners) {}

    AnyEITNowNextEventBank* createNowNextEventBank() override;
    AnyEITScheduleEventBank* createScheduleEventBank() override;
    AnyEITEventParseStrategy* createEventParseStrategy() override;
    AnyEITEventReplacementStrategy* createEventReplacementStrategy() override;
    AnyEITEventTrimStrategy* createEventTrimStrategy() override;
    AnyEITEventWindowKeeper* createEventWindowKeeper() override;
    AnyEITTuneStrategy* createTunerController(AnyHomeMultiplexSeeker& seeker, AnyEPGServiceProvider* provider) override;

    static AnyEITCacheFactory* createEITCacheFactory(AnyEITTimerManager& timers, const AnyChannelAccessFilter& filter, const AnyNITHubAccessor& nitHub,
                                                     const ServiceList& serviceList, const TunerCollection& tuners);

private:
    AnyEITTimerManager& m_timers;
    const AnyChannelAccessFilter& m_filter;
    const AnyNITHubAccessor& m_nitHub;
    const ServiceList& m_serviceList;
    const TunerCollection& m_tuners;
};

#endif
