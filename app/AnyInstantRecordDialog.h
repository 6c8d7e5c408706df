// AnyInstantRecordDialog: what the DVR helper asks of the instant record dialog it runs: the
// first booking, the modal run, and while it runs the news of a changed or failed booking.
#ifndef APP_ANYINSTANTRECORDDIALOG_H
#define APP_ANYINSTANTRECORDDIALOG_H

class IVRAReminder;

class AnyInstantRecordDialog {
public:
    virtual ~AnyInstantRecordDialog() {}
    // False when nothing was booked; messageId is then a UI string to show, or -1.
    virtual bool startInitialRecording(int& messageId) = 0;
    virtual int runModal() = 0;
    virtual void onReminderChanged(int oldReminderId, const IVRAReminder& reminder) = 0;
    virtual bool matchesCurrentRecording(const IVRAReminder& reminder) const = 0;
    virtual void onRecordingFailed() = 0;
};

#endif
