#include "ivra/UpdateMonitorMessage.h"

#include "ivra/WebUpdateMonitorMessage.h"

UpdateMonitorMessage::UpdateMonitorMessage(const UpdateAnnouncement& announcement)
    : m_updateType(static_cast<UpdateType>(announcement.updateType)),
      m_channel(announcement.channel),
      m_permissionHint(WebUpdateMonitorMessage::convertDownloadType(announcement.permissionHint)),
      m_descriptions(WebUpdateMonitorMessage::convertTexts(announcement.texts)),
      m_proprietary(announcement.proprietaryData.data(), static_cast<unsigned>(announcement.proprietaryData.size())),
      m_pid(announcement.updatePid),
      m_programNumber(announcement.updateProgramNumber),
      m_userValueSet(announcement.userValueSet),
      m_userValue(announcement.userValue) {
    for (unsigned i = 0; i < IVRASoftwareUpdateIdentifiers::COUNT; ++i) m_identifiers.values[i] = announcement.identifiers[i];
    m_schedules.reserve(announcement.schedules.size());
    for (const UpdateAnnouncementSchedule& in : announcement.schedules) {
        IVRASoftwareUpdateSchedule schedule;
        schedule.start = in.start;
        schedule.end = in.end;
        schedule.finalAvailability = in.finalAvailability;
        schedule.periodic = in.periodic;
        schedule.period = in.period;
        schedule.periodUnit = in.periodUnit;
        schedule.duration = in.duration;
        schedule.durationUnit = in.durationUnit;
        schedule.cycleTime = in.cycleTime;
        schedule.cycleTimeUnit = in.cycleTimeUnit;
        m_schedules.push_back(schedule);
    }
}
