/*
 * Runs the full-screen programme guide: a channel list beside a timeline grid, a heading with the
 * window's times, an optional synopsis of the focused event, and overlays that mark reminders. Key
 * presses pass from handleMessage through handleKey to handlers that move the grid and the list,
 * then redraw what depends on the focus or the window. The list has the last word on the selected
 * channel, and alignGridWithList makes the grid follow. A one-shot timer refreshes the grid. When
 * the filter or the layout changes, createServiceList rebuilds both controls around the stored
 * service and the old window.
 */
#include "app/scheduletimeline/MultiServiceTimelineScheduleDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/ChannelListFilterSortDialog.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/GenreHelper.h"
#include "app/GotoServiceDialog.h"
#include "app/AnyDvrHelper.h"
#include "app/EventOptionsDialog.h"
#include "app/STBEventOptionsDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TimeDateServices.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/TimelineDialogText.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/freeviewplayback/FreeviewPlaybackRecommendationsDialog.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/tables/Guidance.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "svg_widgets_src/SVGListBoxRow.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/scheduletimeline/multiservicetimelinescheduledialog", false);

// The digit codes must stay contiguous: handleKey recognises a digit by the range KEY_ZERO to
// KEY_NINE, 512 to 521, and has no case for the single digits.
enum GuideKey : int {
    KEY_ZERO = 512, KEY_NINE = 521, KEY_UP = 522, KEY_DOWN = 523, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_SELECT = 526, KEY_TEXT = 527, KEY_EXIT = 528,
    KEY_RED = 529, KEY_GREEN = 530, KEY_YELLOW = 531, KEY_BLUE = 532, KEY_PLAY = 534, KEY_REWIND = 538, KEY_FFORWARD = 539, KEY_POWER = 543,
    KEY_PROGRAM_UP = 547, KEY_PROGRAM_DOWN = 548, KEY_AUX = 552, KEY_INFO = 556, KEY_MENU = 557, KEY_SUBTITLE = 558, KEY_EPG = 560,
    KEY_PREVIOUS = 561, KEY_UNNAMED = 588, KEY_RECORD = 579, KEY_TIMERS = 580, KEY_PLAYLIST = 581, KEY_BACK = 620
};

// init switches key repeat on for these keys and destroy switches it off from the same table, so a
// key added here is covered on both sides.
const int kRepeatKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// Blue's item while the focused event has recommendations: " Recommendations ".
enum : int { RECOMMENDATIONS_IMAGE = 70, RECOMMENDATIONS_STRING = 1040 };

// The help bar's items: image and string, in order.
const int kHelpItems[][2] = {{273, 856}, {66, 1115}, {121, 959}, {70, 1051}, {132, 450}, {210, 922}, {105, 549},
                             {265, 1081}, {147, 857}, {131, 270}, {24, 1172}, {176, 1056}, {160, 479}};

// The schedule of a guide without a control interface: nothing.
class NoTimelineSchedule : public AnyTimelineScheduleSource {
public:
    // There is no clock either, so the time is a default-constructed DateTime. The queries below
    // answer false and leave their output arguments as they were.
    DateTime now() override { return DateTime(); }
    bool querySchedule(const DateTime&, unsigned, int, ServiceEventList&) override { return false; }
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
    bool queryHdSimulcastAlternative(const ServiceEvent&, ServiceEventList&) override { return false; }
};

}  // namespace

MultiServiceTimelineScheduleDialog::MultiServiceTimelineScheduleDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                                                       FilterServiceListView* view)
    : SVGFullScreenDialog(framework, context, -1, preferences),
      m_eventTitle(framework, context),
      m_eventTime(framework, context),
      m_eventText(framework, context),
      m_date(framework, context),
      m_timeL(framework, context),
      m_timeM(framework, context),
      m_timeR(framework, context),
      m_app(app),
      m_list(framework, context),
      m_view(view),
      m_channels(view),
      m_noChannels(framework, context),
      m_logo(framework, context) {
    // The source is chosen before the grid is built, because the grid binds a reference to it in
    // its constructor. m_ownSource owns the object, while m_source is the pointer the dialog reads
    // and setScheduleSource may redirect.
    IVRAControlInterface* control = framework.uiControlInterface();
    if (control != nullptr) {
        m_ownSource.reset(new ControlTimelineScheduleSource(*control));
    } else {
        m_ownSource.reset(new NoTimelineSchedule);
    }
    m_source = m_ownSource.get();
    m_grid.reset(new ListTimelineBox(framework, m_channels, context, *m_source));
    m_list.setView(view);
    skinTimelineChannelList(m_list);
    // The pairing is crossed: programme down pages up and programme up pages down. onPageUpDown
    // moves the grid with the same pairing, and both must change together or the list and the grid
    // would page in opposite directions.
    m_list.setKeyPageUp(ZAZ_keypressId(KEY_PROGRAM_DOWN));
    m_list.setKeyPageDown(ZAZ_keypressId(KEY_PROGRAM_UP));
    // This is a working copy that the info key toggles. destroy compares it with the stored
    // preference to decide whether anything has to be written.
    m_synopsis = preferences.synopsisLayout();
    setSVGName(m_synopsis ? SYNOPSIS_LAYOUT : LAYOUT);
}

// The overlays are held by raw pointers, so they are released here too. After destroy() the vector
// is already empty and the call does nothing.
MultiServiceTimelineScheduleDialog::~MultiServiceTimelineScheduleDialog() { deleteReminders(); }

// Replaces the schedule source, which works only until the grid is created; a later call is
// ignored. The grid is built anew because its source is a reference that cannot be rebound. The
// dialog does not take ownership, so the caller must keep the source alive as long as the dialog
// uses it.
void MultiServiceTimelineScheduleDialog::setScheduleSource(AnyTimelineScheduleSource& source) {
    if (m_grid->isCreated()) return;
    m_source = &source;
    m_grid.reset(new ListTimelineBox(m_framework, m_channels, m_context, *m_source));
}

// The time comes from the schedule source, not from the system clock, so a source set with
// setScheduleSource also decides what counts as now.
DateTime MultiServiceTimelineScheduleDialog::now() { return m_source->now(); }

// This doubles as the null check for m_view: code that has passed it may use the view directly.
bool MultiServiceTimelineScheduleDialog::hasChannels() const { return m_view != nullptr && !m_view->isEmpty(); }

void MultiServiceTimelineScheduleDialog::init() {
    SVGFullScreenDialog::init();
    create(m_logo, UString("zeriLogo"), LOGO_IMAGE);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    AnyTunerManager* tuners = m_app.tunerManager();
    // -1 stands for no spare tuner, in which case event acquisition stays on the tuner it has.
    int spare = -1;
    if (tuners != nullptr) {
        // Remembered so that destroy can hand event acquisition back to this tuner.
        m_savedAcquisitionTuner = tuners->getPrimaryVideoTunerId();
        spare = tuners->getFirstUnusedTuner();
    }
    m_app.notifyEnteredGuide();
    if (spare != -1 && tuners != nullptr && control != nullptr) {
        // A service still selected on the spare tuner is released before the tuner is given to
        // event acquisition.
        if (tuners->isServiceSelectedOnTuner(spare)) tuners->requestServiceDeselect(spare, CompletionAction(0));
        control->setTunerForEventAcquisition(unsigned(spare));
    }
    if (control != nullptr) control->reminderManager(m_reminderManager);
    AnyAppTuner* appTuner = m_app.appTuner();
    if (m_view != nullptr && appTuner != nullptr) {
        ServiceListFilterType filter(true, appTuner->getFavouriteList() + 1, appTuner->getChannelListType(), AppCASType(0), true, 0, ServiceListSortOrderType(0));
        // With favourites on and the guide asked to follow them, the guide opens on the current list.
        if (appTuner->isFavouriteModeOn() && getPreferences().epgFavourites()) filter.allFavourites = false;
        // The filter has to be in place before the list and the grid are built, because
        // createServiceList reads the view's size and last selection.
        m_view->setFilter(filter);
        m_view->refresh();
    }
    createAndPositionWidgets();
    createServiceList();
    // The focus is put on the current programme before showWindow, which shows the text and the
    // recommendations of whatever is focused.
    if (hasChannels()) m_grid->setFocusedEvent(now());
    showWindow();
    // Nothing booked from this guide yet: the reminders are saved on leaving only after a change.
    // Without recording there is no DVR helper whose repeat reminders could change.
    m_remindersChanged = false;
    if (control != nullptr) {
        for (int key : kRepeatKeys) control->setKeyRepeatOn(ZAZ_keypressId(key));
    }
    // The left, right, window and day keys compare against these bounds, so they have to be set
    // before the first key is handled.
    calculateValidScheduleWindow();
    storeSelectedService();
    scheduleRefreshTimer();
    trace_output(&s_tracer, 3, 1, 0, trace_string("guide opens on %d channels\n", m_view == nullptr ? 0 : m_view->size()));
    traceState();
}

// Undoes init: the tuner, key repeat and timer are put back, and the widgets are taken down before
// the base class. The layout preference is written only if it differs from the stored one, which
// avoids a needless write to NVRAM.
void MultiServiceTimelineScheduleDialog::destroy() {
    if (m_synopsis != getPreferences().synopsisLayout()) {
        getPreferences().setSynopsisLayout(m_synopsis);
        getPreferences().writeToNVRAM();
    }
    deleteReminders();
    disableRefreshTimer();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        for (int key : kRepeatKeys) control->setKeyRepeatOff(ZAZ_keypressId(key));
        // -1 means that init found no tuner manager to ask, so there is nothing to put back.
        if (m_savedAcquisitionTuner != -1) control->setTunerForEventAcquisition(unsigned(m_savedAcquisitionTuner));
    }
    m_grid->destroy();
    m_list.destroy();
    // Methods that touch the list test this flag first, so it has to drop together with the list.
    m_listCreated = false;
    SVGFullScreenDialog::destroy();
    m_app.notifyExitedGuide();
}

// The range runs from yesterday's midnight to the midnight that ends the last of the coming days.
// With 14:30 on the 10th and days = 7, midnight is the 10th at 00:00, start is the 9th at 00:00,
// and end is eight days on, the 18th at 00:00.
void MultiServiceTimelineScheduleDialog::validScheduleWindow(const DateTime& nowLocal, unsigned days, DateTime& start, DateTime& end) {
    DateTime midnight(nowLocal.year(), nowLocal.month(), nowLocal.day(), 0, 0, 0);
    start = DateTime(midnight.cTime32() - DAY_STEP);
    end = DateTime(midnight.cTime32() + (days + 1) * DAY_STEP);
}

// The day is taken from local time, so around midnight the range follows the local date and not
// the UTC one.
void MultiServiceTimelineScheduleDialog::calculateValidScheduleWindow() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return;
    validScheduleWindow(control->localDateTime(now(), nullptr), DemoApp::GUIDE_DAYS, m_validStart, m_validEnd);
}

// Runs at init and again from redrawDialog, since a change of layout moves the places where the
// widgets belong.
void MultiServiceTimelineScheduleDialog::createAndPositionWidgets() {
    if (getTitle() != nullptr) setTitle(TITLE_STRING);
    updateHelp();
    placeTimelineHeading(*this, m_date, m_timeL, m_timeM, m_timeR, m_eventTitle, m_eventTime, m_eventText, GRID_OFFSET);
}

// Builds the list and the grid, or rebuilds them after a filter or layout change. The first build
// starts on the view's last selected item. A rebuild looks up m_storedService instead, so
// storeSelectedService must have run before the view changed; a service that is no longer in the
// view falls back to item 0.
void MultiServiceTimelineScheduleDialog::createServiceList() {
    int item = m_view == nullptr ? -1 : m_view->getLastSelected();
    if (m_listCreated) {
        item = m_view == nullptr ? -1 : m_view->getViewIndex(m_storedService);
        if (item == -1) item = 0;
        m_list.destroy();
        m_listCreated = false;
    }
    // The focus and the window are read from the old grid before it is destroyed, because they are
    // needed to set up the new one.
    bool hadGrid = m_grid->isCreated();
    bool haveMiddle = false;
    DateTime middle, oldStart, oldEnd;
    if (hadGrid) {
        const ServiceEvent* focused = m_grid->getFocusedEvent();
        if (focused != nullptr && focused->valid()) {
            // The focus is carried over as the midpoint of the event, a time well inside it: an
            // event from 18:00 to 19:00 gives 18:30. Halving the difference, and not the sum,
            // keeps the 32-bit seconds from overflowing.
            middle = DateTime(focused->startTime().cTime32() + (focused->endTime().cTime32() - focused->startTime().cTime32()) / 2);
            haveMiddle = true;
        }
        oldStart = m_grid->getWindowStartTime();
        oldEnd = m_grid->getWindowEndTime();
        // The same grid is made again: it keeps its highlighted genre.
        m_grid->destroy();
        // Kept in members because the filter may now leave no channels. The next call then finds
        // no grid to ask and takes the window from here.
        m_keptWindowStart = oldStart;
        m_keptWindowEnd = oldEnd;
    } else if (m_keptWindowEnd > m_keptWindowStart) {
        // A filter that left no channels came between: the grid comes back on the window it had.
        hadGrid = true;
        oldStart = m_keptWindowStart;
        oldEnd = m_keptWindowEnd;
    }
    // Without channels the method ends here with neither list nor grid, just the message. The key
    // handlers test hasChannels() and consume their keys without acting.
    if (!hasChannels()) {
        create(m_noChannels, UString("noChannelsMatchFilterText"), NO_CHANNELS_STRING, 1);
        // A message, not a control: drawn plain rather than in the focus colour.
        if (m_noChannels.isCreated()) {
            m_noChannels.setFocus(false);
            m_noChannels.setVisible(true);
        }
        return;
    }
    const RectangleDescription* place = getDescription(UString("EPGListBox"));
    if (place == nullptr) return;
    // The window comes back in two steps: its length before create, its start through
    // redrawTimelinesAt afterwards. A window from 18:00 to 20:00 passes 7200 here.
    if (hadGrid && oldEnd > oldStart) m_grid->setInitialInterval(int(oldEnd.cTime32() - oldStart.cTime32()));
    m_grid->setInitialSelected(item);
    // The grid's rows line up with the list's rows.
    m_gridRect = createTimelineChannelList(*this, m_list, place->rect, LIST_WIDTH, GRID_OFFSET);
    m_listCreated = true;
    // The row count and the rectangle both come from the list, so that grid row n lies beside list
    // row n.
    m_grid->create(m_list.maxNumberOfRows(), m_gridRect, this);
    if (hadGrid) {
        m_grid->redrawTimelinesAt(oldStart, false);
        // This follows the redraw, so that the remembered time is looked up in the restored
        // window. If no valid event was focused before, the grid keeps the focus it chose itself.
        if (haveMiddle) m_grid->setFocusedEvent(middle);
    }
    // An index outside the view leaves the list on the selection it made itself. alignGridWithList
    // then reads back what the list really selected.
    if (item >= 0 && item < m_view->size()) m_list.setSelectedItem(item);
    alignGridWithList();
    if (m_noChannels.isCreated()) {
        m_noChannels.setVisible(false);
        m_noChannels.destroy();
    }
}

// Makes the grid show the list's selection whenever the two disagree. The first visible item is
// the selected item less its row: item 12 in row 4 gives scrollToItem(8, 4), after which the
// grid's focusedItem() is 8 + 4 = 12.
void MultiServiceTimelineScheduleDialog::alignGridWithList() {
    if (!m_listCreated || !m_grid->isCreated()) return;
    int selected = m_list.getSelectedItem();
    if (selected < 0 || selected == m_grid->focusedItem()) return;
    int row = m_list.getSelectedRow();
    m_grid->scrollToItem(selected - row, row);
}

// Stores the service's own index and not its position in the view, because a filter or a new sort
// order changes positions. createServiceList turns it back into a position with getViewIndex.
// Without a valid selection 0 is stored.
void MultiServiceTimelineScheduleDialog::storeSelectedService() {
    int item = m_listCreated ? m_list.getSelectedItem() : -1;
    if (m_view == nullptr || item < 0 || item >= m_view->size()) {
        m_storedService = 0;
        return;
    }
    m_storedService = m_view->getUIServiceListIndex(item);
}

void MultiServiceTimelineScheduleDialog::updateTimelineTitleBar() {
    if (!hasChannels() || m_grid->getFocused() == nullptr) return;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return;
    // The grid works in UTC; the three times are converted to local time just for the heading.
    DateTime start = control->localDateTime(m_grid->getWindowStartTime(), nullptr);
    DateTime middle = control->localDateTime(m_grid->getWindowMiddleTime(), nullptr);
    DateTime end = control->localDateTime(m_grid->getWindowEndTime(), nullptr);
    showTimelineWindow(m_framework, m_date, m_timeL, m_timeM, m_timeR, start, middle, end);
}

// Shows the focused event's text in the synopsis layout and refreshes what depends on the focus in
// both layouts. The two helpers skip boxes that are not created, so a layout may lack some of
// them.
void MultiServiceTimelineScheduleDialog::displayEvent() {
    auto setText = [](SVGTextBox& box, const UString& text) {
        if (box.isCreated()) box.setText(text);
    };
    auto setString = [](SVGTextBox& box, int id) {
        if (box.isCreated()) box.setText(id);
    };
    // This comes before the check for channels, so that an emptied guide also drops the
    // recommendations of the event it showed before.
    updateRecommendations();
    if (!hasChannels()) {
        if (m_synopsis) {
            setText(m_eventTime, UString());
            setText(m_eventText, UString());
            setString(m_eventTitle, NO_INFORMATION_STRING);
        }
        return;
    }
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (m_synopsis) {
        // An event that is missing or not valid, or a guide without a control interface, takes the
        // branch that blanks the time and the text and puts the no-information string in the
        // title.
        const ServiceEvent* event = m_grid->isAnEventFocused() ? m_grid->getFocusedEvent() : nullptr;
        if (event != nullptr && event->valid() && control != nullptr) {
            DateTime start = control->localDateTime(event->startTime(), nullptr);
            DateTime end = control->localDateTime(event->endTime(), nullptr);
            setText(m_eventTime, eventTimesText(start, end));
            setText(m_eventTitle, event->name());
            GenreHelper genres(m_framework, m_context);
            // The genre goes in front in brackets, as in "(News) " followed by the description.
            UString text = UString("(") + genres.genreToVerboseString(event->genre(0)) + UString(") ") + event->description();
            Guidance guidance;
            // The guidance line is added when the query succeeds, the kind is not zero and the
            // text is not empty. The first character is tested because a zero there marks an empty
            // string.
            if (control->getGuidance(*event, guidance) && guidance.kind() != 0 && guidance.text()[0] != 0) {
                UString word;
                if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(GUIDANCE_STRING, word);
                text = text + UString("\r") + word + UString(": ") + UString(guidance.text());
            }
            setText(m_eventText, text);
        } else {
            setText(m_eventTime, UString());
            setText(m_eventText, UString());
            setString(m_eventTitle, NO_INFORMATION_STRING);
        }
    }
    m_grid->indicateHDAlternatives(true);
}

// The title bar's times, the focused event, the elapsed marks and the reminder marks again.
void MultiServiceTimelineScheduleDialog::showWindow() {
    updateTimelineTitleBar();
    displayEvent();
    displayNowIndicator();
    displayReminders();
}

// A window that starts now or later has no elapsed part, so there is nothing to mark. A time
// beyond the window's end is still passed on, since the whole window then lies in the past.
void MultiServiceTimelineScheduleDialog::displayNowIndicator() {
    if (!hasChannels() || m_grid->getFocused() == nullptr) return;
    DateTime t = now();
    if (t > m_grid->getWindowStartTime()) m_grid->indicateTime(t);
}

// The vector owns the overlays. Each one is destroyed as a widget before it is deleted, and
// clearing the vector makes a second call harmless.
void MultiServiceTimelineScheduleDialog::deleteReminders() {
    for (ReminderIndicatorOverlay* mark : m_reminders) {
        mark->destroy();
        delete mark;
    }
    m_reminders.clear();
}

// Rebuilds the marks from scratch, because their position depends on the window and on which
// channel is in which row. Any handler that changes either has to call this afterwards. Each
// reminder is turned into a horizontal span and then matched to a visible row.
void MultiServiceTimelineScheduleDialog::displayReminders() {
    if (!hasChannels()) {
        deleteReminders();
        return;
    }
    if (m_grid->getFocused() == nullptr) return;
    unsigned ws = m_grid->getWindowStartTime().cTime32(), we = m_grid->getWindowEndTime().cTime32();
    deleteReminders();
    int rows = m_list.maxNumberOfRows();
    // The test for rows also protects the division by rows below.
    if (m_reminderManager == nullptr || rows <= 0) return;
    AnyPresentationHelper* presentation = m_app.presentationHelper();
    // With a grid 400 high and 8 rows, a row is 50 high, and a mark in row 3 runs from 150 to 200
    // below the grid's top.
    int rowHeight = m_gridRect.height() / rows;
    int total = m_reminderManager->queryTotal();
    for (int i = 0; i < total; ++i) {
        IVRAReminder reminder;
        // A failed read ends the loop, while a reminder that is not to be shown is merely skipped.
        // Without a presentation helper no reminder is marked.
        if (!m_reminderManager->getReminderByIndex(i, reminder)) break;
        if (presentation == nullptr || !presentation->isReminderVisible(reminder.reminderId())) continue;
        ReminderMarkGeometry mark;
        // Translates the reminder's times into left and right edges within the grid and notes
        // whether each end lies inside the window. A false answer means there is no mark to draw.
        if (!reminderMarkGeometry(reminder.startTime().cTime32(), reminder.endTime().cTime32(), ws, we, m_gridRect.topLeft().x, m_gridRect.bottomRight().x, mark)) continue;
        for (int j = 0; j < rows; ++j) {
            // A reminder whose channel is not on screen matches no row and gets no overlay. The
            // search stops at the first match, so a reminder is drawn at most once.
            if (m_grid->getServiceHandle(unsigned(j)) != reminder.serviceHandle()) continue;
            int top = m_gridRect.topLeft().y + j * rowHeight;
            ReminderIndicatorOverlay* overlay = new ReminderIndicatorOverlay(m_framework, m_context);
            // The layouts are chosen before createOnRow, which builds the widget.
            if (reminder.reminderStyle() == 2) overlay->useReminderLayouts();
            overlay->createOnRow(top, top + rowHeight, mark.left, mark.startsInside, mark.right, mark.endsInside);
            m_reminders.push_back(overlay);
            break;
        }
    }
}

// m_helpItems is both the count so far and the next pane number. Panes 0 to 6 go on the first line
// and the rest on the second, so the 13 standard items split into 7 and 6.
void MultiServiceTimelineScheduleDialog::addHelpBarItem(int image, int text) {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    int line = m_helpItems < 7 ? 1 : 2;
    bar->setImagePane(m_helpItems, image, line);
    bar->setTextPane(m_helpItems, text, line);
    ++m_helpItems;
}

// Fills the bar with the standard items and then lets the recommendations item replace some of
// them. The flag is cleared first and set again only if that replacement takes place.
void MultiServiceTimelineScheduleDialog::updateHelp() {
    if (getHelpBar() == nullptr) return;
    m_recommendationsHelp = false;
    m_helpItems = 0;
    for (const auto& item : kHelpItems) addHelpBarItem(item[0], item[1]);
    getHelpBar()->updateDoubleLine();
    updateHelpWithRecommendations();
}

void MultiServiceTimelineScheduleDialog::updateHelpWithRecommendations() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr || m_recommendations == nullptr) return;
    // Counting restarts at 0, so the one recommendations item lands in pane 0 of the first line.
    // Panes 1 to 3 are cleared; the remaining standard items stay.
    m_helpItems = 0;
    for (int pane = 1; pane <= 3; ++pane) bar->clearPane(pane, 1);
    addHelpBarItem(RECOMMENDATIONS_IMAGE, RECOMMENDATIONS_STRING);
    m_recommendationsHelp = true;
    bar->updateDoubleLine();
}

// Fetches the recommendations for the focused event, dropping the previous ones first. onBlue
// decides by this pointer what the key opens, so it must be refreshed whenever the focus moves.
void MultiServiceTimelineScheduleDialog::updateRecommendations() {
    m_recommendations.reset();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const ServiceEvent* focused = hasChannels() && m_grid->isAnEventFocused() ? m_grid->getFocusedEvent() : nullptr;
    if (focused != nullptr && control != nullptr) m_recommendations.reset(control->getRecommendations(focused));
    // The bar is rebuilt only when having recommendations changes. Moving between two events that
    // both have some, or both have none, leaves it alone.
    if ((m_recommendations != nullptr) != m_recommendationsHelp) updateHelp();
}

void MultiServiceTimelineScheduleDialog::clearHelpBar() {
    if (getHelpBar() != nullptr) getHelpBar()->clear();
}

// A non-null handle means that a timer is pending, so repeated calls never start a second one. The
// dialog handlers rely on this and call it freely on their way out.
void MultiServiceTimelineScheduleDialog::scheduleRefreshTimer() {
    if (m_refreshTimer != nullptr) return;
    m_refreshTimer = m_framework.setTimer(targetHandle(), REFRESH_MS, REFRESH_TIMER_ID);
}

void MultiServiceTimelineScheduleDialog::disableRefreshTimer() {
    if (m_refreshTimer == nullptr) return;
    m_framework.killTimer(m_refreshTimer);
    m_refreshTimer = nullptr;
}

bool MultiServiceTimelineScheduleDialog::onRefreshTimer(const UITimerMessage& timer) {
    // A message from a timer that has since been stopped or replaced is consumed without a redraw.
    // A message without a handle is accepted.
    if (timer.timerHandle() != nullptr && timer.timerHandle() != m_refreshTimer) return true;
    // Cleared before anything else, because scheduleRefreshTimer starts nothing while a handle is
    // set. On the early return below no timer is running, and a later dialog such as the filter
    // starts it again.
    m_refreshTimer = nullptr;
    if (!hasChannels() || m_grid->getFocused() == nullptr) return true;
    // The window start is unchanged: the rows are drawn again in place and the focus is not chosen
    // anew.
    m_grid->redrawTimelinesAt(m_grid->getWindowStartTime(), false);
    showWindow();
    scheduleRefreshTimer();
    trace_output(&s_tracer, 3, 1, 0, trace_string("grid refreshed\n"));
    return true;
}

// Handlers call this with false before a modal dialog and with true after it. The list is skipped
// while it does not exist, which can be the case when the filter closes with no channels left.
void MultiServiceTimelineScheduleDialog::setWidgetActiveState(bool active) {
    if (m_listCreated) m_list.setActive(active);
    SVGFullScreenDialog::setWidgetActiveState(active);
}

// The service has to be stored now, while the list's selection still matches the view. After the
// change the same position may hold another channel.
void MultiServiceTimelineScheduleDialog::filterViewWillChange() { storeSelectedService(); }

void MultiServiceTimelineScheduleDialog::filterViewHasChanged() {
    createServiceList();
    displayEvent();
    displayNowIndicator();
    displayReminders();
}

// createServiceList returns to the service stored last, so whoever changes the layout stores the
// selection first, as onInfoKey does.
void MultiServiceTimelineScheduleDialog::redrawDialog() {
    SVGFullScreenDialog::redrawDialog();
    createAndPositionWidgets();
    createServiceList();
}

bool MultiServiceTimelineScheduleDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) {
        if (message.id() == REFRESH_TIMER_ID) return onRefreshTimer(static_cast<const UITimerMessage&>(message));
        return SVGFullScreenDialog::handleMessage(message);
    }
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    bool handled = handleKey(key);
    // The key may have ended the dialog, in which case its widgets are no longer asked for their
    // state.
    if (isRunning()) traceState();
    return handled;
}

// One console line of what the guide shows after a key: the layout, the selected channel, the
// focused row's channel, the window (UTC start and length) and the focused event.
void MultiServiceTimelineScheduleDialog::traceState() {
    int selected = m_listCreated ? m_list.getSelectedItem() : -1;
    const ServiceEvent* event = hasChannels() ? m_grid->getFocusedEvent() : nullptr;
    UString name = event != nullptr && event->valid() ? event->name() : UString("(none)");
    char window[32] = "none";
    if (hasChannels() && m_grid->getFocused() != nullptr) {
        DateTime start = m_grid->getWindowStartTime();
        // A window of two hours from 18:00 UTC prints as 18:00+7200.
        snprintf(window, sizeof window, "%02u:%02u+%u", start.hour(), start.minutes(), m_grid->getWindowInterval());
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("guide %s channel %d row %d window %s event %s\n", m_synopsis ? "synopsis" : "grid", selected, hasChannels() ? m_grid->focusedItem() : -1, window,
                              name.isEmpty() ? "" : name.charArray()));
}

// The handlers consume a key even when there is nothing to act on, for instance without channels,
// so it does not reach the base class. Keys with no case here and no digit value do.
bool MultiServiceTimelineScheduleDialog::handleKey(const UIKeyPressMessage& key) {
    int k = int(key.key());
    switch (k) {
    case KEY_RECORD: return onRecordPress();
    case KEY_REWIND: return onPageBackwardForward(false);
    case KEY_PLAY: return onDisplayNow();
    case KEY_FFORWARD: return onPageBackwardForward(true);
    case KEY_TIMERS:
    case KEY_PLAYLIST: return dismissIfKeyEnabled(key);
    case KEY_INFO: return onInfoKey(key);
    case KEY_PROGRAM_DOWN:
    case KEY_PROGRAM_UP: return onPageUpDown(key);
    case KEY_MENU:
    case KEY_PREVIOUS:
    case KEY_BACK:
    case KEY_EXIT:
    case KEY_EPG:
    case KEY_UNNAMED: return exitToLive();
    case KEY_UP:
    case KEY_DOWN: return onUpDownPress(key);
    case KEY_LEFT: return onScrollTimelineLeft();
    case KEY_RIGHT: return onScrollTimelineRight();
    case KEY_SELECT: return onSelectPress();
    case KEY_RED: return onDayBackward();
    case KEY_GREEN: return onDayForward();
    case KEY_YELLOW: return onZoom();
    case KEY_BLUE: return onBlue();
    case KEY_POWER:
    case KEY_AUX: return relayKeypressAndExit(key);
    case KEY_TEXT: return onTextPress();
    case KEY_SUBTITLE: return onSubtitlePress();
    default: break;
    }
    if (k >= KEY_ZERO && k <= KEY_NINE) return onDigitKey(key);
    return SVGFullScreenDialog::handleMessage(key);
}

// The grid and the list each work out the move for themselves, and alignGridWithList then settles
// any difference in the list's favour.
bool MultiServiceTimelineScheduleDialog::onUpDownPress(const UIKeyPressMessage& key) {
    if (!hasChannels() || !m_listCreated) return true;
    int first = m_list.getFirstVisibleItem(), row = m_list.getSelectedRow();
    if (int(key.key()) == KEY_UP) {
        m_grid->scrollUp();
    } else {
        m_grid->scrollDown();
    }
    m_list.handleMessage(key);
    alignGridWithList();
    int moved = m_list.getSelectedRow() - row;
    // Marks are redrawn when the rows show other channels: the list scrolled, or the selection
    // jumped by two rows or more, as in a wrap. With fewer than three rows a wrap looks like a
    // single step (from row 0 to row 1 of two), so there the marks are redrawn regardless.
    if (first != m_list.getFirstVisibleItem() || moved >= 2 || moved <= -2 || m_list.numberOfRows() < 3) {
        displayReminders();
        displayNowIndicator();
    }
    displayEvent();
    return true;
}

// Paging replaces the channels in the rows, so the marks are redrawn without a test. The crossed
// key pairing is the one given to the list in the constructor.
bool MultiServiceTimelineScheduleDialog::onPageUpDown(const UIKeyPressMessage& key) {
    if (!hasChannels() || !m_listCreated) return true;
    if (int(key.key()) == KEY_PROGRAM_DOWN) {
        m_grid->pageUp();
    } else {
        m_grid->pageDown();
    }
    m_list.handleMessage(key);
    alignGridWithList();
    displayEvent();
    displayNowIndicator();
    displayReminders();
    return true;
}

bool MultiServiceTimelineScheduleDialog::onScrollTimelineLeft() { return scrollTimeline(false); }

bool MultiServiceTimelineScheduleDialog::onScrollTimelineRight() { return scrollTimeline(true); }

// Left and right: the focus moves to the neighbouring event, and the window by half an hour once
// the focus reaches its edge; nothing when the start would leave the valid window.
bool MultiServiceTimelineScheduleDialog::scrollTimeline(bool right) {
    if (!hasChannels() || m_grid->getFocused() == nullptr) return true;
    DateTime start = m_grid->getWindowStartTime();
    // The test is on the window's start and lets it land exactly on a bound. With the end at
    // midnight, a start of 23:30 may still move right to 00:00; from there the key does nothing.
    if (right ? start.cTime32() + SCROLL_STEP > m_validEnd.cTime32() : start.cTime32() - SCROLL_STEP < m_validStart.cTime32()) return true;
    if (right) {
        m_grid->scrollRight(SCROLL_STEP, true);
    } else {
        m_grid->scrollLeft(SCROLL_STEP, true);
    }
    displayEvent();
    // If just the focus moved, the heading and the marks are still right and are not redrawn.
    if (m_grid->getWindowStartTime() != start) {
        updateTimelineTitleBar();
        displayNowIndicator();
        displayReminders();
    }
    return true;
}

// Rewind and fast forward (one window length) and red and green (one day) move the window when
// the new start stays inside the valid window: strictly inside for a window step (inclusive
// bounds for a day step).
bool MultiServiceTimelineScheduleDialog::moveWindowBy(long long seconds, bool strict) {
    if (!hasChannels() || !m_grid->isCreated() || m_grid->getFocused() == nullptr) return true;
    // The sum is made in 64-bit signed arithmetic, so that a backward step cannot wrap around in
    // the unsigned 32-bit seconds.
    long long next = (long long)m_grid->getWindowStartTime().cTime32() + seconds;
    long long low = m_validStart.cTime32(), high = m_validEnd.cTime32();
    // A start two hours after the lower bound shows the difference: stepping back by a two-hour
    // window would land exactly on the bound and is refused, while a day step that lands on it is
    // accepted.
    bool inside = strict ? (next > low && next < high) : (next >= low && next <= high);
    if (!inside) return true;
    m_grid->redrawTimelinesAt(DateTime(unsigned(next)), true);
    showWindow();
    return true;
}

bool MultiServiceTimelineScheduleDialog::onPageBackwardForward(bool forward) {
    if (!m_grid->isCreated()) return true;
    // The step follows the zoom: 7200 seconds for a two-hour window, 14400 for four hours. The
    // unsigned length goes into a signed type first, so that it can be negated.
    long long length = m_grid->getWindowInterval();
    return moveWindowBy(forward ? length : -length, true);
}

bool MultiServiceTimelineScheduleDialog::onDayBackward() { return moveWindowBy(-DAY_STEP, false); }

bool MultiServiceTimelineScheduleDialog::onDayForward() { return moveWindowBy(DAY_STEP, false); }

// If now is within the window, bounds included, just the focus moves. Otherwise the window is
// first moved to the start of the current hour, so 20:47 gives a window from 20:00.
bool MultiServiceTimelineScheduleDialog::onDisplayNow() {
    if (!hasChannels() || m_grid->getFocused() == nullptr) return true;
    DateTime t = now();
    if (m_grid->getWindowStartTime() <= t && t <= m_grid->getWindowEndTime()) {
        m_grid->setFocusedEvent(t);
        displayEvent();
        displayNowIndicator();
        return true;
    }
    DateTime hour(t.year(), t.month(), t.day(), t.hour(), 0, 0);
    m_grid->redrawTimelinesAt(hour, true);
    displayReminders();
    updateTimelineTitleBar();
    // The focus is set after the redraw, so that it ends on the current programme and not where
    // the redraw placed it.
    m_grid->setFocusedEvent(t);
    displayEvent();
    displayNowIndicator();
    return true;
}

bool MultiServiceTimelineScheduleDialog::onZoom() {
    if (!hasChannels() || m_grid->getFocused() == nullptr) return true;
    m_grid->zoom();
    // A new length changes both the heading's times and the position of the marks, so everything
    // is shown again.
    showWindow();
    trace_output(&s_tracer, 3, 1, 0, trace_string("zoomed to %u s\n", m_grid->getWindowInterval()));
    return true;
}

// Switches between the plain and the synopsis layout. The order matters: the selection is stored
// while the old list exists, the layout name is set before the rebuild reads it, and the contents
// are filled in once the new widgets are there.
bool MultiServiceTimelineScheduleDialog::onInfoKey(const UIKeyPressMessage&) {
    m_synopsis = !m_synopsis;
    storeSelectedService();
    setSVGName(m_synopsis ? SYNOPSIS_LAYOUT : LAYOUT);
    redrawDialog();
    showWindow();
    return true;
}

bool MultiServiceTimelineScheduleDialog::onDigitKey(const UIKeyPressMessage& key) {
    if (!hasChannels() || !m_listCreated) return true;
    // The digit just pressed is handed over as the first one of the channel number, so the viewer
    // does not have to repeat it.
    GotoServiceDialog entry(m_framework, m_context, key.key(), m_view, getPreferences());
    setWidgetActiveState(false);
    int result = entry.doModal();
    setWidgetActiveState(true);
    // The answer is an index in the view; -1 or an index out of range leaves the guide where it
    // was.
    if (result != -1 && result >= 0 && result < m_view->size()) {
        m_list.setSelectedItem(result);
        int row = m_list.getSelectedRow();
        // The list picks the row for the new item, and the grid is then scrolled to the same first
        // item and row.
        m_grid->scrollToItem(m_list.getSelectedItem() - row, row);
        displayReminders();
        displayEvent();
        displayNowIndicator();
    }
    return true;
}

bool MultiServiceTimelineScheduleDialog::onSubtitlePress() {
    // The refresh is held back so that the grid is not redrawn while the menu is open.
    disableRefreshTimer();
    setWidgetActiveState(false);
    GenreHelper genres(m_framework, m_context);
    trace_output(&s_tracer, 3, 1, 0, trace_string("genre menu opens\n"));
    GenreCode answer = genres.doGenreSelectionMenu(getPreferences().getCountry(), m_genre);
    setWidgetActiveState(true);
    // Picking the same genre again changes nothing. m_genre also tells the menu which genre is
    // current the next time it opens.
    if (answer != m_genre) {
        if (m_grid->isCreated()) m_grid->indicateGenre(answer);
        m_genre = answer;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("genre highlight %d\n", int(m_genre)));
    scheduleRefreshTimer();
    return true;
}

// Blue opens the focused event's recommendations when it has some; otherwise the filter, again
// while it answers 1.
bool MultiServiceTimelineScheduleDialog::onBlue() {
    if (m_recommendations != nullptr) return onRecommendations();
    while (onFilter() == 1) {
    }
    return true;
}

bool MultiServiceTimelineScheduleDialog::onRecommendations() {
    // The dialog below borrows m_recommendations. A refresh would go through displayEvent to
    // updateRecommendations, which deletes that object, so the timer must stay stopped until the
    // dialog is gone.
    disableRefreshTimer();
    clearHelpBar();
    {
        FreeviewPlayback::RecommendationsDialog dialog(m_framework, m_context, m_app, getPreferences(), m_recommendations.get());
        AnyDvrHelper* helper = m_app.dvrHelper();
        // The recommendations dialog gets the DVR helper only while the record key is enabled.
        if (helper != nullptr && helper->isRecordKeyEnabled()) dialog.setDvrHelper(helper);
        setWidgetActiveState(false);
        trace_output(&s_tracer, 3, 1, 0, trace_string("recommendations open: %u events\n", m_recommendations->numberOfEvents()));
        dialog.doModal();
        setWidgetActiveState(true);
    }
    updateHelp();
    scheduleRefreshTimer();
    return true;
}

// The channel filter over the guide: each change it applies rebuilds the list and the grid (the
// observer calls) around the stored service and the window. The refresh waits while it runs.
int MultiServiceTimelineScheduleDialog::onFilter() {
    clearHelpBar();
    // The guide passes itself as the observer: filterViewWillChange stores the selection before a
    // change, and filterViewHasChanged rebuilds afterwards. The list and the grid may therefore be
    // new ones when doModal returns.
    ChannelListFilterSortDialog filter(m_framework, m_context, getPreferences(), m_view, *this, true, false);
    filter.setSVGName(FILTER_LAYOUT);
    disableRefreshTimer();
    setWidgetActiveState(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("filter opens\n"));
    int result = filter.doModal();
    setWidgetActiveState(true);
    scheduleRefreshTimer();
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("filter closed with %d, %d channels\n", result, m_view == nullptr ? 0 : m_view->size()));
    return result;
}

// Has three outcomes: a timed notice when the focused slot holds no valid event, the DVR options
// when recording is enabled, and the plain options otherwise.
bool MultiServiceTimelineScheduleDialog::onSelectPress() {
    m_optionsServiceIndex = m_listCreated ? m_list.getSelectedItem() : -1;
    const ServiceEvent* focused = hasChannels() ? m_grid->getFocusedEvent() : nullptr;
    if (focused != nullptr && !focused->valid()) {
        AutoMessagePrompt prompt(m_framework, m_context, NO_OPTIONS_STRING, AutoMessagePrompt::MessageMode(0), &m_app);
        prompt.setTimeout(NO_OPTIONS_TIMEOUT_S);
        setWidgetActiveState(false);
        prompt.doModal();
        setWidgetActiveState(true);
        // The timer was not stopped on this path. The call does nothing if one is pending and
        // starts it again if an earlier options menu left it stopped.
        scheduleRefreshTimer();
        return true;
    }
    // Stands in when no event is focused, so that the option menus get a pointer that is not null.
    // It lives until the method returns, which is after the menu has closed.
    ServiceEvent empty;
    const ServiceEvent* event = focused != nullptr ? focused : &empty;
    disableRefreshTimer();
    AnyDvrHelper* helper = m_app.dvrHelper();
    if (helper != nullptr && m_app.isDvrEnabled()) {
        // With recording the options may book or cancel: the marks are drawn again afterwards.
        GuideEventOptionsDialog options(m_framework, m_context, m_app, *helper, m_optionsServiceIndex, event, m_view, this);
        setWidgetActiveState(false);
        const int chosen = options.doMenu();
        setWidgetActiveState(true);
        trace_output(&s_tracer, 3, 1, 0, trace_string("event options closed with %d, the guide %s\n", chosen, isRunning() ? "stays" : "closes"));
        // The menu is given the guide and may end it. The marks and the timer are renewed only if
        // the guide still runs.
        if (isRunning()) {
            // Set whatever was chosen, so after this menu the reminders are saved on leaving even
            // if nothing was booked.
            m_remindersChanged = true;
            displayReminders();
            scheduleRefreshTimer();
        }
        return true;
    }
    STBEventOptionsDialog options(m_framework, m_context, m_app, m_optionsServiceIndex, event, m_view, this);
    setWidgetActiveState(false);
    const int chosen = options.doMenu();
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("options closed with %d, the guide %s\n", chosen, isRunning() ? "stays" : "closes"));
    // Without recording the options change nothing the grid shows: nothing is redrawn, and the
    // refresh stays stopped until another of the guide's dialogs starts it again.
    return true;
}

// The record key books the focused event or removes its booking (the DVR helper asks what it
// must); without recording the key is consumed and nothing changes.
bool MultiServiceTimelineScheduleDialog::onRecordPress() {
    AnyDvrHelper* helper = m_app.dvrHelper();
    if (helper == nullptr || !m_app.isDvrEnabled() || !hasChannels() || !m_listCreated) return true;
    const ServiceEvent* focused = m_grid->getFocusedEvent();
    const int index = m_list.getSelectedItem();
    if (focused == nullptr || !focused->valid() || m_view == nullptr || index < 0 || index >= m_view->size()) return true;
    // A copy is taken because the helper may put questions to the viewer before it returns; the
    // event then does not depend on the grid's own object.
    const ServiceEvent event = *focused;
    disableRefreshTimer();
    setWidgetActiveState(false);
    const bool changed = helper->recordPressedOnEvent(m_view->getServiceHandle(index), event, false);
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("record key on event %u: bookings %s\n", event.id(), changed ? "changed" : "unchanged"));
    if (changed) m_remindersChanged = true;
    displayReminders();
    scheduleRefreshTimer();
    return true;
}

bool MultiServiceTimelineScheduleDialog::onTextPress() {
    // Saving happens on the ways out, here and in relayKeypressAndExit and exitShowBanner, and is
    // skipped when nothing was changed. A new way out has to do the same or the bookings made here
    // go unsaved.
    if (m_remindersChanged && m_reminderManager != nullptr) m_reminderManager->save();
    m_framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_SCHEDULE_SEARCH));
    m_app.notifyExitedGuide();
    endDialog(0);
    return true;
}

// A key that is not enabled is consumed and the guide stays open.
bool MultiServiceTimelineScheduleDialog::dismissIfKeyEnabled(const UIKeyPressMessage& key) {
    if (m_app.isKeyEnabled(key.key())) return relayKeypressAndExit(key);
    return true;
}

// Closes the guide and puts a fresh copy of the key at the front of the message queue, so that
// whatever runs next handles it before anything already waiting.
bool MultiServiceTimelineScheduleDialog::relayKeypressAndExit(const UIKeyPressMessage& key) {
    if (m_remindersChanged && m_reminderManager != nullptr) m_reminderManager->save();
    endDialog(-1);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

// Leaves for live television. Outside playback it selects again the service last requested on the
// last selected primary tuner; during playback the tuners are left alone.
bool MultiServiceTimelineScheduleDialog::exitToLive() {
    AnyTunerManager* tuners = m_app.tunerManager();
    AnyAppTuner* appTuner = m_app.appTuner();
    if (tuners != nullptr && !tuners->isInPlayback()) {
        int service = tuners->getLastRequestedService(tuners->getLastSelectedPrimaryVideoTunerId());
        ServiceListView* all = appTuner != nullptr ? appTuner->getAllServicesView() : nullptr;
        // The position is looked up in the view of all services, because the guide's own view may
        // have filtered this service out.
        if (service >= 0 && all != nullptr) tuners->selectServiceForDisplay(all->getViewIndex(service), true, true, all, nullptr);
    }
    m_app.notifyExitedGuide();
    exitShowBanner();
    return true;
}

void MultiServiceTimelineScheduleDialog::exitShowBanner() {
    if (m_remindersChanged && m_reminderManager != nullptr) m_reminderManager->save();
    AnyTunerManager* tuners = m_app.tunerManager();
    bool playback = tuners != nullptr && tuners->isInPlayback();
    // The banner to open depends on whether a playback is running at this moment, so the viewer
    // returns to the matching screen.
    m_framework.pushFrontMessage(new DialogNavigationMessage(playback ? NAVIGATE_PLAYBACK_BANNER : NAVIGATE_CHANNEL_BANNER));
    endDialog(0);
}
