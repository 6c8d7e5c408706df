/*
 * Lets the user prepare a set of recordings for play-out: titles and their durations, the order of
 * the recordings, and the part of each one to play. The management dialog works on the archive it
 * is given; its selectors are copied into the archive after a left or right key and the screen is
 * then redrawn from the archive. Title text, title components and play span are edited in modal
 * dialogs on a local copy, which goes back into the archive only on result 1. While such a dialog
 * or prompt runs, the widgets below it are inactive and the edit mode decides what the help bar
 * shows. The management dialog ends with 1 when the user confirms play-out, and with 0 when it is
 * left by key or its last recording is removed.
 */
#include "app/ArchiveDialogs.h"

#include "app/AnyDvrHelper.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/EditNameDialog.h"
#include "app/PasswordDialog.h"
#include "app/PlayListDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TimeDateServices.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

QuoltTracer s_managementTracer("app/ArchiveManagementDialog", false);
QuoltTracer s_titleTracer("app/ArchiveEditTitleDialog", false);
QuoltTracer s_timingTracer("app/ArchiveEditTimingDialog", false);

// Indexed by row, like kLabelStrings and the tables in init(); a row added or moved has to change
// in all of them, and in the row numbers used by setFocusTo(), onSelect() and onLeftRight().
const char* const kLabelPlaces[ArchiveManagementDialog::ROWS] = {"recordingsLabel",     "mainTitleLabel", "textLabel",
                                                                  "durationLabel",       "recordingTitleLabel", "diplayLabel",
                                                                  "recordingDurationLabel"};
const int kLabelStrings[ArchiveManagementDialog::ROWS] = {298, 259, 14, 568, 114, 679, 958};
// Pairs of item id and string id. Id 0 is the included state: updateEnableUIFromDetails() selects
// it and updateDirectDetailsFromUI() tests for it.
const int kIncludeSkip[] = {0, 190, 1, 978, 0, 0};
const int kSelectString = 97, kTotalLengthString = 696, kNameString = 851, kStartString = 33, kLengthString = 8;
const int kPlayImage = 147, kOkImage = 24, kRedImage = 273, kGreenImage = 66, kYellowImage = 121, kBlueImage = 70;
// kPinOnce is the one PIN dialog result with which onPlay() goes on.
const int kPinOnce = 1, kMenuKey = 557, kBlueKey = 532, kPlayKey = 534;

// Without a resource manager the result is a default-constructed string, so callers need no test
// of their own.
UString lookup(UIFramework& framework, int id) {
    UString text;
    if (framework.resourceManager() != nullptr) framework.resourceManager()->lookupString(id, text);
    return text;
}

// A selector of 0 to 20 seconds.
void fillSeconds(SVGSelectionBox& box, int selected) {
    box.clear();
    // The item id is the number of seconds itself, so getSelectedItemId() gives the duration back
    // without a table.
    for (int s = 0; s <= RecordingArchive::MAXIMUM_TITLE_SECONDS; ++s) {
        char text[16];
        std::snprintf(text, sizeof text, "%ds", s);
        box.appendItem(s, UString(text));
    }
    // A stored value outside the range is shown as the nearest end: 25 selects 20, and -3 selects
    // 0.
    box.setSelectedItemWithId(std::max(0, std::min<int>(selected, RecordingArchive::MAXIMUM_TITLE_SECONDS)));
}

// Day and month are counted from 0 in DateTime, hence the added ones: day 4 of month 0 becomes
// "05/01".
std::string dayAndMonth(const DateTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u", time.day() + 1, time.month() + 1);
    return text;
}

}  // namespace

// ---- ArchiveManagementDialog ----

ArchiveManagementDialog::ArchiveManagementDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper,
                                                 PlayListDialog* playList, RecordingArchive& archive, UserPreferences& preferences)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_helper(helper),
      m_playList(playList),
      m_archive(archive),
      m_labels{{framework, context}, {framework, context}, {framework, context}, {framework, context},
               {framework, context}, {framework, context}, {framework, context}},
      m_recordingsEdit(framework, context),
      m_mainTitleText(framework, context),
      m_display(framework, context),
      m_mainTitle(framework, context),
      m_mainDuration(framework, context),
      m_recordingTitle(framework, context),
      m_recordingDuration(framework, context),
      m_list(framework, context, false),
      m_totalLabel(framework, context),
      m_total(framework, context) {}

// Tears the windows down while the member widgets still exist. Inside a destructor the call
// reaches this class's destroy(), not one of a derived class.
ArchiveManagementDialog::~ArchiveManagementDialog() {
    if (isCreated()) destroy();
}

// Joins the words whose bits are set, in the fixed order of the table whatever the caller does.
// With the name and length bits set and the words "Name", "Start" and "Length", the result is
// "Name, Length"; with no bit set it is empty.
std::string ArchiveManagementDialog::componentsText(int components, const std::string& name, const std::string& start, const std::string& length) {
    std::string text;
    const struct {
        int bit;
        const std::string& word;
    } parts[] = {{RecordingArchive::TITLE_NAME, name}, {RecordingArchive::TITLE_START, start}, {RecordingArchive::TITLE_LENGTH, length}};
    for (const auto& p : parts) {
        if (!(components & p.bit)) continue;
        if (!text.empty()) text += ", ";
        text += p.word;
    }
    return text;
}

std::string ArchiveManagementDialog::titleForEditing(const std::string& title) {
    // Cut on a UTF-8 character, then padded with blanks to exactly 45 characters.
    std::string cut;
    int characters = 0;
    for (size_t i = 0; i < title.size() && characters < MAIN_TITLE_CHARACTERS;) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(title[i]);
        // The lead byte tells how many bytes the character takes, so a character of several bytes
        // counts once. A title of three ASCII letters and one two-byte letter is 5 bytes but 4
        // characters, and gets 41 blanks.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // substr() stops at the end of the string, so a last character with bytes missing is
        // copied as far as it goes, and i then passes the size and ends the loop.
        cut += title.substr(i, n);
        i += n;
        ++characters;
    }
    // The loop stops at the limit, so the difference cannot be negative. onSelect() strips the
    // text again after editing, which keeps the padding out of the archive.
    cut.append(size_t(MAIN_TITLE_CHARACTERS - characters), ' ');
    return cut;
}

UString ArchiveManagementDialog::uiText(int id) const { return lookup(m_framework, id); }

void ArchiveManagementDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    // For each row exactly one of buttons and boxes is set, and values names the place of that
    // widget in the layout.
    SVGButton* buttons[ROWS] = {&m_recordingsEdit, nullptr, &m_mainTitleText, nullptr, nullptr, &m_display, nullptr};
    SVGSelectionBox* boxes[ROWS] = {nullptr, &m_mainTitle, nullptr, &m_mainDuration, &m_recordingTitle, nullptr, &m_recordingDuration};
    const char* values[ROWS] = {"recordingsEdit", "mainTitleEditBox", "archiveEventNameEditBox", "durationEditBox",
                                "recordingTitleEditBox", "diplayEditBox", "recordingDurationEditBox"};
    for (int r = 0; r < ROWS; ++r) {
        m_row = r - 1;
        addLabel(m_labels[r], UString(kLabelPlaces[r]), kLabelStrings[r]);
        if (buttons[r] != nullptr) {
            // A layout without this place leaves the widget uncreated. That is why the other
            // methods test isCreated() before they touch a widget.
            if (const RectangleDescription* place = this->place(UString(values[r]))) {
                buttons[r]->setFocus(false);
                if (r != 0) {
                    buttons[r]->setElipses(true);
                    buttons[r]->setTextAlignment(SVGSurface::TEXT_ALIGN(4));
                }
                buttons[r]->create(r, r == 0 ? uiText(kSelectString) : UString(""), place->rect, this);
            }
        } else {
            // The two duration boxes also start with the include and skip items; fillSeconds()
            // below replaces them.
            create(*boxes[r], UString(values[r]), kIncludeSkip, 0);
            if (boxes[r]->isCreated()) boxes[r]->setFocus(false);
        }
    }
    fillSeconds(m_mainDuration, m_archive.mainTitleDuration);
    fillSeconds(m_recordingDuration, m_archive.recordingTitleDuration);
    if (const RectangleDescription* place = this->place(UString("archiveListBox"))) {
        m_list.setKeyPageUp(ZAZ_keypressId(548));
        m_list.setKeyPageDown(ZAZ_keypressId(547));
        // The list is filled before it is created, so fillList() leaves out its update and the one
        // after create() does that work.
        fillList();
        m_list.showScroll(true);
        m_list.create(ROWS, place->rect, this);
        m_list.setFocus(false);
        m_list.update();
    }
    m_row = ROWS;
    addLabel(m_totalLabel, UString("totalDurationLabel"), kTotalLengthString);
    m_total.setFocus(false);
    create(m_total, UString("totalDuration"), UString(""), 1);
    // Has to follow the creation of the widgets, since it skips those that do not exist. It also
    // computes m_totalText, which the trace below prints.
    updateEnableUIFromDetails();
    setFocusTo(0);
    trace_output(&s_managementTracer, 3, 1, 0, trace_string("archive of %d recordings, %s\n", int(m_archive.items.size()), m_totalText.isEmpty() ? "" : m_totalText.charArray()));
}

// Each window is tested first, so this copes with a layout that lacked some places. The children
// go before the base dialog that holds them.
void ArchiveManagementDialog::destroy() {
    for (auto& l : m_labels) {
        if (l.isCreated()) l.destroy();
    }
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_recordingsEdit, &m_mainTitleText, &m_display, &m_mainTitle, &m_mainDuration, &m_recordingTitle,
                                                        &m_recordingDuration, &m_list, &m_totalLabel, &m_total}) {
        if (w->isCreated()) w->destroy();
    }
    SVGFullScreenDialog::destroy();
}

// Rebuilds the list from the archive in the same order, so the selected list position can serve as
// an index into m_archive.items. Call it after each change to the items, then set the selection
// again as onRemove() and onMove() do.
void ArchiveManagementDialog::fillList() {
    m_list.removeAllItems();
    for (size_t i = 0; i < m_archive.items.size(); ++i) {
        const RecordingArchiveItem& item = *m_archive.items[i];
        m_list.appendItem(int(i), UString((item.name + "    " + dayAndMonth(item.recordedOn)).c_str()));
    }
    if (m_list.isCreated()) m_list.update();
}

// Gives the rows that up and down may stop at, from top to bottom. The text and duration rows of
// an omitted title are left out: with the main title omitted and recording titles included the
// result is 0, 1, 4, 5, 6. Rows 0, 1 and 4 are present in every case, so the result is not empty.
std::vector<int> ArchiveManagementDialog::reachableRows() const {
    std::vector<int> rows = {0, 1};
    if (m_archive.mainTitleIncluded) {
        rows.push_back(2);
        rows.push_back(3);
    }
    rows.push_back(4);
    if (m_archive.recordingTitlesIncluded) {
        rows.push_back(5);
        rows.push_back(6);
    }
    return rows;
}

// Carries the archive's state to the widgets; updateDirectDetailsFromUI() is the opposite
// direction. Where both run, the widgets must be read first, or the user's last key press would be
// overwritten by the old values.
void ArchiveManagementDialog::updateEnableUIFromDetails() {
    if (m_mainTitle.isCreated()) m_mainTitle.setSelectedItemWithId(m_archive.mainTitleIncluded ? 0 : 1);
    if (m_recordingTitle.isCreated()) m_recordingTitle.setSelectedItemWithId(m_archive.recordingTitlesIncluded ? 0 : 1);
    if (m_archive.mainTitleIncluded) {
        if (m_mainTitleText.isCreated()) m_mainTitleText.setText(UString(m_archive.mainTitle.c_str()));
        // Filling the box again brings back its choices and selection after the branch below had
        // blanked its text for an omitted title.
        if (m_mainDuration.isCreated()) fillSeconds(m_mainDuration, m_archive.mainTitleDuration);
    } else {
        if (m_mainTitleText.isCreated()) m_mainTitleText.setText(UString(""));
        if (m_mainDuration.isCreated()) m_mainDuration.setText(UString(""));
    }
    m_componentsShown = UString(componentsText(m_archive.titleComponents, uiText(kNameString).charArray(), uiText(kStartString).charArray(),
                                               uiText(kLengthString).charArray())
                                    .c_str());
    if (m_archive.recordingTitlesIncluded) {
        if (m_display.isCreated()) m_display.setText(m_componentsShown);
        if (m_recordingDuration.isCreated()) fillSeconds(m_recordingDuration, m_archive.recordingTitleDuration);
    } else {
        if (m_display.isCreated()) m_display.setText(UString(""));
        if (m_recordingDuration.isCreated()) m_recordingDuration.setText(UString(""));
    }
    const std::vector<int> rows = reachableRows();
    // If the focused row has just dropped out, the focus goes to the selector that governs it: row
    // 1 for 2 and 3, row 4 for 5 and 6. The list is excepted because it is not one of the rows
    // reachableRows() returns.
    if (m_focus != FOCUS_LIST && std::find(rows.begin(), rows.end(), m_focus) == rows.end()) setFocusTo(m_focus == 2 || m_focus == 3 ? 1 : 4);
    updateTotalLength();
}

// Each inclusion flag is read before its duration, because a duration is taken only while its
// title is included. Omitting a title therefore leaves its last duration in the archive.
void ArchiveManagementDialog::updateDirectDetailsFromUI() {
    if (m_mainTitle.isCreated()) m_archive.mainTitleIncluded = m_mainTitle.getSelectedItemId() == 0;
    if (m_mainDuration.isCreated() && m_archive.mainTitleIncluded) m_archive.mainTitleDuration = m_mainDuration.getSelectedItemId();
    if (m_recordingTitle.isCreated()) m_archive.recordingTitlesIncluded = m_recordingTitle.getSelectedItemId() == 0;
    if (m_recordingDuration.isCreated() && m_archive.recordingTitlesIncluded) m_archive.recordingTitleDuration = m_recordingDuration.getSelectedItemId();
}

void ArchiveManagementDialog::updateTotalLength() {
    // Kept in a member even when the total has no widget, as init() traces it.
    m_totalText = TimeDateServices::getSignificantDurationString(m_archive.totalLength());
    if (m_total.isCreated()) m_total.setText(m_totalText);
}

// Called with false before a modal dialog or prompt and with true straight after it. The calls
// must stay paired on each path, or the widgets remain inactive once the modal dialog has closed.
void ArchiveManagementDialog::setWidgetActiveState(bool active) {
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_recordingsEdit, &m_mainTitle, &m_mainTitleText, &m_mainDuration, &m_recordingTitle, &m_display,
                                                          &m_recordingDuration, &m_list}) {
        if (w->isCreated()) w->setActive(active);
    }
}

// Moves the focus of a label and its value together. The help bar comes last because its panes
// depend on m_focus.
void ArchiveManagementDialog::setFocusTo(int focus) {
    m_focus = focus;
    SVGWindow* values[ROWS] = {&m_recordingsEdit, &m_mainTitle, &m_mainTitleText, &m_mainDuration, &m_recordingTitle, &m_display, &m_recordingDuration};
    for (int r = 0; r < ROWS; ++r) {
        if (m_labels[r].isCreated()) m_labels[r].setFocus(r == focus);
        if (values[r]->isCreated()) values[r]->setFocus(r == focus);
    }
    if (m_list.isCreated()) m_list.setFocus(focus == FOCUS_LIST);
    updateHelp();
}

// Called by the timing dialog through its management pointer when typing starts and ends, because
// the help bar belongs to this dialog. The way back is to EDIT_SPAN, since the timing dialog is
// still open; onSelect() returns to EDIT_NONE once it has closed.
void ArchiveManagementDialog::setHelpForEditingTiming(bool typing) {
    m_editMode = typing ? EDIT_TYPING : EDIT_SPAN;
    updateHelp();
}

void ArchiveManagementDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    // Empties all five panes first: the states below fill between one and five of them, and panes
    // of the previous state would otherwise stay.
    for (int pane = 0; pane < 5; ++pane) help->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
    // The edit mode is tested before the focus, because m_focus still names the row an editor was
    // opened from while that editor runs.
    if (m_editMode == EDIT_MAIN_TITLE || m_editMode == EDIT_COMPONENTS) {
        help->setPane(0, kOkImage, 129, 1);
    } else if (m_editMode == EDIT_SPAN) {
        help->setPane(0, kRedImage, 192, 1);
        help->setPane(1, kGreenImage, 956, 1);
        help->setPane(2, kYellowImage, 397, 1);
    } else if (m_editMode == EDIT_TYPING) {
        help->setPane(0, kRedImage, 192, 1);
        help->setPane(1, kGreenImage, 956, 1);
        help->setPane(2, kOkImage, 88, 1);
    } else if (m_focus == 2 || m_focus == 5) {
        help->setPane(0, kPlayImage, 422, 1);
        help->setPane(1, kOkImage, m_focus == 2 ? 529 : 800, 1);
        help->setPane(2, kBlueImage, 403, 1);
    } else if (m_focus == FOCUS_LIST) {
        help->setPane(0, kPlayImage, 422, 1);
        help->setPane(1, kOkImage, 864, 1);
        help->setPane(2, kRedImage, 646, 1);
        help->setPane(3, kGreenImage, 784, 1);
        help->setPane(4, kYellowImage, 464, 1);
    } else if (m_focus == 0) {
        help->setPane(0, kPlayImage, 422, 1);
        help->setPane(1, kOkImage, 864, 1);
        help->setPane(2, kBlueImage, 403, 1);
    } else {
        help->setPane(0, kPlayImage, 422, 1);
        help->setPane(1, kBlueImage, 403, 1);
    }
    help->update();
}

void ArchiveManagementDialog::onUpDown(bool down) {
    const std::vector<int> rows = reachableRows();
    auto at = std::find(rows.begin(), rows.end(), m_focus);
    // A focus outside the rows counts as the first one. handleMessage() sends these keys to the
    // list while it has the focus, so they do not arrive here then.
    const int index = at == rows.end() ? 0 : int(at - rows.begin());
    const int n = int(rows.size());
    // Adding n keeps the remainder from going negative at the top: with rows 0, 1, 4, up from
    // index 0 gives (0 - 1 + 3) % 3 = 2, which is row 4.
    setFocusTo(rows[(index + (down ? 1 : -1) + n) % n]);
    trace_output(&s_managementTracer, 3, 1, 0, trace_string("row %d\n", m_focus));
}

void ArchiveManagementDialog::onLeftRight(const UIKeyPressMessage& key) {
    const bool right = key.key() == ZAZ_KEY_RIGHT;
    // The list can be entered only when it exists and holds something, so the focus cannot land on
    // an empty list from here.
    if (m_focus == 0 && right && m_list.isCreated() && !m_archive.items.empty()) {
        setFocusTo(FOCUS_LIST);
    } else if (m_focus == FOCUS_LIST) {
        if (!right) setFocusTo(0);
    } else {
        // Rows 1, 3, 4 and 6 are selectors and take the key themselves. In other cases box is null
        // and the two calls below just confirm the present state.
        SVGSelectionBox* box = m_focus == 1 ? &m_mainTitle : m_focus == 3 ? &m_mainDuration : m_focus == 4 ? &m_recordingTitle : m_focus == 6 ? &m_recordingDuration : nullptr;
        if (box != nullptr && box->isCreated()) box->handleMessage(key);
        // Read the selectors, then redraw: switching a title to omitted has to reach the archive
        // before its dependent rows are blanked and the total is worked out.
        updateDirectDetailsFromUI();
        updateEnableUIFromDetails();
    }
    updateHelp();
}

int ArchiveManagementDialog::askPin() {
    PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
    return pin.doModal();
}

// A width of 0 keeps the prompt's own width. Button texts are set for yes/no prompts only.
int ArchiveManagementDialog::runPrompt(int stringId, int mode, int width) {
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), &m_app);
    if (width > 0) prompt.setWidth(width);
    if (mode == AutoMessagePrompt::YES_NO_MESSAGE) prompt.setButtonStringId(932, 264);
    return prompt.doModal();
}

int ArchiveManagementDialog::editMainTitle(UString& text) {
    EditNameDialog editor(m_framework, m_context, text);
    return editor.doModal();
}

int ArchiveManagementDialog::editComponents(int& components) {
    ArchiveEditTitleDialog editor(m_framework, m_context, components);
    return editor.doModal();
}

int ArchiveManagementDialog::editSpan(RecordingArchiveItem& item) {
    // Passes this dialog along so that the editor can switch the help bar between choosing and
    // typing.
    ArchiveEditTimingDialog editor(m_framework, m_context, item, this, m_helper);
    return editor.doModal();
}

// Opens the editor that belongs to the focused row. Both early returns lie before m_editMode is
// set, so they leave nothing to undo; the other paths run to the end, where mode, help and total
// are brought up to date. On the selector rows only that last part happens.
void ArchiveManagementDialog::onSelect() {
    if (m_focus == 0) {
        if (m_list.isCreated() && !m_archive.items.empty()) setFocusTo(FOCUS_LIST);
        return;
    }
    if (m_focus == 2) {
        m_editMode = EDIT_MAIN_TITLE;
        updateHelp();
        UString text(titleForEditing(m_archive.mainTitle).c_str());
        setWidgetActiveState(false);
        const int result = editMainTitle(text);
        setWidgetActiveState(true);
        if (result == 1) {
            m_archive.mainTitle = EditNameDialog::stripped(text).charArray();
            if (m_mainTitleText.isCreated()) m_mainTitleText.setText(UString(m_archive.mainTitle.c_str()));
            trace_output(&s_managementTracer, 3, 1, 0, trace_string("main title \"%s\"\n", m_archive.mainTitle.c_str()));
        }
    } else if (m_focus == 5) {
        m_editMode = EDIT_COMPONENTS;
        updateHelp();
        // A local copy, because the editor changes its value with each key press; the archive
        // takes it over only on result 1.
        int components = m_archive.titleComponents;
        setWidgetActiveState(false);
        const int result = editComponents(components);
        setWidgetActiveState(true);
        if (result == 1) {
            m_archive.titleComponents = components;
            updateEnableUIFromDetails();
        }
    } else if (m_focus == FOCUS_LIST) {
        const int index = m_list.getSelectedItem();
        if (index < 0 || index >= int(m_archive.items.size())) return;
        m_editMode = EDIT_SPAN;
        updateHelp();
        // The editor works on this copy. On result 1 it is assigned into the existing item, so the
        // entry in m_archive.items stays the same object.
        RecordingArchiveItem copy = *m_archive.items[index];
        setWidgetActiveState(false);
        const int result = editSpan(copy);
        setWidgetActiveState(true);
        if (result == 1) {
            *m_archive.items[index] = copy;
            trace_output(&s_managementTracer, 3, 1, 0, trace_string("recording %d plays from %d s to %d s\n", copy.recordingId, copy.startPosition, copy.stopPosition));
        }
    }
    m_editMode = EDIT_NONE;
    updateHelp();
    updateTotalLength();
}

void ArchiveManagementDialog::onRemove() {
    if (m_focus != FOCUS_LIST) return;
    const int index = m_list.getSelectedItem();
    if (index < 0 || index >= int(m_archive.items.size())) return;
    // Fetched before the erase, as the play list and the trace still need it when the item may be
    // gone.
    const int id = m_archive.items[index]->recordingId;
    if (m_playList != nullptr) m_playList->untagRecording(id);
    m_archive.items.erase(m_archive.items.begin() + index);
    trace_output(&s_managementTracer, 3, 1, 0, trace_string("recording %d removed, %d left\n", id, int(m_archive.items.size())));
    fillList();
    // Keeps the position, so the following recording becomes selected. After the last of three is
    // removed, index 2 is cut to 1, the new last one.
    if (!m_archive.items.empty()) m_list.setSelectedItem(std::min(index, int(m_archive.items.size()) - 1));
    updateTotalLength();
    // An archive without recordings cannot be played, so the dialog tells the user and closes with
    // 0.
    if (m_archive.items.empty()) {
        setWidgetActiveState(false);
        runPrompt(LAST_REMOVED_STRING, AutoMessagePrompt::OK_MESSAGE, 0);
        setWidgetActiveState(true);
        setDialogResult(0);
        endDialog(0);
    }
}

void ArchiveManagementDialog::onMove(bool down) {
    if (m_focus != FOCUS_LIST) return;
    const int index = m_list.getSelectedItem();
    const int other = index + (down ? 1 : -1);
    // Rejects a missing selection and a step past either end; unlike the rows, the list does not
    // wrap. From index 0, up gives -1 and nothing happens.
    if (index < 0 || other < 0 || other >= int(m_archive.items.size())) return;
    std::swap(m_archive.items[index], m_archive.items[other]);
    fillList();
    // The selection follows the moved recording, so repeated key presses carry it further.
    m_list.setSelectedItem(other);
}

// Asks for the PIN at the first recording that is not free to view, and at most once for the whole
// archive. A PIN result other than kPinOnce, or an answer other than 1 to the start prompt, leaves
// the dialog open with the archive unchanged.
void ArchiveManagementDialog::onPlay() {
    for (const auto& item : m_archive.items) {
        if (m_helper.getRecordingData(item->recordingId).isFreeToView()) continue;
        setWidgetActiveState(false);
        const int pin = askPin();
        setWidgetActiveState(true);
        if (pin != kPinOnce) return;
        // One accepted PIN covers the remaining recordings as well.
        break;
    }
    setWidgetActiveState(false);
    const int answer = runPrompt(START_STRING, AutoMessagePrompt::YES_NO_MESSAGE, START_PROMPT_WIDTH);
    setWidgetActiveState(true);
    if (answer != 1) return;
    m_app.notifyExitedGuide();
    trace_output(&s_managementTracer, 3, 1, 0, trace_string("play-out of %d recordings confirmed\n", int(m_archive.items.size())));
    setDialogResult(1);
    endDialog(1);
}

// Closes the dialog as not confirmed and puts a new message with the same key at the front of the
// framework's queue, so the key is dealt with again after the close. A new message is needed
// because the one being handled belongs to the caller.
bool ArchiveManagementDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    setDialogResult(0);
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool ArchiveManagementDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case kMenuKey:
        case kBlueKey:
            setDialogResult(0);
            endDialog(0);
            return true;
        case 522:
        case 523:
        case 547:
        case 548:
            // With the focus in the list, these keys move the selection inside it and left is the
            // way out.
            if (m_focus == FOCUS_LIST) {
                m_list.handleMessage(key);
            } else {
                // Outside the list the page keys act like the arrows: 547 goes one row down, 548
                // one row up.
                onUpDown(key.key() == ZAZ_KEY_DOWN || key.key() == 547);
            }
            return true;
        case 524:
        case 525: onLeftRight(key); return true;
        // The methods behind 529, 530 and 531 return at once unless the list has the focus, yet
        // the keys still count as handled.
        case 529: onRemove(); return true;
        case 530: onMove(false); return true;
        case 531: onMove(true); return true;
        case 526: onSelect(); return true;
        case kPlayKey: onPlay(); return true;
        case 543: return exitAndRelayKeypress(key);
        default: break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// ---- ArchiveEditTitleDialog ----

ArchiveEditTitleDialog::ArchiveEditTitleDialog(UIFramework& framework, SVGContext& context, int& components)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_components(components),
      m_title(framework, context),
      m_labels{{framework, context}, {framework, context}, {framework, context}},
      m_boxes{{framework, context}, {framework, context}, {framework, context}} {}

ArchiveEditTitleDialog::~ArchiveEditTitleDialog() {
    if (isCreated()) destroy();
}

void ArchiveEditTitleDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    const char* labels[3] = {"nameText", "startText", "durationText"};
    const char* boxes[3] = {"nameButton", "startButton", "durationButton"};
    const int strings[3] = {16, 355, 566};
    const int items[] = {0, INCLUDE_STRING, 1, OMIT_STRING, 0, 0};
    for (int r = 0; r < 3; ++r) {
        m_row = r - 1;
        addLabel(m_labels[r], UString(labels[r]), strings[r]);
        // Row r stands for bit 1 << r: components 5 shows included, omitted, included. The rows
        // must keep the bit order of the TITLE_ constants that componentsText() tests.
        create(m_boxes[r], UString(boxes[r]), items, (m_components & (1 << r)) ? 0 : 1);
    }
    // Also replaces the value the loop left in m_row, which from here on names the focused row.
    focusRow(0);
}

void ArchiveEditTitleDialog::destroy() {
    for (int r = 0; r < 3; ++r) {
        if (m_labels[r].isCreated()) m_labels[r].destroy();
        if (m_boxes[r].isCreated()) m_boxes[r].destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

void ArchiveEditTitleDialog::focusRow(int row) {
    // Wraps both ways: -1 becomes 2, and 3 becomes 0. m_row thus stays a valid index for
    // handleMessage().
    m_row = (row + 3) % 3;
    for (int r = 0; r < 3; ++r) {
        if (m_labels[r].isCreated()) m_labels[r].setFocus(r == m_row);
        if (m_boxes[r].isCreated()) m_boxes[r].setFocus(r == m_row);
    }
}

bool ArchiveEditTitleDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 524:
        case 525:
            if (m_boxes[m_row].isCreated()) m_boxes[m_row].handleMessage(key);
            // The value is brought up to date after each left or right key, so closing needs no
            // accept step and the closing keys simply end with 1. A box that was not created
            // leaves its bit as it was.
            for (int r = 0; r < 3; ++r) {
                if (!m_boxes[r].isCreated()) continue;
                if (m_boxes[r].getSelectedItemId() == 0) {
                    m_components |= 1 << r;
                } else {
                    m_components &= ~(1 << r);
                }
            }
            trace_output(&s_titleTracer, 3, 1, 0, trace_string("components %d\n", m_components));
            return true;
        case 522: focusRow(m_row - 1); return true;
        case 523: focusRow(m_row + 1); return true;
        case 526:
        case 557:
        case 561:
        case 620: endDialog(1); return true;
        // Ends with 1, so the choices are kept, and then queues 557, the code on which the
        // management dialog closes too.
        case 528:
            endDialog(1);
            m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(557)));
            return true;
        case 543:
            // Result 0 makes onSelect() drop its copy; the key itself is passed on.
            endDialog(0);
            m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
            return true;
        default: break;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}

// ---- ArchiveEditTimingDialog ----

ArchiveEditTimingDialog::ArchiveEditTimingDialog(UIFramework& framework, SVGContext& context, RecordingArchiveItem& item,
                                                 ArchiveManagementDialog* management, AnyDvrHelper& helper)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_item(item),
      m_work(item),
      m_management(management),
      m_title(framework, context),
      m_labels{{framework, context}, {framework, context}, {framework, context}, {framework, context}, {framework, context}, {framework, context}},
      m_values{{framework, context}, {framework, context}, {framework, context}},
      m_start(framework, context),
      m_stop(framework, context),
      m_startEntry(framework, context),
      m_stopEntry(framework, context),
      m_length(framework, context) {
    // The bookmarks are copied once, so the choices, whose ids are slots in m_marks, stay valid
    // for as long as the dialog lives.
    const AppRecordingData data = helper.getRecordingData(item.recordingId);
    for (unsigned i = 0; i < AppRecordingData::BOOKMARKS; ++i) m_marks[i] = data.bookmark(i);
}

ArchiveEditTimingDialog::~ArchiveEditTimingDialog() {
    if (isCreated()) destroy();
}

// Builds the two lists of positions the user can choose from and finds the present one in each.
// With length 3600, bookmarks 300 and 900, start 600 and stop 3600, the starts are 0, 300, 600,
// 900 with index 2 selected, and the stops are 300, 900, 3600, also with index 2.
void ArchiveEditTimingDialog::buildChoices(const int (&marks)[AppRecordingData::BOOKMARKS], const RecordingArchiveItem& item, std::vector<Choice>& starts,
                                           int& startSelected, std::vector<Choice>& stops, int& stopSelected) {
    starts.clear();
    stops.clear();
    startSelected = stopSelected = -1;
    const int stop = item.stopOrEnd();
    starts.push_back({BEGINNING, 0});
    if (item.startPosition == 0) startSelected = 0;
    for (int i = 0; i < int(AppRecordingData::BOOKMARKS); ++i) {
        const int mark = marks[i];
        // A mark of 0 is an empty slot, and one at or past the end is no use as a position. The
        // ids of the remaining choices are still slot numbers, so they can have gaps and differ
        // from list positions.
        if (mark == 0 || mark >= item.length) continue;
        // Tested before the mark is added, so a position of the user's own goes in front of the
        // first later mark. Once the selection is set, no second own entry is added.
        if (startSelected < 0 && item.startPosition < mark) {
            starts.push_back({OWN_POSITION, item.startPosition});
            startSelected = int(starts.size()) - 1;
        }
        if (stopSelected < 0 && stop < mark) {
            stops.push_back({OWN_POSITION, stop});
            stopSelected = int(stops.size()) - 1;
        }
        starts.push_back({i, mark});
        stops.push_back({i, mark});
        // A position that falls on a bookmark selects that bookmark and gets no entry of its own.
        if (mark == item.startPosition && startSelected < 0) startSelected = int(starts.size()) - 1;
        if (mark == stop && stopSelected < 0) stopSelected = int(stops.size()) - 1;
    }
    // The start lies after the bookmarks used, so its entry goes last.
    if (startSelected < 0) {
        starts.push_back({OWN_POSITION, item.startPosition});
        startSelected = int(starts.size()) - 1;
    }
    if (stopSelected < 0 && stop < item.length) {
        stops.push_back({OWN_POSITION, stop});
        stopSelected = int(stops.size()) - 1;
    }
    // In the stop list the id BEGINNING stands for the end of the recording; positionOf() and
    // rebuildSelections() tell the two meanings apart by row. A stop at or past the end selects
    // this entry.
    stops.push_back({BEGINNING, item.length});
    if (stopSelected < 0) stopSelected = int(stops.size()) - 1;
}

// Reads two digits at each of the offsets 0, 4 and 8 of the typedText() form: "01h 30m 05s" gives
// 3600 + 1800 + 5 = 5405. Minutes and seconds above 59 are simply added up, so "00h 90m 00s" is
// 5400. A character that is not a digit counts as 0.
int ArchiveEditTimingDialog::typedSeconds(const std::string& text) {
    auto two = [&text](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 2 && i < text.size(); ++i) value = value * 10 + (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : 0);
        return value;
    };
    return two(0) * 3600 + two(4) * 60 + two(8);
}

std::string ArchiveEditTimingDialog::typedText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Hours are cut to two digits so that the digits keep the fixed places that typedSeconds() and
    // handleMessage() rely on. 5405 becomes "01h 30m 05s".
    std::snprintf(text, sizeof text, "%02dh %02dm %02ds", seconds / 3600 % 100, seconds % 3600 / 60, seconds % 60);
    return text;
}

void ArchiveEditTimingDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    const char* labels[6] = {"nameText", "recordedOnText", "recordingLengthText", "archiveStartText", "archiveStopText", "archiveLengthText"};
    const int strings[6] = {816, 4, 252, 629, 908, 94};
    const char* values[3] = {"nameButton", "recordedOnButton", "recordingLengthButton"};
    UString recordedOn = TimeDateServices::getDateString(m_framework, m_work.recordedOn, false);
    recordedOn.append(", ");
    recordedOn.append(TimeDateServices::getTimeString(m_framework, m_work.recordedOn, false).charArray());
    const UString texts[3] = {UString(m_work.name.c_str()), recordedOn, TimeDateServices::getSignificantDurationString(m_work.length)};
    for (int r = 0; r < 6; ++r) {
        addLabel(m_labels[r], UString(labels[r]), strings[r]);
        // The first three rows show fixed facts about the recording. Labels 3 and 4 belong to the
        // start and stop boxes and label 5 to the length, which are created below.
        if (r < 3) {
            m_values[r].setFocus(false);
            create(m_values[r], UString(values[r]), texts[r], 1);
        }
    }
    const int none[] = {0, 395, 0, 0};
    create(m_start, UString("archiveStartButton"), none, 0);
    create(m_stop, UString("archiveStopButton"), none, 0);
    if (const RectangleDescription* r = place(UString("archiveLengthButton"))) m_length.create(5, UString(""), r->rect, this);
    // Must come after the boxes and the length field are created, since it passes over those that
    // are not.
    rebuildSelections();
    focusRow(0);
}

void ArchiveEditTimingDialog::destroy() {
    for (auto& l : m_labels) {
        if (l.isCreated()) l.destroy();
    }
    for (auto& v : m_values) {
        if (v.isCreated()) v.destroy();
    }
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_title, &m_start, &m_stop, &m_startEntry, &m_stopEntry, &m_length}) {
        if (w->isCreated()) w->destroy();
    }
    SVGWidgetDialog::destroy();
}

void ArchiveEditTimingDialog::rebuildSelections() {
    std::vector<Choice> starts, stops;
    int startSelected = 0, stopSelected = 0;
    buildChoices(m_marks, m_work, starts, startSelected, stops, stopSelected);
    const UString end = lookup(m_framework, END_STRING);
    for (int box = 0; box < 2; ++box) {
        SVGSelectionBox& b = box == 0 ? m_start : m_stop;
        const std::vector<Choice>& choices = box == 0 ? starts : stops;
        if (!b.isCreated()) continue;
        b.clear();
        for (const Choice& c : choices) {
            // The entry with id BEGINNING reads as the end text in the stop box only; in the start
            // box it shows its position, 0 seconds.
            b.appendItem(c.id, box == 1 && c.id == BEGINNING ? end : TimeDateServices::getSignificantDurationString(c.seconds));
        }
        // Selects by list position, which is what buildChoices() returns, and not by id.
        b.setSelectedItem(box == 0 ? startSelected : stopSelected);
    }
    updateLengthString();
}

// Turns the id of a choice back into seconds, with row 0 for the start and row 1 for the stop.
// OWN_POSITION is read from m_work, so the boxes must be rebuilt after m_work changes, as
// completeTimingEdits() does.
int ArchiveEditTimingDialog::positionOf(int row, int id) const {
    if (id == BEGINNING) return row == 0 ? 0 : m_work.length;
    if (id == OWN_POSITION) return row == 0 ? m_work.startPosition : m_work.stopOrEnd();
    if (id >= 0 && id < int(AppRecordingData::BOOKMARKS)) return m_marks[id];
    return 0;
}

bool ArchiveEditTimingDialog::getSelectedStartAndStopPositions(int& start, int& stop) const {
    // On false neither output is written, so each caller sets its own starting values:
    // updateLengthString() uses those of m_work, the others 0.
    if (!m_start.isCreated() || !m_stop.isCreated()) return false;
    start = positionOf(0, m_start.getSelectedItemId());
    stop = positionOf(1, m_stop.getSelectedItemId());
    return true;
}

void ArchiveEditTimingDialog::updateLengthString() {
    int start = m_work.startPosition, stop = m_work.stopOrEnd();
    getSelectedStartAndStopPositions(start, stop);
    // A stop at or before the start shows as length 0. Such a pair may stand while the user is
    // choosing; acceptChanges() is where it is refused.
    if (m_length.isCreated()) m_length.setText(TimeDateServices::getSignificantDurationString(stop > start ? stop - start : 0));
}

void ArchiveEditTimingDialog::focusRow(int row) {
    // Only the start and stop rows take the focus, and stepping past either one goes to the other.
    m_row = row < 0 ? 1 : row > 1 ? 0 : row;
    if (m_labels[3].isCreated()) m_labels[3].setFocus(m_row == 0);
    if (m_labels[4].isCreated()) m_labels[4].setFocus(m_row == 1);
    if (m_start.isCreated()) m_start.setFocus(m_row == 0);
    if (m_stop.isCreated()) m_stop.setFocus(m_row == 1);
}

int ArchiveEditTimingDialog::runPrompt(const UString& text) {
    AutoMessagePrompt prompt(m_framework, m_context, text, AutoMessagePrompt::OK_MESSAGE, nullptr);
    prompt.setWidth(PROMPT_WIDTH);
    return prompt.doModal();
}

// Typing begins from the selected position of the focused row, not from zero. The box shows the
// text while its choices stay as they are underneath.
void ArchiveEditTimingDialog::startTyping() {
    int start = 0, stop = 0;
    getSelectedStartAndStopPositions(start, stop);
    m_typed = typedText(m_row == 0 ? start : stop);
    m_typing = true;
    SVGSelectionBox& box = m_row == 0 ? m_start : m_stop;
    if (box.isCreated()) box.setText(UString(m_typed.c_str()));
    if (m_management != nullptr) m_management->setHelpForEditingTiming(true);
    trace_output(&s_timingTracer, 3, 1, 0, trace_string("typing %s\n", m_typed.c_str()));
}

void ArchiveEditTimingDialog::completeTimingEdits() {
    const int seconds = typedSeconds(m_typed);
    // A time equal to the length is accepted. With length 3600, "01h 00m 01s" is 3601: the user is
    // told, m_work stays as it was, and typing ends all the same.
    if (seconds > m_work.length) {
        UString text = lookup(m_framework, AFTER_END_STRING);
        text.append(TimeDateServices::getSignificantDurationString(m_work.length).charArray());
        text.append(".");
        trace_output(&s_timingTracer, 3, 1, 0, trace_string("typed %d s is after the end (%d s)\n", seconds, m_work.length));
        runPrompt(text);
    } else {
        if (m_row == 0) {
            m_work.startPosition = seconds;
        } else {
            m_work.stopPosition = seconds;
        }
        trace_output(&s_timingTracer, 3, 1, 0, trace_string("typed %s: %d s\n", m_row == 0 ? "start" : "stop", seconds));
    }
    m_typing = false;
    // Puts the choices back in place of the typed text. An accepted time now shows as a choice of
    // its own, or as the bookmark it falls on.
    rebuildSelections();
    if (m_management != nullptr) m_management->setHelpForEditingTiming(false);
}

bool ArchiveEditTimingDialog::acceptChanges() {
    int start = 0, stop = 0;
    getSelectedStartAndStopPositions(start, stop);
    // An empty span is refused too, as start must be below stop. In that case the dialog stays
    // open and the false result tells the caller not to close anything else.
    if (start < stop) {
        // Copies the working item first and then sets the chosen positions, which may differ from
        // those in m_work because left and right change only the boxes.
        m_item = m_work;
        m_item.startPosition = start;
        m_item.stopPosition = stop;
        trace_output(&s_timingTracer, 3, 1, 0, trace_string("span %d s to %d s\n", start, stop));
        endDialog(1);
        return true;
    }
    runPrompt(lookup(m_framework, NOT_AFTER_START_STRING));
    return false;
}

bool ArchiveEditTimingDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        const int k = int(key.key());
        // Digits count only while typing; otherwise they reach the default case below and are
        // swallowed.
        if (m_typing && k >= 512 && k <= 521) {
            // The digits fill the six places of "hh mm ss" from the left, the oldest dropping off.
            std::string digits;
            for (size_t at : {0, 1, 4, 5, 8, 9}) digits += m_typed[at];
            // Drops the first digit and appends the new one, with 512 standing for 0. With "00h
            // 12m 34s" shown, a 5 turns 001234 into 012345, that is "01h 23m 45s".
            digits = digits.substr(1) + char('0' + k - 512);
            const size_t places[6] = {0, 1, 4, 5, 8, 9};
            for (int i = 0; i < 6; ++i) m_typed[places[i]] = digits[i];
            SVGSelectionBox& box = m_row == 0 ? m_start : m_stop;
            if (box.isCreated()) box.setText(UString(m_typed.c_str()));
            return true;
        }
        switch (k) {
        case 524:
        case 525:
            // While typing, the key is swallowed so that the selection does not change under the
            // typed text.
            if (m_typing) return true;
            if (m_row == 0 && m_start.isCreated()) m_start.handleMessage(key);
            if (m_row == 1 && m_stop.isCreated()) m_stop.handleMessage(key);
            updateLengthString();
            return true;
        case 522:
        case 523:
            // Typing is completed before the focus moves, because completeTimingEdits() uses m_row
            // to decide between start and stop.
            if (m_typing) completeTimingEdits();
            focusRow(m_row + (k == 523 ? 1 : -1));
            return true;
        case 529: endDialog(0); return true;
        case 530:
        case 526:
            // While typing, the key only finishes the entry; it takes a second press to accept the
            // span and close.
            if (m_typing) {
                completeTimingEdits();
            } else {
                acceptChanges();
            }
            return true;
        case 531:
            if (!m_typing) startTyping();
            return true;
        case 528:
            // An unfinished entry is dropped here: acceptChanges() takes the positions from the
            // selected choices, not from m_typed.
            m_typing = false;
            // The further key is queued only if the span was accepted; after a refusal this dialog
            // is still open and would receive it itself.
            if (acceptChanges()) m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(557)));
            return true;
        case 561:
        case 620:
        case 557:
            m_typing = false;
            acceptChanges();
            return true;
        case 543:
            endDialog(0);
            m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
            return true;
        // Other keys are swallowed, in contrast to the two dialogs above, which hand them to their
        // base class. Messages of other types still go there.
        default: return true;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}
