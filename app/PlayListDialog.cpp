#include "app/PlayListDialog.h"

#include "app/ArchiveDialogs.h"
#include "app/AutoMessagePrompt.h"
#include "app/BookmarkDialogs.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DiskSpaceBar.h"
#include "app/DvrHelper.h"
#include "app/FrontPanelDisplay.h"
#include "app/PasswordDialog.h"
#include "app/PlayListEditDialog.h"
#include "app/PlayListSortDialog.h"
#include "app/PlayOptionsDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/ServiceNavigationInfo.h"
#include "app/TimeDateServices.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>

namespace {

QuoltTracer s_tracer("app/playlistdialog", false);

bool played(const PlayListItemData& e) { return e.watched; }

// The library's source in the receiver: the presentation helper's visibility, the tuner manager's
// recordings, the DVR helper's records and its archive.
class ReceiverLibrarySource : public AnyRecordingsLibrarySource {
public:
    ReceiverLibrarySource(AnyPresentationHelper* presentation, TunerManager& tuners, DvrHelper& helper)
        : m_presentation(presentation), m_tuners(tuners), m_helper(helper) {}
    bool isVisible(int id) override { return m_presentation == nullptr || m_presentation->isRecordingVisible(id); }
    bool isBeingRecorded(int id) override { return m_tuners.isRecordingIdBeingRecorded(id); }
    AppRecordingData recordingData(int id) override { return m_helper.getRecordingData(id); }
    bool isInArchive(int id) override { return m_helper.getRecordingArchive().indexOf(id) >= 0; }

private:
    AnyPresentationHelper* m_presentation;
    TunerManager& m_tuners;
    DvrHelper& m_helper;
};

// Whether a goes before b under one order; equal entries answer false both ways.
bool beforeBy(const PlayListItemData& a, const PlayListItemData& b, int order) {
    switch (order) {
    case SORT_NAME:
        if (a.name != b.name) return a.name < b.name;
        return a.start.cTime32() < b.start.cTime32();
    case SORT_NAME_REVERSED:
        if (a.name != b.name) return a.name > b.name;
        return a.start.cTime32() < b.start.cTime32();
    case SORT_SERIES: {
        const bool sa = a.episodeCount >= 2, sb = b.episodeCount >= 2;
        if (sa != sb) return sa;
        return a.start.cTime32() > b.start.cTime32();
    }
    case SORT_START_OLDEST: return a.start.cTime32() < b.start.cTime32();
    case SORT_START_NEWEST: return a.start.cTime32() > b.start.cTime32();
    case SORT_LENGTH_SHORTEST: return a.duration < b.duration;
    case SORT_LENGTH_LONGEST: return a.duration > b.duration;
    default: return false;
    }
}

}  // namespace

int PlayListDialog::s_lastSelectedId = 0;
int PlayListDialog::s_primarySort = SORT_START_NEWEST;
int PlayListDialog::s_secondarySort = SORT_NAME;

PlayListDialog::PlayListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                               UserPreferences& preferences)
    : SVGFullScreenListDialog(framework, context, app, helper, tuners, preferences, true), m_preferences(preferences), m_dvrHelper(helper), m_tunerManager(tuners) {
    setNormalSVGName(NORMAL_LAYOUT);
    setSynopsisSVGName(SYNOPSIS_LAYOUT);
}

PlayListDialog::~PlayListDialog() {
    if (m_deleteTimer != nullptr) m_framework.killTimer(m_deleteTimer);
    if (m_firstBuildTimer != nullptr) m_framework.killTimer(m_firstBuildTimer);
    delete m_loadingPrompt;
}

bool PlayListDialog::before(const PlayListItemData& a, const PlayListItemData& b, int primary, int secondary) {
    if (a.beingRecorded != b.beingRecorded) return a.beingRecorded;
    if (primary == SORT_UNVIEWED_FIRST || primary == SORT_VIEWED_FIRST) {
        if (played(a) != played(b)) return primary == SORT_UNVIEWED_FIRST ? !played(a) : played(a);
        return beforeBy(a, b, secondary);
    }
    return beforeBy(a, b, primary);
}

bool PlayListDialog::chooseOrder(int chosen, int& primary, int& secondary) {
    bool changed = false;
    if ((chosen == SORT_UNVIEWED_FIRST || chosen == SORT_VIEWED_FIRST) && primary != SORT_UNVIEWED_FIRST && primary != SORT_VIEWED_FIRST &&
        primary != secondary) {
        secondary = primary;
        changed = true;
    }
    if (chosen != primary) {
        primary = chosen;
        changed = true;
    }
    return changed;
}

void PlayListDialog::groupSeries(std::vector<std::unique_ptr<PlayListItemData>>& items, const std::string& series) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("PlayListDialog::seriesSort()\n"));
    if (items.empty()) return;
    if (!series.empty()) {
        for (auto& e : items) e->shown = e->name == series;
    } else {
        std::stable_sort(items.begin(), items.end(), [](const std::unique_ptr<PlayListItemData>& a, const std::unique_ptr<PlayListItemData>& b) {
            return beforeBy(*a, *b, SORT_START_NEWEST);
        });
        for (auto& head : items) {
            if (!head->shown) continue;
            int count = 1;
            for (auto& other : items) {
                if (other.get() == head.get() || other->name != head->name || other->beingRecorded || other->groupId != 0) continue;
                other->groupId = head->recordingId;
                other->shown = false;
                ++count;
            }
            head->episodeCount = count;
            head->groupId = head->recordingId;
        }
    }
    items.erase(std::remove_if(items.begin(), items.end(), [](const std::unique_ptr<PlayListItemData>& e) { return !e->shown; }), items.end());
}

PlayListItemData* PlayListDialog::find(int id) const {
    for (const auto& e : m_items) {
        if (e->recordingId == id) return e.get();
    }
    return nullptr;
}

int PlayListDialog::getListItemIndex(int id) const {
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[i]->recordingId == id) return i;
    }
    return -1;
}

bool PlayListDialog::entryIsBeingRecorded(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && e->beingRecorded;
}
bool PlayListDialog::entryIsProtected(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && !e->deletable;
}
int PlayListDialog::entryIsPlaybackProtected(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && !e->freeToView ? -1 : 0;
}
bool PlayListDialog::newFlagShown(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && !e->beingRecorded && !e->tagged && !e->watched;
}
bool PlayListDialog::taggedFlagShown(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && e->tagged && !e->beingRecorded;
}
bool PlayListDialog::hasGuidance(int id) const {
    const PlayListItemData* e = find(id);
    return e != nullptr && e->guidanceFlag != 0;
}
bool PlayListDialog::isSynopsisVisible() const { return m_preferences.getSynopsisFlag(0) != 0; }

void PlayListDialog::init() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    m_dvr = control != nullptr ? control->dvr() : nullptr;
    SVGFullScreenListDialog::init();
    m_app.notifyEnteredGuide();
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(UString("LIB"));
    setTitle(TITLE_STRING);
    setHelpMode(0);
    getPreferences().getPlayListSortType(s_primarySort, s_secondarySort);
    m_firstBuildTimer = m_framework.setTimer(targetHandle(), FIRST_BUILD_MS, FIRST_BUILD_TIMER_ID);
    setDialogResult(RESULT_PLAYBACK);
}

void PlayListDialog::createComponents() {
    SVGFullScreenListDialog::createComponents();
    for (int row = 0; row < pageSize(); ++row) {
        makeRowIcon("recordingIcon", row, RECORDING_IMAGE, RECORDING);
        makeRowIcon("newIcon", row, NEW_IMAGE, NEW);
        makeRowIcon("taggedIcon", row, TAGGED_IMAGE, TAGGED);
        m_names.push_back(makeRowText("nameText", row));
        m_times.push_back(makeRowText("timeText", row));
        makeRowIcon("lockedIcon", row, GUIDANCE_IMAGE, GUIDANCE);
        makeRowIcon("lockedIcon", row, LOCK_IMAGE, LOCKED);
        makeRowIcon("playbackIcon", row, NO_ENTRY_IMAGE, PLAYBACK_A);
        makeRowIcon("playbackIcon", row, EXCLAMATION_IMAGE, PLAYBACK_B);
        makeRowIcon("seriesIcon", row, SERIES_IMAGE, SERIES);
    }
}

void PlayListDialog::destroy() {
    delete m_loadingPrompt;
    m_loadingPrompt = nullptr;
    if (m_sortChanged) {
        getPreferences().setPlayListSortType(s_primarySort, s_secondarySort);
        getPreferences().writeToNVRAM();
        trace_output(&s_tracer, 3, 1, 0, trace_string("orders %d and %d stored\n", s_primarySort, s_secondarySort));
    }
    m_items.clear();
    SVGFullScreenListDialog::destroy();
}

void PlayListDialog::collectRecordings(IVRADvrInterface& dvr, AnyRecordingsLibrarySource& source, std::vector<std::unique_ptr<PlayListItemData>>& items) {
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // The walk ends with id 0.
    for (int id = dvr.queryFirstRecording(info, stats); id > 0; id = dvr.queryNextRecording(info, stats)) {
        if (info.isTimeshift) continue;
        if (!source.isVisible(id)) continue;
        std::unique_ptr<PlayListItemData> e(new PlayListItemData);
        e->recordingId = id;
        // One made before its timer had a name: the service's name stands for it.
        e->name = info.eventName[0] != '\0' ? info.eventName : info.serviceName;
        e->start = info.creationTime;
        e->duration = unsigned(stats.durationSecs < 0 ? 0 : stats.durationSecs);
        e->beingRecorded = source.isBeingRecorded(id);
        const AppRecordingData data = source.recordingData(id);
        e->deletable = data.isDeletable();
        e->freeToView = data.isFreeToView();
        e->watched = data.isWatched();
        e->guidanceText = info.guidance.text();
        e->guidanceFlag = e->guidanceText.empty() ? 0 : 1;
        e->tagged = !e->beingRecorded && source.isInArchive(id);
        items.push_back(std::move(e));
    }
}

void PlayListDialog::sortEntries(std::vector<std::unique_ptr<PlayListItemData>>& items, int primary, int secondary) {
    std::stable_sort(items.begin(), items.end(), [primary, secondary](const std::unique_ptr<PlayListItemData>& a, const std::unique_ptr<PlayListItemData>& b) {
        return before(*a, *b, primary, secondary);
    });
}

void PlayListDialog::rebuildRecordingsList() {
    updateArchiveFromTags();
    m_items.clear();
    if (m_dvr == nullptr) return;
    ReceiverLibrarySource source(m_app.presentationHelper(), m_tunerManager, m_dvrHelper);
    collectRecordings(*m_dvr, source, m_items);
    if (m_items.size() < 2) return;
    if (s_primarySort == SORT_SERIES) {
        groupSeries(m_items, m_inSeriesView ? m_seriesName : std::string());
        setHelpMode(3);
    }
    sortItems();
}

void PlayListDialog::sortItems() {
    const int primary = s_primarySort, secondary = s_secondarySort;
    sortEntries(m_items, primary, secondary);
    std::string order;
    for (const auto& e : m_items) order += " " + std::to_string(e->recordingId);
    trace_output(&s_tracer, 3, 1, 0, trace_string("order %d/%d:%s\n", primary, secondary, order.c_str()));
}

void PlayListDialog::sortRecordingsList(int order) {
    const bool wasSeries = s_primarySort == SORT_SERIES;
    if (chooseOrder(order, s_primarySort, s_secondarySort)) m_sortChanged = true;
    const int selected = getSelectedId();
    if (wasSeries != (s_primarySort == SORT_SERIES)) {
        // The series order's head rows stand for the recordings folded under them: into or out
        // of it, the list is made again from the drive (grouped, or whole) in the new order.
        rebuildRecordingsList();
        setHelpMode(s_primarySort == SORT_SERIES ? 3 : 0);
        const int index = getListItemIndex(selected);
        setSelectedIndex(index < 0 ? 0 : index);
        return;
    }
    if (m_items.size() < 2) return;
    if (s_primarySort == SORT_SERIES) {
        groupSeries(m_items, std::string());
        setHelpMode(3);
    } else {
        setHelpMode(0);
    }
    sortItems();
    const int index = getListItemIndex(selected);
    setSelectedIndex(index < 0 ? 0 : index);
}

void PlayListDialog::onRefreshContents(bool, bool periodic) {
    int inProgress = 0;
    const DateTime now = TimeDateServices::currentLocalTime(m_framework);
    for (auto& e : m_items) {
        if (!e->beingRecorded) continue;
        if (m_tunerManager.isRecordingIdBeingRecorded(e->recordingId)) {
            ++inProgress;
            if (now.cTime32() > e->start.cTime32()) e->duration = now.cTime32() - e->start.cTime32();
        } else {
            e->beingRecorded = false;
        }
    }
    int current = 0;
    for (int tuner = 0; tuner < 2; ++tuner) {
        int id = -1;
        if (m_dvr != nullptr && m_dvr->isTunerRecording(tuner) && m_dvr->getRecordingId(tuner, id) && !m_tunerManager.isRecordingIdForTimeshift(id)) ++current;
    }
    if (current != inProgress || !periodic) rebuildRecordingsList();
    displayItems();
}

void PlayListDialog::displayItems() {
    const int size = listSize();
    if (size < m_shownCount && size < pageSize()) clearPage();
    m_shownCount = size;
    UString recordings;
    if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(RECORDINGS_STRING, recordings);
    for (int row = 0; row < pageSize(); ++row) {
        const int index = pageTopIndex() + row;
        if (index >= size) {
            setListItemData(row, invalidId(), false, UString(), UString(), false);
            continue;
        }
        const PlayListItemData& e = *m_items[index];
        if (e.episodeCount > 1) {
            char text[64];
            std::snprintf(text, sizeof text, "%d %s", e.episodeCount, recordings.isEmpty() ? "" : recordings.charArray());
            setListItemData(row, e.recordingId, true, UString(e.name.c_str()), UString(text), true);
        } else {
            setListItemData(row, e.recordingId, true, UString(e.name.c_str()), constructTimesString(e.start, int(e.duration)), false);
        }
    }
}

bool PlayListDialog::getSynopsis(int id, UString& title, UString& text) const {
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (m_dvr == nullptr || !m_dvr->queryRecordingId(id, info, stats)) return false;
    title = UString((std::string("[") + info.serviceName + "]  " + info.eventName).c_str());
    text = UString(info.description);
    return true;
}

void PlayListDialog::refreshSpaceUsage() {
    diskSpaceBar()->setIndex(DiskSpaceBar::HIGHLIGHT_RECORDING, getSelectedIndex());
    diskSpaceBar()->refresh(m_items.empty());
    if (diskUsageText() != nullptr) diskUsageText()->setText(diskSpaceBar()->getDiskSpaceUsageText());
}

void PlayListDialog::setHelpMode(int mode) {
    if (mode == m_helpMode) return;
    m_helpMode = mode;
    updateHelp();
}

void PlayListDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    // The first line's four panes (0 to 3), the second line's three below them (4 to 6).
    for (int pane = 0; pane < 4; ++pane) help->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
    for (int pane = 4; pane < 7; ++pane) help->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 2);
    // Images of the resource table: the coloured buttons, OK, play and info.
    const int red = 273, green = 66, yellow = 121, blue = 70, ok = 24, play = 147, info = 131;
    switch (m_helpMode) {
    case 0:
        help->setPane(0, red, 1033, 1);
        help->setPane(1, green, 680, 1);
        help->setPane(2, yellow, 1110, 1);
        if (!m_inSeriesView) help->setPane(3, blue, 217, 1);
        help->setPane(4, ok, 1112, 2);
        help->setPane(5, play, 297, 2);
        help->setPane(6, info, 183, 2);
        break;
    case 1: help->setPane(0, ok, 786, 1); break;
    case 2:
        help->setPane(0, red, 643, 1);
        help->setPane(1, ok, 1061, 1);
        break;
    case 3:
        help->setPane(0, ok, 1082, 1);
        help->setPane(1, blue, 217, 1);
        help->setPane(2, info, 183, 1);
        break;
    default: break;
    }
    help->update();
}

void PlayListDialog::onFirstBuildTimer() {
    m_firstBuildTimer = nullptr;
    refreshContents(false);
    const int index = getListItemIndex(s_lastSelectedId);
    if (!m_items.empty()) setSelectedIndex(index < 0 ? 0 : index);
    refreshContents(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("library shows %d recordings\n", listSize()));
}

int PlayListDialog::prompt(int stringId, int mode) {
    setWidgetActiveState(false);
    AutoMessagePrompt p(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), &m_app);
    const int result = p.doModal();
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("prompt %d answered %d\n", stringId, result));
    return result;
}

void PlayListDialog::rememberSelection() { s_lastSelectedId = getSelectedId(); }

void PlayListDialog::startPlayback(int id, int position) {
    s_lastSelectedId = id;
    m_dvrHelper.setLastPlaybackId(id, false);
    m_dvrHelper.initiatePlayback(id, position, AnyDvrHelper::STOP_ACTION_PLAY_LIST);
    trace_output(&s_tracer, 3, 1, 0, trace_string("plays recording %d from %d s\n", id, position));
    endDialog(getDialogResult());
}

bool PlayListDialog::isPlaybackAllowed(int id) {
    const PlayListItemData* e = find(id);
    if (e == nullptr) return false;
    if (e->guidanceFlag == 1 && getPreferences().getGuidanceMode() == 1) {
        PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
        return pin.doModal() == 1;
    }
    return m_dvrHelper.isPlaybackAllowed(id);
}

bool PlayListDialog::onPlayKey() {
    const int id = getSelectedId();
    const PlayListItemData* e = find(id);
    if (e == nullptr || e->episodeCount > 1 || !isPlaybackAllowed(id)) return true;
    startPlayback(id, m_dvrHelper.getRecordingData(id).resumePosition());
    return true;
}

bool PlayListDialog::offsetPlayback() {
    const int id = getSelectedId();
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (!isValidId(id) || m_dvr == nullptr || !m_dvr->queryRecordingId(id, info, stats) || !isPlaybackAllowed(id)) return false;
    setWidgetActiveState(false);
    int minutes;
    {
        OffsetPlaybackDialog dialog(m_framework, m_context);
        minutes = dialog.doModal();
    }
    setWidgetActiveState(true);
    if (minutes < 0) return false;
    if (static_cast<long long>(minutes) * 60 < stats.durationSecs) {
        startPlayback(id, minutes * 60);
        return true;
    }
    prompt(BEYOND_END_STRING, AutoMessagePrompt::OK_MESSAGE);
    return false;
}

bool PlayListDialog::onSelectKey() {
    const int id = getSelectedId();
    const PlayListItemData* e = find(id);
    if (e == nullptr) return true;
    if (e->episodeCount > 1 && !m_inSeriesView) {
        openSeriesView(e->name);
        return true;
    }
    setHelpMode(1);
    setWidgetActiveState(false);
    int choice;
    {
        PlayOptionsDialog options(m_framework, m_context);
        choice = options.doModal();
    }
    setWidgetActiveState(true);
    setHelpMode(0);
    switch (choice) {
    case PlayOptionsDialog::PLAY_FROM_START:
        if (isValidId(id) && isPlaybackAllowed(id)) startPlayback(id, 0);
        break;
    case PlayOptionsDialog::RESUME:
        if (isValidId(id) && isPlaybackAllowed(id)) startPlayback(id, m_dvrHelper.getRecordingData(id).resumePosition());
        break;
    case PlayOptionsDialog::PLAY_FROM_OFFSET: offsetPlayback(); break;
    case PlayOptionsDialog::CREATE_ARCHIVE:
        if (enactArchive()) {
            rememberSelection();
            setDialogResult(RESULT_ARCHIVE);
            m_app.notifyExitedGuide();
            endDialog(RESULT_ARCHIVE);
            m_framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_ARCHIVE));
        }
        break;
    case PlayOptionsDialog::MANAGE_CHAPTERS: {
        m_dvrHelper.setLastPlaybackId(id, false);
        if (!isValidId(id) || !isPlaybackAllowed(id)) break;
        AppRecordingData data = m_dvrHelper.getRecordingData(id);
        bool any = false;
        for (unsigned i = 0; i < AppRecordingData::BOOKMARKS; ++i) any = any || data.bookmark(i) != 0;
        if (!any) {
            prompt(NO_CHAPTERS_STRING, AutoMessagePrompt::OK_MESSAGE);
        } else {
            manageBookmarks(id, data);
        }
        break;
    }
    default: break;
    }
    return true;
}

bool PlayListDialog::manageBookmarks(int id, AppRecordingData& data) {
    for (;;) {
        int marks[ChapterMarks::COUNT];
        ChapterMarks::read(data, marks);
        if (std::find_if(marks, marks + ChapterMarks::COUNT, [](int m) { return m != 0; }) == marks + ChapterMarks::COUNT) return false;
        setHelpMode(2);
        setWidgetActiveState(false);
        int result;
        std::pair<int, int> chosen;
        {
            BookmarkManagementDialog dialog(m_framework, m_context);
            dialog.appendItems(marks);
            result = dialog.doModal();
            chosen = dialog.getBookmarkManagementData();
        }
        setWidgetActiveState(true);
        setHelpMode(0);
        if (result != 0) return false;
        if (chosen.second < 0 || chosen.second >= ChapterMarks::COUNT) return false;
        if (chosen.first == BookmarkManagementDialog::ACTION_DELETE) {
            // Sorted again after the deletion: the next and previous moves need ascending marks.
            ChapterMarks::remove(marks, chosen.second);
            ChapterMarks::write(marks, data);
            m_dvrHelper.saveRecordingData(id, data);
            trace_output(&s_tracer, 3, 1, 0, trace_string("chapter mark %d of recording %d deleted\n", chosen.second, id));
            continue;
        }
        if (chosen.first == BookmarkManagementDialog::ACTION_PLAY) {
            startPlayback(id, marks[chosen.second]);
            return true;
        }
        return false;
    }
}

bool PlayListDialog::updateArchiveFromTags() {
    RecordingArchive& archive = m_dvrHelper.getRecordingArchive();
    for (const auto& e : m_items) {
        const int index = archive.indexOf(e->recordingId);
        if (!e->tagged && index >= 0) archive.items.erase(archive.items.begin() + index);
    }
    for (const auto& e : m_items) {
        if (!e->tagged || archive.indexOf(e->recordingId) >= 0) continue;
        std::unique_ptr<RecordingArchiveItem> item(new RecordingArchiveItem);
        item->name = e->name;
        item->recordingId = e->recordingId;
        item->recordedOn = e->start;
        item->length = int(e->duration);
        item->startPosition = 0;
        item->stopPosition = int(e->duration);
        archive.items.push_back(std::move(item));
    }
    return true;
}

void PlayListDialog::untagRecording(int id) {
    if (PlayListItemData* e = find(id)) e->tagged = false;
}

bool PlayListDialog::enactArchive() {
    updateArchiveFromTags();
    RecordingArchive& archive = m_dvrHelper.getRecordingArchive();
    if (archive.items.empty()) {
        prompt(NOTHING_TAGGED_STRING, AutoMessagePrompt::OK_MESSAGE);
        return false;
    }
    if (archive.mainTitle.empty()) {
        UString title;
        if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(ARCHIVE_TITLE_STRING, title);
        archive.mainTitle = std::string(title.isEmpty() ? "" : title.charArray()) + " " + archive.items.front()->name;
    }
    int result;
    {
        ArchiveManagementDialog management(m_framework, m_context, m_app, m_dvrHelper, this, archive, getPreferences());
        result = management.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("archive management closed with %d\n", result));
    refreshContents(false);
    return result == 1;
}

void PlayListDialog::editEvent() {
    const int id = getSelectedId();
    const PlayListItemData* e = find(id);
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (e == nullptr || e->episodeCount > 1 || m_dvr == nullptr || !m_dvr->queryRecordingId(id, info, stats)) return;
    const AppRecordingData data = m_dvrHelper.getRecordingData(id);
    int result;
    {
        PlayListEditDialog edit(m_framework, m_context, m_app, m_dvrHelper, getPreferences(), info, stats, data, id);
        result = edit.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("details of recording %d closed with %d\n", id, result));
    refreshContents(false);
}

void PlayListDialog::openSeriesView(const std::string& name) {
    m_inSeriesView = true;
    m_seriesName = name;
    setTitle(UString(name.c_str()));
    refreshContents(false);
    setSelectedIndex(0);
    setHelpMode(0);
    refreshContents(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("series view shows %d recordings\n", listSize()));
}

void PlayListDialog::leaveSeriesView() {
    setHelpMode(3);
    m_inSeriesView = false;
    m_seriesName.clear();
    setTitle(TITLE_STRING);
    clearPage();
    refreshContents(false);
    setSelectedIndex(0);
    refreshContents(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("series view closed: %d rows\n", listSize()));
}

void PlayListDialog::sortEvents() {
    if (m_inSeriesView) return;
    setWidgetActiveState(false);
    int order;
    {
        PlayListSortDialog dialog(m_framework, m_context);
        order = dialog.doModal();
    }
    setWidgetActiveState(true);
    if (order == -1) return;
    sortRecordingsList(order);
    refreshContents(false);
}

void PlayListDialog::onYellowKey() {
    PlayListItemData* e = find(getSelectedId());
    if (e == nullptr || e->beingRecorded || e->episodeCount > 1) return;
    e->tagged = !e->tagged;
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d %s\n", e->recordingId, e->tagged ? "tagged" : "untagged"));
    refreshContents(true);
}

bool PlayListDialog::confirmDeleteItem(int id) {
    if (m_deleteConfirmed) return true;
    const PlayListItemData* e = find(id);
    if (e == nullptr) return false;
    m_deleteConfirmed = prompt(e->beingRecorded ? DELETE_IN_PROGRESS_STRING : DELETE_STRING, AutoMessagePrompt::YES_NO_MESSAGE) == 1;
    return m_deleteConfirmed;
}

bool PlayListDialog::confirmDeleteTaggedItems(int count) {
    if (m_deleteConfirmed) return true;
    UString format;
    if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(DELETE_TAGGED_STRING, format);
    char text[160];
    std::snprintf(text, sizeof text, format.isEmpty() ? "%d" : format.charArray(), count);
    setWidgetActiveState(false);
    AutoMessagePrompt p(m_framework, m_context, UString(text), AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
    m_deleteConfirmed = p.doModal() == 1;
    setWidgetActiveState(true);
    return m_deleteConfirmed;
}

bool PlayListDialog::removeEntry(int id, int& messageId) {
    const PlayListItemData* e = find(id);
    if (e == nullptr) return false;
    if (e->episodeCount > 1) {
        messageId = SERIES_REFUSED_STRING;
        return false;
    }
    if (e->tagged) return removeTaggedList();
    return setRemove(id, messageId);
}

bool PlayListDialog::setRemove(int id, int& messageId) {
    PlayListItemData* e = find(id);
    if (e == nullptr) return false;
    const bool tagged = e->tagged;
    if (!tagged && !confirmDeleteItem(id)) return false;
    if (e->beingRecorded) {
        if (!m_tunerManager.requestRecordStop(id, false)) {
            messageId = STOP_FAILED_STRING;
            // The question was answered for this deletion only: the next one is asked again.
            m_deleteConfirmed = false;
            return false;
        }
        m_pendingDeleteId = id;
        if (m_deleteTimer != nullptr) m_framework.killTimer(m_deleteTimer);
        m_deleteTimer = m_framework.setTimer(targetHandle(), DELETE_POLL_MS, DELETE_TIMER_ID);
        trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d stops before it is deleted\n", id));
        return true;
    }
    AutoMessagePrompt wait(m_framework, m_context, PLEASE_WAIT_STRING, AutoMessagePrompt::PLAIN_MESSAGE, &m_app);
    wait.setWidth(160);
    if (wait.create()) wait.init();
    m_framework.updateDisplay();
    const bool erased = m_dvrHelper.eraseRecording(unsigned(id));
    m_framework.updateDisplay();
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d %s\n", id, erased ? "erased" : "could not be erased"));
    if (!erased) messageId = ERASE_FAILED_STRING;
    else if (id == m_dvrHelper.getLastPlaybackId()) m_dvrHelper.setLastPlaybackId(-1, false);
    if (erased) {
        const int index = getListItemIndex(id);
        if (index >= 0) {
            bool last = false;
            if (tagged) {
                setSelectedIndex(index);
                last = index == listSize() - 1;
            }
            m_items.erase(m_items.begin() + index);
            diskSpaceBar()->updateCachedDiskStatistics();
            if (tagged) setSelectedAfterDelete(last);
        }
    }
    if (wait.isCreated()) wait.destroy();
    m_deleteConfirmed = false;
    return erased;
}

bool PlayListDialog::removeTaggedList() {
    updateArchiveFromTags();
    std::vector<int> tagged;
    bool anyProtected = false;
    for (const auto& e : m_items) {
        if (!e->tagged) continue;
        tagged.push_back(e->recordingId);
        anyProtected = anyProtected || !e->deletable;
    }
    if (!confirmDeleteTaggedItems(int(tagged.size()))) return false;
    // The PIN was asked only for the selected entry: one PIN covers every protected one tagged.
    const PlayListItemData* selected = find(getSelectedId());
    if (anyProtected && (selected == nullptr || selected->deletable)) {
        PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
        if (pin.doModal() != 1) {
            m_deleteConfirmed = false;
            return false;
        }
    }
    for (int id : tagged) {
        int messageId = -1;
        if (!setRemove(id, messageId)) {
            m_deleteConfirmed = false;
            return false;
        }
        // A recording in progress among them: the others are asked no more.
        m_deleteConfirmed = true;
    }
    m_deleteConfirmed = false;
    m_dvrHelper.getRecordingArchive().items.clear();
    return true;
}

void PlayListDialog::onDeleteTimer() {
    m_deleteTimer = nullptr;
    const PlayListItemData* e = find(m_pendingDeleteId);
    if (e == nullptr) {
        m_pendingDeleteId = 0;
        return;
    }
    if (e->beingRecorded) {
        if (m_tunerManager.isRecordingIdBeingRecorded(m_pendingDeleteId) && !m_tunerManager.isRecordingStopPending(m_pendingDeleteId)) {
            // The recorder refused the stop (the tuner manager said so): the recording goes on and
            // is kept; a later deletion asks again.
            trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d could not be stopped: kept\n", m_pendingDeleteId));
            m_pendingDeleteId = 0;
            m_deleteConfirmed = false;
            return;
        }
        m_deleteTimer = m_framework.setTimer(targetHandle(), DELETE_POLL_MS, DELETE_TIMER_ID);
        return;
    }
    int messageId = -1;
    m_deleteConfirmed = true;
    removeEntry(m_pendingDeleteId, messageId);
    m_deleteConfirmed = false;
    m_pendingDeleteId = 0;
    clearPage();
    refreshContents(false);
}

void PlayListDialog::exitToLive() {
    if (m_inSeriesView) {
        leaveSeriesView();
        return;
    }
    rememberSelection();
    const int tuner = m_tunerManager.getLastSelectedPrimaryVideoTunerId();
    if (tuner != -1) {
        const ServiceNavigationInfo* record = m_tunerManager.serviceNavigator(tuner);
        AnyAppTuner* appTuner = m_tunerManager.getTuner();
        if (record != nullptr && record->getRequestedService() >= 0)
            m_tunerManager.selectServiceForDisplay(record->getRequestedService(), true, true, appTuner != nullptr ? appTuner->getCurrentView() : nullptr,
                                                   nullptr);
    }
    setDialogResult(RESULT_LIVE);
    m_app.notifyExitedGuide();
    endDialog(RESULT_LIVE);
}

bool PlayListDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    rememberSelection();
    setDialogResult(RESULT_PLAYBACK);
    m_app.notifyExitedGuide();
    endDialog(RESULT_PLAYBACK);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool PlayListDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 534: return onPlayKey();
        case 526: return onSelectKey();
        case 531: onYellowKey(); return true;
        case 530: editEvent(); return true;
        case 532: sortEvents(); return true;
        case 581:
        case 557:
        case 561:
        case 620:
        case 528: exitToLive(); return true;
        case 560:
        case 588:
        case 543:
        case 552: return exitAndRelayKeypress(key);
        default: break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this) {
        if (message.id() == DELETE_TIMER_ID) {
            onDeleteTimer();
            return true;
        }
        if (message.id() == FIRST_BUILD_TIMER_ID) {
            onFirstBuildTimer();
            return true;
        }
    }
    return SVGFullScreenListDialog::handleMessage(message);
}
