#include "slx/guide/StandardEITCacheFactory.h"

#include "slx/guide/RamEITNowNextEventBank.h"
#include "slx/guide/RamEITScheduleEventBank.h"
#include "slx/guide/StandardEITEventParseStrategy.h"
#include "slx/guide/StandardEITEventReplacementStrategy.h"
#include "slx/guide/StandardEITEventTrimStrategy.h"
#include "slx/guide/StandardEITEventWindowKeeper.h"
#include "slx/guide/NordigBarkerChannelFinder.h"
#include "slx/guide/StandardEITTuneStrategy.h"

#include <new>

AnyEITNowNextEventBank* StandardEITCacheFactory::createNowNextEventBank() { return new (std::nothrow) RamEITNowNextEventBank(); }
AnyEITScheduleEventBank* StandardEITCacheFactory::createScheduleEventBank() { return new (std::nothrow) RamEITScheduleEventBank(); }
AnyEITEventParseStrategy* StandardEITCacheFactory::createEventParseStrategy() { return new (std::nothrow) StandardEITEventParseStrategy(); }
AnyEITEventReplacementStrategy* StandardEITCacheFactory::createEventReplacementStrategy() {
    return new (std::nothrow) StandardEITEventReplacementStrategy();
}
AnyEITEventTrimStrategy* StandardEITCacheFactory::createEventTrimStrategy() { return new (std::nothrow) StandardEITEventTrimStrategy(m_timers); }
AnyEITEventWindowKeeper* StandardEITCacheFactory::createEventWindowKeeper() {
    return new (std::nothrow) StandardEITEventWindowKeeper(m_timers);
}
// The seeker is not used.
AnyEITTuneStrategy* StandardEITCacheFactory::createTunerController(AnyHomeMultiplexSeeker&, AnyEPGServiceProvider* provider) {
    NordigBarkerChannelFinder* finder = new (std::nothrow) NordigBarkerChannelFinder(m_nitHub);
    if (finder == nullptr) return nullptr;
    StandardEITTuneStrategy* strategy = new (std::nothrow) StandardEITTuneStrategy(m_timers, m_filter, finder, provider, m_serviceList, m_tuners);
    if (strategy == nullptr) delete finder;
    return strategy;
}

AnyEITCacheFactory* StandardEITCacheFactory::createEITCacheFactory(AnyEITTimerManager& timers, const AnyChannelAccessFilter& filter,
                                                                   const AnyNITHubAccessor& nitHub, const ServiceList& serviceList,
                                                                   const TunerCollection& tuners) {
    return new (std::nothrow) StandardEITCacheFactory(timers, filter, nitHub, serviceList, tuners);
}
