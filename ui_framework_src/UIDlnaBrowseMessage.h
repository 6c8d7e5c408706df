// UIDlnaBrowseMessage: an asynchronous DLNA browse has completed; the result is shared through
// its counted pointer (the message holds one reference).
#ifndef UI_FRAMEWORK_SRC_UIDLNABROWSEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIDLNABROWSEMESSAGE_H

#include "ivra/publishers/IVRADlnaAsyncBrowsePtr.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIDlnaBrowseMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x105E;
    explicit UIDlnaBrowseMessage(const IVRADlnaAsyncBrowsePtr& request) : m_request(request) {}
    int type() const override { return MessageType; }
    const IVRADlnaAsyncBrowsePtr& request() const { return m_request; }

private:
    IVRADlnaAsyncBrowsePtr m_request;
};

#endif
