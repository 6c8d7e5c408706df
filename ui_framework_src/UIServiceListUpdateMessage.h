// UIServiceListUpdateMessage: the service list was updated in the background.
#ifndef UI_FRAMEWORK_SRC_UISERVICELISTUPDATEMESSAGE_H
#define UI_FRAMEWORK_SRC_UISERVICELISTUPDATEMESSAGE_H

#include "ivra/publishers/AnyServiceListUpdateListener.h"
#include "slx/core/TunerTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

// Reports an update type and a network type, both fixed at construction, with no target passed to
// the base. id() is not overridden here, so after checking type() a receiver has to cast to learn
// which network is concerned.
class UIServiceListUpdateMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1071;
    UIServiceListUpdateMessage(BackgroundServiceListUpdateType updateType, NetworkType networkType)
        : m_updateType(updateType), m_networkType(networkType) {}
    int type() const override { return MessageType; }
    BackgroundServiceListUpdateType updateType() const { return m_updateType; }
    NetworkType networkType() const { return m_networkType; }

private:
    BackgroundServiceListUpdateType m_updateType;
    NetworkType m_networkType;
};

#endif
