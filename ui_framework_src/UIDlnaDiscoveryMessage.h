// UIDlnaDiscoveryMessage: a DLNA device appeared or went away; its id is the subtype.
#ifndef UI_FRAMEWORK_SRC_UIDLNADISCOVERYMESSAGE_H
#define UI_FRAMEWORK_SRC_UIDLNADISCOVERYMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIDlnaDiscoveryMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x105D;
    enum Subtype : int { DEVICE_DETECTED = 1, DEVICE_REMOVED = 2 };
    explicit UIDlnaDiscoveryMessage(const Subtype& subtype)
        : m_subtype(subtype) {}
    int type() const override { return MessageType; }
    int id() const override { return m_subtype; }
    Subtype subtype() const { return m_subtype; }

private:
    Subtype m_subtype;
};

#endif
