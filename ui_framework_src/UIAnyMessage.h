// UIAnyMessage: the base of every UI message: a type (the message number), an id that message
// maps select on (-1 unless a class says otherwise) and the handle of the target it is addressed
// to. A message without a target goes to the running application.
#ifndef UI_FRAMEWORK_SRC_UIANYMESSAGE_H
#define UI_FRAMEWORK_SRC_UIANYMESSAGE_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "utilities/AnyMessage.h"

class UIAnyMessage : public AnyMessage {
public:
    // No target: an empty handle.
    UIAnyMessage() {}
    // Addressed: shares the handle (one more reference).
    explicit UIAnyMessage(const CountedPointerOfUIMessageTargetPtr& target) : m_target(target) {}
    ~UIAnyMessage() override {}

    virtual int id() const { return -1; }
    // The target the handle's slot holds now: none for an empty handle or a cleared slot.
    virtual UIMessageTarget* target() const;
    CountedPointerOfUIMessageTargetPtr targetHandle() const { return m_target; }

protected:
    UIAnyMessage(const UIAnyMessage& other) = default;

private:
    UIAnyMessage& operator=(const UIAnyMessage&) = delete;

    CountedPointerOfUIMessageTargetPtr m_target;
};

// True when the message has the type and the id of a message map entry; an entry id of -1
// matches any id.
bool uiDoesMessageMatchMapEntry(const UIAnyMessage& message, int type, int id);

#endif
