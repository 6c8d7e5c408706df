#include "app/freeviewplayback/FreeviewPlaybackAlternativesDialog.h"

#include "app/DemoApp.h"
#include "app/DiskSpaceBar.h"
#include "app/DvrHelper.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/UIDvrEventActions.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackalternativesdialog", false);

}  // namespace

bool markAlternative(size_t index, ArrayOfAlternativesListItemDataPtr& alternatives, ArrayOfConflictListItem& conflicts) {
    if (index >= alternatives.size() || alternatives[index]->reminder == nullptr) return false;
    AlternativesListItemData& chosen = *alternatives[index];
    const int booking = chosen.reminder->m_reminderId;
    ConflictListItem* conflict = nullptr;
    for (ConflictListItem& c : conflicts) {
        if (c.reminder != nullptr && c.reminder->m_reminderId == booking) conflict = &c;
    }
    if (conflict == nullptr) return false;
    chosen.marked = !chosen.marked;
    bool moved = false;
    for (size_t i = 0; i < alternatives.size(); ++i) {
        AlternativesListItemData& other = *alternatives[i];
        if (i == index || other.reminder == nullptr || other.reminder->m_reminderId != booking || !other.marked || !chosen.marked) continue;
        other.marked = false;
        moved = true;
    }
    if (!moved) {
        conflict->record = !conflict->record;
        conflict->useAlternative = chosen.marked;
    }
    return true;
}

AlternativesDialog::AlternativesDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                       UserPreferences& preferences, ArrayOfConflictListItem& conflicts,
                                       ArrayOfAlternativesListItemDataPtr& alternatives, ConflictManagerTimelineDialog& conflictDialog)
    : HalfScreenListDialog(framework, context, app, helper, tuners, preferences, true),
      m_dvrHelper(helper),
      m_tunerManager(tuners),
      m_conflicts(conflicts),
      m_alternatives(alternatives),
      m_conflictDialog(conflictDialog) {
    setNormalSVGName(NORMAL_LAYOUT);
    setSynopsisSVGName(SYNOPSIS_LAYOUT);
    setPlainRowTexts(true);
}

AlternativesDialog::~AlternativesDialog() {
    if (isCreated()) destroy();
}

const AlternativesListItemData* AlternativesDialog::item(int id) const {
    return id >= 0 && id < int(m_alternatives.size()) ? m_alternatives[size_t(id)].get() : nullptr;
}

bool AlternativesDialog::isSynopsisVisible() const {
    return const_cast<AlternativesDialog*>(this)->getPreferences().getSynopsisFlag(SYNOPSIS_FLAG) != 0;
}

bool AlternativesDialog::bookedFlagShown(int id) const {
    const AlternativesListItemData* entry = item(id);
    return entry != nullptr && entry->marked;
}

// A marked broadcast shows its booked icon instead.
bool AlternativesDialog::entryIsBeingRecorded(int id) const {
    const AlternativesListItemData* entry = item(id);
    UIDvrEventActions* actions = m_dvrHelper.getDvrEventActions();
    return entry != nullptr && !entry->marked && actions != nullptr && actions->isBeingRecorded(entry->serviceHandle, entry->event);
}

int AlternativesDialog::getRecordingIdFromId(int id) const {
    const AlternativesListItemData* entry = item(id);
    int reminderId = -1;
    if (entry == nullptr || !m_dvrHelper.isEventAlreadyScheduled(entry->serviceHandle, int(entry->event.id()), reminderId)) return 0;
    const int tuner = m_tunerManager.getTunerFromReminderId(reminderId);
    const TunerStatus* status = tuner >= 0 ? m_tunerManager.tunerStatus(tuner) : nullptr;
    return status != nullptr ? status->getRecordingId(reminderId) : 0;
}

void AlternativesDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    help->clear();
    help->setPane(0, RECORD_IMAGE, RECORD_STRING, 1);
    help->setPane(1, OK_IMAGE, SAVE_STRING, 1);
    help->update();
}

void AlternativesDialog::init() {
    HalfScreenListDialog::init();
    setTitle(TITLE_STRING);
    updateHelp();
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
    setDialogResult(1);
    trace_output(&s_tracer, 3, 1, 0, trace_string("opens: %d alternatives%s\n", listSize(), isSynopsisVisible() ? ", synopsis" : ""));
}

void AlternativesDialog::redrawDialog() {
    setSVGName(isSynopsisVisible() ? getSynopsisSVGName() : getNormalSVGName());
    HalfScreenListDialog::redrawDialog();
    setTitle(TITLE_STRING);
    updateHelp();
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
}

bool AlternativesDialog::onInfoKey(const UIKeyPressMessage&) {
    getPreferences().setSynopsisFlag(SYNOPSIS_FLAG, isSynopsisVisible() ? 0 : 1);
    redrawDialog();
    trace_output(&s_tracer, 3, 1, 0, trace_string("synopsis %s, %d rows a page\n", isSynopsisVisible() ? "shown" : "hidden", pageSize()));
    return true;
}

void AlternativesDialog::onRefreshContents(bool fromBase, bool) {
    if (!fromBase) return;
    clearPage();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    IVRAReminderManager* reminders = nullptr;
    if (control != nullptr) control->reminderManager(reminders);
    if (reminders != nullptr) {
        for (int row = 0; row < pageSize() && pageTopIndex() + row < listSize(); ++row) {
            const int index = pageTopIndex() + row;
            const ServiceEvent& event = m_alternatives[size_t(index)]->event;
            const DateTime local = control->localDateTime(event.startTime(), nullptr);
            setListItemData(row, index, true, event.name(), constructTimesString(local, int(event.endTime().cTime32()) - int(event.startTime().cTime32())), false);
        }
    }
    updateBookedIndicators();
}

bool AlternativesDialog::getSynopsis(int id, UString& title, UString& text) const {
    const AlternativesListItemData* entry = item(id);
    if (entry == nullptr) return false;
    DemoServiceList& services = m_app.serviceList();
    const int index = services.findHandle(entry->serviceHandle);
    title = UString("[");
    if (index >= 0) title.append(services.name(index).charArray());
    title.append("]  ");
    title.append(entry->event.name().charArray());
    text = entry->event.description();
    return true;
}

void AlternativesDialog::refreshSpaceUsage() {
    diskSpaceBar()->setIndex(DiskSpaceBar::HIGHLIGHT_TIMER, getSelectedId());
    diskSpaceBar()->refresh(false);
}

bool AlternativesDialog::onRecordKey() {
    const int id = getSelectedId();
    if (!isValidId(id) || item(id) == nullptr) return true;
    const bool changed = markAlternative(size_t(id), m_alternatives, m_conflicts);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("record on alternative %d: %s (booking %d)\n", id, !changed ? "no booking of it" : item(id)->marked ? "marked" : "unmarked",
                              item(id)->reminder != nullptr ? item(id)->reminder->m_reminderId : -1));
    m_conflictDialog.updateTimelineTitleBar();
    refreshContents(false);
    return true;
}

bool AlternativesDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case KEY_SELECT:
            endDialog(0);
            return true;
        case KEY_RECORD: return onRecordKey();
        default: break;
        }
    }
    return HalfScreenListDialog::handleMessage(message);
}

}  // namespace FreeviewPlayback
