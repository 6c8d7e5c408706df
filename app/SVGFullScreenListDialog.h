// SVGFullScreenListDialog: the base of the full-screen lists of recordings. It owns a page of rows
// cut from its layout ("list" / "row": the page size is the list's height over the row's), the
// column titles ("Name", "Start", "Length"), the scroll bar, the disk space bar with its usage text
// and its "0%", "50%", "100%" marks, and a refresh every 1000 ms (timer 1; a tick after a key that
// refreshed already does nothing). The subclass keeps the entries and answers per-entry questions;
// each row's name box carries its entry's id as window id (the invalid id on an empty row).
//
// Keys: up/left and down/right move the selection (wrapping at both ends, the page scrolling by
// one entry), programme up/down page through the list, stop stops the selected recording in
// progress, red deletes the selected entry (the PIN first for a protected one; a failure shows the
// subclass's message for 8 s); the rest is the full-screen base's.
//
// UI thread only.
#ifndef APP_SVGFULLSCREENLISTDIALOG_H
#define APP_SVGFULLSCREENLISTDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <functional>
#include <vector>

class AnyDvrHelper;
class AnyTunerManager;
class DemoApp;
class DiskSpaceBar;
class SVGButton;
class SVGImage;
class SVGScrollBar;
class SVGTextBox;
struct UITimerHandle;

class SVGFullScreenListDialog : public SVGFullScreenDialog {
public:
    enum : int {
        REFRESH_TIMER_ID = 1,
        REFRESH_MS = 1000,
        NAME_STRING = 803,
        START_STRING = 736,
        LENGTH_STRING = 60,
        NO_INFORMATION_STRING = 584,
        PERCENT_0_STRING = 1167,
        PERCENT_50_STRING = 1174,
        PERCENT_100_STRING = 1185,
        MORE_RESERVED_IMAGE = 138,
        DELETE_FAILED_SECONDS = 8,
    };
    // The indicator columns.
    enum Column { RECORDING, NEW, TAGGED, GUIDANCE, LOCKED, PLAYBACK_A, PLAYBACK_B, SERIES, COLUMNS };

    SVGFullScreenListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, AnyTunerManager& tuners,
                            UserPreferences& preferences, bool scrollBarWanted);
    ~SVGFullScreenListDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    void createComponents() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // The rows take no keys: every key goes to handleMessage.
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    void setWidgetActiveState(bool active) override;

    // ---- What the subclass answers ----
    virtual bool isValidId(int id) const = 0;
    virtual int invalidId() const = 0;
    virtual int listSize() const = 0;
    virtual int getRecordingIdFromId(int id) const = 0;
    virtual bool entryIsBeingRecorded(int id) const = 0;
    virtual bool entryIsProtected(int id) const = 0;
    virtual int entryIsPlaybackProtected(int id) const = 0;
    virtual bool newFlagShown(int id) const = 0;
    virtual bool taggedFlagShown(int id) const = 0;
    virtual bool removeEntry(int id, int& messageId) = 0;
    virtual void onRefreshContents(bool fromBase, bool periodic) = 0;
    virtual bool getSynopsis(int id, UString& title, UString& text) const = 0;
    virtual void refreshSpaceUsage() = 0;
    virtual bool isSynopsisVisible() const { return false; }
    virtual bool hasGuidance(int) const { return false; }
    // Red was pressed on the entry `id`, before any question: a list whose ids are positions that
    // may move meanwhile notes here what the entry is.
    virtual void deleteChosen(int) {}
    int getNormalSVGName() const { return m_normalLayout; }
    int getSynopsisSVGName() const { return m_synopsisLayout; }
    void setNormalSVGName(int layout) { m_normalLayout = layout; }
    void setSynopsisSVGName(int layout) { m_synopsisLayout = layout; }

    // ---- Page and selection ----
    int pageSize() const { return m_pageSize; }
    int pageTopIndex() const { return m_pageTop; }
    int getSelectedPageIndex() const { return m_selectedRow; }
    int getSelectedIndex() const { return listSize() == 0 ? -1 : m_pageTop + m_selectedRow; }
    int getPageId(int row) const;
    int getSelectedId() const { return getPageId(m_selectedRow); }
    void setSelectedPageIndex(int row);
    void setSelectedIndex(int index);
    void setListItemData(int row, int id, bool visible, const UString& name, const UString& times, bool series);
    void clearPage();
    void refreshContents(bool periodic);
    void updateRecordingIndicators();
    void setSelectedAfterDelete(bool deletedLast);
    void restartRefreshTimer(int periodMs);
    void stopRefreshTimer();
    DiskSpaceBar* diskSpaceBar() const { return m_diskBar; }
    SVGTextBox* diskUsageText() const { return m_diskUsage; }

    // The times column: "05/03/24  09:07    1h 0m".
    static UString constructTimesString(DateTime start, int durationSeconds);
    static std::string durationText(unsigned seconds);
    // The selection moves of a list of n entries, pages of p rows (page top and row in and out).
    static void moveUpDown(bool down, int n, int p, int& top, int& row);
    static void pageUpDown(bool next, int n, int p, int& top, int& row);
    static void selectIndex(int index, int n, int p, int& top, int& row);
    static void afterDelete(bool deletedLast, int n, int p, int& top, int& row);

    // Back to live viewing: the last requested service of the last primary video tuner shown
    // again; false (nothing done) while no primary video tuner was ever chosen.
    bool selectLastServiceForLive();
    // That and the list closed with the result, out of the guide; false (the list staying) while
    // no primary video tuner was ever chosen.
    bool closeToLive(int result);
    // The list closed with the result, out of the guide, and the key given again to what lies
    // below it.
    void closeAndRelay(const UIKeyPressMessage& key, int result);
    // The keys the lists that go back to live viewing take alike: info, exit and menu (`toLive`),
    // and the relayed keys. False, nothing done, for any other key.
    bool onListLeavingKey(const UIKeyPressMessage& key, const std::function<void()>& toLive);
    // The keys that close a list and act again below it: playlist, the guide keys, power, aux.
    static bool isRelayedKey(int key) { return key == 581 || key == 560 || key == 588 || key == 543 || key == 552; }

    bool onStopKey();
    bool onPageUpDownKey(bool next);
    bool onUpDownPress(bool down);
    bool onDeleteEvent();
    bool onRefreshTimer();

protected:
    void destroyComponents();
    // The row widgets the subclass asks for in its createComponents: one per page row.
    SVGTextBox* makeRowText(const char* place, int row);
    // Row texts without plates of their own, drawn over their row's button in its text colour
    // (set before createComponents; the default is a text box design per row text).
    void setPlainRowTexts(bool plain) { m_plainRowTexts = plain; }
    SVGImage* makeRowIcon(const char* place, int row, int image, Column column);
    // A row image of the subclass's own (the base neither shows nor hides it).
    SVGImage* makeRowImage(const char* place, int row, int image);

    DemoApp& m_app;
    AnyDvrHelper& m_helper;
    AnyTunerManager& m_tuners;
    bool m_scrollBarWanted;
    bool m_listChanged = false;
    bool m_contentsRefreshed = false;
    int m_rowPitch = 0;
    std::vector<SVGButton*> m_rows;
    std::vector<SVGTextBox*> m_names;
    std::vector<SVGTextBox*> m_times;
    std::vector<SVGImage*> m_columns[COLUMNS];
    std::vector<SVGWindow*> m_rowWidgets;

private:
    void destroyRowWidgets();
    void showWidget(UIWindow* window, bool shown);
    // A plain row text takes the ink of its row's button in the button's present state, no paper.
    void takeRowInk(SVGTextBox* text, int row);

    DiskSpaceBar* m_diskBar = nullptr;
    SVGTextBox* m_diskUsage = nullptr;
    SVGTextBox* m_columnTitles[3] = {nullptr, nullptr, nullptr};
    SVGTextBox* m_percent[3] = {nullptr, nullptr, nullptr};
    SVGTextBox* m_synopsisTitle = nullptr;
    SVGTextBox* m_synopsisText = nullptr;
    SVGScrollBar* m_scrollBar = nullptr;
    SVGImage* m_moreReserved = nullptr;
    int m_pageTop = 0;
    int m_pageSize = 0;
    int m_selectedRow = 0;
    int m_normalLayout = -1;
    int m_synopsisLayout = -1;
    bool m_plainRowTexts = false;
    UITimerHandle* m_refreshTimer = nullptr;
};

#endif
