#include "ui_framework_src/UICommandThreadAdapter.h"

#include "ui_framework_src/UICommandMessage.h"
#include "ui_framework_src/UIFramework.h"

UICommandThreadAdapter::UICommandThreadAdapter(UIFramework& framework) : UIMessageTarget(framework) {
    enableTargetSlot();
}

bool UICommandThreadAdapter::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UICommandMessage::MessageType) return false;
    const_cast<UICommandMessage&>(static_cast<const UICommandMessage&>(message)).execute();
    return true;
}

bool UICommandThreadAdapter::enqueueCommand(AnyCommand* command) {
    if (command == nullptr) return false;
    m_framework.postMessage(new UICommandMessage(targetHandle(), command), true);
    return true;
}
