// AnyTimelineScheduleSource: what the guide's timeline rows read of the programme guide data: the
// broadcast clock, a service's schedule over a time span, its present and following events, and
// whether an event has an HD simulcast. ControlTimelineScheduleSource answers from the control
// interface; tests give rows a schedule of their own. UI thread only.
#ifndef APP_SCHEDULETIMELINE_ANYTIMELINESCHEDULESOURCE_H
#define APP_SCHEDULETIMELINE_ANYTIMELINESCHEDULESOURCE_H

#include "utilities/DateTime.h"

class IVRAControlInterface;
class ServiceEvent;
class ServiceEventList;

class AnyTimelineScheduleSource {
public:
    virtual ~AnyTimelineScheduleSource() {}
    // The broadcast time, UTC.
    virtual DateTime now() = 0;
    // The events of a service overlapping [start, start + duration); false when none are known.
    virtual bool querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) = 0;
    virtual bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) = 0;
    // True with at least one event in events when the event has an HD simulcast.
    virtual bool queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events) = 0;
};

class ControlTimelineScheduleSource : public AnyTimelineScheduleSource {
public:
    explicit ControlTimelineScheduleSource(IVRAControlInterface& control) : m_control(control) {}
    DateTime now() override;
    bool querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) override;
    bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) override;
    bool queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events) override;

private:
    IVRAControlInterface& m_control;
};

#endif
