// InstantRecordDialog: the record key's dialog at live (layout 79 "DialogInstantRecord.svg"). It
// books the service's present programme (or, without guide data, 30 minutes from now), waits
// until a tuner records it ("Please wait..."), then tells "Press record to add more events."
// (779) or "Press record to extend recording." (227). Each further record key books the next
// programme, or adds 30 minutes to a time-based booking (never beyond 24 hours from its start:
// 558); when the guide has no further programme the booking goes on time-based from the end of
// the last one. The list shows the newest bookings with their remaining lengths ("%dh%02dm",
// "%dm"). It closes 7 s after the confirmation or the last record key; exit, menu, guide, the
// MHEG guide, play list, timers and (once confirmed) any other key close it and act again on the
// application; previous and back close it. The reminders are saved on the way out when a booking
// changed. Bookings are never cancelled by the dialog.
//
// An extension is stored only once the conflict check has let it through: a refused extension
// leaves the booking as it was.
//
// The DVR helper makes it, runs it and deletes it. UI thread only.
#ifndef APP_INSTANTRECORDDIALOG_H
#define APP_INSTANTRECORDDIALOG_H

#include "app/AnyInstantRecordDialog.h"
#include "app/OneShotTimer.h"
#include "slx/guide/IVRAReminder.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <vector>

class DemoApp;
class DvrHelper;
class IVRAControlInterface;
class IVRAReminderManager;
class ServiceEvent;
class TunerManager;
class UIDvrEventActions;

class InstantRecordDialog : public SVGDialog, public AnyInstantRecordDialog {
public:
    enum : int { LAYOUT = 79, BUTTON_FA = 215, BUTTON_FI = 216, BUTTON_UFA = 217, BUTTON_UFI = 218, TEXT_LAYOUT = 5 };
    enum : int { CLOSE_TIMER = 1, WAIT_TIMER = 2 };
    enum : unsigned { CLOSE_MS = 7000, WAIT_MS = 100, PERIOD_MINUTES = 30, EXTENSION_SECONDS = 1800, DAY_SECONDS = 86400 };
    enum : int {
        TITLE_STRING = 949, RECORDING_STRING = 735, PLEASE_WAIT_STRING = 719, MORE_EVENTS_STRING = 779, EXTEND_STRING = 227, NO_TIME_STRING = 588,
        START_FAILED_STRING = 1021, NO_EVENT_INFORMATION_STRING = 147, TOO_LONG_STRING = 558
    };
    enum : int { KEY_RECORD = 579, KEY_EXIT = 528, KEY_MENU = 557, KEY_GUIDE = 560, KEY_MHEG_GUIDE = 588, KEY_PREVIOUS = 561, KEY_BACK = 620,
                 KEY_PLAYLIST = 581, KEY_TIMERS = 580 };

    InstantRecordDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, int serviceIndex);
    ~InstantRecordDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    // ---- AnyInstantRecordDialog ----
    bool startInitialRecording(int& messageId) override;
    int runModal() override { return doModal(); }
    void onReminderChanged(int oldReminderId, const IVRAReminder& reminder) override;
    bool matchesCurrentRecording(const IVRAReminder& reminder) const override;
    void onRecordingFailed() override;

    // The length text of a number of minutes.
    static UString lengthText(unsigned minutes);
    // Books the placeholder that carries on an instant recording past the last programme known;
    // the id of the reminder that covers it, or -1 when it was refused or could not be stored.
    static int bookPlaceholder(const UIDvrEventActions* actions, IVRAReminderManager& reminders, IVRAReminder& placeholder, const DateTime& now);
    bool isConfirmed() const { return m_recordingConfirmed; }
    const std::vector<int>& recordingIds() const { return m_recordingIds; }

private:
    // 0 booked, 1 no usable event, -1 not booked.
    int startNextEITRecording(int& messageId, bool first);
    void onRecordKey();
    void onWaitTimer();
    void refreshContents();
    void close();
    UString lookupString(int id) const;
    void createTextBox(SVGTextBox& box, const char* name, const UString& text);
    void createRows();
    DateTime now() const;

    DemoApp& m_app;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
    IVRAControlInterface* m_control;
    IVRAReminderManager* m_reminders = nullptr;
    int m_serviceIndex;
    int m_serviceHandle;
    std::vector<int> m_recordingIds;
    IVRAReminder m_timeBasedReminder;
    bool m_followsEvents = false;
    int m_rowCount = 0;
    DateTime m_nextStartTime;
    DateTime m_startedAt;
    bool m_recordingConfirmed = false;
    bool m_remindersChanged = false;
    OneShotTimer m_closeTimer;
    OneShotTimer m_waitTimer;
    SVGTextBox m_title;
    SVGTextBox m_serviceName;
    SVGTextBox m_message;
    std::vector<SVGButton*> m_buttons;
    std::vector<SVGTextBox*> m_names;
    std::vector<SVGTextBox*> m_durations;
    UIGroup m_buttonGroup;
    UIGroup m_nameGroup;
    UIGroup m_durationGroup;
};

#endif
