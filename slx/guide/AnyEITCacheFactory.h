// AnyEITCacheFactory: makes the exchangeable parts of the EIT cache.
#ifndef SLX_ANYEITCACHEFACTORY_H
#define SLX_ANYEITCACHEFACTORY_H

class AnyEITEventParseStrategy;
class AnyEITEventReplacementStrategy;
class AnyEITEventTrimStrategy;
class AnyEITEventWindowKeeper;
class AnyEITNowNextEventBank;
class AnyEITScheduleEventBank;
class AnyEITTuneStrategy;
class AnyEPGServiceProvider;
class AnyHomeMultiplexSeeker;

class AnyEITCacheFactory {
public:
    virtual AnyEITNowNextEventBank* createNowNextEventBank() = 0;
    virtual AnyEITScheduleEventBank* createScheduleEventBank() = 0;
    virtual AnyEITEventParseStrategy* createEventParseStrategy() = 0;
    virtual AnyEITEventReplacementStrategy* createEventReplacementStrategy() = 0;
    virtual AnyEITEventTrimStrategy* createEventTrimStrategy() = 0;
    virtual AnyEITEventWindowKeeper* createEventWindowKeeper() = 0;
    virtual AnyEITTuneStrategy* createTunerController(AnyHomeMultiplexSeeker& seeker, AnyEPGServiceProvider* provider) = 0;
    virtual ~AnyEITCacheFactory() {}
};

#endif
