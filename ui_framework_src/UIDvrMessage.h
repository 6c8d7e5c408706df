// UIDvrMessage: a recording's status, with an own copy of its event (the event given must not be
// null; the control interface drops a status without one).
#ifndef UI_FRAMEWORK_SRC_UIDVRMESSAGE_H
#define UI_FRAMEWORK_SRC_UIDVRMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "slx/guide/IVRAReminder.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIDvrMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x100F;
    UIDvrMessage(const IVRAReminder* event, int recordingId, unsigned timeslipRequestedSizeSecs, DOREVO_RecordingsMode mode, DvrStatus status)
        : m_timeslipRequestedSizeSecs(timeslipRequestedSizeSecs),
          m_recordingId(recordingId),
          m_recordingsMode(mode),
          m_status(status),
          m_event(*event),
          m_statusHandled(-1) {}
    int type() const override { return MessageType; }
    int recordingId() const { return m_recordingId; }
    unsigned timeslipRequestedSizeSecs() const { return m_timeslipRequestedSizeSecs; }
    DOREVO_RecordingsMode recordingsMode() const { return m_recordingsMode; }
    DvrStatus status() const { return m_status; }
    const IVRAReminder& event() const { return m_event; }
    void setStatusHandled(int value) { m_statusHandled = value; }
    int getStatusHandled() const { return m_statusHandled; }

private:
    unsigned m_timeslipRequestedSizeSecs;
    int m_recordingId;
    DOREVO_RecordingsMode m_recordingsMode;
    DvrStatus m_status;
    IVRAReminder m_event;
    int m_statusHandled;
};

#endif
