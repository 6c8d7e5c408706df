#include "ui_framework_src/UICommandMessage.h"

#include "utilities/AnyCommand.h"

UICommandMessage::~UICommandMessage() { delete m_command; }

void UICommandMessage::execute() {
    if (m_command != nullptr) m_command->execute();
}
