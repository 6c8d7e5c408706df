/*
 * Searches the programme guide in short timer-driven slices and shows the growing list of matches,
 * so that keys and the animation are served between slices. A search timer message leads to
 * performSearch, which remembers the selected match, scans either one channel or a batch of the
 * view, sorts the matches, restores the selection and sets the timer again until stopSearching
 * ends the search. The slices, the list and the details text share m_results, whose entries the
 * dialog owns through plain pointers. Guide data comes through m_source and channel data through
 * m_channels, and both must be set before the first slice does any work. Recording or event
 * options mark the reminders as changed, and the exit routes then save them before the dialog
 * ends.
 */
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/GenreHelper.h"
#include "app/SVGHelpBar.h"
#include "app/TimeDateServices.h"
#include "app/EventOptionsDialog.h"
#include "app/UIDvrEventActions.h"
#include "app/scheduletimeline/SearchedEventPtrComparer.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {
QuoltTracer s_searchResultsTracer("app/scheduletimeline/schedulesearchresultsdialog", true);

const ZAZ_keypressId kResultsProgramDown = ZAZ_keypressId(548);
const ZAZ_keypressId kResultsProgramUp = ZAZ_keypressId(547);
const int kResultsRed = 529, kResultsBack = 620, kResultsRecord = 579, kResultsSelect = 526;

// Strings of the criteria, the total and the details.
enum : int {
    kTitleString = 843,
    kSearchLabelString = 598,
    kTodayString = 700,
    kCurrentChannelsString = 1030,
    kAllChannelsString = 1016,
    kAllTvString = 39,
    kAllRadioString = 837,
    kGenreString = 822,
    kContainsString = 1140,
    kTotalString = 91,
    kMatchString = 1079,
    kMatchesString = 46,
    kStoppedString = 431,
    kNoInformationString = 584,
    kNewSearchString = 19,
    kOptionsString = 1172,
    kDetailsString = 270,
    kRecordString = 148,
    kAlreadyScheduledString = 230,
};
// The weekday names, Sunday first.
const int kResultsWeekdays[7] = {713, 504, 308, 331, 1186, 84, 1134};
// The animation's images: four frames; the fifth and sixth steps show nothing.
const int kResultsAnimationImages[4] = {182, 181, 180, 220};
const int kResultsHelpRed = 273, kResultsHelpOk = 24, kResultsHelpInfo = 131, kResultsHelpRecord = 134;
// The details query begins at the start time of the match itself, so a short span is enough to
// bring that event back.
const unsigned kResultsDetailsSpan = 3600;
const ZAZ_keypressId kResultsRepeatKeys[2] = {AppKeys::UP, AppKeys::DOWN};

// The schedule of a dialog without a control interface: nothing is known.
class NoScheduleSearchSource : public AnyScheduleSearchSource {
public:
    DateTime now() override { return DateTime(); }
    DateTime localDateTime(const DateTime& utc) override { return utc; }
    DateTime utcDateTime(const DateTime& local) override { return local; }
    // Together with queryNowNext below, this makes searchServiceDay add nothing, so such a dialog
    // keeps an empty list until stopSearching runs out of time.
    bool querySchedule(const DateTime&, unsigned, int, ServiceEventList&) override { return false; }
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
    bool queryEvent(int, int, ServiceEvent&) override { return false; }
    void saveReminders() override {}
    void setTunerForEventAcquisition(int) override {}
};
}  // namespace

ScheduleSearchResultsDialog::ScheduleSearchResultsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int channelSet,
                                                         ServiceListView* view, int startChannel, int fromDay, int untilDay, int searchKind,
                                                         GenreCode genre, UString* matchText)
    : ScheduleSearchResultsDialog(framework, context, app, app.preferences(), channelSet, view, startChannel, fromDay, untilDay, searchKind, genre,
                                  matchText) {}

// The day range is clamped so that 0 <= m_fromDay <= m_untilDay, which the day loops rely on. For
// example, 3 and 1 become 3 and 3, and -2 and -1 become 0 and 0. The view and the match text are
// kept as pointers and not deleted here, so the caller must keep both alive as long as the dialog.
ScheduleSearchResultsDialog::ScheduleSearchResultsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                                         int channelSet, ServiceListView* view, int startChannel, int fromDay, int untilDay,
                                                         int searchKind, GenreCode genre, UString* matchText)
    : SVGFullScreenDialog(framework, context, -1, preferences),
      m_searchLabel(framework, context),
      m_criteriaText(framework, context),
      m_eventInfoText(framework, context),
      m_eventTitleText(framework, context),
      m_eventTimeText(framework, context),
      m_totalText(framework, context),
      m_channelSet(channelSet),
      m_view(view),
      m_startChannel(startChannel),
      m_fromDay(std::max(0, fromDay)),
      m_untilDay(std::max(std::max(0, fromDay), untilDay)),
      m_searchKind(searchKind),
      m_genre(genre),
      m_matchText(matchText),
      m_currentDay(std::max(0, fromDay)),
      m_app(app),
      m_dvrHelper(app.dvrHelper()),
      m_tuners(app.tunerManager()) {
    setSVGName(LAYOUT);
}

ScheduleSearchResultsDialog::~ScheduleSearchResultsDialog() { destroy(); }

// Without a resource manager the result is an empty string, so callers can append or show it
// unchecked.
UString ScheduleSearchResultsDialog::lookupString(int id) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(id, text);
    return text;
}

// A source or channel list that is already set is kept; otherwise the dialog makes and owns one.
// Both must exist before the criteria are listed, because the channel name and the weekday names
// are read through them. No searching is done here: the first slice comes with the timer.
void ScheduleSearchResultsDialog::init() {
    if (m_source == nullptr) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        if (control != nullptr) m_ownSource.reset(new ControlScheduleSearchSource(*control));
        else m_ownSource.reset(new NoScheduleSearchSource);
        m_source = m_ownSource.get();
    }
    if (m_channels == nullptr) {
        m_ownChannels.reset(new ViewScheduleSearchChannels(m_view));
        m_channels = m_ownChannels.get();
    }
    SVGFullScreenDialog::init();
    m_criteriaText.setText(listSearchCriteria());
    updateTotal();
    updateHelp();
    startAnimationTimer();
    startSearchTimer(FIRST_SLICE_MS);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        for (ZAZ_keypressId key : kResultsRepeatKeys) control->setKeyRepeatOn(key);
        // Remembered so that destroy switches the key repeat off only if it was switched on here.
        m_keyRepeatOn = true;
    }
}

// Works for the first creation and for later layout changes: a box that already exists is only
// moved, and so keeps its text. A rectangle the current layout does not have leaves the box as it
// is, which may mean not created, so other code asks isCreated first.
void ScheduleSearchResultsDialog::createTextBox(SVGTextBox& box, const char* rectangle, int lines, bool wrap) {
    const RectangleDescription* place = getDescription(UString(rectangle));
    if (place == nullptr) return;
    if (box.isCreated()) {
        box.setWindowRect(inParentClientArea(place->rect, this));
        return;
    }
    box.setWrapText(wrap);
    box.overrideTextColours(place->strokeColour, place->fillColour);
    box.setFocus(false);
    box.create(0, UString(), place->rect, lines, this);
}

// May run again after a change of layout, so each part either creates its widget or moves the
// existing one.
void ScheduleSearchResultsDialog::createComponents() {
    SVGFullScreenDialog::createComponents();
    setTitle(kTitleString);
    createTextBox(m_searchLabel, "searchLabel", 1, false);
    m_searchLabel.setText(lookupString(kSearchLabelString));
    createTextBox(m_criteriaText, "searchCriteriaText", 1, false);
    if (const RectangleDescription* place = getDescription(UString("animationIcon"))) {
        for (int i = 0; i < 4; ++i) {
            if (!m_animation[i]) {
                m_animation[i].reset(new SVGImage(m_framework, m_context));
                m_animation[i]->create(kResultsAnimationImages[i], place->rect, this);
                // After stopAnimation the frame is -1, which equals no index, so images created
                // later stay hidden.
                m_animation[i]->setVisible(i == m_animationFrame);
            } else {
                m_animation[i]->setWindowRect(inParentClientArea(place->rect, this));
            }
        }
    }
    createTextBox(m_eventInfoText, "eventInfoText", 3, true);
    createTextBox(m_eventTitleText, "eventTitleText", 1, false);
    createTextBox(m_eventTimeText, "eventTimeText", 1, false);
    createTextBox(m_totalText, "totalResultText", 1, false);
    // The layout switch does not decide whether the three detail boxes show; m_details does, so it
    // must have its new value before the dialog is redrawn.
    for (SVGTextBox* box : {&m_eventInfoText, &m_eventTitleText, &m_eventTimeText}) {
        if (box->isCreated() && box->isVisible() != m_details) box->setVisible(m_details);
    }
    createList();
}

// Unlike the text boxes, the list is destroyed and created again for a new place, with the same
// list object. The selected item is read before the destroy and set again afterwards, so that
// showing the details does not lose the viewer's position.
void ScheduleSearchResultsDialog::createList() {
    int selected = 0;
    if (m_list) {
        selected = m_list->getSelectedItem();
        m_list->destroy();
    }
    const RectangleDescription* place = getDescription(UString("searchResultListBox"));
    if (place == nullptr) return;
    if (!m_list) m_list.reset(new SearchResultsListBox(m_framework, m_context, m_results));
    // The two keys are deliberately given by role: the one named program down pages up, the one
    // named program up pages down.
    m_list->setKeyPageUp(kResultsProgramDown);
    m_list->setKeyPageDown(kResultsProgramUp);
    m_list->create(0, place->rect, this);
    if (selected > 0) m_list->setSelectedItem(selected);
}

// Counts on from the local weekday. If today is Friday (5), day 3 gives (5 + 3) % 7 = 1, which is
// Monday in the table that starts with Sunday. Day 7 gives the name of today's weekday, while day
// 0 reads as today.
UString ScheduleSearchResultsDialog::dayName(int day) {
    if (day <= 0) return lookupString(kTodayString);
    const unsigned today = m_source != nullptr ? m_source->localDateTime(m_source->now()).dayOfWeek() : 0;
    return lookupString(kResultsWeekdays[(today + unsigned(day)) % 7]);
}

// Builds one line from the channel set, the days and the criterion, for example: all TV, today ->
// Monday, contains "news". A channel set without a case of its own is described as the current
// channels.
UString ScheduleSearchResultsDialog::listSearchCriteria() {
    UString text;
    switch (m_channelSet) {
    case CHANNELS_ONE:
        if (m_channels != nullptr) text = m_channels->serviceName(m_startChannel);
        break;
    case CHANNELS_ALL:
        text = lookupString(kAllChannelsString);
        break;
    case CHANNELS_TV:
        text = lookupString(kAllTvString);
        break;
    case CHANNELS_RADIO:
        text = lookupString(kAllRadioString);
        break;
    default:
        text = lookupString(kCurrentChannelsString);
        break;
    }
    text += ", ";
    text += dayName(m_fromDay);
    text += " -> ";
    text += dayName(m_untilDay);
    text += ", ";
    if (m_searchKind == SEARCH_GENRE) {
        text += lookupString(kGenreString);
        text += " ";
        text += GenreHelper(m_framework, m_context).genreToVerboseString(m_genre);
    } else {
        text += lookupString(kContainsString);
        text += " \"";
        if (m_matchText != nullptr) text += *m_matchText;
        text += "\"";
    }
    return text;
}

bool ScheduleSearchResultsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) {
        const UITimerMessage& timer = static_cast<const UITimerMessage&>(message);
        if (message.id() == SEARCH_TIMER_ID) {
            // A message from a timer that has since been killed or replaced may still arrive; its
            // handle no longer matches and it is dropped, or two chains of slices would run side
            // by side. A message without a handle is accepted.
            if (timer.timerHandle() != nullptr && timer.timerHandle() != m_searchTimer) return true;
            // The timer has fired, so its handle is forgotten before the slice runs;
            // startSearchTimer would otherwise kill a handle that is already spent.
            m_searchTimer = nullptr;
            performSearch();
            return true;
        }
        if (message.id() == ANIMATION_TIMER_ID) {
            if (timer.timerHandle() != nullptr && timer.timerHandle() != m_animationTimer) return true;
            m_animationTimer = nullptr;
            animationStep();
            return true;
        }
        return SVGFullScreenDialog::handleMessage(message);
    }
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (int(key.key())) {
    case AppKeys::UP:
    case AppKeys::DOWN:
    case kResultsProgramDown:
    case kResultsProgramUp:
        // The list moves first, because updateEventInfo reads the new selection from it.
        if (m_list && m_list->isCreated()) m_list->handleMessage(key);
        updateEventInfo();
        return true;
    case kResultsRed:
    case AppKeys::PREVIOUS:
    case kResultsBack:
        exitForNewSearch();
        return true;
    case kResultsRecord:
    case kResultsSelect:
        recordOrOptions(int(key.key()) == kResultsRecord);
        return true;
    case AppKeys::INFO:
        // The flag changes before the redraw because createComponents reads it for the visibility
        // of the detail boxes. The text is filled in last, when the boxes of the new layout are in
        // place.
        m_details = !m_details;
        setSVGName(m_details ? DETAILS_LAYOUT : LAYOUT);
        redrawDialog();
        updateEventInfo();
        trace_output(&s_searchResultsTracer, 3, 1, 0, trace_string(m_details ? "details shown\n" : "details hidden\n"));
        return true;
    case AppKeys::MENU:
    case AppKeys::EXIT:
        exitWithZero();
        return true;
    case AppKeys::POWER:
        return exitAndRelayKeypress(key);
    default:
        break;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// Called on each of the exit routes, before the dialog is left. Nothing is written unless
// recordOrOptions has got as far as changing or offering to change a reminder.
void ScheduleSearchResultsDialog::saveRemindersIfChanged() {
    if (m_remindersChanged && m_source != nullptr) m_source->saveReminders();
}

// Result 1 asks the caller for a new search; the other exits give 0.
void ScheduleSearchResultsDialog::exitForNewSearch() {
    saveRemindersIfChanged();
    setDialogResult(1);
    exit();
}

void ScheduleSearchResultsDialog::exitWithZero() {
    saveRemindersIfChanged();
    setDialogResult(0);
    exit();
}

bool ScheduleSearchResultsDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    saveRemindersIfChanged();
    setDialogResult(0);
    return SVGFullScreenDialog::exitAndRelayKeypress(key);
}

// ---- searching ----------------------------------------------------------------------------------

DateTime ScheduleSearchResultsDialog::dayStart(int day) {
    // Midnight is taken on the local clock and the days are added there before the conversion to
    // UTC, so that a day begins at the viewer's midnight. The current time is read on each call,
    // so once midnight has passed, day 0 is the new date.
    const DateTime local = m_source->localDateTime(m_source->now());
    const DateTime midnight(local.year(), local.month(), local.day(), 0, 0, 0);
    return m_source->utcDateTime(DateTime(midnight.cTime32() + unsigned(day) * DAY_SECONDS));
}

void ScheduleSearchResultsDialog::performSearch() {
    if (m_source == nullptr || m_channels == nullptr) return;
    // The selected match is remembered before the slice changes the array, so that the list can
    // find it again after sorting (or know it was replaced).
    m_remembered = nullptr;
    m_rememberedGone = false;
    m_rememberedRow = 0;
    if (m_list && m_list->isCreated()) {
        const int selected = m_list->getSelectedItem();
        if (selected >= 0 && selected < int(m_results.size())) {
            m_remembered = m_results[size_t(selected)];
            m_rememberedRow = std::max(0, m_list->getSelectedRow());
        }
    }
    if (m_channelSet == CHANNELS_ONE) singleChannelSlice();
    else viewSlice();
}

// Takes the schedule of one channel for one day, starting at the given UTC time. An event that
// runs past midnight may be returned for two days; acceptEvent refuses the second one because its
// times are equal.
void ScheduleSearchResultsDialog::searchServiceDay(int serviceIndex, const DateTime& dayStartUtc) {
    const int handle = m_channels->serviceHandle(serviceIndex);
    const UString name = m_channels->serviceName(serviceIndex);
    ServiceEventList events;
    if (m_source->querySchedule(dayStartUtc, DAY_SECONDS, handle, events) && events.numberOfEvents() > 0) {
        for (unsigned i = 0; i < events.numberOfEvents(); ++i) addNewEvent(*events.getEvent(i), serviceIndex, handle, name);
        return;
    }
    // Without a schedule the present and following events stand in, compared in UTC like the
    // schedule's events.
    ServiceEvent present, following;
    if (!m_source->queryNowNext(handle, present, following)) return;
    const DateTime dayEnd(dayStartUtc.cTime32() + DAY_SECONDS);
    for (const ServiceEvent* e : {&present, &following}) {
        // Any overlap with the day counts. An event that ends exactly at the start of the day, or
        // starts exactly at its end, does not belong to it.
        if (e->valid() && e->endTime() > dayStartUtc && e->startTime() < dayEnd) addNewEvent(*e, serviceIndex, handle, name);
    }
}

// A genre search looks only at the first genre of an event. A name search finds the text anywhere
// in the name, regardless of case, so "news" finds "Evening News". Without a text nothing matches.
bool ScheduleSearchResultsDialog::matches(const ServiceEvent& event) const {
    if (m_searchKind == SEARCH_GENRE) return event.genre(0) == m_genre;
    if (m_matchText == nullptr) return false;
    UString name = event.name();
    name.toLower();
    UString needle = *m_matchText;
    needle.toLower();
    return name.find(needle) >= 0;
}

// The order of the checks matters: acceptEvent deletes older matches that overlap, so it may only
// run for an event that meets the criteria and has not ended. An event that ends at this very
// moment is still taken.
void ScheduleSearchResultsDialog::addNewEvent(const ServiceEvent& event, int serviceIndex, int serviceHandle, const UString& serviceName) {
    if (!matches(event)) return;
    if (event.endTime() < m_source->now()) return;
    if (!acceptEvent(serviceIndex, event.startTime(), event.endTime())) return;
    // Checked after acceptEvent, since a replaced match makes room for the new one even when the
    // list was full.
    if (int(m_results.size()) >= MAX_RESULTS) return;
    SearchedEvent* match = new SearchedEvent;
    match->name = event.name();
    match->serviceIndex = serviceIndex;
    match->serviceName = serviceName;
    match->start = event.startTime();
    match->end = event.endTime();
    match->eventId = int(event.id());
    match->scheduled = false;
    if (m_dvrHelper != nullptr) {
        IVRAReminder reminder(serviceHandle, event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        int reminderId = -1;
        // The reminder id is filled in by the lookup, so the visibility is asked only after a
        // reminder has been found.
        match->scheduled = m_dvrHelper->isEventAlreadyScheduled(reminder, reminderId) && isReminderShown(reminderId);
    }
    m_results.push_back(match);
}

// Keeps the matches of one channel free of overlaps, as the schedule may change between slices.
// Equal times mean the event is already listed, and it is refused. With 20:00-21:00 listed, a new
// 20:30-21:30 removes it, while 21:00-22:00 only touches it and both stay.
bool ScheduleSearchResultsDialog::acceptEvent(int serviceIndex, const DateTime& start, const DateTime& end) {
    // Going from the back lets an entry be erased without shifting those still to be visited.
    for (size_t i = m_results.size(); i-- > 0;) {
        SearchedEvent* result = m_results[i];
        if (result->serviceIndex != serviceIndex) continue;
        if (result->start == start && result->end == end) return false;
        if (result->start < end && result->end > start) {
            // Must happen before the delete, so that the slice does not search for a match that no
            // longer exists.
            if (result == m_remembered) {
                m_remembered = nullptr;
                m_rememberedGone = true;
            }
            delete result;
            m_results.erase(m_results.begin() + std::ptrdiff_t(i));
        }
    }
    return true;
}

// Whether a recording or reminder set for the event is to be shown. A receiver without recording
// has no DVR helper and no event is marked.
bool ScheduleSearchResultsDialog::isEventScheduled(int serviceHandle, int eventId) {
    if (m_dvrHelper == nullptr) return false;
    int reminderId = -1;
    return m_dvrHelper->isEventAlreadyScheduled(serviceHandle, eventId, reminderId) && isReminderShown(reminderId);
}

// Without a presentation helper no reminder counts as shown, so no match is marked.
bool ScheduleSearchResultsDialog::isReminderShown(int reminderId) {
    AnyPresentationHelper* presentation = m_app.presentationHelper();
    return presentation != nullptr && presentation->isReminderVisible(reminderId);
}

// A match that is not found gives the number of matches, one past the last index.
int ScheduleSearchResultsDialog::indexOf(const SearchedEvent* match) const {
    auto at = std::find(m_results.begin(), m_results.end(), match);
    return at == m_results.end() ? int(m_results.size()) : int(at - m_results.begin());
}

// Sorting moves the matches, so an index taken before this call is stale; the slices look up the
// remembered match only afterwards.
void ScheduleSearchResultsDialog::sortAndRedisplay() {
    heapSortSearchedEvents(m_results, SearchedEventPtrComparer());
    if (m_list && m_list->isCreated()) m_list->update();
}

// Every slice goes through the whole day range of the one channel again, because more of its
// schedule may have arrived since the last time. Matches already listed are refused by
// acceptEvent, so repeating adds only what is new.
void ScheduleSearchResultsDialog::singleChannelSlice() {
    for (int day = m_fromDay; day <= m_untilDay; ++day) searchServiceDay(m_startChannel, dayStart(day));
    sortAndRedisplay();
    if (m_list && m_list->isCreated()) {
        // A replaced match counts as one past the last, which the list ignores.
        const int index = m_remembered != nullptr ? indexOf(m_remembered) : (m_rememberedGone ? int(m_results.size()) : 0);
        m_list->setSelectedItem(index);
    }
    updateTotal();
    updateEventInfo();
    if (!stopSearching(CHANNEL_SLICE_MS)) return;
    AnyTunerManager* tuners = m_tuners;
    const int tuner = tuners != nullptr ? tuners->getFirstUnusedTuner() : -1;
    // An unused tuner is put on the searched channel without showing it, and then named as the
    // tuner for collecting events. It is not tuned again if it is already there. Without an unused
    // tuner the search goes on with the data at hand.
    if (tuner != -1) {
        const bool alreadyThere = tuners->isServiceSelectedOnTuner(tuner) && m_channels->uiServiceIndex(m_startChannel) == tuners->getLastRequestedService(tuner);
        if (!alreadyThere) tuners->selectServiceWithoutDisplay(m_startChannel, m_view);
        m_source->setTunerForEventAcquisition(tuner);
    }
    startSearchTimer(CHANNEL_SLICE_MS);
}

// Searches a batch of channel and day pairs and continues from m_currentService and m_currentDay
// in the next slice. All channels are done for one day before the next day begins. With 3 channels
// and days 0 to 1 the order is channels 0, 1, 2 of day 0, then 0, 1, 2 of day 1, and then day 0
// again.
void ScheduleSearchResultsDialog::viewSlice() {
    const int services = m_channels->size();
    if (services > 0) {
        const int batch = m_firstPass ? VIEW_BATCH_AFTER_FIRST_PASS : VIEW_BATCH;
        DateTime window = dayStart(m_currentDay);
        for (int n = 0; n < batch; ++n) {
            searchServiceDay(m_currentService, window);
            if (++m_currentService < services) continue;
            m_currentService = 0;
            // After the last day the search returns to the first and the slice ends early, so the
            // larger or smaller batch for later passes takes effect only with the next slice.
            if (++m_currentDay > m_untilDay) {
                m_currentDay = m_fromDay;
                m_firstPass = true;
                break;
            }
            window = dayStart(m_currentDay);
        }
    } else {
        // With no channels there is nothing to go through, so the pass counts as done; the slices
        // still repeat until the time runs out.
        m_firstPass = true;
    }
    sortAndRedisplay();
    if (m_list && m_list->isCreated() && !m_results.empty()) {
        // The remembered match goes back to its screen row: the item that many rows above it is
        // selected, then the list moves down to it. A replaced match leaves the selection where it
        // was (within the list).
        const int count = int(m_results.size());
        int index = 0, row = 0;
        if (m_remembered != nullptr) {
            index = indexOf(m_remembered);
            // Limited by the index, so that the item selected first is never below 0. A match now
            // at index 12 that was on row 3 selects item 9 and moves down 3 times; one at index 1
            // selects item 0 and moves down once.
            row = std::min(m_rememberedRow, index);
        } else if (m_rememberedGone) {
            index = std::min(std::max(0, m_list->getSelectedItem()), count - 1);
            row = std::min(m_rememberedRow, index);
        }
        m_list->setSelectedItem(index - row);
        for (int i = 0; i < row; ++i) m_list->onDownKey();
    }
    updateTotal();
    updateEventInfo();
    if (!stopSearching(VIEW_SLICE_MS)) return;
    AnyTunerManager* tuners = m_tuners;
    const int tuner = tuners != nullptr ? tuners->getFirstUnusedTuner() : -1;
    if (tuner != -1) {
        // No single channel is wanted here, so a service still on the unused tuner is taken off
        // before that tuner is named for collecting events.
        if (tuners->isServiceSelectedOnTuner(tuner)) tuners->requestServiceDeselect(tuner, CompletionAction(0));
        m_source->setTunerForEventAcquisition(tuner);
    }
    startSearchTimer(VIEW_SLICE_MS);
}

// Returns true while the search is to go on. A new highest count restarts the waiting time;
// otherwise the slice's interval is taken off it. The comparison is with the highest count so far,
// so a match that is replaced and found again (5, 4, 5) gains no extra time. A full list ends the
// search at once.
bool ScheduleSearchResultsDialog::stopSearching(int elapsedMs) {
    const int count = int(m_results.size());
    if (count < MAX_RESULTS) {
        if (count > m_largestCount) {
            m_largestCount = count;
            m_timeLeftMs = GIVE_UP_AFTER_GROWTH_MS;
            return true;
        }
        m_timeLeftMs -= elapsedMs;
        if (m_timeLeftMs > 0) return true;
    }
    stopAnimation();
    trace_output(&s_searchResultsTracer, 3, 1, 0, trace_string("search stopped with %d matches\n", count));
    return false;
}

// The text part is emptied before each lookup, so that a string that is not found cannot repeat
// the one before it.
UString ScheduleSearchResultsDialog::totalText() const {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    const int count = int(m_results.size());
    UString part;
    if (resources != nullptr) resources->lookupString(kTotalString, part);
    text += part;
    text << count;
    part = UString();
    if (resources != nullptr) resources->lookupString(count == 1 ? kMatchString : kMatchesString, part);
    text += part;
    // addNewEvent never lets the list grow past MAX_RESULTS, so testing for equality is enough to
    // tell that the search stopped because the list was full.
    if (count == MAX_RESULTS) {
        part = UString();
        if (resources != nullptr) resources->lookupString(kStoppedString, part);
        text += " ";
        text += part;
    }
    return text;
}

void ScheduleSearchResultsDialog::updateTotal() { m_totalText.setText(totalText()); }

// ---- animation ----------------------------------------------------------------------------------

void ScheduleSearchResultsDialog::animationStep() {
    // A frame of -1 means stopped. Frame 3 is followed by 4, which has no image, so the icon stays
    // blank for the steps until the count returns to 0.
    if (m_animationFrame >= 0) {
        if (m_animationFrame < 4 && m_animation[m_animationFrame]) m_animation[m_animationFrame]->setVisible(false);
        m_animationFrame = (m_animationFrame + 1) % ANIMATION_IMAGES;
        if (m_animationFrame < 4 && m_animation[m_animationFrame]) m_animation[m_animationFrame]->setVisible(true);
    }
    startAnimationTimer();
}

// The handle is cleared along with the timer, so a step message still on its way no longer matches
// and cannot start the animation again.
void ScheduleSearchResultsDialog::stopAnimation() {
    killTimer(m_animationTimer);
    for (auto& image : m_animation) {
        if (image && image->isCreated()) image->setVisible(false);
    }
    m_animationFrame = -1;
}

int ScheduleSearchResultsDialog::visibleAnimationImage() const { return m_animationFrame; }

void ScheduleSearchResultsDialog::startSearchTimer(unsigned ms) {
    // Ending a pending timer first keeps at most one search timer running.
    killTimer(m_searchTimer);
    m_searchTimer = m_framework.setTimer(targetHandle(), ms, SEARCH_TIMER_ID);
}

void ScheduleSearchResultsDialog::startAnimationTimer() {
    killTimer(m_animationTimer);
    m_animationTimer = m_framework.setTimer(targetHandle(), ANIMATION_MS, ANIMATION_TIMER_ID);
}

// Takes the handle by reference and clears it, so a second call does nothing and handleMessage can
// tell old messages from current ones.
void ScheduleSearchResultsDialog::killTimer(UITimerHandle*& handle) {
    if (handle == nullptr) return;
    m_framework.killTimer(handle);
    handle = nullptr;
}

// ---- details, actions, help ---------------------------------------------------------------------

void ScheduleSearchResultsDialog::updateEventInfo() {
    if (!m_details) return;
    const int selected = m_list && m_list->isCreated() ? m_list->getSelectedItem() : -1;
    if (selected < 0 || selected >= int(m_results.size())) {
        m_eventInfoText.setText(lookupString(kNoInformationString));
        m_eventTitleText.setText(UString());
        m_eventTimeText.setText(UString());
        return;
    }
    const SearchedEvent& match = *m_results[size_t(selected)];
    m_eventTitleText.setText(match.name);
    UString times = TimeDateServices::getLocalTimeString(m_framework, match.start);
    times += "-";
    times += TimeDateServices::getLocalTimeString(m_framework, match.end);
    m_eventTimeText.setText(times);
    UString description = lookupString(kNoInformationString);
    ServiceEventList events;
    if (m_source != nullptr && m_channels != nullptr &&
        m_source->querySchedule(match.start, kResultsDetailsSpan, m_channels->serviceHandle(match.serviceIndex), events)) {
        for (unsigned i = 0; i < events.numberOfEvents(); ++i) {
            const ServiceEvent& e = *events.getEvent(i);
            // The start, the end and the name must all agree. If the schedule has changed since
            // the match was found, the text for no information stays.
            if (e.startTime() == match.start && e.endTime() == match.end && e.name() == match.name) {
                description = e.description();
                break;
            }
        }
    }
    m_eventInfoText.setText(description);
}

// Recording and the event options act on a match only in a receiver with recording; without it
// (no DVR) the keys do nothing.
void ScheduleSearchResultsDialog::recordOrOptions(bool record) {
    if (!m_app.isDvrEnabled() || m_dvrHelper == nullptr || m_results.empty() || !m_list) return;
    const int selected = m_list->getSelectedItem();
    if (selected < 0 || selected >= int(m_results.size()) || m_channels == nullptr) return;
    const SearchedEvent& match = *m_results[size_t(selected)];
    const int handle = m_channels->serviceHandle(match.serviceIndex);
    ServiceEvent event;
    // The event is fetched afresh by its id, since a match keeps only a few of its fields. If the
    // guide no longer has it, the key does nothing.
    if (!m_source->queryEvent(match.eventId, handle, event) || !event.valid()) return;
    UIDvrEventActions* actions = m_dvrHelper->getDvrEventActions();
    if (actions != nullptr && actions->isScheduledElsewhere(handle, event)) {
        runPrompt(kAlreadyScheduledString);
        return;
    }
    if (record) {
        // A recording that was not set leaves the marks and the reminders as they were.
        if (!m_dvrHelper->recordPressedOnEvent(handle, event, false)) return;
    } else {
        EventOptionsDialog options(m_framework, m_context, m_app, *m_dvrHelper, handle, &event, false);
        const int chosen = options.doMenu();
        trace_output(&s_searchResultsTracer, 3, 1, 0, trace_string("event options closed with %d\n", chosen));
    }
    // The marks of all matches are looked up again, not only the selected one. This also happens
    // after the options menu whatever was chosen there, and the reminders are then saved on exit.
    for (SearchedEvent* result : m_results) result->scheduled = isEventScheduled(m_channels->serviceHandle(result->serviceIndex), result->eventId);
    if (m_list->isCreated()) m_list->update();
    m_remindersChanged = true;
}

void ScheduleSearchResultsDialog::runPrompt(int stringId) {
    trace_output(&s_searchResultsTracer, 3, 1, 0, trace_string("prompt %d\n", stringId));
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::OK_MESSAGE, &m_app);
    prompt.doModal();
}

void ScheduleSearchResultsDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    bar->clear();
    bar->setPane(0, kResultsHelpRed, kNewSearchString, 1);
    bar->setPane(1, kResultsHelpOk, kOptionsString, 1);
    bar->setPane(2, kResultsHelpInfo, kDetailsString, 1);
    if (m_dvrHelper != nullptr && m_dvrHelper->isRecordKeyEnabled()) bar->setPane(3, kResultsHelpRecord, kRecordString, 1);
    bar->update();
}

// Runs on an explicit call and again from the destructor, so each step checks whether there is
// still something to release and leaves a state in which a second run does nothing.
void ScheduleSearchResultsDialog::destroy() {
    for (SearchedEvent* match : m_results) delete match;
    // Emptied right after the deletes, so that no deleted match can be reached and a second run
    // does not delete it again.
    m_results.clear();
    killTimer(m_searchTimer);
    killTimer(m_animationTimer);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr && m_keyRepeatOn) {
        for (ZAZ_keypressId key : kResultsRepeatKeys) control->setKeyRepeatOff(key);
    }
    m_keyRepeatOn = false;
    if (m_list) {
        m_list->destroy();
        m_list.reset();
    }
    for (auto& image : m_animation) {
        if (image && image->isCreated()) image->destroy();
        image.reset();
    }
    for (SVGTextBox* box : {&m_totalText, &m_eventTimeText, &m_eventTitleText, &m_eventInfoText, &m_criteriaText, &m_searchLabel}) {
        if (box->isCreated()) box->destroy();
    }
    SVGFullScreenDialog::destroy();
}
