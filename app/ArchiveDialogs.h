// The screens of the recording archive, opened from "Create archive" of the recordings library's
// play options.
//
// ArchiveManagementDialog: "Archive management" (full-screen, layout 55): the main title (shown
// or skipped, its text, 0 to 20 s), the recording titles (shown or skipped, what they show, 0 to
// 20 s), the archive's recordings with their broadcast dates and the total length. Up and down
// move between the rows (rows of a skipped title are passed over), left and right change a
// selector or move between the first row and the list; OK edits the main title (45 characters at
// most), the title components or the selected recording's span. In the list red removes the
// recording (untagged in the library; the last one gone ends the dialog after 382), green and
// yellow move it up and down. Play asks the PIN once when any recording needs it, then 579, and
// ends with 1 to start the play-out; blue and the other ways out end with 0.
//
// ArchiveEditTitleDialog: "Edit recording title" (layout 58): "Include" or "Omit" the name, the
// start date and time and the length; every way out but power keeps the choice (result 1).
//
// ArchiveEditTimingDialog: "Edit recording details" (layout 57): the recording's name, date and
// length, and the span: start and stop chosen among the beginning, its chapter marks and the end,
// or typed in (yellow, "hh mm ss", minutes and seconds not limited to 59; past the end refused
// with 132); the span's length. Green, OK and the ways out accept when the start is before the
// stop (else 991 and the dialog stays); red discards.
//
// UI thread only.
#ifndef APP_ARCHIVEDIALOGS_H
#define APP_ARCHIVEDIALOGS_H

#include "app/AppRecordingData.h"
#include "app/RecordingArchive.h"
#include "app/SVGFullScreenDialog.h"
#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <string>
#include <vector>

class AnyDvrHelper;
class DemoApp;
class PlayListDialog;
class UIKeyPressMessage;

class ArchiveManagementDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 55,
        TITLE_STRING = 652,
        LAST_REMOVED_STRING = 382,
        START_STRING = 579,
        START_PROMPT_WIDTH = 430,
        MAIN_TITLE_CHARACTERS = 45,
        ROWS = 7,
    };
    enum EditMode : int { EDIT_NONE = 0, EDIT_MAIN_TITLE = 1, EDIT_COMPONENTS = 2, EDIT_SPAN = 3, EDIT_TYPING = 4 };
    // Focus: a row 0 to 6, or the list.
    enum : int { FOCUS_LIST = ROWS };

    ArchiveManagementDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, PlayListDialog* playList,
                            RecordingArchive& archive, UserPreferences& preferences);
    ~ArchiveManagementDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;

    void setHelpForEditingTiming(bool typing);
    void updateTotalLength();
    void updateDirectDetailsFromUI();
    void updateEnableUIFromDetails();

    // "Name, Start, Length" of the components set.
    static std::string componentsText(int components, const std::string& name, const std::string& start, const std::string& length);
    // The main title as the name editor gets it (cut and padded to 45 characters) and as it comes
    // back (trailing blanks gone).
    static std::string titleForEditing(const std::string& title);
    // The rows up and down can reach.
    std::vector<int> reachableRows() const;
    int focus() const { return m_focus; }
    int editMode() const { return m_editMode; }
    const UString& totalLengthText() const { return m_totalText; }
    const UString& componentsShown() const { return m_componentsShown; }

protected:
    // The nested dialogs, one each; a test answers them itself.
    virtual int askPin();
    virtual int runPrompt(int stringId, int mode, int width);
    virtual int editMainTitle(UString& text);
    virtual int editComponents(int& components);
    virtual int editSpan(RecordingArchiveItem& item);

private:
    void setFocusTo(int focus);
    void onUpDown(bool down);
    void onLeftRight(const UIKeyPressMessage& key);
    void onSelect();
    void onRemove();
    void onMove(bool down);
    void onPlay();
    void updateHelp();
    void fillList();
    UString uiText(int id) const;

    DemoApp& m_app;
    AnyDvrHelper& m_helper;
    PlayListDialog* m_playList;
    RecordingArchive& m_archive;
    int m_editMode = EDIT_NONE;
    int m_focus = 0;
    UString m_totalText;
    UString m_componentsShown;
    SVGTextBox m_labels[ROWS];
    SVGButton m_recordingsEdit, m_mainTitleText, m_display;
    SVGSelectionBox m_mainTitle, m_mainDuration, m_recordingTitle, m_recordingDuration;
    SVGBasicListBox m_list;
    SVGTextBox m_totalLabel, m_total;
};

class ArchiveEditTitleDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 58, TITLE_STRING = 421, INCLUDE_STRING = 1182, OMIT_STRING = 477 };

    ArchiveEditTitleDialog(UIFramework& framework, SVGContext& context, int& components);
    ~ArchiveEditTitleDialog() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    int row() const { return m_row; }

private:
    void focusRow(int row);

    int& m_components;
    int m_row = 0;
    SVGTextBox m_title;
    SVGTextBox m_labels[3];
    SVGSelectionBox m_boxes[3];
};

class ArchiveEditTimingDialog : public SVGWidgetDialog {
public:
    enum : int {
        LAYOUT = 57,
        TITLE_STRING = 878,
        END_STRING = 747,
        AFTER_END_STRING = 132,
        NOT_AFTER_START_STRING = 991,
        PROMPT_WIDTH = 410,
        BEGINNING = -1,
        OWN_POSITION = -2,
    };

    ArchiveEditTimingDialog(UIFramework& framework, SVGContext& context, RecordingArchiveItem& item, ArchiveManagementDialog* management,
                            AnyDvrHelper& helper);
    ~ArchiveEditTimingDialog() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }

    // The choices of the start and stop boxes (ids: -1 the beginning or the end, 0-19 a chapter
    // mark, -2 the item's own position) with the one selected, from the marks in stored order.
    struct Choice {
        int id;
        int seconds;
    };
    static void buildChoices(const int (&marks)[AppRecordingData::BOOKMARKS], const RecordingArchiveItem& item, std::vector<Choice>& starts,
                             int& startSelected, std::vector<Choice>& stops, int& stopSelected);
    // "hh mm ss" typed: hours, minutes and seconds at characters 0-1, 4-5, 8-9.
    static int typedSeconds(const std::string& text);
    static std::string typedText(int seconds);

    bool typing() const { return m_typing; }
    int row() const { return m_row; }
    bool getSelectedStartAndStopPositions(int& start, int& stop) const;

protected:
    virtual int runPrompt(const UString& text);

private:
    void rebuildSelections();
    void updateLengthString();
    void startTyping();
    void completeTimingEdits();
    bool acceptChanges();
    void focusRow(int row);
    int positionOf(int row, int id) const;

    RecordingArchiveItem& m_item;
    // The span being edited; the item takes it when accepted.
    RecordingArchiveItem m_work;
    ArchiveManagementDialog* m_management;
    int m_marks[AppRecordingData::BOOKMARKS];
    bool m_typing = false;
    std::string m_typed;
    int m_row = 0;
    SVGTextBox m_title;
    SVGTextBox m_labels[6];
    SVGTextBox m_values[3];
    SVGSelectionBox m_start, m_stop;
    SVGTextEntryBox m_startEntry, m_stopEntry;
    SVGButton m_length;
};

#endif
