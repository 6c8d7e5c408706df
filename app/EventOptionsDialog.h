// EventOptionsDialog: the options of one programme in a receiver with recording, over the guide,
// the search results and the HD alternatives list. Its entries are the event actions' available
// actions (the DVR helper's UIDvrEventActions), in this order: " Record Programme " (1),
// " Delete Timer " (4), " Record Series " (2), "HD Alternatives..." (128), " Delete Series " (8),
// " Check overlapping timers " (64); an invalid programme has none. The chosen entry runs after
// the list has closed, under "Please wait...": a booking (its refusals as messages 68, 230, 154,
// 296, 418, 558), a cancel (asking "Stop recording <name>?" of a recording in progress), the
// conflict check of the DVR helper, or the HD simulcasts.
//
// GuideEventOptionsDialog adds " Select Channel " (0) first: it tunes to the programme's channel
// (ending a playback first) and closes the guide, showing the banner.
//
// The helper, the programme, the view and the guide are borrowed. UI thread only.
#ifndef APP_EVENTOPTIONSDIALOG_H
#define APP_EVENTOPTIONSDIALOG_H

#include "app/OptionsListDialog.h"
#include "app/UIDvrEventActions.h"

class AnyDvrHelper;
class FilterServiceListView;
class ServiceEvent;

class EventOptionsDialog : public OptionsListDialog {
public:
    enum : int { SELECT_CHANNEL = 0, RECORD = 1, RECORD_SERIES = 2, DELETE_TIMER = 4, DELETE_SERIES = 8, CONFLICTS = 64, HD_ALTERNATIVES = 128 };
    enum : int {
        SELECT_CHANNEL_STRING = 807, RECORD_STRING = 169, DELETE_TIMER_STRING = 361, RECORD_SERIES_STRING = 334, HD_ALTERNATIVES_STRING = 462,
        DELETE_SERIES_STRING = 868, CONFLICTS_STRING = 269
    };
    enum : int {
        ALREADY_RECORDING_STRING = 68, ALREADY_SCHEDULED_STRING = 230, SCHEDULE_ERROR_STRING = 154, DRIVE_FAILED_STRING = 296, ENDED_STRING = 418,
        TOO_LONG_STRING = 558, STOP_RECORDING_STRING = 410, QUESTION_MARK_STRING = 411, NO_HD_STRING = 770, ALTERNATIVE_STRING = 619,
        STOP_PLAYBACK_FAILED_STRING = 1028
    };
    enum : int { NAVIGATE_CHANNEL_BANNER = 0, NAVIGATE_PLAYBACK_BANNER = 3, STOP_PLAYBACK_FAILED_SECONDS = 8 };

    EventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, int serviceHandle, const ServiceEvent* event,
                       bool bookingFlag);
    ~EventOptionsDialog() override;

    void init() override;
    void handleResult(unsigned int result) override;

    virtual void exitShowBanner();
    virtual void warnAlternativeScheduled(const UIDvrEventActions::Alternative& alternative) const;

    void recordEpisode();
    void recordSeries();
    void cancelEpisode();
    void cancelSeries();
    void conflictManagement();
    void viewHDAlternatives();
    // The message of a booking check code (0 for none).
    static int checkMessage(int code);

protected:
    DemoApp& app() const { return *application(); }
    AnyDvrHelper& helper() const { return m_helper; }
    UIDvrEventActions* actions() const;
    // A message of one "OK" button (mode 0), or one that closes itself (mode 2).
    void message(int stringId) const;
    void timedMessage(int stringId, int seconds) const;
    bool askStopRecording() const;

private:
    AnyDvrHelper& m_helper;
    const ServiceEvent* m_event;
    int m_serviceHandle;
    bool m_bookingFlag;
};

class GuideEventOptionsDialog : public EventOptionsDialog {
public:
    GuideEventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, int serviceIndex, const ServiceEvent* event,
                            FilterServiceListView* view, SVGDialog* guideDialog);

    void init() override;
    void handleResult(unsigned int result) override;
    void exitShowBanner() override;
    virtual void viewChannel();

private:
    FilterServiceListView* m_view;
    SVGDialog* m_guide;
    int m_serviceIndex;
};

#endif
