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
    m_schedules.assign(announcement.schedules.begin(), announcement.schedules.end());
}
