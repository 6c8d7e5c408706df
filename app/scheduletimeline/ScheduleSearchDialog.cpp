/*
 * Collects the criteria of a programme search and starts it. Labels and controls form two parallel
 * columns, m_labelGroup and m_controlGroup; up and down go to both, while left, right, digits and
 * select act on the control in focus. A channel number or match text is typed key by key, and a
 * timer for each ends a pause in typing. startSearch checks the criteria, prompts when they cannot
 * be used, and otherwise runs the results dialog, whose result either closes this dialog or leaves
 * it open for a new search. Navigation, help and criteria read widgets that init creates, so init
 * comes first.
 */
#include "app/scheduletimeline/ScheduleSearchDialog.h"

#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/GenreHelper.h"
#include "app/SVGHelpBar.h"
#include "app/TimeDateServices.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstdlib>

namespace {

QuoltTracer s_tracer("app/scheduletimeline/schedulesearchdialog", false);

// Labels: window id, rectangle, text.
struct SearchLabel {
    const char* place;
    int stringId;
};
// The order has to match the labels array in init, which pairs the two by index and uses that
// index as window id.
const SearchLabel kSearchLabels[6] = {{"searchLabel", 1144}, {"channelLabel", 371}, {"fromLabel", 699},
                                      {"untilLabel", 1019}, {"searchByLabel", 565}, {"matchOnLabel", 870}};

// Each pair is an item id and its text. The id is what getSelectedItemId gives back and what
// viewForChannelSet switches on, so the ids must agree with the SEARCH_ constants.
const int kSearchSetItems[][2] = {{0, 1006}, {1, 20}, {2, 1016}, {3, 39}, {4, 837}};
// The weekday names, Sunday first.
const int kSearchWeekdayStrings[7] = {713, 504, 308, 331, 1186, 84, 1134};
const int kSearchTodayString = 700;
const int kSearchGenreString = 55, kSearchNameString = 438;
const int kSearchStartString = 476;
const int kSearchStartButtonId = 7;

// Help bar images and texts.
const int kSearchDigitsImage = 265, kSearchOkImage = 24;
const int kSearchEnterNumberString = 917, kSearchChooseGenreString = 1132, kSearchStartHelpString = 386;

// Set as both scroll keys of every label, so that up and down, which the label column uses to move
// between rows, are not a label's scroll keys.
const ZAZ_keypressId kSearchNoScrollKey = ZAZ_keypressId(715);

}  // namespace

ScheduleSearchDialog::ScheduleSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app, ServiceListView* view)
    : ScheduleSearchDialog(framework, context, app, app.preferences(), view) {}

ScheduleSearchDialog::ScheduleSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                           ServiceListView* view)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_searchLabel(framework, context),
      m_channelLabel(framework, context),
      m_fromLabel(framework, context),
      m_untilLabel(framework, context),
      m_searchByLabel(framework, context),
      m_matchOnLabel(framework, context),
      m_startButton(framework, context),
      m_searchBox(framework, context),
      m_channelBox(framework, context),
      m_channelNumberBox(framework, context),
      m_fromBox(framework, context),
      m_untilBox(framework, context),
      m_searchByBox(framework, context),
      m_matchOnBox(framework, context),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_controlGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_view(view),
      m_app(app) {
    // The search starts from the channel being watched. The index may be out of range, for
    // instance -1 without a match, so its users check it against the view's size first.
    if (m_view != nullptr) m_channelIndex = m_view->getViewIndex(preferences.getCurrentService());
    // The match text is padded with blanks to the full entry length, giving the cursor a character
    // at every position. startSearch strips the trailing blanks again, so an untouched text counts
    // as empty.
    std::string blanks(MATCH_LENGTH, ' ');
    m_matchText = UString(blanks.c_str());
}

ScheduleSearchDialog::~ScheduleSearchDialog() {
    // Repeats the timer and group part of destroy for a dialog that goes away without it. After
    // destroy the handles are already null and the groups empty, so nothing happens twice.
    stopChannelTimer();
    stopMultiTapTimer();
    m_labelGroup.detachAllChildTargets();
    m_controlGroup.detachAllChildTargets();
}

// ---- building ----

void ScheduleSearchDialog::makeLabel(SVGTextBox& label, const char* name, int windowId, int stringId) {
    const RectangleDescription* r = place(UString(name));
    // A layout without this rectangle leaves the label uncreated, which is why later code asks
    // isCreated before it touches a widget.
    if (r == nullptr) return;
    label.setFocus(false);
    label.setScrollUpKey(kSearchNoScrollKey);
    label.setScrollDownKey(kSearchNoScrollKey);
    prepareTextBox(label, *r, 1);
    label.create(windowId, stringId, r->rect, 1, this);
}

void ScheduleSearchDialog::makeSelectionBox(SVGSelectionBox& box, const char* name, int windowId) {
    const RectangleDescription* r = place(UString(name));
    if (r == nullptr) return;
    box.create(windowId, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(""), r->rect, this);
}

void ScheduleSearchDialog::init() {
    SVGFullScreenDialog::init();
    if (getTitle() != nullptr) setTitle(TITLE_STRING);

    // Same order as kSearchLabels.
    SVGTextBox* labels[6] = {&m_searchLabel, &m_channelLabel, &m_fromLabel, &m_untilLabel, &m_searchByLabel, &m_matchOnLabel};
    for (int i = 0; i < 6; ++i) makeLabel(*labels[i], kSearchLabels[i].place, i, kSearchLabels[i].stringId);

    makeSelectionBox(m_searchBox, "searchSelectionBox", 0);
    makeSelectionBox(m_channelBox, "channelSelectionBox", 1);
    makeSelectionBox(m_fromBox, "fromSelectionBox", 2);
    makeSelectionBox(m_untilBox, "untilSelectionBox", 3);
    makeSelectionBox(m_searchByBox, "searchBySelectionBox", 4);
    // The number box lies on the same rectangle as the channel box. Only one of them is visible at
    // a time: the channel box normally, the number box while a number is typed.
    if (const RectangleDescription* r = place(UString("channelSelectionBox"))) {
        m_channelNumberBox.setEntryMode(SVGTextEntryBox::NUMBER);
        m_channelNumberBox.setMaxNoOfChars(CHANNEL_NUMBER_LENGTH);
        m_channelNumberBox.create(1, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(""), r->rect, this);
    }
    if (const RectangleDescription* r = place(UString("matchOnEntryBox"))) {
        m_matchOnBox.setEntryMode(SVGTextEntryBox::TEXT);
        // Up and down belong to the row navigation here, and the cursor moves only on an explicit
        // right or left key. That lets repeated presses of one digit act on the same position
        // until onDigit or the timer sends a right key.
        m_matchOnBox.setUpDownKeysEnabled(false);
        m_matchOnBox.setCursorMoveAutomatic(false);
        m_matchOnBox.setDeleteCharacter(false, SVGTextEntryBox::kNoKey);
        m_matchOnBox.setMaxNoOfChars(MATCH_LENGTH);
        m_matchOnBox.create(5, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, m_matchText, r->rect, this);
    }
    if (const RectangleDescription* r = place(UString("startSearchButton"))) m_startButton.create(kSearchStartButtonId, kSearchStartString, r->rect, this);

    for (const auto& item : kSearchSetItems) m_searchBox.appendItem(item[0], item[1]);
    // The days are the viewer's local days: today and the seven after it.
    const int today = int(TimeDateServices::currentLocalTime(m_framework).dayOfWeek());
    for (SVGSelectionBox* box : {&m_fromBox, &m_untilBox}) {
        box->appendItem(0, kSearchTodayString);
        // The item id is the day's distance from today, which startSearch compares and hands to
        // the results. If today is Friday (5), d = 1 gives Saturday (6), d = 2 wraps to Sunday (0)
        // and d = 7 gives Friday again, meaning a week ahead.
        for (int d = 1; d <= 7; ++d) box->appendItem(d, kSearchWeekdayStrings[(today + d) % 7]);
    }
    m_searchByBox.appendItem(SEARCH_BY_GENRE, kSearchGenreString);
    m_searchByBox.appendItem(SEARCH_BY_NAME, kSearchNameString);
    // The channel box does not choose anything by itself: its items are blank and its selection is
    // disabled. The choice lives in m_channelIndex, which onLeftRight changes, and setServiceName
    // writes the text shown.
    for (int id = 0; id < 3; ++id) m_channelBox.appendItem(id, UString(""));
    m_channelBox.setSelectedItemWithId(1);
    m_channelBox.setSelectionDisabled(true);
    m_searchBox.setSelectedItemWithId(SEARCH_CURRENT_LIST);
    m_fromBox.setSelectedItemWithId(0);
    m_untilBox.setSelectedItemWithId(0);
    m_searchByBox.setSelectedItemWithId(SEARCH_BY_GENRE);
    setServiceName();
    // The number box is in neither group, so no group gives it the focus; it is set here, and keys
    // reach it by direct calls from onDigit and onLeftRight.
    m_channelNumberBox.setFocus(true);
    if (m_channelNumberBox.isCreated()) m_channelNumberBox.setVisible(false);

    // These three read the selections made above: the channel set decides which rows exist, the
    // search kind decides what the match box shows, and the help depends on the row in focus.
    setNavigation();
    updateSearchCriteria();
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened: %d services, channel index %d\n", m_view != nullptr ? m_view->size() : 0, m_channelIndex));
}

void ScheduleSearchDialog::destroy() {
    // Timers stop and the groups let go of their targets before any widget is destroyed, so
    // neither a late timer nor a group works on a destroyed widget.
    stopChannelTimer();
    stopMultiTapTimer();
    m_labelGroup.detachAllChildTargets();
    m_controlGroup.detachAllChildTargets();
    for (SVGTextBox* label : {&m_searchLabel, &m_channelLabel, &m_fromLabel, &m_untilLabel, &m_searchByLabel, &m_matchOnLabel}) {
        if (label->isCreated()) label->destroy();
    }
    for (SVGSelectionBox* box : {&m_searchBox, &m_channelBox, &m_fromBox, &m_untilBox, &m_searchByBox}) {
        if (box->isCreated()) box->destroy();
    }
    if (m_channelNumberBox.isCreated()) m_channelNumberBox.destroy();
    if (m_matchOnBox.isCreated()) m_matchOnBox.destroy();
    if (m_startButton.isCreated()) m_startButton.destroy();
    SVGFullScreenDialog::destroy();
}

// The label and control columns: the channel row only for a single-channel search; the start
// button closes both, so that up and down move the two columns together.
void ScheduleSearchDialog::setNavigation() {
    // The groups give up the focus while they are emptied and refilled, and take it back once the
    // new rows are attached.
    m_labelGroup.setFocus(false);
    m_controlGroup.setFocus(false);
    m_labelGroup.detachAllChildTargets();
    m_controlGroup.detachAllChildTargets();
    const bool single = m_searchBox.getSelectedItemId() == SEARCH_SINGLE_CHANNEL;
    struct Row {
        SVGTextBox& label;
        UIMessageTarget& control;
        bool created;
        bool shown;
    } rows[] = {
        {m_searchLabel, m_searchBox, m_searchBox.isCreated(), true},
        {m_channelLabel, m_channelBox, m_channelBox.isCreated(), single},
        {m_fromLabel, m_fromBox, m_fromBox.isCreated(), true},
        {m_untilLabel, m_untilBox, m_untilBox.isCreated(), true},
        {m_searchByLabel, m_searchByBox, m_searchByBox.isCreated(), true},
        {m_matchOnLabel, m_matchOnBox, m_matchOnBox.isCreated(), true},
    };
    for (Row& row : rows) {
        // A control the layout did not provide takes its label out of the column too.
        if (!row.created || !row.shown) continue;
        if (row.label.isCreated()) m_labelGroup.attachChildTarget(row.label);
        m_controlGroup.attachChildTarget(row.control);
    }
    if (m_startButton.isCreated()) {
        m_labelGroup.attachChildTarget(m_startButton);
        m_controlGroup.attachChildTarget(m_startButton);
    }
    m_labelGroup.setFocus(true);
    m_controlGroup.setFocus(true);
}

void ScheduleSearchDialog::setServiceName() {
    if (!m_channelBox.isCreated()) return;
    // The text is blank unless a single channel is searched and the index fits the view, so an
    // index of -1 shows as an empty box.
    if (m_searchBox.getSelectedItemId() != SEARCH_SINGLE_CHANNEL || m_view == nullptr || m_channelIndex < 0 || m_channelIndex >= m_view->size()) {
        m_channelBox.setText(UString(""));
        return;
    }
    // Number 101 and name "News" give "101 - News". Sixteen bytes are enough for any int: 11
    // characters at most, 3 for the separator and the closing zero.
    char number[16];
    std::snprintf(number, sizeof number, "%d - ", m_view->serviceRsn(m_channelIndex));
    UString text(number);
    text += m_view->serviceName(m_channelIndex);
    m_channelBox.setText(text);
}

void ScheduleSearchDialog::updateSearchCriteria() {
    if (!m_matchOnBox.isCreated()) return;
    // One box serves both kinds of search. While it shows the genre name it is disabled, and the
    // typed text waits in m_matchText, so switching the kind back and forth loses neither choice.
    if (matchingOnGenre()) {
        m_matchOnBox.disable();
        GenreHelper genres(m_framework, m_context);
        m_matchOnBox.setText(genres.genreToVerboseString(m_genre));
    } else {
        m_matchOnBox.enable();
        m_matchOnBox.setText(m_matchText);
    }
}

bool ScheduleSearchDialog::matchingOnGenre() const { return m_searchByBox.getSelectedItemId() == SEARCH_BY_GENRE; }

void ScheduleSearchDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr || !bar->isCreated()) return;
    // The pane is emptied first because most rows have no hint of their own; without this the hint
    // of the row just left would stay.
    bar->setPane(0, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    if (focused == &m_channelBox) {
        bar->setPane(0, kSearchDigitsImage, kSearchEnterNumberString, 1);
    } else if (focused == &m_matchOnBox && matchingOnGenre()) {
        bar->setPane(0, kSearchOkImage, kSearchChooseGenreString, 1);
    } else if (focused == &m_startButton) {
        bar->setPane(0, kSearchOkImage, kSearchStartHelpString, 1);
    }
    bar->update();
}

void ScheduleSearchDialog::setWidgetActiveState(bool active) {
    // Callers switch the controls off before a modal dialog opens over this one and on again when
    // it returns, so the two calls have to stay paired on every path.
    SVGFullScreenDialog::setWidgetActiveState(active);
    for (SVGSelectionBox* box : {&m_searchBox, &m_channelBox, &m_fromBox, &m_untilBox, &m_searchByBox}) {
        if (box->isCreated()) box->setActive(active);
    }
    if (m_matchOnBox.isCreated()) m_matchOnBox.setActive(active);
    if (m_startButton.isCreated()) m_startButton.setActive(active);
    if (m_channelNumberBox.isCreated()) m_channelNumberBox.setActive(active);
}

// ---- keys and timers ----

bool ScheduleSearchDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) {
        const UITimerMessage& timer = static_cast<const UITimerMessage&>(message);
        if (timer.id() == CHANNEL_TIMER_ID) return onChannelTimer(timer);
        if (timer.id() == MULTITAP_TIMER_ID) return onMultiTapTimer(timer);
        return SVGFullScreenDialog::handleMessage(message);
    }
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    const int k = int(key.key());
    // Relies on the ten digit keys having consecutive ids starting at ZAZ_KEY_ZERO.
    if (k >= int(ZAZ_KEY_ZERO) && k <= int(ZAZ_KEY_ZERO) + 9) return onDigit(key);
    switch (k) {
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN:
        return onUpDown(key);
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT:
        return onLeftRight(key);
    case ZAZ_KEY_SELECT:
        return onSelect();
    case AppKeys::MENU:
    case AppKeys::EXIT:
        return exit(key);
    case AppKeys::POWER:
        return exitAndRelayKeypress(key);
    default:
        break;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

bool ScheduleSearchDialog::exit(const UIKeyPressMessage&) {
    setDialogResult(0);
    endDialog(0);
    return true;
}

bool ScheduleSearchDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    setDialogResult(0);
    endDialog(0);
    // The key is queued again as a new message, ahead of those waiting, so that it is acted on
    // after this dialog has been told to end.
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

void ScheduleSearchDialog::giveKey(UIMessageTarget& target, int keyId) {
    // The key goes straight to the target and not through handleMessage, so it cannot stop timers
    // or move the focus. It is used to push the text cursor past a finished letter.
    UIKeyPressMessage key{ZAZ_keypressId(keyId)};
    target.handleKeyPressMessage(key);
}

bool ScheduleSearchDialog::onUpDown(const UIKeyPressMessage& key) {
    // Both waits end before the focus moves. A letter still waiting is not lost, since onDigit
    // stored the text when the key was pressed.
    stopChannelTimer();
    stopMultiTapTimer();
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    if (focused == &m_channelBox) {
        // A number being typed is dropped, not taken.
        if (m_numberEntry) leaveNumberEntry();
        m_typedNumber = 0;
    } else if (focused == &m_matchOnBox && !matchingOnGenre()) {
        m_lastMultiTapKey = 0;
    }
    // Both columns get the same key, which keeps the highlighted label beside the focused control.
    m_labelGroup.handleMessage(key);
    m_controlGroup.handleMessage(key);
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on row %d\n", m_controlGroup.getSelectedTargetIndex()));
    return true;
}

bool ScheduleSearchDialog::onLeftRight(const UIKeyPressMessage& key) {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    const bool right = key.key() == ZAZ_KEY_RIGHT;
    if (focused == &m_channelBox) {
        // While a number is typed, left and right edit that number and do not step through the
        // channels.
        if (m_numberEntry) {
            m_channelNumberBox.handleKeyPressMessage(key);
            return true;
        }
        const int count = m_view != nullptr ? m_view->size() : 0;
        if (count > 0) {
            // Steps wrap round and also repair an index outside the view. With 5 channels, right
            // goes from 4 or -1 to 0, and left goes from 0 or -1 to 4.
            if (right) m_channelIndex = m_channelIndex < 0 || m_channelIndex >= count - 1 ? 0 : m_channelIndex + 1;
            else m_channelIndex = m_channelIndex <= 0 || m_channelIndex > count - 1 ? count - 1 : m_channelIndex - 1;
        }
        setServiceName();
        return true;
    }
    if (focused == &m_matchOnBox) {
        if (matchingOnGenre()) return true;
        // The viewer moves the cursor by hand, so the pending timer must not move it once more.
        // Clearing the last key makes the next digit start afresh.
        stopMultiTapTimer();
        m_lastMultiTapKey = 0;
        m_matchOnBox.handleKeyPressMessage(key);
        return true;
    }
    // The focused box takes the key first, so the calls below read its new selection.
    m_controlGroup.handleKeyPressMessage(key);
    if (focused == &m_searchBox) {
        // The channel row comes or goes with the channel set, so both columns are built again.
        setNavigation();
        setServiceName();
    } else if (focused == &m_searchByBox) {
        updateSearchCriteria();
    }
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("criteria: set %d, days %d to %d, by %d\n", m_searchBox.getSelectedItemId(), m_fromBox.getSelectedItemId(),
                                                  m_untilBox.getSelectedItemId(), m_searchByBox.getSelectedItemId()));
    return true;
}

bool ScheduleSearchDialog::onDigit(const UIKeyPressMessage& key) {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    const int k = int(key.key());
    if (focused == &m_channelBox) {
        // The first digit swaps the channel box for an empty number box with the cursor at the
        // start; later digits add to it.
        if (!m_numberEntry) {
            m_numberEntry = true;
            m_channelNumberBox.setText(UString(""));
            m_channelNumberBox.setCurrentChar(0);
            m_channelBox.setVisible(false);
            m_channelNumberBox.setVisible(true);
        }
        // Each digit restarts the wait, so the number is taken only after a full pause of
        // CHANNEL_WAIT_MS or on select.
        stopChannelTimer();
        m_channelNumberBox.handleKeyPressMessage(key);
        // The number is kept apart from the box, as completeChannelNumber works from m_typedNumber
        // alone.
        m_typedNumber = m_channelNumberBox.getNumericContents();
        m_channelTimer = m_framework.setTimer(targetHandle(), CHANNEL_WAIT_MS, CHANNEL_TIMER_ID);
        return true;
    }
    if (focused == &m_matchOnBox && !matchingOnGenre()) {
        // Another digit while a letter waits: the waiting letter is taken first.
        if (m_multiTapTimer != nullptr && k != m_lastMultiTapKey) giveKey(m_matchOnBox, ZAZ_KEY_RIGHT);
        stopMultiTapTimer();
        m_matchOnBox.handleKeyPressMessage(key);
        // Stored at every press, so a search started or a row left before the timer fires has the
        // letter just typed.
        m_matchText = m_matchOnBox.getText();
        m_multiTapTimer = m_framework.setTimer(targetHandle(), MULTITAP_WAIT_MS, MULTITAP_TIMER_ID);
        m_lastMultiTapKey = k;
        // Only a copy is stripped for the trace; m_matchText keeps its blanks for the entry box.
        UString shown(m_matchText);
        shown.stripRight();
        trace_output(&s_tracer, 3, 1, 0, trace_string("match text \"%s\"\n", shown.isEmpty() ? "" : shown.charArray()));
        return true;
    }
    return true;
}

// A timer is acted on while the dialog holds one; one fired after it was stopped is not. A
// message sent by hand (no handle) stands for the one held.
bool ScheduleSearchDialog::onChannelTimer(const UITimerMessage& timer) {
    if (m_channelTimer == nullptr) return true;
    // With any other handle the held timer is still running, so it is killed before the pointer to
    // it is dropped.
    if (timer.timerHandle() != m_channelTimer) m_framework.killTimer(m_channelTimer);
    m_channelTimer = nullptr;
    if (m_controlGroup.getFocusTarget() == &m_channelBox && m_numberEntry) completeChannelNumber();
    return true;
}

bool ScheduleSearchDialog::onMultiTapTimer(const UITimerMessage& timer) {
    if (m_multiTapTimer == nullptr) return true;
    if (timer.timerHandle() != m_multiTapTimer) m_framework.killTimer(m_multiTapTimer);
    m_multiTapTimer = nullptr;
    // The right key ends the waiting letter, so pressing the same digit again starts a new letter
    // on the next position.
    if (m_controlGroup.getFocusTarget() == &m_matchOnBox && !matchingOnGenre()) giveKey(m_matchOnBox, ZAZ_KEY_RIGHT);
    return true;
}

void ScheduleSearchDialog::stopChannelTimer() {
    if (m_channelTimer != nullptr) m_framework.killTimer(m_channelTimer);
    // The cleared handle is what makes onChannelTimer ignore a message that was already queued
    // when the timer was killed.
    m_channelTimer = nullptr;
}

void ScheduleSearchDialog::stopMultiTapTimer() {
    if (m_multiTapTimer != nullptr) m_framework.killTimer(m_multiTapTimer);
    m_multiTapTimer = nullptr;
}

// The typed number picks the service the viewer may select by number whose channel number is
// nearest to it, the earlier one in the view on a tie; none such leaves no channel (-1).
void ScheduleSearchDialog::completeChannelNumber() {
    int best = -1;
    long bestDistance = 0;
    const int count = m_view != nullptr ? m_view->size() : 0;
    for (int i = 0; i < count; ++i) {
        if (!isNumericallySelectable(i)) continue;
        const long distance = std::labs(long(m_view->serviceRsn(i)) - long(m_typedNumber));
        // The strict comparison keeps the earlier service on a tie. For selectable numbers 5, 20
        // and 30 and a typed 25 the distances are 20, 5 and 5, so index 1 wins.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
        if (distance == 0) break;
    }
    // Has to be set before leaveNumberEntry, which shows the name of the channel at this index.
    // With no selectable service the earlier choice is replaced by -1 and the box turns blank.
    m_channelIndex = best;
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel number %d: channel index %d\n", m_typedNumber, m_channelIndex));
    leaveNumberEntry();
    m_channelBox.setFocus(true);
    m_typedNumber = 0;
}

void ScheduleSearchDialog::leaveNumberEntry() {
    setServiceName();
    if (m_channelBox.isCreated()) m_channelBox.setVisible(true);
    if (m_channelNumberBox.isCreated()) m_channelNumberBox.setVisible(false);
    m_numberEntry = false;
}

bool ScheduleSearchDialog::isNumericallySelectable(int viewIndex) {
    if (m_view == nullptr) return false;
    // The service list counts by its own index, so the position in the view is translated first.
    return m_view->serviceList().queryServiceNumericSelection(m_view->getUIServiceListIndex(viewIndex));
}

// ---- select ----

bool ScheduleSearchDialog::onSelect() {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    if (focused == &m_channelBox) {
        // Select takes the number at once; the timer is stopped so that it does not complete the
        // same entry again.
        stopChannelTimer();
        if (m_numberEntry) completeChannelNumber();
        return true;
    }
    if (focused == &m_matchOnBox && matchingOnGenre()) {
        setWidgetActiveState(false);
        m_genre = runGenreMenu();
        setWidgetActiveState(true);
        // The match box shows the genre by name, so it is written again after the choice.
        updateSearchCriteria();
        trace_output(&s_tracer, 3, 1, 0, trace_string("genre %d chosen\n", int(m_genre)));
        return true;
    }
    if (focused == &m_startButton) startSearch();
    return true;
}

void ScheduleSearchDialog::startSearch() {
    const int fromDay = m_fromBox.getSelectedItemId(), untilDay = m_untilBox.getSelectedItemId();
    // Both ids are distances from today, so plain comparison orders them: from 3 until 1 is
    // refused, while equal values search a single day.
    if (untilDay < fromDay) {
        setWidgetActiveState(false);
        runPrompt(DAYS_PROMPT_STRING);
        setWidgetActiveState(true);
        return;
    }
    const int channelSet = m_searchBox.getSelectedItemId();
    ServiceListView* view = viewForChannelSet(channelSet);
    // -1 tells the results that no single channel is meant.
    const int startChannel = channelSet == SEARCH_SINGLE_CHANNEL ? m_channelIndex : -1;
    // A single channel needs one: no channel chosen searches nothing.
    const bool empty = view == nullptr || view->isEmpty() || (channelSet == SEARCH_SINGLE_CHANNEL && (startChannel < 0 || startChannel >= view->size()));
    if (empty) {
        runPrompt(NO_CHANNELS_PROMPT_STRING);
        return;
    }
    int result = 0;
    if (matchingOnGenre()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("search: set %d, channel %d, days %d to %d, genre %d\n", channelSet, startChannel, fromDay, untilDay, int(m_genre)));
        setWidgetActiveState(false);
        // A genre search passes no text, and a name search passes GENRE_UNCLASSIFIED with the
        // text, so the search kind tells which of the two counts.
        result = runResults(channelSet, view, startChannel, fromDay, untilDay, SEARCH_BY_GENRE, m_genre, nullptr);
        setWidgetActiveState(true);
    } else {
        UString text(m_matchText);
        text.stripRight();
        if (text.isEmpty()) {
            setWidgetActiveState(false);
            runPrompt(NO_TEXT_PROMPT_STRING);
            setWidgetActiveState(true);
            return;
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("search: set %d, channel %d, days %d to %d, name \"%s\"\n", channelSet, startChannel, fromDay, untilDay, text.charArray()));
        setWidgetActiveState(false);
        // The address of a local text is enough, because runResults returns only after the results
        // dialog has ended.
        result = runResults(channelSet, view, startChannel, fromDay, untilDay, SEARCH_BY_NAME, GENRE_UNCLASSIFIED, &text);
        setWidgetActiveState(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("results gave %d\n", result));
    // A result of 0 closes this dialog as well; any other value keeps it open with its criteria as
    // they were.
    if (result == 0) {
        setDialogResult(0);
        endDialog(0);
        return;
    }
    // A new search: the focus goes round from the start button to the first row.
    UIKeyPressMessage down{ZAZ_KEY_DOWN};
    m_labelGroup.handleMessage(down);
    m_controlGroup.handleMessage(down);
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("new search: focus on row %d\n", m_controlGroup.getSelectedTargetIndex()));
}

ServiceListView* ScheduleSearchDialog::viewForChannelSet(int channelSet) {
    AnyAppTuner* tuner = m_app.appTuner();
    switch (channelSet) {
    case SEARCH_CURRENT_LIST:
    case SEARCH_SINGLE_CHANNEL:
        // A single channel has to be looked up in this dialog's own view, since m_channelIndex is
        // a position in it.
        return m_view;
    case SEARCH_ALL:
        // Without a tuner the three wider sets give no view, which startSearch answers with the
        // no-channels prompt.
        return tuner != nullptr ? tuner->getAllServicesView() : nullptr;
    case SEARCH_ALL_TV:
        return tuner != nullptr ? tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_TV, true) : nullptr;
    case SEARCH_ALL_RADIO:
        return tuner != nullptr ? tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_RADIO, true) : nullptr;
    default:
        return nullptr;
    }
}

void ScheduleSearchDialog::runPrompt(int stringId) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("prompt %d\n", stringId));
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::OK_MESSAGE, &m_app);
    // Runs until the prompt is closed, so callers go on only after the viewer has answered it.
    prompt.doModal();
}

GenreCode ScheduleSearchDialog::runGenreMenu() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("genre menu opens\n"));
    GenreHelper genres(m_framework, m_context);
    return genres.doGenreSelectionMenu(getPreferences().getCountry(), GENRE_UNCLASSIFIED);
}

int ScheduleSearchDialog::runResults(int channelSet, ServiceListView* view, int startChannel, int fromDay, int untilDay, int searchKind, GenreCode genre,
                                     UString* text) {
    ScheduleSearchResultsDialog results(m_framework, m_context, m_app, channelSet, view, startChannel, fromDay, untilDay, searchKind, genre, text);
    return results.doModal();
}
