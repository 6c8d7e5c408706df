/*
 * Runs the settings screen for recording. buildRows() makes the widgets from kRows and the
 * preferences; keys then move the focus, and storeRow() puts each selector change into the
 * preferences at once, while writing them out is deferred. The two watershed times stay as typed
 * text, locked until the PIN is given. Each way out by key passes through cleanupAndEndDialog(),
 * which checks the times and the time-shift room, compares with the snapshot m_atOpening and
 * writes only if something changed. A refusal there keeps the dialog open.
 */
#include "app/DvrConfigurationDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/DvrConfigurationDialog", false);

struct RowPlace {
    const char* label;
    int labelText;
    const char* value;
};
// The labels and value widgets in their order on the screen; a heading has no value.
const RowPlace kRows[DvrConfigurationDialog::ROWS] = {
    {"startEarlyLabel", 2, "startEarlyButton"},
    {"endLateLabel", 1014, "endLateButton"},
    {"maxTimeShiftLabel", 497, "maxTimeShiftButton"},
    {"recordTypeLabel", 983, "recordTypeButton"},
    {"discardTitle", 569, nullptr},
    {"discardTypeLabel", 456, "discardTypeButton"},
    {"discardUnplayedLabel", 639, "discardUnplayedButton"},
    {"watershedTitle", 534, nullptr},
    {"watershedFromLabel", 1142, "watershedFromButton"},
    {"watershedToLabel", 861, "watershedToButton"},
    {"hdrecordingTitle", 992, nullptr},
    {"hdRecordingLabel", 881, "hdRecordingButton"},
};

// Pairs of item id and string id, closed by the pair 0, 0. The item id is the value of the
// preference itself, which lets storeRow() save a selection without translating it.
const int kRecordTypeItems[] = {0, 945, 1, 174, 0, 0};
const int kDiscardTypeItems[] = {0, 402, 1, 306, 2, 553, 3, 305, 0, 0};
const int kUnplayedItems[] = {0, 287, 1, 290, 0, 0};
const int kHdItems[] = {0, 120, 1, 22, 2, 701, 0, 0};
// Runs parallel to timeshiftChoices(): buildRows() reads both with the same index, so a new choice
// needs its string here at the same position.
const int kTimeshiftStrings[] = {379, 1049, 389, 740, 107};

// Help images of the resource table: left and right, the digits, OK, menu.
const int kLeftRightImage = 169, kDigitsImage = 265, kOkImage = 24, kMenuImage = 48;
const int kExitString = 605, kEnterString = 87, kCancelString = 220, kTypePinString = 953;

// A position past the end, or one that holds no digit, counts as 0, so parseTime() needs no length
// check.
unsigned digitAt(const std::string& text, size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? unsigned(text[at] - '0') : 0u;
}

}  // namespace

// cleanupAndEndDialog() decides by this comparison whether to write at all; a setting left out
// here would be lost when it is the only one changed.
bool DvrConfigurationDialog::Settings::operator==(const Settings& o) const {
    return startEarly == o.startEarly && endLate == o.endLate && maxTimeshift == o.maxTimeshift && recordType == o.recordType &&
           discardType == o.discardType && discardUnplayed == o.discardUnplayed && watershedFrom == o.watershedFrom && watershedTo == o.watershedTo &&
           hdRecording == o.hdRecording;
}

DvrConfigurationDialog::DvrConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper)
    : DvrConfigurationDialog(framework, context, app, app.serviceList(), app.preferences(), helper) {}

DvrConfigurationDialog::DvrConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services,
                                               UserPreferences& preferences, DvrHelper& helper)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_services(services),
      m_helper(helper),
      m_from(framework, context),
      m_to(framework, context) {
    // Taken before any row can change a preference. As the rows write straight into the
    // preferences, this copy is the only record of the old values, used for the comparison and for
    // taking back the time-shift.
    m_atOpening = current();
    for (auto& label : m_labels) label.reset(new SVGTextBox(framework, context));
    for (int row = 0; row < ROWS; ++row) {
        // Headings and the two watershed rows have no selector, so their entries stay null;
        // selector() takes care of that for its callers.
        if (kRows[row].value != nullptr && row != WATERSHED_FROM && row != WATERSHED_TO) m_selectors[row].reset(new SVGSelectionBox(framework, context));
    }
}

// destroy() also ends the deferral of writes, so a dialog that is still created must pass through
// it.
DvrConfigurationDialog::~DvrConfigurationDialog() {
    if (isCreated()) destroy();
}

const std::vector<int>& DvrConfigurationDialog::timeshiftChoices() {
    static const std::vector<int> choices = {10, 30, 60, 90, 120};
    return choices;
}

// Reads the digits at positions 0, 1, 3 and 4 and ignores the character between them. "21:30"
// gives 21 * 60 + 30 = 1290, and "07:3" reads as 07:30, which is 450. "24:00" is refused, and
// minutes then keeps its value.
bool DvrConfigurationDialog::parseTime(const std::string& text, int& minutes) {
    const unsigned hours = digitAt(text, 0) * 10 + digitAt(text, 1);
    const unsigned mins = digitAt(text, 3) * 10 + digitAt(text, 4);
    if (hours > 23 || mins > 59) return false;
    minutes = int(hours * 60 + mins);
    return true;
}

// The reverse of parseTime(): 1290 gives "21:30" and 65 gives "01:05".
std::string DvrConfigurationDialog::timeText(int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(minutes / 60) % 100, unsigned(minutes % 60));
    return text;
}

DvrConfigurationDialog::Settings DvrConfigurationDialog::current() const {
    // The cast is needed to reach the preferences from a const method; they are only read here.
    UserPreferences& p = const_cast<DvrConfigurationDialog*>(this)->getPreferences();
    Settings s;
    s.startEarly = p.getStartEarly();
    s.endLate = p.getEndLate();
    s.maxTimeshift = p.getMaxTimeshift();
    s.recordType = p.getRecordType();
    s.discardType = p.getDiscardType();
    s.discardUnplayed = p.getDiscardUnplayed();
    s.watershedFrom = p.getWatershedFrom();
    s.watershedTo = p.getWatershedTo();
    s.hdRecording = p.getHdRecording();
    return s;
}

// Gives null for a heading, a watershed row, a hidden row, a row without a rectangle in the layout
// and any row before buildRows(). Callers take null as nothing to do.
SVGSelectionBox* DvrConfigurationDialog::selector(int row) {
    SVGSelectionBox* box = row >= 0 && row < ROWS ? m_selectors[row].get() : nullptr;
    return box != nullptr && box->isCreated() ? box : nullptr;
}

// buildRows() makes neither label nor value for a row that is not shown, which also keeps it out
// of m_focusable.
bool DvrConfigurationDialog::rowShown(int row) const {
    if (row == START_EARLY || row == END_LATE) return m_app.isGuardTimeOptionEnabled();
    if (row == RECORD_TYPE) return m_app.isRecordTypeOptionEnabled();
    return true;
}

// Only the result 1 counts as a right PIN; whatever else ends the modal dialog leaves the times
// locked.
bool DvrConfigurationDialog::askPin() {
    PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
    return pin.doModal() == 1;
}

void DvrConfigurationDialog::init() {
    // The settings are written once, when the dialog is left.
    m_deferredBefore = getPreferences().writesDeferred();
    getPreferences().deferWrites(true);
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    buildRows();
    updateVideoPreview();
    updateHelp();
    // Must follow buildRows(), since it shows or hides widgets that are already created.
    showUnplayedRow();
    m_startupTimer = m_framework.setTimer(targetHandle(), STARTUP_MS, STARTUP_TIMER_ID);
    const Settings& s = m_atOpening;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opens: early %d, late %d, time-shift %d, record type %d, discard %d/%d, watershed %s-%s, HD %d\n", s.startEarly,
                              s.endLate, s.maxTimeshift, s.recordType, s.discardType, int(s.discardUnplayed), timeText(s.watershedFrom).c_str(),
                              timeText(s.watershedTo).c_str(), s.hdRecording));
}

// A row can drop out at three points: hidden rows get nothing, headings get a label only, and a
// row whose value rectangle is missing keeps its label but gets no value and cannot take the
// focus.
void DvrConfigurationDialog::buildRows() {
    UIResourceManager* strings = m_framework.resourceManager();
    auto lookup = [strings](int id) {
        UString text;
        if (strings != nullptr) strings->lookupString(id, text);
        return std::string(text.isEmpty() ? "" : text.charArray());
    };
    const Settings s = current();
    m_row = 0;
    for (int row = 0; row < ROWS; ++row) {
        if (!rowShown(row)) continue;
        addLabel(*m_labels[row], UString(kRows[row].label), kRows[row].labelText);
        if (kRows[row].value == nullptr) continue;
        const UString value(kRows[row].value);
        const RectangleDescription* r = place(value);
        if (r == nullptr) continue;
        switch (row) {
        case START_EARLY:
        case END_LATE: {
            SVGSelectionBox& box = *m_selectors[row];
            box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
            const std::string format = lookup(MINUTES_FORMAT_STRING);
            // The item id is the number of minutes, 0 to 10, so the stored preference selects its
            // item directly.
            for (int minutes = 0; minutes <= 10; ++minutes) {
                char text[64];
                // The format is the string table's own ("%d mins").
                std::snprintf(text, sizeof text, format.empty() ? "%d mins" : format.c_str(), minutes);
                box.appendItem(minutes, UString(text));
            }
            box.setSelectedItemWithId(row == START_EARLY ? s.startEarly : s.endLate);
            break;
        }
        case MAX_TIMESHIFT: {
            SVGSelectionBox& box = *m_selectors[row];
            box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
            for (size_t i = 0; i < timeshiftChoices().size(); ++i) {
                std::string text = lookup(kTimeshiftStrings[i]);
                // Only the first placeholder of a string is replaced; a string without one is used
                // as it stands.
                const size_t at = text.find("%s");
                if (at != std::string::npos) text.replace(at, 2, "\xC2\xBD");
                box.appendItem(timeshiftChoices()[i], UString(text.c_str()));
            }
            box.setSelectedItemWithId(s.maxTimeshift);
            break;
        }
        case RECORD_TYPE: create(*m_selectors[row], value, kRecordTypeItems, s.recordType); break;
        case DISCARD_TYPE: create(*m_selectors[row], value, kDiscardTypeItems, s.discardType); break;
        case DISCARD_UNPLAYED: create(*m_selectors[row], value, kUnplayedItems, s.discardUnplayed ? 1 : 0); break;
        case HD_RECORDING: create(*m_selectors[row], value, kHdItems, s.hdRecording); break;
        case WATERSHED_FROM:
        case WATERSHED_TO: {
            SVGTextEntryBox& box = row == WATERSHED_FROM ? m_from : m_to;
            // The member text, not the box, is what cleanupAndEndDialog() parses, so it has to
            // start with the stored time even if the user never opens the box.
            std::string& text = row == WATERSHED_FROM ? m_watershedFromText : m_watershedToText;
            text = timeText(row == WATERSHED_FROM ? s.watershedFrom : s.watershedTo);
            box.setEntryMode(SVGTextEntryBox::TIME);
            box.setMaxNoOfChars(5);
            box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(text.c_str()), r->rect, this);
            // The box stays disabled until onSelect() has been given the PIN.
            box.disable();
            break;
        }
        default: break;
        }
    }
    // Lists the rows that can take the focus, in screen order. m_focus is a position in this list
    // and not a row number, so hidden rows and headings need no test while moving.
    m_focusable.clear();
    for (int row = 0; row < ROWS; ++row) {
        if (kRows[row].value != nullptr && m_labels[row]->isCreated() && (selector(row) != nullptr || (row == WATERSHED_FROM && m_from.isCreated()) ||
                                                                          (row == WATERSHED_TO && m_to.isCreated())))
            m_focusable.push_back(row);
    }
    focus(0, 1);
}

// index may lie one step outside the list and wraps round: with nine rows, -1 becomes 8 and 9
// becomes 0. The added n is needed because % keeps the sign of a negative number in C++.
void DvrConfigurationDialog::focus(int index, int direction) {
    if (m_focusable.empty()) return;
    const int n = int(m_focusable.size());
    index = (index % n + n) % n;
    // The unplayed row is skipped while nothing is discarded.
    if (m_focusable[index] == DISCARD_UNPLAYED && getPreferences().getDiscardType() == 0) index = ((index + direction) % n + n) % n;
    m_focus = index;
    const int focused = m_focusable[m_focus];
    for (int row = 0; row < ROWS; ++row) {
        const bool on = row == focused;
        // setFocus() is called only where the state changes, so the other widgets are left alone.
        if (m_labels[row]->isCreated() && m_labels[row]->gotFocus() != on) m_labels[row]->setFocus(on);
        if (SVGSelectionBox* box = selector(row)) {
            if (box->gotFocus() != on) box->setFocus(on);
        }
    }
    if (m_from.isCreated() && m_from.gotFocus() != (focused == WATERSHED_FROM)) m_from.setFocus(focused == WATERSHED_FROM);
    if (m_to.isCreated() && m_to.gotFocus() != (focused == WATERSHED_TO)) m_to.setFocus(focused == WATERSHED_TO);
}

// The row is hidden but not destroyed, and it stays in m_focusable, so its selection survives a
// change of the discard type and focus() has to step over it.
void DvrConfigurationDialog::showUnplayedRow() {
    const bool shown = getPreferences().getDiscardType() != 0;
    if (m_labels[DISCARD_UNPLAYED]->isCreated()) m_labels[DISCARD_UNPLAYED]->setVisible(shown);
    if (SVGSelectionBox* box = selector(DISCARD_UNPLAYED)) box->setVisible(shown);
}

// Takes the item id of the row's selector as the new preference value. Watershed rows have no
// selector and return early; their times are stored on leaving.
void DvrConfigurationDialog::storeRow(int row) {
    UserPreferences& p = getPreferences();
    SVGSelectionBox* box = selector(row);
    if (box == nullptr) return;
    const int value = box->getSelectedItemId();
    switch (row) {
    case START_EARLY:
        if (m_app.isGuardTimeOptionEnabled()) p.setStartEarly(value);
        break;
    case END_LATE:
        if (m_app.isGuardTimeOptionEnabled()) p.setEndLate(value);
        break;
    case MAX_TIMESHIFT: p.setMaxTimeshift(value); break;
    case RECORD_TYPE:
        if (m_app.isRecordTypeOptionEnabled()) p.setRecordType(value);
        break;
    case DISCARD_TYPE:
        p.setDiscardType(value);
        // Turning discarding on or off changes at once whether the row below is visible.
        showUnplayedRow();
        break;
    case DISCARD_UNPLAYED: p.setDiscardUnplayed(value != 0); break;
    case HD_RECORDING: p.setHdRecording(value); break;
    default: break;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("row %d: %d\n", row, value));
}

void DvrConfigurationDialog::onLeftRight(const UIKeyPressMessage& key) {
    const int row = focusedRow();
    if (row == WATERSHED_FROM || row == WATERSHED_TO) {
        SVGTextEntryBox& box = row == WATERSHED_FROM ? m_from : m_to;
        if (!box.isDisabled()) box.handleMessage(key);
        return;
    }
    SVGSelectionBox* box = selector(row);
    if (box == nullptr) return;
    // The selector has to handle the key first, because storeRow() reads the selection that
    // results from it.
    box->handleMessage(key);
    storeRow(row);
}

void DvrConfigurationDialog::onUpDown(bool down) {
    // The second argument repeats the sign of the step, so that a hidden row is passed in the same
    // direction.
    focus(m_focus + (down ? 1 : -1), down ? 1 : -1);
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on row %d\n", focusedRow()));
}

void DvrConfigurationDialog::onSelect() {
    const int row = focusedRow();
    // OK does something only on a watershed row that is still locked; on other rows, or after
    // unlocking, it is used up without effect.
    if (!m_watershedLocked || (row != WATERSHED_FROM && row != WATERSHED_TO)) return;
    // The mode changes the help bar to the PIN hints while the modal dialog runs. It and the
    // active state of the widgets are put back whether or not the PIN was right.
    setConfigMode(MODE_PIN);
    setWidgetActiveState(false);
    const bool given = askPin();
    setWidgetActiveState(true);
    if (given) {
        m_watershedLocked = false;
        // One right PIN opens both boxes, so the second time can be edited without asking again.
        for (SVGTextEntryBox* box : {&m_from, &m_to}) {
            if (!box->isCreated()) continue;
            box->enable();
            box->setFocus(box->gotFocus());
        }
    }
    setConfigMode(MODE_NORMAL);
    trace_output(&s_tracer, 3, 1, 0, trace_string("watershed %s\n", m_watershedLocked ? "stays locked" : "unlocked"));
}

void DvrConfigurationDialog::onDigit(const UIKeyPressMessage& key) {
    const int row = focusedRow();
    // Digits are dropped while the times are locked and on rows that are not times.
    if (m_watershedLocked || (row != WATERSHED_FROM && row != WATERSHED_TO)) return;
    SVGTextEntryBox& box = row == WATERSHED_FROM ? m_from : m_to;
    box.handleMessage(key);
    std::string& text = row == WATERSHED_FROM ? m_watershedFromText : m_watershedToText;
    // Copies the text after each digit, so that the member always matches what the box shows when
    // the dialog is left.
    text = box.getText().isEmpty() ? "" : box.getText().charArray();
    trace_output(&s_tracer, 3, 1, 0, trace_string("row %d reads %s\n", row, text.c_str()));
}

void DvrConfigurationDialog::setConfigMode(DvrConfigMode mode) {
    m_mode = mode;
    updateHelp();
}

void DvrConfigurationDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    // All four panes are blanked first, because the branches below fill three at most and an
    // earlier hint would otherwise stay.
    for (int pane = 0; pane < 4; ++pane) help->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
    const int row = focusedRow();
    int first = -1, firstText = -1;
    if (row == HD_RECORDING) first = kLeftRightImage, firstText = 95;
    else if (m_mode == MODE_PIN) first = kDigitsImage, firstText = kTypePinString;
    else if (row == START_EARLY) first = kLeftRightImage, firstText = 727;
    else if (row == END_LATE) first = kLeftRightImage, firstText = 468;
    else if (row == MAX_TIMESHIFT) first = kLeftRightImage, firstText = 72;
    else if (row == RECORD_TYPE) first = kLeftRightImage, firstText = 771;
    else if (row == DISCARD_TYPE) first = kLeftRightImage, firstText = 741;
    else if (row == DISCARD_UNPLAYED) first = kLeftRightImage, firstText = 768;
    else if ((row == WATERSHED_FROM || row == WATERSHED_TO) && m_watershedLocked) first = kOkImage, firstText = 37;
    else if (row == WATERSHED_FROM || row == WATERSHED_TO) first = kDigitsImage, firstText = kEnterString;
    // first stays -1 when the focused row matches no branch; the bar is then left blank.
    if (first >= 0) {
        help->setPane(0, first, firstText, 1);
        // While the PIN is asked, OK enters and menu cancels, which takes three panes; otherwise
        // two are enough, the second for leaving.
        if (m_mode == MODE_PIN && row != HD_RECORDING) {
            help->setPane(1, kOkImage, kEnterString, 1);
            help->setPane(2, kMenuImage, kCancelString, 1);
        } else {
            help->setPane(1, kMenuImage, kExitString, 1);
        }
    }
    help->update();
}

// Keeps at most one preview timer running: an outstanding one is killed before a new one is set.
// Without a preview widget, or with a current service outside the list, none is set and the cycle
// ends.
void DvrConfigurationDialog::updateVideoPreview() {
    SVGVideoPreview* preview = getVideoPreview();
    DemoServiceList& services = m_services;
    const int current = m_app.getCurrentService();
    if (m_previewTimer != nullptr) m_framework.killTimer(m_previewTimer);
    m_previewTimer = nullptr;
    if (preview == nullptr || current < 0 || current >= services.size()) return;
    m_previewTimer = m_framework.setTimer(targetHandle(), PREVIEW_MS, PREVIEW_TIMER_ID);
}

// Called with false before a modal prompt and with true after it, always in pairs. Rows that were
// not built are passed over.
void DvrConfigurationDialog::setWidgetActiveState(bool active) {
    for (int row = 0; row < ROWS; ++row) {
        if (row == HD_RECORDING) continue;
        if (SVGSelectionBox* box = selector(row)) box->setActive(active);
    }
    for (SVGTextEntryBox* box : {&m_from, &m_to}) {
        if (box->isCreated()) box->setActive(active);
    }
}

// A width or seconds of 0 leaves the prompt's own setting untouched.
int DvrConfigurationDialog::prompt(int stringId, int mode, int width, int seconds) {
    setWidgetActiveState(false);
    int result;
    {
        AutoMessagePrompt message(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), &m_app);
        if (width > 0) message.setWidth(width);
        if (seconds > 0) message.setTimeout(seconds);
        result = message.doModal();
    }
    setWidgetActiveState(true);
    return result;
}

// Checks before it writes: first both times, then the room for a longer time-shift. False means
// that the user was told why and the dialog is still open.
bool DvrConfigurationDialog::cleanupAndEndDialog(int result) {
    UserPreferences& p = getPreferences();
    int from = 0, to = 0;
    if (!parseTime(m_watershedFromText, from) || !parseTime(m_watershedToText, to)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("watershed %s-%s refused\n", m_watershedFromText.c_str(), m_watershedToText.c_str()));
        prompt(INVALID_TIME_STRING, AutoMessagePrompt::OK_MESSAGE, 0, 0);
        return false;
    }
    // Reached only when both times are valid, so a bad one never changes half of the pair. It must
    // come before current() below, or new times would not count as a change.
    p.setWatershed(from, to);
    // Only a longer time-shift needs room: going from 60 to 120 asks the helper, going from 120 to
    // 30 does not.
    if (p.getMaxTimeshift() > m_atOpening.maxTimeshift && !m_helper.makeSpaceForTimeshift()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("maximum time-shift %d refused: no room\n", p.getMaxTimeshift()));
        prompt(NO_SPACE_STRING, AutoMessagePrompt::TIMED_MESSAGE, NO_SPACE_PROMPT_WIDTH, NO_SPACE_SECONDS);
        // Preference and selector go back together so that they agree. The other edits stay, and
        // the next attempt to leave passes this check with the old value.
        p.setMaxTimeshift(m_atOpening.maxTimeshift);
        if (SVGSelectionBox* box = selector(MAX_TIMESHIFT)) box->setSelectedItemWithId(m_atOpening.maxTimeshift);
        trace_output(&s_tracer, 3, 1, 0, trace_string("maximum time-shift back to %d\n", m_atOpening.maxTimeshift));
        return false;
    }
    const Settings now = current();
    if (now == m_atOpening) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("closes with %d: nothing changed\n", result));
    } else {
        // Writes all changed settings in one go. A failed write is noted in the trace, and the
        // dialog closes all the same.
        const bool written = p.writeToNVRAM();
        if (now.startEarly != m_atOpening.startEarly) m_helper.onEarlyStartChanged();
        else if (now.endLate != m_atOpening.endLate) m_helper.onLateEndChanged();
        m_helper.restartTimeshift();
        trace_output(&s_tracer, 3, 1, 0, trace_string("closes with %d: settings written (%s), time-shift restarted\n", result, written ? "yes" : "no"));
    }
    setDialogResult(result);
    endDialog(result);
    return true;
}

bool DvrConfigurationDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    // The key acts again only once the dialog has closed: kept open, it would reach this dialog
    // again and repeat the refusal without end.
    if (cleanupAndEndDialog(RESULT_LIVE)) m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

// The timers go first, so that none fires for a dialog that is being taken down, and their
// pointers are cleared so that they are not killed twice. The dialog's own widgets follow, and the
// base class comes last.
void DvrConfigurationDialog::destroy() {
    if (m_previewTimer != nullptr) m_framework.killTimer(m_previewTimer);
    m_previewTimer = nullptr;
    if (m_startupTimer != nullptr) m_framework.killTimer(m_startupTimer);
    m_startupTimer = nullptr;
    for (auto& label : m_labels) {
        if (label->isCreated()) label->destroy();
    }
    for (auto& box : m_selectors) {
        if (box != nullptr && box->isCreated()) box->destroy();
    }
    for (SVGTextEntryBox* box : {&m_from, &m_to}) {
        if (box->isCreated()) box->destroy();
    }
    // Puts back the state that init() found, not simply false.
    getPreferences().deferWrites(m_deferredBefore);
    SVGFullScreenDialog::destroy();
}

bool DvrConfigurationDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        const int k = int(key.key());
        switch (k) {
        case 557: cleanupAndEndDialog(RESULT_MAIN_MENU); return true;
        case 528:
        case 543: return exitAndRelayKeypress(key);
        case 561:
        case 620: cleanupAndEndDialog(RESULT_SETTINGS_MENU); return true;
        case 524:
        case 525: onLeftRight(key); return true;
        case 522:
        case 523: onUpDown(k == 523); return true;
        case 526: onSelect(); return true;
        default:
            // The ten codes from 512 to 521 go to the time boxes; other keys fall through to the
            // base class.
            if (k >= 512 && k <= 521) {
                onDigit(key);
                return true;
            }
            break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this) {
        if (message.id() == STARTUP_TIMER_ID) {
            // The timer has fired, so its pointer is dropped and destroy() will not kill it again.
            m_startupTimer = nullptr;
            if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
                control->selectVideoDecoder(DecoderSet(0));
                control->showVideo();
            }
            return true;
        }
        if (message.id() == PREVIEW_TIMER_ID) {
            // Cleared before updateVideoPreview(), which would otherwise kill the timer that has
            // just fired and then sets the next one.
            m_previewTimer = nullptr;
            updateVideoPreview();
            return true;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}
