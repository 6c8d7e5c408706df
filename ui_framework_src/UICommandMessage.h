// UICommandMessage: a command to run on the UI thread. The message owns the command from
// construction to its own end and deletes it then, whether it ran or not.
#ifndef UI_FRAMEWORK_SRC_UICOMMANDMESSAGE_H
#define UI_FRAMEWORK_SRC_UICOMMANDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class AnyCommand;

class UICommandMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x102F;
    UICommandMessage(const CountedPointerOfUIMessageTargetPtr& target, AnyCommand* command)
        : UIAnyMessage(target), m_command(command) {}
    ~UICommandMessage() override;
    int type() const override { return MessageType; }
    // Runs the command; the message keeps it.
    void execute();

private:
    AnyCommand* m_command;
};

#endif
