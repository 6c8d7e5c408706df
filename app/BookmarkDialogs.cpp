/*
 * Keeps a recording's chapter marks as a sorted array and offers the two dialogs and the menu flow
 * that work on it. The menu reads the marks into a local array, lets the ChapterMarks functions
 * change or search it, and writes it back only after a successful addition. The searches depend on
 * the ascending order that add and remove restore. The management dialog changes no marks itself:
 * it reports an action and an entry index, and its caller has to act on them.
 */
#include "app/BookmarkDialogs.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DialogTextPlace.h"
#include "app/DvrHelper.h"
#include "app/PopUpSelectionList.h"
#include "app/TunerManager.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>

namespace {

QuoltTracer s_selectionTracer("app/bookmarkselectiondialog", false);
QuoltTracer s_managementTracer("app/bookmarkmanagementdialog", false);


}  // namespace

namespace ChapterMarks {

void read(const AppRecordingData& data, int (&marks)[COUNT]) {
    for (int i = 0; i < COUNT; ++i) marks[i] = data.bookmark(unsigned(i));
}

void write(const int (&marks)[COUNT], AppRecordingData& data) {
    for (int i = 0; i < COUNT; ++i) data.setBookmark(unsigned(i), marks[i]);
}

// The duplicate test comes first, so a repeated position reports DUPLICATE even when all entries
// are in use. As 0 stands for a free entry, position 0 also counts as a duplicate while an entry
// is free.
AddResult add(int (&marks)[COUNT], int position) {
    if (std::find(marks, marks + COUNT, position) != marks + COUNT) return DUPLICATE;
    int* free = std::find(marks, marks + COUNT, 0);
    if (free == marks + COUNT) return FULL;
    *free = position;
    // Ending in 0, 0, 300, adding 120 fills the first free entry and sorting gives 0, 120, 300.
    std::sort(marks, marks + COUNT);
    return ADDED;
}

// The index refers to the array as it stands before the call. Sorting moves entries, so indexes
// taken earlier must not be used for a second removal. An index out of range changes nothing.
void remove(int (&marks)[COUNT], int index) {
    if (index < 0 || index >= COUNT) return;
    marks[index] = 0;
    std::sort(marks, marks + COUNT);
}

// Relies on ascending order, so the first larger entry is the nearest. With marks 120 and 300,
// position 120 gives 300 and position 300 gives none, leaving target untouched. Free entries are
// never larger than a position of 0 or more.
bool nextTarget(const int (&marks)[COUNT], int position, int& target) {
    for (int mark : marks) {
        if (mark > position) {
            target = mark;
            return true;
        }
    }
    return false;
}

bool startOfChapterTarget(const int (&marks)[COUNT], int position, int& target) {
    target = 0;
    for (int mark : marks) {
        // The last assignment wins, which in ascending order is the nearest mark before the
        // position: with 120 and 300, position 200 gives 120, and position 120 itself gives 0.
        if (mark < position) target = mark;
    }
    return true;
}

bool previousTarget(const int (&marks)[COUNT], int position, int& target) {
    // Stops at 1 so that marks[i - 1] exists. For 0, 120, 300 at the end of the array, position
    // 400 stops at 300 and gives 120, while position 200 stops at 120 and gives the 0 before it,
    // the start.
    for (int i = COUNT - 1; i >= 1; --i) {
        if (marks[i] < position) {
            target = marks[i - 1];
            return true;
        }
    }
    return false;
}

// Negative input reads as zero. For example 3725 gives 1 hour, 125 / 60 = 2 minutes and 5 seconds:
// "01:02:05".
std::string text(int seconds) {
    if (seconds < 0) seconds = 0;
    char out[32];
    std::snprintf(out, sizeof out, "%02d%c%02d%c%02d", seconds / 3600, ':', seconds % 3600 / 60, ':', seconds % 60);
    return out;
}

}  // namespace ChapterMarks

// Each entry pairs a place in the layout with the button's id and its string. The ids must stay
// consecutive, because the range tests here and in doMenu run from CREATE to PREVIOUS.
BookmarkSelectionDialog::BookmarkSelectionDialog(UIFramework& framework, SVGContext& context, DemoApp&)
    : ButtonColumnDialog(framework, context, LAYOUT, TITLE_STRING,
                         {{"createChapterButton", CREATE, 711}, {"skipNextButton", NEXT, 634}, {"skipCurrentButton", START_OF_CHAPTER, 731},
                          {"skipPreviousButton", PREVIOUS, 1091}}) {}

bool BookmarkSelectionDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case 526: {
            const int id = focusedId(-1);
            // Without a focused button of the four the dialog ends with -1, which doMenu treats
            // like CLOSED: nothing is chosen.
            const int result = id >= CREATE && id <= PREVIOUS ? id : -1;
            trace_output(&s_selectionTracer, 3, 1, 0, trace_string("chosen %d\n", result));
            endDialog(result);
            return true;
        }
        case 557:
        case 528: endDialog(CLOSED); return true;
        default: break;
        }
    }
    return ButtonColumnDialog::handleMessage(message);
}

BookmarkManagementDialog::BookmarkManagementDialog(UIFramework& framework, SVGContext& context)
    : SVGDialog(framework, context, LAYOUT), m_title(framework, context), m_list(framework, context, false) {}

BookmarkManagementDialog::~BookmarkManagementDialog() {
    if (m_list.isCreated()) m_list.destroy();
    if (m_title.isCreated()) m_title.destroy();
}

// Expects COUNT entries. The row id is the entry's index in the array, not the row number, so
// skipped free entries do not shift it: with a single mark the only row has id 19.
void BookmarkManagementDialog::appendItems(const int* marks) {
    for (int i = 0; i < ChapterMarks::COUNT; ++i) {
        if (marks[i] != 0) appendItem(i, marks[i]);
    }
}

void BookmarkManagementDialog::appendItem(int index, int seconds) {
    // Counts only the rows the list box accepted.
    if (m_list.appendItem(index, UString(ChapterMarks::text(seconds).c_str()))) ++m_rows;
}

void BookmarkManagementDialog::init() {
    SVGDialog::init();
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    PopUpSelectionList::create(*this, m_list);
    m_list.setFocus(true);
    // Clears an earlier choice, so that a run ended with -1 reports ACTION_NONE and index -1.
    m_action = ACTION_NONE;
    m_markIndex = -1;
    trace_output(&s_managementTracer, 3, 1, 0, trace_string("lists %d marks\n", m_rows));
}

bool BookmarkManagementDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (int(key.key())) {
    case 522:
    case 523:
        m_list.handleMessage(key);
        trace_output(&s_managementTracer, 3, 1, 0, trace_string("selects mark %d\n", m_list.getSelectedItemId()));
        return true;
    case 526:
        m_action = ACTION_PLAY;
        // The selected row's id is the mark's array index, as appendItems set it.
        m_markIndex = m_list.getSelectedItemId();
        trace_output(&s_managementTracer, 3, 1, 0, trace_string("plays from mark %d\n", m_markIndex));
        endDialog(0);
        return true;
    case 529: {
        int answer;
        {
            AutoMessagePrompt prompt(m_framework, m_context, DELETE_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
            answer = prompt.doModal();
        }
        if (answer == AutoMessagePrompt::FIRST_BUTTON) {
            m_action = ACTION_DELETE;
            m_markIndex = m_list.getSelectedItemId();
            trace_output(&s_managementTracer, 3, 1, 0, trace_string("deletes mark %d\n", m_markIndex));
            endDialog(0);
        }
        return true;
    }
    case 543:
    case 528:
        // Queued before the dialog ends, so the key is waiting for whatever handles messages next.
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
        endDialog(-1);
        return true;
    case 557:
    case 561:
    case 620: endDialog(-1); return true;
    default: return SVGDialog::handleMessage(message);
    }
}

BookmarkMenu::BookmarkMenu(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners)
    : m_framework(framework), m_context(context), m_app(app), m_helper(helper), m_tuners(tuners) {}

// The helper's record, the tuner manager's request and the status icon change together here;
// doMenu later reads the former speed from the helper.
void BookmarkMenu::setSpeed(int speed) {
    m_helper.notifyRequestedPlaybackSpeed(speed);
    m_tuners.requestPlaybackSpeedChange(speed);
    m_helper.showSpeedStatusIcon(speed, false);
}

void BookmarkMenu::message(int stringId) {
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::OK_MESSAGE, &m_app);
    const int answer = prompt.doModal();
    trace_output(&s_selectionTracer, 3, 1, 0, trace_string("prompt %d answered %d\n", stringId, answer));
}

// Returns true on every path, including outside playback. Past the first test there is no early
// return, so the former speed is put back at the end.
bool BookmarkMenu::doMenu() {
    if (!m_tuners.isInPlayback()) {
        trace_output(&s_selectionTracer, 3, 1, 0, trace_string("no chapter options outside playback\n"));
        return true;
    }
    const int formerSpeed = m_helper.getRequestedPlaybackSpeed();
    // A playback already at speed 0 is neither paused here nor restarted at the end.
    if (formerSpeed != 0) setSpeed(0);
    int choice;
    {
        BookmarkSelectionDialog dialog(m_framework, m_context, m_app);
        choice = dialog.doModal();
    }
    if (choice >= BookmarkSelectionDialog::CREATE && choice <= BookmarkSelectionDialog::PREVIOUS) {
        const int id = m_helper.getLastPlaybackId();
        // A local copy: the changed marks take effect only through saveRecordingData below, and a
        // refused addition leaves the record as it was.
        AppRecordingData data = m_helper.getRecordingData(id);
        IVRAControlInterface* control = m_app.controlInterface();
        IVRADvrInterface* dvr = control != nullptr ? control->dvr() : nullptr;
        int position = 0;
        // Without a DVR interface, or when the query fails, the start of the recording is used as
        // the position.
        if (dvr == nullptr || !dvr->queryPlaybackPosition(position)) position = 0;
        int marks[ChapterMarks::COUNT];
        ChapterMarks::read(data, marks);
        if (choice == BookmarkSelectionDialog::CREATE) {
            const ChapterMarks::AddResult added = ChapterMarks::add(marks, position);
            trace_output(&s_selectionTracer, 3, 1, 0, trace_string("mark at %d s of recording %d: %d\n", position, id, int(added)));
            if (added == ChapterMarks::DUPLICATE) {
                message(DUPLICATE_STRING);
            } else if (added == ChapterMarks::FULL) {
                message(FULL_STRING);
            } else {
                ChapterMarks::write(marks, data);
                m_helper.saveRecordingData(id, data);
            }
        } else {
            int target = 0;
            const bool found = choice == BookmarkSelectionDialog::NEXT               ? ChapterMarks::nextTarget(marks, position, target)
                               : choice == BookmarkSelectionDialog::START_OF_CHAPTER ? ChapterMarks::startOfChapterTarget(marks, position, target)
                                                                                     : ChapterMarks::previousTarget(marks, position, target);
            if (!found) {
                trace_output(&s_selectionTracer, 3, 1, 0, trace_string("no chapter mark from %d s\n", position));
                message(NOT_FOUND_STRING);
            } else {
                trace_output(&s_selectionTracer, 3, 1, 0, trace_string("moves from %d s to %d s\n", position, target));
                if (dvr != nullptr) dvr->setPlaybackPosition(target);
                // Put at the head of the queue, so it is handled once this menu has returned,
                // after the speed is restored.
                m_framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_PLAYBACK_BANNER));
            }
        }
    }
    if (formerSpeed != 0) setSpeed(formerSpeed);
    return true;
}
