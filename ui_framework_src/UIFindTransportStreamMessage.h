// UIFindTransportStreamMessage: asks the UI to find a transport stream.
#ifndef UI_FRAMEWORK_SRC_UIFINDTRANSPORTSTREAMMESSAGE_H
#define UI_FRAMEWORK_SRC_UIFINDTRANSPORTSTREAMMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIFindTransportStreamMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x102C;
    UIFindTransportStreamMessage(bool invariantPresent, int tsid, int onid, bool search)
        : m_tsid(tsid), m_onid(onid), m_invariantPresent(invariantPresent), m_search(search) {}
    int type() const override { return MessageType; }
    int id() const override { return -1; }
    int tsid() const { return m_tsid; }
    int onid() const { return m_onid; }
    bool invariantPresent() const { return m_invariantPresent; }
    bool search() const { return m_search; }

private:
    int m_tsid;
    int m_onid;
    bool m_invariantPresent;
    bool m_search;
};

#endif
