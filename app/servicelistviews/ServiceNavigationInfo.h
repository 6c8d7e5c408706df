// ServiceNavigationInfo: one tuner's navigation record: the service asked for, the one watched
// before it, the last one the viewer was authorised for (and whether the event playing on it
// was), and whether a service is selected. Indexes are service-list indexes, -1 for none.
//
// Used on the UI thread.
#ifndef APP_SERVICELISTVIEWS_SERVICENAVIGATIONINFO_H
#define APP_SERVICELISTVIEWS_SERVICENAVIGATIONINFO_H

class ServiceNavigationInfo {
public:
    // The requested service is also the last authorised one; nothing is selected yet.
    void initialise(int requested, int previous, int tuner);
    // Takes the other record's services and states (the tuner stays).
    void copyDetails(const ServiceNavigationInfo& other);

    int getTunerId() const { return m_tuner; }
    int getLastAuthorisedUIService() const { return m_lastAuthorised; }
    // The viewer was authorised for a service (and, with eventAuthorised, for the event on it).
    void setLastAuthorisedUIService(int service, bool eventAuthorised);
    bool isEventPlayingAuthorised() const { return m_eventAuthorised; }

    void setRequestedService(int service) { m_requested = service; }
    int getRequestedService() const { return m_requested; }
    void setPreviousService(int service) { m_previous = service; }
    int getPreviousService() const { return m_previous; }

    // A service is selected: it becomes the requested service, and the one requested before it
    // (when another) becomes the previous service.
    void notifyServiceSelected(int service);
    void notifyServiceDeselected() { m_selected = false; }
    bool isServiceSelected() const { return m_selected; }

    // A service left the list: every index above it moves down by one; an index naming it
    // becomes -1 (and the selection ends when it was the requested service).
    void notifyServiceRemoved(int service);
    // A service index after the removal of service from the list: -1 when it named it, one lower
    // above it.
    static int indexAfterRemoval(int index, int removed);

private:
    int m_tuner = -1;
    int m_requested = -1;
    int m_previous = -1;
    int m_lastAuthorised = -1;
    bool m_eventAuthorised = false;
    bool m_selected = false;
};

#endif
