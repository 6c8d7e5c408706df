// UIDlnaDmrRequestMessage: a request of a DLNA renderer controller, shared through its counted
// pointer (the message holds one reference). Its id is the request's kind; the request is never
// empty.
#ifndef UI_FRAMEWORK_SRC_UIDLNADMRREQUESTMESSAGE_H
#define UI_FRAMEWORK_SRC_UIDLNADMRREQUESTMESSAGE_H

#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIDlnaDmrRequestMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x105C;
    explicit UIDlnaDmrRequestMessage(const IVRADlnaDmrRequestPtr& request) : m_request(request) {}
    int type() const override { return MessageType; }
    int id() const override { return m_request->getType(); }
    const IVRADlnaDmrRequestPtr& request() const { return m_request; }

private:
    IVRADlnaDmrRequestPtr m_request;
};

#endif
