// InternetDisconnectedMessage: the application's notice (UI message type 0x2004) that the network
// connection went down; screens that need the internet (media browser menus, web services) end
// when they receive it.
#ifndef APP_INTERNETDISCONNECTEDMESSAGE_H
#define APP_INTERNETDISCONNECTEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class InternetDisconnectedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x2004;
    InternetDisconnectedMessage() {}
    explicit InternetDisconnectedMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
    int id() const override { return MessageType; }
};

#endif
