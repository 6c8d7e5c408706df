#include "app/scheduletimeline/AnyTimelineScheduleSource.h"

#include "ivra/IVRAControlInterface.h"

DateTime ControlTimelineScheduleSource::now() { return m_control.getCurrentDateTime(); }

bool ControlTimelineScheduleSource::querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) {
    return m_control.querySchedule(start, duration, serviceHandle, events);
}

bool ControlTimelineScheduleSource::queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) {
    return m_control.queryNowNext(serviceHandle, present, following);
}

bool ControlTimelineScheduleSource::queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events) {
    return m_control.queryHdSimulcastAlternative(event, events);
}
