// ScheduleSearchResultsDialog: the full-screen results of a programme guide search (layout 100
// "DialogScheduleSearchResults.svg", with the selected match's details layout 101
// "DialogScheduleSearchResults_synopsis.svg"). The search dialog constructs it with its criteria:
// the channel set (0 current channels, 1 one channel, 2 all, 3 all TV, 4 all radio), the view,
// the start channel (a view index; the channel of set 1), the from and until days (0 today ... 7),
// the kind (5 genre, 6 name), the genre and the match text (not owned; null for a genre search).
//
// The search runs on the UI thread in slices, one on each firing of the search timer: a view
// slice searches 20 service-days (10 once the whole view was searched over all days), a
// single-channel slice all days of its channel. Matches not yet over are kept (at most 100), an
// overlapping match of the same service replaced by the newer one, sorted by start and service
// name; the selected match keeps its screen row while matches insert above it. The search stops
// at 100 matches or when 300 s of slices (180 s after each growth) found nothing new.
//
// Each searched day is the local day: its window starts at the UTC time of local midnight, and
// the schedule and the present/following events are both compared in UTC.
//
// Keys: up/down/program_up/program_down move in the list; info toggles the details; red,
// previous, back end with 1 (a new search); menu, exit end with 0, power ends with 0 and is passed
// on; record and select act on the match only with recording. UI thread only.
#ifndef APP_SCHEDULETIMELINE_SCHEDULESEARCHRESULTSDIALOG_H
#define APP_SCHEDULETIMELINE_SCHEDULESEARCHRESULTSDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "app/scheduletimeline/AnyScheduleSearchSource.h"
#include "app/scheduletimeline/SearchResultsListBox.h"
#include "app/scheduletimeline/SearchedEvent.h"
#include "slx/core/GenreCode.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"

#include <memory>

class DemoApp;
class AnyDvrHelper;
class AnyTunerManager;
class ServiceEvent;
class ServiceEventList;
class ServiceListView;
class UIKeyPressMessage;
class UserPreferences;
struct UITimerHandle;

class ScheduleSearchResultsDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 100, DETAILS_LAYOUT = 101 };
    enum : int { SEARCH_TIMER_ID = 10, ANIMATION_TIMER_ID = 11 };
    enum : int { SEARCH_GENRE = 5, SEARCH_NAME = 6 };
    enum : int { CHANNELS_CURRENT = 0, CHANNELS_ONE = 1, CHANNELS_ALL = 2, CHANNELS_TV = 3, CHANNELS_RADIO = 4 };
    enum : int {
        MAX_RESULTS = 100,
        VIEW_BATCH = 20,
        VIEW_BATCH_AFTER_FIRST_PASS = 10,
        VIEW_SLICE_MS = 10000,
        CHANNEL_SLICE_MS = 20000,
        FIRST_SLICE_MS = 10,
        ANIMATION_MS = 300,
        GIVE_UP_MS = 300000,
        GIVE_UP_AFTER_GROWTH_MS = 180000,
        ANIMATION_IMAGES = 6,
        DAY_SECONDS = 86400,
    };

    ScheduleSearchResultsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int channelSet, ServiceListView* view,
                                int startChannel, int fromDay, int untilDay, int searchKind, GenreCode genre, UString* matchText);
    // The same with the viewer's preferences given apart (an application not started has none).
    ScheduleSearchResultsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences, int channelSet,
                                ServiceListView* view, int startChannel, int fromDay, int untilDay, int searchKind, GenreCode genre,
                                UString* matchText);
    ~ScheduleSearchResultsDialog() override;

    void init() override;
    void createComponents() override;
    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    virtual void updateHelp();

    // Tests and tools give the search their own schedule and channels before init (not owned);
    // otherwise the control interface and the view answer.
    void setSource(AnyScheduleSearchSource* source) { m_source = source; }
    void setChannels(AnyScheduleSearchChannels* channels) { m_channels = channels; }
    // The tuner manager whose free tuner acquires the events (the application's by default).
    void setTunerManager(AnyTunerManager* tuners) { m_tuners = tuners; }

    // One search slice, as the search timer runs it.
    void performSearch();
    // The criteria line: channel set, days and what is searched.
    UString listSearchCriteria();
    // The total line: "Total N match(es)", with " (search stopped)" at 100.
    UString totalText() const;
    // The UTC start of local day d (0 = today) seen at the current broadcast time.
    DateTime dayStart(int day);

    const ArrayOfSearchedEventPtr& results() const { return m_results; }
    SearchResultsListBox* resultsList() const { return m_list.get(); }
    bool isSearching() const { return m_searchTimer != nullptr; }
    bool isFirstPassDone() const { return m_firstPass; }
    bool detailsShown() const { return m_details; }
    int timeLeftMs() const { return m_timeLeftMs; }
    int currentDay() const { return m_currentDay; }
    int currentServiceIndex() const { return m_currentService; }
    // The index of the visible animation image; -1 when none is.
    int visibleAnimationImage() const;
    SVGTextBox& criteriaText() { return m_criteriaText; }
    SVGTextBox& totalResultText() { return m_totalText; }
    SVGTextBox& eventInfoText() { return m_eventInfoText; }
    SVGTextBox& eventTitleText() { return m_eventTitleText; }
    SVGTextBox& eventTimeText() { return m_eventTimeText; }

protected:
    // Arms the one-shot search timer: the next slice runs when it fires. Tests that run the
    // slices themselves take the request instead.
    virtual void startSearchTimer(unsigned ms);
    // Runs the modal message with the string and one "OK" button.
    virtual void runPrompt(int stringId);

private:
    void exitForNewSearch();
    void exitWithZero();
    void saveRemindersIfChanged();
    void singleChannelSlice();
    void viewSlice();
    // Searches one service of the view on one day window (UTC start).
    void searchServiceDay(int serviceIndex, const DateTime& dayStartUtc);
    // One event of a service's list, kept when it matches, is not over and is accepted.
    void addNewEvent(const ServiceEvent& event, int serviceIndex, int serviceHandle, const UString& serviceName);
    bool matches(const ServiceEvent& event) const;
    // False when a result of the service has the same times; removes (and deletes) the results of
    // the service that overlap.
    bool acceptEvent(int serviceIndex, const DateTime& start, const DateTime& end);
    bool isEventScheduled(int serviceHandle, int eventId);
    // Whether the presentation helper shows the reminder (false without one).
    bool isReminderShown(int reminderId);
    void sortAndRedisplay();
    int indexOf(const SearchedEvent* match) const;
    void updateTotal();
    // True while the search goes on.
    bool stopSearching(int elapsedMs);
    void stopAnimation();
    void animationStep();
    void updateEventInfo();
    void recordOrOptions(bool record);
    void createTextBox(SVGTextBox& box, const char* rectangle, int lines, bool wrap);
    void createList();
    void startAnimationTimer();
    void killTimer(UITimerHandle*& handle);
    UString lookupString(int id);
    UString dayName(int day);

    SVGTextBox m_searchLabel;
    SVGTextBox m_criteriaText;
    SVGTextBox m_eventInfoText;
    SVGTextBox m_eventTitleText;
    SVGTextBox m_eventTimeText;
    std::unique_ptr<SVGImage> m_animation[ANIMATION_IMAGES];
    SVGTextBox m_totalText;
    std::unique_ptr<SearchResultsListBox> m_list;
    UITimerHandle* m_searchTimer = nullptr;
    UITimerHandle* m_animationTimer = nullptr;
    int m_channelSet;
    ServiceListView* m_view;
    int m_startChannel;
    int m_fromDay;
    int m_untilDay;
    int m_searchKind;
    GenreCode m_genre;
    UString* m_matchText;
    int m_currentDay;
    int m_currentService = 0;
    DemoApp& m_app;
    AnyDvrHelper* m_dvrHelper;
    AnyTunerManager* m_tuners;
    ArrayOfSearchedEventPtr m_results;
    bool m_details = false;
    bool m_firstPass = false;
    bool m_remindersChanged = false;
    int m_largestCount = 0;
    int m_timeLeftMs = GIVE_UP_MS;
    // The selected match at the start of a slice, its screen row, and whether it was replaced.
    SearchedEvent* m_remembered = nullptr;
    int m_rememberedRow = 0;
    bool m_rememberedGone = false;
    int m_animationFrame = 0;  // the visible animation step; -1 once stopped
    bool m_keyRepeatOn = false;

    std::unique_ptr<AnyScheduleSearchSource> m_ownSource;
    std::unique_ptr<AnyScheduleSearchChannels> m_ownChannels;
    AnyScheduleSearchSource* m_source = nullptr;
    AnyScheduleSearchChannels* m_channels = nullptr;
};

#endif
