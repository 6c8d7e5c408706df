// UINetworkInformationMessage: an announcement of the broadcast network (kind 0, with its text and
// time window) or its cancellation (kind 1); its id is the kind.
#ifndef UI_FRAMEWORK_SRC_UINETWORKINFORMATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UINETWORKINFORMATIONMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class UINetworkInformationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x102B;
    enum Kind : int { INFORMATION = 0, CANCELLATION = 1 };
    UINetworkInformationMessage(int changeId, int versionId, int networkId, NetworkChangeType changeType, const UString& message,
                                const DateTime& startTime, const DateTime& endTime);
    // A cancellation: change type 0, no text, both times 0.
    UINetworkInformationMessage(int changeId, int versionId, int networkId);
    int type() const override { return MessageType; }
    int id() const override { return m_kind; }
    int changeId() const { return m_changeId; }
    int versionId() const { return m_versionId; }
    int networkId() const { return m_networkId; }
    NetworkChangeType changeType() const { return m_changeType; }
    const UString& message() const { return m_message; }
    const DateTime& startTime() const { return m_startTime; }
    const DateTime& endTime() const { return m_endTime; }

private:
    int m_kind;
    int m_changeId;
    int m_versionId;
    int m_networkId;
    NetworkChangeType m_changeType;
    UString m_message;
    DateTime m_startTime;
    DateTime m_endTime;
};

#endif
