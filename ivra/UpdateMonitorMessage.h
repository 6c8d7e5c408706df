// UpdateMonitorMessage (15): an update announced on the watched multiplex, as the over-air update
// monitor reports it to the control task: the update type, the identifiers (OUI, three further
// ids, software version), the multiplex it was found on, the permission hint, the texts and
// download windows, proprietary data, and the update's PID and programme number.
#ifndef IVRA_UPDATEMONITORMESSAGE_H
#define IVRA_UPDATEMONITORMESSAGE_H

#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"
#include "ivra/publishers/IVRASoftwareUpdateProprietaryData.h"
#include "ivra/publishers/PublishedTypes.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateSchedule.h"
#include "slx/core/TransportStreamAddress.h"
#include "update/AnyUpdateMonitorSink.h"
#include "utilities/AnyMessage.h"

class UpdateMonitorMessage : public AnyMessage {
public:
    enum { TYPE = 15 };

    explicit UpdateMonitorMessage(const UpdateAnnouncement& announcement);

    int type() const override { return TYPE; }
    UpdateType getUpdateType() const { return m_updateType; }
    const IVRASoftwareUpdateIdentifiers& getIdentifiers() const { return m_identifiers; }
    const TransportStreamAddress& getChannelContext() const { return m_channel; }
    IVRASoftwareUpdateDownloadType getIVRAPermissionHint() const { return m_permissionHint; }
    const VectorOfIVRASoftwareUpdateMessageText& getDescriptions() const { return m_descriptions; }
    const VectorOfIVRASoftwareUpdateSchedule& getSchedules() const { return m_schedules; }
    const IVRASoftwareUpdateProprietaryData& getProprietaryData() const { return m_proprietary; }
    unsigned getUpdatePid() const { return m_pid; }
    unsigned getUpdateProgramNumber() const { return m_programNumber; }
    bool hasUserDefinedValue1() const { return m_userValueSet; }
    unsigned getUserDefinedValue1() const { return m_userValue; }

private:
    UpdateType m_updateType;
    IVRASoftwareUpdateIdentifiers m_identifiers;
    TransportStreamAddress m_channel;
    IVRASoftwareUpdateDownloadType m_permissionHint;
    VectorOfIVRASoftwareUpdateMessageText m_descriptions;
    VectorOfIVRASoftwareUpdateSchedule m_schedules;
    IVRASoftwareUpdateProprietaryData m_proprietary;
    unsigned m_pid;
    unsigned m_programNumber;
    bool m_userValueSet;
    unsigned m_userValue;
};

#endif
