// StandardEITEventWindowKeeper: the services and times the EIT cache keeps and favours. The
// complete window is the service list (services deleted in the UI left out), or the user
// services; its dense indexes address the event banks. The prioritised window is its first 12
// services, moved along by the viewer's service changes and guide queries, or the user's window.
// The prioritised time window is the span of the viewer's last schedule query (forgotten 10
// minutes later, timer 1), or the user's. Observers hear of every prioritised window change.
#ifndef SLX_STANDARDEITEVENTWINDOWKEEPER_H
#define SLX_STANDARDEITEVENTWINDOWKEEPER_H

#include "slx/guide/AnyEITEventWindowKeeper.h"
#include "slx/guide/AnyEITEventWindowServer.h"
#include "slx/guide/AnyEITTimeoutHandler.h"

class AnyEITTimerManager;

class StandardEITEventWindowKeeper : public AnyEITEventWindowKeeper, public AnyEITEventWindowServer, public AnyEITTimeoutHandler {
public:
    enum : unsigned {
        PRIORITISED_SERVICES = 12,
        OBSERVERS = 16,
        DEFAULT_INITIAL_RANGE = 86400,
        QUERY_MEMORY_MS = 600000,
        SECONDS_PER_DAY = 86400
    };

    explicit StandardEITEventWindowKeeper(AnyEITTimerManager& timers);

    bool initialise(const ServiceList& serviceList, const AnyTimeKeeper& timeKeeper, unsigned dayLimit) override;
    void setDayLimit(unsigned days) override { m_dayLimit = days; }
    void setUserServices(const ArrayOfInt& serviceHandles) override;
    void clearUserServices() override;
    void setUserPrioritisedWindow(const EventWindow& window) override;
    void clearUserPrioritisedWindow() override;
    void setPrioritisedInitialRange(unsigned seconds) override;
    bool notifyServiceListChanged() override;
    void notifyServiceChanged(const ServiceIdentifier& service) override;
    void notifyScheduleEventsQueried(const ServiceIdentifier& service, const DateTime& start, unsigned seconds) override;
    void notifyNowNextEventsQueried(const ServiceIdentifier& service) override;
    AnyEITEventWindowServer& server() override { return *this; }
    void setCountry(CountryCode country) override;

    const ServiceWindow& prioritisedServiceWindow() const override { return m_prioritised; }
    const ServiceWindow& completeServiceWindow() const override { return m_complete; }
    EITEventTimeRange prioritisedTimeWindow() const override { return m_prioritisedTime; }
    EITEventTimeRange completeTimeWindow() const override;
    unsigned prioritisedInitialRange() const override { return m_initialRange; }
    void attach(AnyEITEventWindowObserver& observer) override;
    void detach(AnyEITEventWindowObserver& observer) override;

    void timeout(int id) override;

    unsigned dayLimit() const { return m_dayLimit; }

private:
    void applyDefaultFullServices();
    void applyDefaultPrioritisedServices();
    void addPrioritisedService(const ServiceIdentifier& service);
    void notify();

    EITEventTimeRange m_prioritisedTime;
    unsigned m_initialRange;
    ServiceWindow m_complete;
    ServiceWindow m_prioritised;
    const ServiceList* m_serviceList;
    const AnyTimeKeeper* m_timeKeeper;
    AnyEITTimerManager& m_timers;
    bool m_initialised;
    bool m_userPrioritisedWindow;
    bool m_userServices;
    AnyEITEventWindowObserver* m_observers[OBSERVERS];
    unsigned m_observerCount;
    unsigned m_dayLimit;
    CountryCode m_country;
};

#endif
