// Chapter marks of a recording: up to 20 playback times (whole seconds from the start) kept in the
// recording's application record (AppRecordingData); 0 is a free entry, and the entries are kept
// in ascending order (the free ones first) after every addition and every deletion.
//
// BookmarkMenu: the chapter options of the menu key during playback (navigation code 53). It
// pauses the playback while its choice dialog is open and puts the former speed back whatever
// happens. "Create new chapter mark" stores the playback position (1066 on a duplicate, 676
// when all 20 are in use); "Forwards to next chapter", "Back to start of chapter" and "Back to
// previous chapter" move the playback to the chosen mark (1076 when there is none) and ask for
// the playback banner (code 3). Nothing happens outside playback.
//
// BookmarkSelectionDialog: the four-button "Chapter options" (layout 64): OK ends with the
// focused button's id (1 to 4), menu and exit with 0.
//
// BookmarkManagementDialog: the recordings library's "Manage chapters" list (layout 96): one row
// per mark, "hh:mm:ss". OK chooses to play from the selected mark, red (after 912 "Delete this
// chapter mark?") to delete it; both end with 0 and leave the choice in
// getBookmarkManagementData(). Menu, previous and back end with -1; exit and power end with -1
// and are passed on.
//
// UI thread only.
#ifndef APP_BOOKMARKDIALOGS_H
#define APP_BOOKMARKDIALOGS_H

#include "app/AppRecordingData.h"
#include "app/ButtonColumnDialog.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>
#include <utility>

class DemoApp;
class DvrHelper;
class SVGContext;
class TunerManager;
class UIFramework;

// The rules of the 20 entries, apart from any screen.
namespace ChapterMarks {

enum : int { COUNT = 20 };
enum AddResult : int { ADDED = 0, DUPLICATE = 1, FULL = 2 };

void read(const AppRecordingData& data, int (&marks)[COUNT]);
void write(const int (&marks)[COUNT], AppRecordingData& data);
// Puts the position into the first free entry and sorts; nothing changes on a duplicate or when
// all are in use.
AddResult add(int (&marks)[COUNT], int position);
// Frees the entry and sorts again (so the next and previous moves keep working).
void remove(int (&marks)[COUNT], int index);
// The first entry after the position.
bool nextTarget(const int (&marks)[COUNT], int position, int& target);
// The last entry before the position, else the start (0): always found.
bool startOfChapterTarget(const int (&marks)[COUNT], int position, int& target);
// The entry before the last one before the position (a free entry meaning the start); none when
// no entry from the second on lies before the position.
bool previousTarget(const int (&marks)[COUNT], int position, int& target);
// "hh:mm:ss".
std::string text(int seconds);

}  // namespace ChapterMarks

class BookmarkSelectionDialog : public ButtonColumnDialog {
public:
    enum : int { LAYOUT = 64, TITLE_STRING = 116, CLOSED = 0 };
    enum : int { CREATE = 1, NEXT = 2, START_OF_CHAPTER = 3, PREVIOUS = 4 };

    BookmarkSelectionDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    bool handleMessage(const UIAnyMessage& message) override;
};

class BookmarkManagementDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 96, TITLE_STRING = 887, DELETE_QUESTION_STRING = 912 };
    enum : int { ACTION_NONE = -1, ACTION_DELETE = 0, ACTION_PLAY = 1 };

    BookmarkManagementDialog(UIFramework& framework, SVGContext& context);
    ~BookmarkManagementDialog() override;
    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;

    void appendItems(const int* marks);
    void appendItem(int index, int seconds);
    void removeAllItems() { m_list.removeAllItems(); }
    int rows() const { return m_rows; }
    // (action, mark index).
    std::pair<int, int> getBookmarkManagementData() const { return std::make_pair(m_action, m_markIndex); }

private:
    SVGTextBox m_title;
    SVGBasicListBox m_list;
    int m_rows = 0;
    int m_action = ACTION_NONE;
    int m_markIndex = -1;
};

class BookmarkMenu {
public:
    enum : int { DUPLICATE_STRING = 1066, FULL_STRING = 676, NOT_FOUND_STRING = 1076 };

    BookmarkMenu(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners);
    virtual ~BookmarkMenu() {}
    bool doMenu();

private:
    void setSpeed(int speed);
    void message(int stringId);

    UIFramework& m_framework;
    SVGContext& m_context;
    DemoApp& m_app;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
};

#endif
