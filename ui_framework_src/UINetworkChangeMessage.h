// UINetworkChangeMessage: a network change of the broadcast; passes the standby gate.
#ifndef UI_FRAMEWORK_SRC_UINETWORKCHANGEMESSAGE_H
#define UI_FRAMEWORK_SRC_UINETWORKCHANGEMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

// Groups the identifiers and the type of one change as plain values, handed on without any check.
class UINetworkChangeMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x102A;
    // The change type is the fourth parameter but the first member, and five of the parameters are
    // plain ints, so arguments given in the wrong order still compile.
    UINetworkChangeMessage(int changeId, int versionId, int networkId, NetworkChangeType changeType, bool invariantPresent, int tsid, int onid)
        : m_changeType(changeType), m_changeId(changeId), m_versionId(versionId), m_networkId(networkId), m_invariantPresent(invariantPresent), m_tsid(tsid), m_onid(onid) {}
    int type() const override { return MessageType; }
    NetworkChangeType changeType() const { return m_changeType; }
    int changeId() const { return m_changeId; }
    int versionId() const { return m_versionId; }
    int networkId() const { return m_networkId; }
    // The getters of tsid and onid do not consult this flag; they return the constructor's values
    // even when it is false.
    bool invariantPresent() const { return m_invariantPresent; }
    int tsid() const { return m_tsid; }
    int onid() const { return m_onid; }

private:
    NetworkChangeType m_changeType;
    int m_changeId;
    int m_versionId;
    int m_networkId;
    bool m_invariantPresent;
    int m_tsid;
    int m_onid;
};

#endif
