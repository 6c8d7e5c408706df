#include "app/scheduletimeline/AnyScheduleSearchSource.h"

#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"

DateTime ControlScheduleSearchSource::now() { return m_control.getCurrentDateTime(); }

DateTime ControlScheduleSearchSource::localDateTime(const DateTime& utc) { return m_control.localDateTime(utc, nullptr); }

DateTime ControlScheduleSearchSource::utcDateTime(const DateTime& local) { return m_control.utcDateTime(local, nullptr, TimeConversionAmbiguity(0)); }

bool ControlScheduleSearchSource::querySchedule(const DateTime& start, unsigned duration, int serviceHandle, ServiceEventList& events) {
    return m_control.querySchedule(start, duration, serviceHandle, events);
}

bool ControlScheduleSearchSource::queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) {
    return m_control.queryNowNext(serviceHandle, present, following);
}

bool ControlScheduleSearchSource::queryEvent(int eventId, int serviceHandle, ServiceEvent& event) {
    return m_control.querySchedule(eventId, serviceHandle, event);
}

void ControlScheduleSearchSource::saveReminders() {
    IVRAReminderManager* manager = nullptr;
    if (m_control.reminderManager(manager) && manager != nullptr) manager->save();
}

void ControlScheduleSearchSource::setTunerForEventAcquisition(int tuner) {
    if (tuner >= 0) m_control.setTunerForEventAcquisition(unsigned(tuner));
}

int ViewScheduleSearchChannels::size() const { return m_view != nullptr ? m_view->size() : 0; }

int ViewScheduleSearchChannels::serviceHandle(int viewIndex) const { return m_view != nullptr ? m_view->getServiceHandle(viewIndex) : 0; }

UString ViewScheduleSearchChannels::serviceName(int viewIndex) const { return m_view != nullptr ? m_view->serviceName(viewIndex) : UString(); }

int ViewScheduleSearchChannels::uiServiceIndex(int viewIndex) const { return m_view != nullptr ? m_view->getUIServiceListIndex(viewIndex) : -1; }
