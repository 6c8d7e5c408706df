// UIReminderMessage: a reminder started or finished; an own copy of the reminder.
#ifndef UI_FRAMEWORK_SRC_UIREMINDERMESSAGE_H
#define UI_FRAMEWORK_SRC_UIREMINDERMESSAGE_H

#include "slx/guide/IVRAReminder.h"
#include "ui_framework_src/UIAnyMessage.h"

// Carries the reminder by value with its style and service handle, so a receiver can read them
// without going back to the poster.
class UIReminderMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1010;
    // Numbering starts at 1, so a zero is neither state.
    enum ReminderType : int { STARTED = 1, FINISHED = 2 };
    // The reminder type comes by reference but is copied into the member, so a temporary will do.
    UIReminderMessage(const IVRAReminder& reminder, const ReminderType& reminderType, IVRAReminder::ReminderStyle reminderStyle, int serviceHandle)
        : m_reminder(reminder), m_reminderType(reminderType), m_reminderStyle(reminderStyle), m_serviceHandle(serviceHandle) {}
    int type() const override { return MessageType; }
    const IVRAReminder& reminder() const { return m_reminder; }
    // This class does not override id(), so this getter is the way to tell a start from a finish.
    ReminderType reminderType() const { return m_reminderType; }
    IVRAReminder::ReminderStyle reminderStyle() const { return m_reminderStyle; }
    int serviceHandle() const { return m_serviceHandle; }

private:
    IVRAReminder m_reminder;
    ReminderType m_reminderType;
    IVRAReminder::ReminderStyle m_reminderStyle;
    int m_serviceHandle;
};

#endif
