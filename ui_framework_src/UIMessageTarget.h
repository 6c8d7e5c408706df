// UIMessageTarget: a receiver of UI messages on the UI thread, with child targets (offered keys
// and custom messages in attach order) and a focus flag that a target shares with its subtree.
// Messages name a target through its handle (targetHandle()): a slot that the target fills while
// it can receive and clears when it cannot, so that no message reaches a dead target.
#ifndef UI_FRAMEWORK_SRC_UIMESSAGETARGET_H
#define UI_FRAMEWORK_SRC_UIMESSAGETARGET_H

#include "ui_framework_src/ArrayOfUIMessageTargetPtr.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class UIAnyMessage;
class UIFramework;
class UIKeyPressMessage;

class UIMessageTarget {
public:
    explicit UIMessageTarget(UIFramework& framework);
    // Clears the slot, drops the children (they are not told) and releases the own handle.
    virtual ~UIMessageTarget();

    // Appends the child (no duplicate check) and applies the own focus to all children; true.
    virtual bool attachChildTarget(UIMessageTarget& child);
    // Removes the first occurrence, re-applies the own focus to the rest and takes the focus off
    // the removed child; false when it was not a child.
    virtual bool detachChildTarget(UIMessageTarget& child);
    // True when consumed; the base consumes nothing.
    virtual bool handleMessage(const UIAnyMessage& message);
    // Offers the key to each child's handleKeyPressMessage in attach order; first taker wins.
    virtual bool preHandleKeyPressMessage(const UIKeyPressMessage& message);
    // Offers the message to each child's handleMessage in attach order; first taker wins.
    virtual bool preHandleCustomMessage(const UIAnyMessage& message);
    // setChildrenFocus(focus), then the own flag.
    virtual void setFocus(bool focus);
    virtual void setChildrenFocus(bool focus);

    // preHandleKeyPressMessage; when that did not consume the key, handleMessage.
    bool handleKeyPressMessage(const UIKeyPressMessage& message);
    // Every child in order: its own detachAllChildTargets, then detachChildTarget of it.
    void detachAllChildTargets();

    // A counted copy of the own handle; the slot (holding none) is made on the first call.
    CountedPointerOfUIMessageTargetPtr targetHandle();

    bool gotFocus() const { return m_hasFocus; }
    unsigned numChildTargets() const { return m_children.size(); }
    UIMessageTarget* const* beginChildTarget() const { return m_children.begin(); }
    UIMessageTarget* const* endChildTarget() const { return m_children.end(); }
    UIFramework& uiFramework() const { return m_framework; }

protected:
    // Writes this target into its slot (it can receive from now on) or clears the slot.
    void enableTargetSlot();
    void clearTargetSlot();

    UIFramework& m_framework;

private:
    UIMessageTarget(const UIMessageTarget&) = delete;
    UIMessageTarget& operator=(const UIMessageTarget&) = delete;

    CountedPointerOfUIMessageTargetPtr m_handle;
    UIMessageTargetSlot* m_slot;
    ArrayOfUIMessageTargetPtr m_children;
    bool m_hasFocus;
};

#endif
