// PlayListDialog: the "Recordings library" (layouts 271 and 272): one row per recording on the
// drive (time-shift recordings and those the presentation helper hides left out), recordings in
// progress first under every order, then by the primary order of the nine (PlayListSortType), ties
// of "Unviewed first" / "Viewed first" by the secondary order. Under "Series" recordings of one
// name are grouped under their newest (a row "<n> Recordings" with the series icon; OK opens the
// series, back leaves it). Rows: the record, new, tagged, lock and no-entry marks, the name and
// "dd/mm/yy  hh:mm    <length>".
//
// Keys: play resumes; OK opens the play options (from the start, resume, from an offset, ...);
// green opens "Modify recording details"; yellow tags; red deletes (537 "Delete this recording?", 330 for one in progress, which is
// stopped and erased once stopped, polled every 250 ms; a tagged row deletes every tagged one
// after one question 25, and one PIN when any of them is protected); playlist, menu, previous,
// back and exit leave to live viewing; the guide keys and power leave and act.
//
// The orders are kept in the preferences and written when the dialog ends, only when they
// changed. The entry selected last is selected again when the library opens next.
//
// UI thread only.
#ifndef APP_PLAYLISTDIALOG_H
#define APP_PLAYLISTDIALOG_H

#include "app/AppRecordingData.h"
#include "app/SVGFullScreenListDialog.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <memory>
#include <string>
#include <vector>

class AppRecordingData;
class AutoMessagePrompt;
class DvrHelper;
class IVRADvrInterface;
class TunerManager;
class UIKeyPressMessage;

enum PlayListSortType : int {
    SORT_NAME = 0,
    SORT_SERIES = 1,
    SORT_NAME_REVERSED = 2,
    SORT_START_OLDEST = 3,
    SORT_START_NEWEST = 4,
    SORT_LENGTH_SHORTEST = 5,
    SORT_LENGTH_LONGEST = 6,
    SORT_UNVIEWED_FIRST = 7,
    SORT_VIEWED_FIRST = 8,
};

struct PlayListItemData {
    int recordingId = 0;
    int groupId = 0;
    int episodeCount = 0;
    std::string name;
    DateTime start;
    unsigned duration = 0;
    bool beingRecorded = false;
    bool deletable = true;
    bool freeToView = true;
    bool watched = false;
    bool tagged = false;
    bool shown = true;
    int guidanceFlag = 0;
    std::string guidanceText;
};

class IVRADvrInterface;

// What the library asks of the receiver about each recording the drive lists.
class AnyRecordingsLibrarySource {
public:
    virtual ~AnyRecordingsLibrarySource() {}
    // Whether the recording has a row (the presentation helper hides some).
    virtual bool isVisible(int id) = 0;
    virtual bool isBeingRecorded(int id) = 0;
    // Its application record (the DVR's associated data).
    virtual AppRecordingData recordingData(int id) = 0;
    virtual bool isInArchive(int id) = 0;
};

class PlayListDialog : public SVGFullScreenListDialog {
public:
    enum : int {
        NORMAL_LAYOUT = 271,
        SYNOPSIS_LAYOUT = 272,
        TITLE_STRING = 671,
        RECORDINGS_STRING = 1106,
        DELETE_STRING = 537,
        DELETE_IN_PROGRESS_STRING = 330,
        DELETE_TAGGED_STRING = 25,
        SERIES_REFUSED_STRING = 396,
        STOP_FAILED_STRING = 387,
        ERASE_FAILED_STRING = 609,
        PLEASE_WAIT_STRING = 719,
        BEYOND_END_STRING = 955,
        NO_CHAPTERS_STRING = 512,
        NOTHING_TAGGED_STRING = 705,
        ARCHIVE_TITLE_STRING = 1143,
        DELETE_TIMER_ID = 10,
        FIRST_BUILD_TIMER_ID = 11,
        DELETE_POLL_MS = 250,
        FIRST_BUILD_MS = 10,
        RECORDING_IMAGE = 50,
        NEW_IMAGE = 17,
        TAGGED_IMAGE = 117,
        GUIDANCE_IMAGE = 267,
        LOCK_IMAGE = 43,
        NO_ENTRY_IMAGE = 103,
        EXCLAMATION_IMAGE = 140,
        SERIES_IMAGE = 170,
    };
    enum : int { RESULT_PLAYBACK = 0, RESULT_LIVE = 1, RESULT_ARCHIVE = 3 };

    PlayListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, UserPreferences& preferences);
    ~PlayListDialog() override;

    void init() override;
    void destroy() override;
    void createComponents() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;

    bool isValidId(int id) const override { return find(id) != nullptr; }
    int invalidId() const override { return 0; }
    int listSize() const override { return int(m_items.size()); }
    int getRecordingIdFromId(int id) const override { return id; }
    bool entryIsBeingRecorded(int id) const override;
    bool entryIsProtected(int id) const override;
    int entryIsPlaybackProtected(int id) const override;
    bool newFlagShown(int id) const override;
    bool taggedFlagShown(int id) const override;
    bool removeEntry(int id, int& messageId) override;
    void onRefreshContents(bool fromBase, bool periodic) override;
    bool getSynopsis(int id, UString& title, UString& text) const override;
    void refreshSpaceUsage() override;
    bool isSynopsisVisible() const override;
    bool hasGuidance(int id) const override;

    // The order: whether a goes before b under the primary and secondary orders.
    static bool before(const PlayListItemData& a, const PlayListItemData& b, int primary, int secondary);
    // Groups the entries of one name under the newest (or keeps only `series` when not empty).
    static void groupSeries(std::vector<std::unique_ptr<PlayListItemData>>& items, const std::string& series);
    // The orders after the viewer chose `chosen` (primary and secondary in and out); true when
    // either changed.
    static bool chooseOrder(int chosen, int& primary, int& secondary);
    // One entry per recording of the drive's walk, time-shift recordings and hidden ones left out
    // (appended to `items`).
    static void collectRecordings(IVRADvrInterface& dvr, AnyRecordingsLibrarySource& source, std::vector<std::unique_ptr<PlayListItemData>>& items);
    // The entries in the order (a stable sort by `before`).
    static void sortEntries(std::vector<std::unique_ptr<PlayListItemData>>& items, int primary, int secondary);

    void rebuildRecordingsList();
    void sortRecordingsList(int order);
    void displayItems();
    void onYellowKey();
    // Blue: the sort dialog; its order applied (not in the series view).
    void sortEvents();
    bool onPlayKey();
    bool onSelectKey();
    bool offsetPlayback();
    // The chapter list of the recording until closed, a mark deleted at a time; true when a
    // playback started from a mark.
    bool manageBookmarks(int id, AppRecordingData& data);
    // Green: "Modify recording details" of the selected recording, then a rebuild.
    void editEvent();
    // The archive of the DVR helper in step with the tags: untagged entries' items go, tagged
    // entries without one get one (the whole recording). Items of recordings not listed stay.
    bool updateArchiveFromTags();
    void untagRecording(int id);
    // "Create archive": the archive management over the tagged recordings (705 when none); true
    // when the play-out is to start.
    bool enactArchive();
    void exitToLive();
    const std::vector<std::unique_ptr<PlayListItemData>>& items() const { return m_items; }
    int getListItemIndex(int id) const;
    int primarySort() const { return s_primarySort; }
    int secondarySort() const { return s_secondarySort; }

    static int lastSelectedId() { return s_lastSelectedId; }

private:
    PlayListItemData* find(int id) const;
    void sortItems();
    void startPlayback(int id, int position);
    bool isPlaybackAllowed(int id);
    bool confirmDeleteItem(int id);
    bool confirmDeleteTaggedItems(int count);
    bool setRemove(int id, int& messageId);
    bool removeTaggedList();
    void onDeleteTimer();
    void onFirstBuildTimer();
    void leaveSeriesView();
    void openSeriesView(const std::string& name);
    void updateHelp();
    void setHelpMode(int mode);
    int prompt(int stringId, int mode);
    void rememberSelection();

    const UserPreferences& m_preferences;
    DvrHelper& m_dvrHelper;
    TunerManager& m_tunerManager;
    IVRADvrInterface* m_dvr = nullptr;
    std::vector<std::unique_ptr<PlayListItemData>> m_items;
    bool m_sortChanged = false;
    bool m_deleteConfirmed = false;
    int m_pendingDeleteId = 0;
    UITimerHandle* m_deleteTimer = nullptr;
    UITimerHandle* m_firstBuildTimer = nullptr;
    bool m_inSeriesView = false;
    std::string m_seriesName;
    int m_helpMode = -1;
    int m_shownCount = 0;
    AutoMessagePrompt* m_loadingPrompt = nullptr;

    static int s_lastSelectedId;
    static int s_primarySort;
    static int s_secondarySort;
};

#endif
