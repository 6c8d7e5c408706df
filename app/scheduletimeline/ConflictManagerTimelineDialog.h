// ConflictManagerTimelineDialog: "Too many timers", the full-screen dialog the DVR helper opens
// when a new or changed booking would make more bookings run at once than the receiver has
// tuners (layout 66 "DialogConflict.svg", or 67 "DialogConflict_synopsis.svg" with the focused
// booking's details). The bookings it collides with and the new one, last, are shown on a
// timeline (ConflictListTimelineBox), one row per service, each with a mark while the user keeps
// it; the record key takes the mark off or puts it back (a repeat series asks 630 before its mark
// goes), info switches the details, OK saves.
//
// Save works out first whether the kept bookings fit the tuners: the most that would run at once
// during the new booking without the unmarked ones. While they still do not fit, "There are still
// conflicts!" (995) shows for a second and the dialog stays, nothing removed or stopped. Once they
// fit, each unmarked booking is removed through the DVR helper (a running recording of it
// stopped) and the dialog ends with 1 when the new booking is kept (it may go ahead), else 0.
// Exit and menu end it with 0 and change nothing; power and aux end it with 0 and act again on
// the application. The details switch is kept in the preferences.
//
// The channel names take the guide's width (251 of the layout's 1280); a booking's mark is a band
// along the foot of its row, as in the guide.
//
// Made on the DVR helper's stack for one check (isConflict, checkConflictResolvable, doModal)
// and destroyed after it. UI thread only.
#ifndef APP_SCHEDULETIMELINE_CONFLICTMANAGERTIMELINEDIALOG_H
#define APP_SCHEDULETIMELINE_CONFLICTMANAGERTIMELINEDIALOG_H

#include "app/ChannelNameListBox.h"
#include "app/SVGFullScreenDialog.h"
#include "app/scheduletimeline/ConflictListTimelineBox.h"
#include "app/scheduletimeline/ListTimelineBox.h"
#include "app/scheduletimeline/ReminderIndicatorOverlay.h"
#include "app/servicelistviews/BuiltServiceListView.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class DemoApp;
class DvrHelper;
class IVRAControlInterface;
class IVRAReminderManager;
class TunerManager;
class UIKeyPressMessage;

class ConflictManagerTimelineDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 66, SYNOPSIS_LAYOUT = 67,
        LIST_FA = 204, LIST_FI = 205, ROW_FA = 206, ROW_FI = 207, ROW_UFA = 208, ROW_UFI = 209,
        LIST_WIDTH = 251, TIMELINE_OFFSET = 250,
        TITLE_STRING = 178, DETAILS_STRING = 270, RECORD_CANCEL_STRING = 419, SAVE_STRING = 1005, NO_INFORMATION_STRING = 584,
        REPEAT_QUESTION_STRING = 630, STILL_CONFLICTS_STRING = 995, UNRESOLVABLE_STRING = 996, TOO_MANY_STRING = 848,
        INFO_IMAGE = 131, RECORD_IMAGE = 134, OK_IMAGE = 24, EVENT_TIME_ALIGNMENT = 6
    };
    enum : int {
        KEY_UP = 522, KEY_DOWN = 523, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_SELECT = 526, KEY_EXIT = 528, KEY_POWER = 543, KEY_AUX = 552,
        KEY_INFO = 556, KEY_MENU = 557, KEY_EPG = 560, KEY_RECORD = 579, KEY_TIMERS = 580, KEY_PLAYLIST = 581, KEY_MHEG_GUIDE = 588
    };

    ConflictManagerTimelineDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                  UserPreferences& preferences, IVRAReminder& newReminder);
    ~ConflictManagerTimelineDialog() override;

    // More bookings at once than tuners.
    bool isConflict() const;
    // The bookings' starts lie less than a day apart; otherwise message 996 and false.
    bool checkConflictResolvable();

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    void redrawDialog() override;

    // The existing bookings the new one conflicts with, in the reminder manager's order, a repeat
    // series once (by its first conflicting reminder), each kept.
    static void collectConflicts(IVRAReminderManager& reminders, const IVRAReminder& newReminder, int numberOfConflicts, ArrayOfConflictListItem& out);

    // The ids that go with the unmarked entries of `list` (its last entry left out when it is the
    // new booking, `newListed`): a repeat series with all its reminders.
    static std::set<int> unmarkedIds(IVRAReminderManager* reminders, const ArrayOfConflictListItem& list, bool newListed);
    // Removes the unmarked existing bookings of `list` through `remove` (the new booking, when
    // listed last, is not one); true when every one was removed.
    static bool removeUnmarked(const ArrayOfConflictListItem& list, bool newListed, const std::function<bool(const IVRAReminder&)>& remove);

    int maxConcurrent() const { return m_maxConcurrent; }
    int numberOfConflicts() const { return m_numberOfConflicts; }
    ConflictListTimelineBox& timelineBox() { return *m_timeline; }
    const ArrayOfConflictListItem& conflictEventList() const { return m_conflictList; }
    void updateTimelineTitleBar();
    void displayReminders();
    const ArrayOfReminderIndicatorOverlayPtr& marks() const { return m_marks; }

protected:
    // What the recording profile's conflict dialog reaches of its base.
    ArrayOfConflictListItem& conflictList() { return m_conflictList; }
    bool newBookingListed() const { return m_newListed; }
    IVRAReminder& newReminder() { return m_newReminder; }
    IVRAReminderManager* reminders() const { return m_reminders; }
    IVRAControlInterface* control() const { return m_control; }
    DemoApp& application() { return m_app; }
    DvrHelper& dvrHelper() { return m_helper; }
    TunerManager& tunerManager() { return m_tuners; }
    void setConflictCounts(int maxConcurrent, int numberOfConflicts);
    void endWith(bool result);
    bool showsSynopsis() const { return m_showSynopsis; }

private:
    void createAndPositionWidgets();
    void createServiceList();
    void displayEvent();
    void refresh();
    void updateHelp();
    void deleteMarks();
    void onRecordPress();
    void onSavePress();
    void onExit();
    void appendService(int serviceHandle);
    int concurrencyWithout(const std::set<int>& leftOut) const;
    int tuners() const;
    void traceState(const char* after);
    DateTime toLocal(const DateTime& utc) const;

    DemoApp& m_app;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
    IVRAControlInterface* m_control;
    IVRAReminderManager* m_reminders = nullptr;
    IVRAReminder& m_newReminder;
    int m_maxConcurrent = 0;
    int m_numberOfConflicts = 0;
    ArrayOfConflictListItem m_conflictList;
    bool m_result = false;
    // The list's last entry is the new booking (not when it doubles up on an existing one).
    bool m_newListed = false;
    bool m_showSynopsis;
    bool m_listCreated = false;
    BuiltServiceListView m_view;
    ViewTimelineChannels m_channels;
    ChannelNameListBox m_list;
    std::unique_ptr<ConflictListTimelineBox> m_timeline;
    IVRARect m_timelineRect;
    SVGTextBox m_date;
    SVGTextBox m_timeL;
    SVGTextBox m_timeM;
    SVGTextBox m_timeR;
    SVGTextBox m_eventTitle;
    SVGTextBox m_eventTime;
    SVGTextBox m_eventText;
    ArrayOfReminderIndicatorOverlayPtr m_marks;
};

#endif
