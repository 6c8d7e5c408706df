// AnyScheduleSearchSource: what a programme guide search reads and sets through the control
// interface: the broadcast clock and its local time, a service's schedule over a time span, its
// present and following events, one event by its id, the reminders' saving and the tuner that
// acquires events. AnyScheduleSearchChannels: the searched channels (a service list view).
// ControlScheduleSearchSource and ViewScheduleSearchChannels answer from the control interface and
// the view; tests give the search their own. UI thread only.
#ifndef APP_SCHEDULETIMELINE_ANYSCHEDULESEARCHSOURCE_H
#define APP_SCHEDULETIMELINE_ANYSCHEDULESEARCHSOURCE_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

class IVRAControlInterface;
class ServiceEvent;
class ServiceEventList;
class ServiceListView;

class AnyScheduleSearchSource {
public:
    virtual ~AnyScheduleSearchSource() {}
    // The broadcast time, UTC.
    virtual DateTime now() = 0;
    virtual DateTime localDateTime(const DateTime& utc) = 0;
    virtual DateTime utcDateTime(const DateTime& local) = 0;
    // The events of a service overlapping [start, start + duration) (UTC); false when none are known.
    virtual bool querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) = 0;
    virtual bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) = 0;
    // The event of a service with the EIT event id; false when it is not known.
    virtual bool queryEvent(int eventId, int serviceHandle, ServiceEvent& event) = 0;
    // Saves the reminders when there is a reminder manager.
    virtual void saveReminders() = 0;
    virtual void setTunerForEventAcquisition(int tuner) = 0;
};

class AnyScheduleSearchChannels {
public:
    virtual ~AnyScheduleSearchChannels() {}
    virtual int size() const = 0;
    virtual int serviceHandle(int viewIndex) const = 0;
    virtual UString serviceName(int viewIndex) const = 0;
    // The service-list index of a view position; -1 outside the view.
    virtual int uiServiceIndex(int viewIndex) const = 0;
};

class ControlScheduleSearchSource : public AnyScheduleSearchSource {
public:
    explicit ControlScheduleSearchSource(IVRAControlInterface& control) : m_control(control) {}
    DateTime now() override;
    DateTime localDateTime(const DateTime& utc) override;
    DateTime utcDateTime(const DateTime& local) override;
    bool querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) override;
    bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) override;
    bool queryEvent(int eventId, int serviceHandle, ServiceEvent& event) override;
    void saveReminders() override;
    void setTunerForEventAcquisition(int tuner) override;

private:
    IVRAControlInterface& m_control;
};

class ViewScheduleSearchChannels : public AnyScheduleSearchChannels {
public:
    explicit ViewScheduleSearchChannels(ServiceListView* view) : m_view(view) {}
    int size() const override;
    int serviceHandle(int viewIndex) const override;
    UString serviceName(int viewIndex) const override;
    int uiServiceIndex(int viewIndex) const override;

private:
    ServiceListView* m_view;
};

#endif
