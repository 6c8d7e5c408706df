/*
 * Lets the viewer settle clashing recordings, swapping a booking for another broadcast of the same
 * programme. init() fills m_alternatives from the base's conflict list; the red key lends both
 * lists to the alternatives dialog, and the choice comes back as flags on their items.
 * onExitApplying() turns those flags into cancels and bookings, then counts again what runs at
 * once and either ends the dialog or keeps it open. The items hold plain pointers to reminders
 * owned by the conflict list, so an entry must not leave that list while m_alternatives still
 * refers to it.
 */
#include "app/freeviewplayback/FreeviewPlaybackConflictManagerTimelineDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/SVGHelpBar.h"
#include "app/UIDvrEventActions.h"
#include "booking_system/BookingInfo.h"
#include "booking_system/BookingSystem.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackconflictmanagertimelinedialog", false);

}  // namespace

FreeviewPlaybackConflictManagerTimelineDialog::FreeviewPlaybackConflictManagerTimelineDialog(UIFramework& framework, SVGContext& context,
                                                                                             DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                                                                             UserPreferences& preferences,
                                                                                             IVRAReminder& newReminder)
    : ConflictManagerTimelineDialog(framework, context, app, helper, tuners, preferences, newReminder),
      m_ui(framework),
      m_svgContext(context),
      m_userPreferences(preferences) {}

// The items point at reminders held by the base's conflict list, so they are dropped while the
// base is still whole.
FreeviewPlaybackConflictManagerTimelineDialog::~FreeviewPlaybackConflictManagerTimelineDialog() { m_alternatives.clear(); }

void FreeviewPlaybackConflictManagerTimelineDialog::init() {
    // The base goes first: collectAlternatives() reads the conflict list, and the help bar pane is
    // added to what the base has set up.
    ConflictManagerTimelineDialog::init();
    if (SVGHelpBar* help = getHelpBar()) {
        help->setPane(3, RED_IMAGE, ALTERNATIVES_STRING, 1);
        help->update();
    }
    collectAlternatives();
}

// Looks the reminder's event up in the schedule. The event may be used only when the answer is
// true: an id of 0 names no event, and a lookup can also succeed with an event that is not valid.
bool FreeviewPlaybackConflictManagerTimelineDialog::ownEvent(const IVRAReminder& reminder, ServiceEvent& event) {
    return control() != nullptr && reminder.m_eventId != 0 && control()->querySchedule(reminder.m_eventId, reminder.m_serviceHandle, event) &&
           event.valid();
}

// The other broadcasts of each conflicting programme, once, in the list's order; those that have
// ended are left out, and a programme recording now offers none.
void FreeviewPlaybackConflictManagerTimelineDialog::collectAlternatives() {
    // Cleared before the checks below, so that without event actions or a control the list is
    // empty and red shows its message, not old items.
    m_alternatives.clear();
    UIDvrEventActions* actions = dvrHelper().getDvrEventActions();
    if (actions == nullptr || control() == nullptr) return;
    int n = 0;
    for (const ConflictListItem& entry : conflictList()) {
        const DateTime now = control()->getCurrentDateTime();
        ServiceEvent own;
        if (!ownEvent(*entry.reminder, own) || actions->isBeingRecorded(entry.reminder->m_serviceHandle, own)) continue;
        UIDvrEventActions::ArrayOfAlternative found;
        actions->getAlternatives(own, found);
        for (const UIDvrEventActions::Alternative& alternative : found) {
            // A broadcast already under way is still offered; one whose end equals the present
            // time is not, because now must be strictly before the end.
            if (!(now < alternative.end)) continue;
            std::unique_ptr<FreeviewPlayback::AlternativesListItemData> item(new FreeviewPlayback::AlternativesListItemData);
            // Looked up before the id is given, so a broadcast missing from the schedule leaves no
            // gap in the ids; the unfinished item is freed by its unique_ptr.
            if (!control()->querySchedule(int(alternative.eventId), alternative.serviceHandle, item->event)) continue;
            // The ids run on across the bookings: two bookings with 2 and 3 alternatives get 0 to
            // 1 and 2 to 4.
            item->id = n++;
            item->serviceHandle = alternative.serviceHandle;
            item->reminder = entry.reminder.get();
            m_alternatives.push_back(std::move(item));
        }
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%d alternatives of %d bookings\n", n, int(conflictList().size())));
}

// The dialog's result is only traced; nothing is booked here. The marks stay on the items until
// onExitApplying() reads them. The title bar and the reminders are drawn again on both paths, and
// the key counts as handled.
bool FreeviewPlaybackConflictManagerTimelineDialog::onAlternatives() {
    if (m_alternatives.empty()) {
        AutoMessagePrompt prompt(m_ui, m_svgContext, NO_ALTERNATIVES_STRING, AutoMessagePrompt::TIMED_MESSAGE, &application());
        prompt.setTimeout(2);
        prompt.doModal();
    } else {
        FreeviewPlayback::AlternativesDialog dialog(m_ui, m_svgContext, application(), dvrHelper(), tunerManager(), m_userPreferences,
                                                    conflictList(), m_alternatives, *this);
        const int result = dialog.doModal();
        trace_output(&s_tracer, 3, 1, 0, trace_string("alternatives closed with %d\n", result));
    }
    updateTimelineTitleBar();
    displayReminders();
    return true;
}

// Works from the reminder's id, so it also reaches bookings whose event is no longer in the
// schedule. False when there is no booking system or when no visible booking holds the id.
bool FreeviewPlaybackConflictManagerTimelineDialog::cancelBooking(const IVRAReminder& reminder) {
    BookingSystem* bookings = control() != nullptr ? control()->bookingSystem() : nullptr;
    if (bookings == nullptr) return false;
    ArrayOfBookingInfo infos;
    bookings->getVisibleBookingInfo(infos, false);
    bool result = false;
    for (const BookingInfo& info : infos) {
        if (std::find(info.reminderIds.begin(), info.reminderIds.end(), reminder.m_reminderId) == info.reminderIds.end()) continue;
        result = bookings->cancelByCrid(info.crid.charArray(), true);
    }
    return result;
}

// Three steps in a fixed order: apply each entry's choice, count what then runs at once, and close
// or stay. The count must come after the cancels and bookings, or it would show the conflict the
// viewer has just resolved.
bool FreeviewPlaybackConflictManagerTimelineDialog::onExitApplying() {
    UIDvrEventActions* actions = dvrHelper().getDvrEventActions();
    if (reminders() != nullptr) reminders()->save();
    ArrayOfConflictListItem& entries = conflictList();
    // The new booking, when listed, is the last entry: of three entries it is index 2. The empty
    // check also guards entries.back() further down.
    const bool newListed = newBookingListed() && !entries.empty();
    for (size_t i = 0; i < entries.size() && actions != nullptr; ++i) {
        ConflictListItem& entry = entries[i];
        const IVRAReminder& reminder = *entry.reminder;
        const bool isNew = newListed && i + 1 == entries.size();
        if (entry.useAlternative) {
            const FreeviewPlayback::AlternativesListItemData* marked = nullptr;
            for (const auto& item : m_alternatives) {
                // Matched by reminder id and not by pointer; the first marked item of the booking
                // wins.
                if (item->marked && item->reminder != nullptr && item->reminder->m_reminderId == reminder.m_reminderId) {
                    marked = item.get();
                    break;
                }
            }
            // An entry set to use an alternative but without a marked one is left as it is,
            // neither cancelled nor replaced.
            if (marked == nullptr) continue;
            ServiceEvent own;
            // The new booking is not made yet: its alternative is booked in its place.
            const bool booked = isNew || (ownEvent(reminder, own) && actions->isScheduled(reminder.m_serviceHandle, own));
            // This also covers a second exit after the dialog stayed: a booking replaced the first
            // time is no longer scheduled and is passed over.
            if (!booked) continue;
            // The old booking goes before its replacement is made. DvrEventActions cancels by
            // programme CRID, which both broadcasts can share, so the other order could take out
            // the new booking as well.
            if (!isNew) actions->cancelOnce(reminder.m_serviceHandle, own);
            const bool done = actions->bookOnce(marked->serviceHandle, marked->event, false, true);
            trace_output(&s_tracer, 3, 1, 0, trace_string("booking %d replaced by event %u on 0x%x: %s\n", reminder.m_reminderId, marked->event.id(),
                                                          unsigned(marked->serviceHandle), done ? "booked" : "not booked"));
        } else if (!entry.record && !isNew) {
            ServiceEvent own;
            // Each test guards the next: own is filled only if ownEvent() succeeds. When any of
            // them fails, the booking is sought by its reminder id instead.
            const bool cancelled = ownEvent(reminder, own) && actions->isScheduled(reminder.m_serviceHandle, own) &&
                                   actions->cancelOnce(reminder.m_serviceHandle, own);
            if (!cancelled) cancelBooking(reminder);
            trace_output(&s_tracer, 3, 1, 0, trace_string("booking %d cancelled\n", reminder.m_reminderId));
        }
    }
    // What runs at once now: with the new booking when it is kept (it is not booked yet, so the
    // bookings alone would not show its conflict), else from the first booking kept.
    IVRAReminderManager* manager = nullptr;
    if (control() != nullptr) control()->reminderManager(manager);
    const bool newKept = newListed && entries.back().record;
    const IVRAReminder* reference = newKept ? &newReminder() : nullptr;
    for (size_t i = 0; reference == nullptr && i < entries.size(); ++i) {
        if (entries[i].record) reference = entries[i].reminder.get();
    }
    // With nothing kept, or without a reminder manager, both counts stay 0.
    int most = 0, conflicts = 0;
    if (reference != nullptr && manager != nullptr) {
        most = manager->queryMaxConcurrentReminders(*reference, true, 0, false);
        // A reminder that doubles up on an existing one would be counted twice for the same
        // recording, so a count of 3 becomes 2.
        if (manager->doublesUpOnExistingReminder(*reference)) --most;
        conflicts = manager->queryConflicts(*reference);
    }
    setConflictCounts(most, conflicts);
    if (isConflict()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("still %d at once: warned\n", most));
        AutoMessagePrompt prompt(m_ui, m_svgContext, STILL_CONFLICTS_STRING, AutoMessagePrompt::TIMED_MESSAGE, &application());
        prompt.setTimeout(1);
        prompt.doModal();
        trace_output(&s_tracer, 3, 1, 0, trace_string("the dialog stays\n"));
        // m_alternatives is kept here with its marks, so the viewer can go on from the same
        // choices.
        return false;
    }
    m_alternatives.clear();
    trace_output(&s_tracer, 3, 1, 0, trace_string("closes: the new booking %s\n", newKept ? "kept" : "not made"));
    endWith(newKept);
    return true;
}

// The key is handled here whether or not the dialog closes. When conflicts keep the dialog open,
// the power key goes no further.
bool FreeviewPlaybackConflictManagerTimelineDialog::onStandby(const UIKeyPressMessage& key) {
    if (!onExitApplying()) return true;
    // A new message is needed because this one ends with the dialog; put at the front, it is the
    // next one to be taken.
    m_ui.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool FreeviewPlaybackConflictManagerTimelineDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case KEY_RED: return onAlternatives();
        case KEY_SELECT:
        case KEY_MENU:
        case KEY_PREVIOUS:
        case KEY_CANCEL:
        case KEY_EXIT:
        case KEY_PORTAL:
            // The result is not needed: even when the dialog stays, the key is used up and must
            // not reach the base.
            onExitApplying();
            return true;
        case KEY_POWER: return onStandby(key);
        default: break;
        }
    }
    return ConflictManagerTimelineDialog::handleMessage(message);
}
