// AnyEITEventTrimStrategy: keeps the EIT cache within its memory limit, and says in which form a
// new event is wanted.
#ifndef SLX_ANYEITEVENTTRIMSTRATEGY_H
#define SLX_ANYEITEVENTTRIMSTRATEGY_H

#include "slx/guide/EITEventKey.h"
#include "slx/guide/ServiceIdentifier.h"

class AnyEITEventParseStrategy;
class AnyEITEventWindowServer;
class AnyEITNowNextEventBank;
class AnyEITScheduleEventBank;

class AnyEITEventTrimStrategy {
public:
    virtual bool initialise(AnyEITNowNextEventBank& nowNext, AnyEITScheduleEventBank& schedule, const AnyEITEventParseStrategy& parse,
                            AnyEITEventWindowServer& windows, unsigned memoryLimit) = 0;
    virtual bool changeMemoryLimit(unsigned bytes) = 0;
    // Makes room for bytes more; false when it cannot (the event is then dropped).
    virtual bool trim(unsigned bytesNeeded) = 0;
    virtual void notifyCacheCleared() = 0;
    virtual EventState queryEventRequired(const EITEventKey& key, const ServiceIdentifier& service, bool presentFollowing) = 0;
    virtual ~AnyEITEventTrimStrategy() {}
};

#endif
