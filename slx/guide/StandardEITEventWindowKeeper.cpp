#include "slx/guide/StandardEITEventWindowKeeper.h"

#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/guide/AnyEITEventWindowObserver.h"
#include "slx/guide/AnyEITTimerManager.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/EventWindow.h"

namespace {
ServiceIdentifier identifierOf(const Service& s) {
    return ServiceIdentifier(static_cast<unsigned>(s.onid()), static_cast<unsigned>(s.tsid()), s.id(), static_cast<unsigned>(s.nid()));
}
}  // namespace

StandardEITEventWindowKeeper::StandardEITEventWindowKeeper(AnyEITTimerManager& timers)
    : m_initialRange(DEFAULT_INITIAL_RANGE),
      m_serviceList(nullptr),
      m_timeKeeper(nullptr),
      m_timers(timers),
      m_initialised(false),
      m_userPrioritisedWindow(false),
      m_userServices(false),
      m_observers(),
      m_observerCount(0),
      m_dayLimit(8),
      m_country(CountryIF::OTHER) {}

bool StandardEITEventWindowKeeper::initialise(const ServiceList& serviceList, const AnyTimeKeeper& timeKeeper, unsigned dayLimit) {
    m_serviceList = &serviceList;
    m_timeKeeper = &timeKeeper;
    m_dayLimit = dayLimit;
    m_initialised = true;
    return true;
}

EITEventTimeRange StandardEITEventWindowKeeper::completeTimeWindow() const {
    EITEventTimeRange range;
    if (m_timeKeeper == nullptr || !m_timeKeeper->isBroadcastTimeKnown()) {
        range.makeInfinite();
        return range;
    }
    unsigned now = m_timeKeeper->getUTC(false).cTime32();
    return EITEventTimeRange(now, now - now % SECONDS_PER_DAY + m_dayLimit * SECONDS_PER_DAY);
}

void StandardEITEventWindowKeeper::notify() {
    for (unsigned i = 0; i < m_observerCount; ++i) m_observers[i]->prioritisedWindowChanged();
}

void StandardEITEventWindowKeeper::applyDefaultFullServices() {
    m_userServices = false;
    m_complete.clear();
    if (m_serviceList == nullptr) return;
    int index = 0;
    for (ServiceListConstIterator it = m_serviceList->begin(); it != m_serviceList->end(); ++it) {
        if (it.uiDeleted()) continue;
        ServiceIdentifier service = identifierOf(*it);
        if (m_complete.includes(service)) continue;
        m_complete.addService(service, index++);
    }
}

void StandardEITEventWindowKeeper::applyDefaultPrioritisedServices() {
    m_userPrioritisedWindow = false;
    m_prioritised.clear();
    m_prioritised.setSizeLimit(PRIORITISED_SERVICES);
    ServiceWindowConstIterator it = m_complete.iterator();
    for (unsigned n = 0; n < PRIORITISED_SERVICES && it.hasNext(); ++n) {
        const ServiceWindow::HashItem* item = it.next();
        m_prioritised.addService(item->service, item->index);
    }
}

bool StandardEITEventWindowKeeper::notifyServiceListChanged() {
    if (m_userServices || m_serviceList == nullptr) return false;
    ServiceWindowConstIterator window = m_complete.iterator();
    bool same = true;
    for (ServiceListConstIterator it = m_serviceList->begin(); it != m_serviceList->end() && same; ++it) {
        if (it.uiDeleted()) continue;
        const ServiceWindow::HashItem* item = window.next();
        same = item != nullptr && item->service.onid() == static_cast<unsigned short>(it->onid()) &&
               item->service.sid() == static_cast<unsigned short>(it->id()) &&
               item->service.tsid() == static_cast<unsigned short>(it->tsid());
    }
    if (same && !window.hasNext()) return false;
    applyDefaultFullServices();
    applyDefaultPrioritisedServices();
    notify();
    return true;
}

void StandardEITEventWindowKeeper::setUserServices(const ArrayOfInt& handles) {
    m_userServices = true;
    m_complete.clear();
    int index = 0;
    for (unsigned i = 0; i < handles.size(); ++i) {
        DIRU_DVBService dvb;
        if (m_serviceList == nullptr || !m_serviceList->lookupServiceInformation(handles[i], dvb)) continue;
        m_complete.addService(ServiceIdentifier(dvb), index++);
    }
    applyDefaultPrioritisedServices();
    notify();
}

void StandardEITEventWindowKeeper::clearUserServices() {
    if (!m_userServices) return;
    applyDefaultFullServices();
    applyDefaultPrioritisedServices();
    notify();
}

void StandardEITEventWindowKeeper::addPrioritisedService(const ServiceIdentifier& service) {
    int index = m_complete.serviceIndex(service);
    if (index < 0) return;
    bool present = m_prioritised.includes(service);
    m_prioritised.addService(service, index);
    if (!present) notify();
}

void StandardEITEventWindowKeeper::notifyServiceChanged(const ServiceIdentifier& service) {
    if (!m_userPrioritisedWindow) addPrioritisedService(service);
}

void StandardEITEventWindowKeeper::notifyNowNextEventsQueried(const ServiceIdentifier& service) {
    if (!m_userPrioritisedWindow) addPrioritisedService(service);
}

void StandardEITEventWindowKeeper::notifyScheduleEventsQueried(const ServiceIdentifier& service, const DateTime& start, unsigned seconds) {
    if (m_userPrioritisedWindow) return;
    m_prioritisedTime = EITEventTimeRange(start, seconds);
    addPrioritisedService(service);
    m_timers.setTimer(this, AnyEITTimerManager::WINDOW_TIMER, static_cast<int>(QUERY_MEMORY_MS));
}

void StandardEITEventWindowKeeper::timeout(int id) {
    if (id != AnyEITTimerManager::WINDOW_TIMER || m_userPrioritisedWindow) return;
    m_prioritisedTime.clear();
    notify();
}

void StandardEITEventWindowKeeper::setUserPrioritisedWindow(const EventWindow& window) {
    m_timers.cancelTimer(AnyEITTimerManager::WINDOW_TIMER);
    EITEventTimeRange range(window.startTime(), window.duration());
    bool rangeChanged = range != m_prioritisedTime;
    m_prioritisedTime = range;
    const ArrayOfInt& handles = window.services();
    bool rebuild = handles.size() != m_prioritised.size();
    if (!rebuild && !rangeChanged) {
        for (unsigned i = 0; i < handles.size() && !rebuild; ++i) {
            DIRU_DVBService dvb;
            rebuild = m_serviceList == nullptr || !m_serviceList->lookupServiceInformation(handles[i], dvb) ||
                      !m_prioritised.includes(ServiceIdentifier(dvb));
        }
    }
    if (rebuild) {
        m_prioritised.setSizeLimit(0);
        m_prioritised.clear();
        for (unsigned i = 0; i < handles.size(); ++i) {
            DIRU_DVBService dvb;
            if (m_serviceList == nullptr || !m_serviceList->lookupServiceInformation(handles[i], dvb)) continue;
            ServiceIdentifier service(dvb);
            int index = m_complete.serviceIndex(service);
            if (index >= 0) m_prioritised.addService(service, index);
        }
    }
    m_userPrioritisedWindow = true;
    if (rangeChanged || rebuild) notify();
}

void StandardEITEventWindowKeeper::clearUserPrioritisedWindow() {
    if (!m_userPrioritisedWindow) return;
    m_prioritisedTime.clear();
    m_timers.cancelTimer(AnyEITTimerManager::WINDOW_TIMER);
    applyDefaultPrioritisedServices();
    notify();
}

void StandardEITEventWindowKeeper::setPrioritisedInitialRange(unsigned seconds) {
    if (seconds == m_initialRange) return;
    m_initialRange = seconds;
    notify();
}

void StandardEITEventWindowKeeper::setCountry(CountryCode country) {
    m_country = country;
    m_complete.setCountry(country);
}

void StandardEITEventWindowKeeper::attach(AnyEITEventWindowObserver& observer) {
    for (unsigned i = 0; i < m_observerCount; ++i) {
        if (m_observers[i] == &observer) return;
    }
    if (m_observerCount < OBSERVERS) m_observers[m_observerCount++] = &observer;
}

void StandardEITEventWindowKeeper::detach(AnyEITEventWindowObserver& observer) {
    for (unsigned i = 0; i < m_observerCount; ++i) {
        if (m_observers[i] != &observer) continue;
        m_observers[i] = m_observers[--m_observerCount];
        m_observers[m_observerCount] = nullptr;
        return;
    }
}
