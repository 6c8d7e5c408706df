#include "ui_framework_src/UIGroup.h"

#include "ui_framework_src/UIKeyPressMessage.h"

namespace {
// The two keys that lists and selection boxes also take as "go to the first item".
const ZAZ_keypressId kFirstItemKeyA = 702;
const ZAZ_keypressId kFirstItemKeyB = 703;
}  // namespace

UIGroup::UIGroup(UIFramework& framework, ZAZ_keypressId nextKey, ZAZ_keypressId previousKey)
    : UIMessageTarget(framework), m_nextKey(nextKey), m_previousKey(previousKey), m_selected(0) {}

void UIGroup::setKeys(ZAZ_keypressId nextKey, ZAZ_keypressId previousKey) {
    m_nextKey = nextKey;
    m_previousKey = previousKey;
}

void UIGroup::setChildrenFocus(bool focus) {
    int index = 0;
    for (UIMessageTarget* const* i = beginChildTarget(); i != endChildTarget(); ++i, ++index) {
        (*i)->setFocus(focus && index == m_selected);
    }
}

bool UIGroup::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    if (m_selected < 0 || m_selected >= static_cast<int>(numChildTargets())) return false;
    return beginChildTarget()[m_selected]->handleKeyPressMessage(message);
}

bool UIGroup::setSelectedChildTarget(int index) {
    if (index < 0 || index >= static_cast<int>(numChildTargets())) return false;
    m_selected = index;
    setChildrenFocus(gotFocus());
    return true;
}

UIMessageTarget* UIGroup::getFocusTarget() const {
    for (UIMessageTarget* const* i = beginChildTarget(); i != endChildTarget(); ++i) {
        if ((*i)->gotFocus()) return *i;
    }
    return nullptr;
}

bool UIGroup::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return false;
    return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
}

bool UIGroup::onKeyPress(const UIKeyPressMessage& message) {
    int count = static_cast<int>(numChildTargets());
    if (count < 2) return false;
    ZAZ_keypressId key = message.key();
    if (key == m_nextKey) return setSelectedChildTarget(m_selected + 1 < count ? m_selected + 1 : 0);
    if (key == m_previousKey) return setSelectedChildTarget(m_selected > 0 ? m_selected - 1 : count - 1);
    if (key == kFirstItemKeyA || key == kFirstItemKeyB) return setSelectedChildTarget(0);
    return false;
}
