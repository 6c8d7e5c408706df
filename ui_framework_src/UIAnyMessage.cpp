#include "ui_framework_src/UIAnyMessage.h"

UIMessageTarget* UIAnyMessage::target() const {
    UIMessageTargetSlot* slot = m_target.get();
    return slot != nullptr ? slot->target.load() : nullptr;
}

bool uiDoesMessageMatchMapEntry(const UIAnyMessage& message, int type, int id) {
    return message.type() == type && (id == -1 || message.id() == id);
}
