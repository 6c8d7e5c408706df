// MultiServiceTimelineScheduleDialog: the full-screen programme guide (navigation code 6, layouts
// 70 "DialogEPG.svg" and 71 "DialogEPG_synopsis.svg"): the channel list on the left and beside it
// the timeline grid (ListTimelineBox), one row per visible channel. Above the grid the date and the
// times of the window's left edge, middle and right edge; with the synopsis layout also the
// focused event's title, times and text. Keys: up/down and program up/down move through the
// channels (list and grid together), left/right move the focus and the window by half hours,
// rewind/fast forward by one window, red/green by one day (all within the valid window: from the
// day before today's local midnight to the end of the kept schedule days), yellow zooms (1 to 4
// hours, kept for the next opening), play jumps to now, digits jump to a channel, info switches
// the synopsis layout (kept in the preferences), subtitle highlights a genre, blue opens the
// focused event's recommendations when it has some (FreeviewPlayback::RecommendationsDialog; the
// help bar then shows " Recommendations " in blue's place), else the channel filter (layout 72;
// list and grid follow each change around the selected channel and the window), select opens the event's options, and the exit keys return to live viewing. The grid is re-read every 20 s while
// the guide stays open. Event acquisition moves to a free tuner while the guide runs.
//
// This receiver has no recording: the record key does nothing and no recording marks exist; the
// reminder marks show the reminder manager's bookings the presentation helper shows. The view is
// not owned. UI thread only.
#ifndef APP_SCHEDULETIMELINE_MULTISERVICETIMELINESCHEDULEDIALOG_H
#define APP_SCHEDULETIMELINE_MULTISERVICETIMELINESCHEDULEDIALOG_H

#include "app/AnyFilterSortDialogObserver.h"
#include "app/ChannelNameListBox.h"
#include "app/SVGFullScreenDialog.h"
#include "app/scheduletimeline/AnyTimelineScheduleSource.h"
#include "app/scheduletimeline/ListTimelineBox.h"
#include "app/scheduletimeline/ReminderIndicatorOverlay.h"
#include "slx/core/GenreCode.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"

#include <memory>

class DemoApp;
class FilterServiceListView;
class IVRAControlInterface;
class IVRAReminderManager;
class ServiceEventList;
class UITimerHandle;
class UITimerMessage;
class UserPreferences;

class MultiServiceTimelineScheduleDialog : public SVGFullScreenDialog, public AnyFilterSortDialogObserver {
public:
    enum : int {
        NAVIGATION_CODE = 6,
        LAYOUT = 70,
        SYNOPSIS_LAYOUT = 71,
        LIST_FA = 204, LIST_FI = 205,
        ROW_FA = 206, ROW_FI = 207, ROW_UFA = 208, ROW_UFI = 209,
        ROW_TEXT_FA = 210, ROW_TEXT_FI = 211, ROW_TEXT_UFA = 212, ROW_TEXT_UFI = 213,
        LIST_WIDTH = 251, GRID_OFFSET = 250,
        DAY_STEP = 86400, SCROLL_STEP = 1800,
        REFRESH_TIMER_ID = 0, REFRESH_MS = 20000,
        TITLE_STRING = 898, NO_INFORMATION_STRING = 584, GUIDANCE_STRING = 65, NO_CHANNELS_STRING = 168, NO_OPTIONS_STRING = 546,
        LOGO_IMAGE = 139, NO_OPTIONS_TIMEOUT_S = 4, FILTER_LAYOUT = 72
    };

    MultiServiceTimelineScheduleDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences, FilterServiceListView* view);
    ~MultiServiceTimelineScheduleDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    void redrawDialog() override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;

    // The filter dialog's observer calls: the selected service is kept across the rebuild.
    void filterViewWillChange() override;
    void filterViewHasChanged() override;
    bool onSelectPress();

    // The schedule the rows read, instead of the control interface's (tests); not owned, it
    // outlives the dialog. Before init only.
    void setScheduleSource(AnyTimelineScheduleSource& source);

    ListTimelineBox* timelineBox() { return m_grid.get(); }
    ChannelNameListBox& listServices() { return m_list; }
    bool isSynopsisShown() const { return m_synopsis; }
    bool isRefreshScheduled() const { return m_refreshTimer != nullptr; }
    DateTime validWindowStart() const { return m_validStart; }
    DateTime validWindowEnd() const { return m_validEnd; }
    const ArrayOfReminderIndicatorOverlayPtr& reminderMarks() const { return m_reminders; }
    SVGTextBox& dateBox() { return m_date; }
    SVGTextBox& leftTimeBox() { return m_timeL; }
    SVGTextBox& middleTimeBox() { return m_timeM; }
    SVGTextBox& rightTimeBox() { return m_timeR; }
    SVGTextBox& eventTitleBox() { return m_eventTitle; }
    SVGTextBox& eventTimeBox() { return m_eventTime; }
    SVGTextBox& eventTextBox() { return m_eventText; }
    GenreCode highlightedGenre() const { return m_genre; }

    // The window the guide may show: from the day before local midnight to the end of the kept
    // schedule days after it. Midnight is built from the local calendar day and bounds the grid's
    // UTC window times as it is (the bounds lie the local offset away from the local day's edges).
    static void validScheduleWindow(const DateTime& nowLocal, unsigned days, DateTime& start, DateTime& end);

private:
    void createAndPositionWidgets();
    void createServiceList();
    void updateTimelineTitleBar();
    void displayEvent();
    void displayNowIndicator();
    void showWindow();
    void displayReminders();
    void deleteReminders();
    void calculateValidScheduleWindow();
    void storeSelectedService();
    void updateHelp();
    // With recommendations for the focused event blue offers them in the help bar's first place.
    void updateHelpWithRecommendations();
    // The focused event's recommendations, worked out again for each event shown.
    void updateRecommendations();
    void addHelpBarItem(int image, int text);
    void clearHelpBar();
    void scheduleRefreshTimer();
    void disableRefreshTimer();
    void exitShowBanner();
    // After a key the list moved by itself: the grid's focused row shows the list's selection.
    void alignGridWithList();
    bool hasChannels() const;
    bool handleKey(const UIKeyPressMessage& key);
    void traceState();
    DateTime now();

    bool onRecordPress();
    bool onPageBackwardForward(bool forward);
    bool onDisplayNow();
    bool dismissIfKeyEnabled(const UIKeyPressMessage& key);
    bool onPageUpDown(const UIKeyPressMessage& key);
    bool exitToLive();
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onScrollTimelineLeft();
    bool onScrollTimelineRight();
    bool onDayBackward();
    bool onDayForward();
    bool onZoom();
    bool onBlue();
    int onFilter();
    bool onRecommendations();
    bool relayKeypressAndExit(const UIKeyPressMessage& key);
    bool onTextPress();
    bool onSubtitlePress();
    bool onDigitKey(const UIKeyPressMessage& key);
    bool onRefreshTimer(const UITimerMessage& timer);
    bool scrollTimeline(bool right);
    bool moveWindowBy(long long seconds, bool strict);

    SVGTextBox m_eventTitle;
    SVGTextBox m_eventTime;
    SVGTextBox m_eventText;
    SVGTextBox m_date;
    SVGTextBox m_timeL;
    SVGTextBox m_timeM;
    SVGTextBox m_timeR;
    DemoApp& m_app;
    ChannelNameListBox m_list;
    FilterServiceListView* m_view;
    ViewTimelineChannels m_channels;
    std::unique_ptr<AnyTimelineScheduleSource> m_ownSource;
    AnyTimelineScheduleSource* m_source = nullptr;
    std::unique_ptr<ListTimelineBox> m_grid;
    SVGTextBox m_noChannels;
    bool m_synopsis = false;
    UITimerHandle* m_refreshTimer = nullptr;
    ArrayOfReminderIndicatorOverlayPtr m_reminders;
    int m_optionsServiceIndex = -1;
    IVRAReminderManager* m_reminderManager = nullptr;
    bool m_remindersChanged = false;
    int m_storedService = 0;
    int m_savedAcquisitionTuner = -1;
    IVRARect m_gridRect;
    DateTime m_validStart;
    DateTime m_validEnd;
    int m_helpItems = 0;
    std::unique_ptr<ServiceEventList> m_recommendations;
    bool m_recommendationsHelp = false;
    GenreCode m_genre = GenreCode(0);
    SVGImage m_logo;
    bool m_listCreated = false;
    // The window of the last grid, for a grid built again after a view without channels.
    DateTime m_keptWindowStart;
    DateTime m_keptWindowEnd;
};

#endif
