/*
 * Routes keys, messages and focus through a tree of targets linked by raw child pointers, which
 * this code never deletes. A key travels depth first: the children are offered it before the
 * target's own handleMessage, and the first true ends the search. Outside code reaches a target
 * through its counted slot, which is empty until enableTargetSlot() fills it.
 */
#include "ui_framework_src/UIMessageTarget.h"

#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"

UIMessageTarget::UIMessageTarget(UIFramework& framework)
    : m_framework(framework), m_slot(nullptr), m_hasFocus(false) {}

UIMessageTarget::~UIMessageTarget() {
    // Copies of the handle can outlive this object, so the slot must stop pointing here before the
    // object goes.
    clearTargetSlot();
    m_children.clear();
}

CountedPointerOfUIMessageTargetPtr UIMessageTarget::targetHandle() {
    if (m_slot == nullptr) {
        m_handle = CountedPointerOfUIMessageTargetPtr(new UIMessageTargetSlot);
        // The raw pointer stays valid because m_handle keeps its own count on the slot.
        m_slot = m_handle.get();
    }
    return m_handle;
}

void UIMessageTarget::enableTargetSlot() {
    targetHandle();
    m_slot->target.store(this);
}

void UIMessageTarget::clearTargetSlot() {
    if (m_slot != nullptr) m_slot->target.store(nullptr);
}

bool UIMessageTarget::attachChildTarget(UIMessageTarget& child) {
    m_children.push_back(&child);
    setChildrenFocus(m_hasFocus);
    return true;
}

bool UIMessageTarget::detachChildTarget(UIMessageTarget& child) {
    for (UIMessageTarget** i = m_children.begin(); i != m_children.end(); ++i) {
        if (*i != &child) continue;
        m_children.erase(i);
        setChildrenFocus(m_hasFocus);
        child.setFocus(false);
        return true;
    }
    return false;
}

void UIMessageTarget::detachAllChildTargets() {
    // Takes the front child afresh each time, since detaching shifts the array. The break prevents
    // an endless loop when an override of detachChildTarget returns false.
    while (!m_children.empty()) {
        UIMessageTarget* child = m_children.front();
        child->detachAllChildTargets();
        if (!detachChildTarget(*child)) break;
    }
}

bool UIMessageTarget::handleMessage(const UIAnyMessage&) { return false; }

bool UIMessageTarget::handleKeyPressMessage(const UIKeyPressMessage& message) {
    if (preHandleKeyPressMessage(message)) return true;
    return handleMessage(message);
}

bool UIMessageTarget::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    for (unsigned i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->handleKeyPressMessage(message)) return true;
    }
    return false;
}

bool UIMessageTarget::preHandleCustomMessage(const UIAnyMessage& message) {
    for (unsigned i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->handleMessage(message)) return true;
    }
    return false;
}

void UIMessageTarget::setFocus(bool focus) {
    // While the children are being told, gotFocus() of this target still gives the old value.
    setChildrenFocus(focus);
    m_hasFocus = focus;
}

void UIMessageTarget::setChildrenFocus(bool focus) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children[i]->setFocus(focus);
}
