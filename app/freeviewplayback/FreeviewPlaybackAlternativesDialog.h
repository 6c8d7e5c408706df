// FreeviewPlayback::AlternativesDialog: the other broadcasts of the programmes in a recording
// conflict, a half-screen list beside live video (layout 275 "DialogAlternatives.svg", 276 with the
// synopsis of the selected broadcast: "[service]  name" and its description). Each row: the
// broadcast's name and local start ("dd/mm/yy  hh:mm" and its length), the "booked" icon on a
// marked one, the "being recorded" icon on one that records. The record key marks the selected
// broadcast to be booked instead of the conflicting booking it belongs to: at most one per
// booking (marking another moves the mark); marking flips the booking's "kept" flag and sets its
// "replaced" flag, unmarking restores both; the conflict dialog acts on them when it closes.
// "info" shows or hides the synopsis (the preferences' list-synopsis flag, in memory), "select"
// closes the list with 0, menu and exit with 1; the rest of the half-screen list's keys.
//
// FreeviewPlayback::markAlternative: the record key's rule on the lists themselves.
//
// Trace module "app/freeviewplayback/freeviewplaybackalternativesdialog". UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKALTERNATIVESDIALOG_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKALTERNATIVESDIALOG_H

#include "app/freeviewplayback/HalfScreenListDialog.h"
#include "app/scheduletimeline/ConflictListTimelineBox.h"
#include "slx/guide/ServiceEvent.h"

#include <memory>
#include <vector>

class ConflictManagerTimelineDialog;
class DvrHelper;
class TunerManager;

namespace FreeviewPlayback {

// One other broadcast of a conflicting booking's programme.
struct AlternativesListItemData {
    int id = 0;
    int serviceHandle = -1;
    ServiceEvent event;
    // The conflicting booking it may replace (held by the conflict dialog's list).
    const IVRAReminder* reminder = nullptr;
    bool marked = false;
};
typedef std::vector<std::unique_ptr<AlternativesListItemData>> ArrayOfAlternativesListItemDataPtr;

// The record key on the alternative at `index`: false (nothing changed) when no conflict entry
// holds its booking.
bool markAlternative(size_t index, ArrayOfAlternativesListItemDataPtr& alternatives, ArrayOfConflictListItem& conflicts);

class AlternativesDialog : public HalfScreenListDialog {
public:
    enum : int { NORMAL_LAYOUT = 275, SYNOPSIS_LAYOUT = 276, SYNOPSIS_FLAG = 1, RECORD_IMAGE = 134, OK_IMAGE = 24, RECORD_STRING = 148,
                 SAVE_STRING = 1005, KEY_SELECT = 526, KEY_RECORD = 579 };

    AlternativesDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                       UserPreferences& preferences, ArrayOfConflictListItem& conflicts, ArrayOfAlternativesListItemDataPtr& alternatives,
                       ConflictManagerTimelineDialog& conflictDialog);
    ~AlternativesDialog() override;

    void init() override;
    void redrawDialog() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    bool onRecordKey();

    bool isValidId(int id) const override { return id != -1; }
    int invalidId() const override { return -1; }
    int listSize() const override { return int(m_alternatives.size()); }
    int getRecordingIdFromId(int id) const override;
    bool entryIsBeingRecorded(int id) const override;
    bool entryIsProtected(int) const override { return false; }
    int entryIsPlaybackProtected(int) const override { return 0; }
    bool newFlagShown(int) const override { return false; }
    bool taggedFlagShown(int) const override { return false; }
    bool removeEntry(int, int&) override { return false; }
    void onRefreshContents(bool fromBase, bool periodic) override;
    bool getSynopsis(int id, UString& title, UString& text) const override;
    void refreshSpaceUsage() override;
    bool isSynopsisVisible() const override;
    bool bookedFlagShown(int id) const override;

private:
    const AlternativesListItemData* item(int id) const;
    void updateHelp();

    DvrHelper& m_dvrHelper;
    TunerManager& m_tunerManager;
    ArrayOfConflictListItem& m_conflicts;
    ArrayOfAlternativesListItemDataPtr& m_alternatives;
    ConflictManagerTimelineDialog& m_conflictDialog;
};

}  // namespace FreeviewPlayback

#endif
