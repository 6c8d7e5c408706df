/*
 * Keeps the booking system's reminders and the receiver's recordings in step. Once the drive is
 * ready, a glue object joins the booking side to this helper, and bookings then become reminders
 * in the reminder manager, where the lower priority number wins. A recording that fails is retried
 * later or its booking given up, and one that ends may be erased or followed by an instant
 * recording. Two pieces of state link a stop request to the later end message: the set of pending
 * deletions and the id of the recording to restart after. The record and stop keys go through the
 * event actions, so that the booking side learns of what they change.
 */
#include "app/freeviewplayback/FreeviewPlaybackDvrHelper.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/AnyInstantRecordDialog.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/servicelistviews/AlwaysAuthoriseMethod.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "ivra/StartupLog.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <algorithm>

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackdvrhelper", false);

// Start value of the search in submitLateStartReminder. A queued reminder must have a number below
// 999 to replace it; if none has, the first in the queue is taken.
const int LATE_START_NO_PRIORITY = 999;

}  // namespace

// The booking side is held by reference and is still called in the destructor, so it must outlive
// this helper.
FPDvrHelper::FPDvrHelper(AnyDvrHelperApp& app, UserPreferences& preferences, DemoServiceList& services, AnyBookingSide& side)
    : DvrHelper(app, preferences, services), m_side(side) {}

// The glue stops calling this helper first (a booking pass waiting for the UI thread, which may
// be this one, gives up), then the booking system lets go of the glue once no pass of it runs.
FPDvrHelper::~FPDvrHelper() {
    // Null when no start attempt got as far as making the glue. A glue left from a refused start
    // is released here as well.
    if (m_glue != nullptr) {
        m_glue->close();
        m_side.releaseGlue(*m_glue);
    }
    // The glue holds a reference to this helper and lambdas that capture it, so it goes before the
    // other members and the base are torn down.
    m_glue.reset();
}

// ---------------------------------------------------------------------------------------------
// Start

void FPDvrHelper::onDvrModuleChecked(int status) {
    // Any other status, and a start that was refused, falls through to the timer below.
    if (status == AnyDvrModule::STATUS_READY && startBookingSystem()) return;
    // A drive that comes up later starts the booking system then.
    if (!m_started && m_side.hasProfile()) helperApp().startHelperTimer(BOOKING_START_TIMER, BOOKING_START_POLL_MS);
}

// True means the timer was this helper's own, whether or not the start worked. The timer is set
// again after each failed try as long as there is a profile, which makes it a poll that ends with
// the first success.
bool FPDvrHelper::onTimer(int id) {
    if (id != BOOKING_START_TIMER) return DvrHelper::onTimer(id);
    if (!startBookingSystem() && m_side.hasProfile()) helperApp().startHelperTimer(BOOKING_START_TIMER, BOOKING_START_POLL_MS);
    return true;
}

// May be called any number of times: once started it answers true and does nothing more. False
// means not yet, and the callers then try again by timer.
bool FPDvrHelper::startBookingSystem() {
    if (m_started) return true;
    if (module() == nullptr || module()->getDvrModuleStatus() != AnyDvrModule::STATUS_READY) return false;
    if (!m_side.hasProfile()) return false;
    // The glue is made once and kept when the booking side refuses to start, so a later try hands
    // over the same object.
    if (m_glue == nullptr) {
        m_glue.reset(new BookingSystemUIGlue([this] { return m_side.commandThread(); }, [this] { return m_side.onUIThread(); }, *this, m_side));
    }
    if (!m_side.startBookingSystem(*m_glue)) return false;
    // Set after the booking side has accepted, so a refused start leaves the way open for the next
    // try.
    m_started = true;
    // The clean-up asks the booking side for the bookings of each event reminder, so the booking
    // system has to be running by now. It comes before polling is switched on, so that orphans are
    // dealt with first.
    deleteAnyOrphanedReminders();
    if (reminders() != nullptr) reminders()->activatePolling(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("the booking system runs with the application's glue\n"));
    StartupLog::note("app/freeviewplayback", "the application's DVR helper (FreeviewPlayback::FPDvrHelper) and its UI glue started the booking system");
    ZIDAD_DebugPrintf("freeview_playback: the booking system runs\n");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scheduling

int FPDvrHelper::scheduleReminder(int priority, IVRAReminder& reminder, int& id, bool save) {
    // The answer is 1 when the reminder was added, 0 when it is too long or doubles up on another,
    // and -1 when there is no manager, when a time booking is over and there is no room, or when
    // the manager refuses it. The id is written for 1 alone.
    IVRAReminderManager* manager = reminders();
    if (manager == nullptr) return -1;
    reminder.m_bookingPriority = priority;
    DateTime now = currentTime();
    DateTime limit = now;
    // Priority 0 gets no grace. For the others, with 2 minutes of early start at 12:00, the limit
    // is 11:58: a time booking that ended at 11:57 can be refused below, one that ended at 11:59
    // is not.
    if (priority != 0) limit.decrement(static_cast<unsigned>(startEarlyMinutes()) * 60);
    TunerManager* tunerManager = tuners();
    const bool noRoom = tunerManager != nullptr && (!tunerManager->canMakeRecording(0) ||
                                                    (tunerManager->getNumberOfTuners() >= 2 && !tunerManager->canMakeRecording(1)));
    if (noRoom && reminder.m_ignoreEventTracking && reminder.m_endTime < limit) return -1;
    // Done before the length check, so that a running time booking is measured from now: 25 hours
    // that began 2 hours ago count as 23 and pass.
    if (reminder.m_ignoreEventTracking && reminder.m_startTime < now) reminder.m_startTime = now;
    // A length of exactly one day is refused too. The sum is made in seconds on the start side, so
    // an end before the start does not wrap round.
    if (reminder.m_endTime.cTime32() >= reminder.m_startTime.cTime32() + IVRAReminder::DAY_SECONDS) return 0;
    if (doublesUpOnExistingReminder(reminder)) {
        runPrompt(DvrPrompt(DOUBLES_UP_STRING, DvrPrompt::OK));
        return 0;
    }
    // The new reminder is passed in because the manager does not hold it yet; the call with null
    // further down works without it.
    recalculateGuardPeriods(&reminder);
    // The clock is read again because a guard period may have moved the start and time has gone
    // by. Unlike the clamp above, this one also holds for reminders that follow an event.
    now = currentTime();
    if (reminder.m_startTime < now) reminder.m_startTime = now;
    int result = -1;
    if (manager->add(reminder)) {
        // The manager gives the reminder its id while adding it, so it can't be read earlier.
        id = reminder.m_reminderId;
        if (save) manager->save();
        result = 1;
    }
    recalculateGuardPeriods(nullptr);
    showTimerIcon();
    trace_output(&s_tracer, 3, 1, 0, trace_string("booking reminder (priority %d) on service 0x%x: %d, id %d\n", priority, reminder.m_serviceHandle,
                                                  result, result == 1 ? id : -1));
    return result;
}

// Looks in the schedule first and falls back on the present and following events of the service.
// The event may have been written to even when the answer is false, so use it after true alone.
bool FPDvrHelper::eventOfReminder(const IVRAReminder& reminder, ServiceEvent& event) {
    if (m_side.scheduledEvent(reminder.m_serviceHandle, reminder.m_eventId, event) && event.valid()) return true;
    ServiceEvent present, following;
    if (!m_side.nowNext(reminder.m_serviceHandle, present, following)) return false;
    if (present.valid() && static_cast<int>(present.id()) == reminder.m_eventId) {
        event = present;
        return true;
    }
    if (following.valid() && static_cast<int>(following.id()) == reminder.m_eventId) {
        event = following;
        return true;
    }
    return false;
}

int FPDvrHelper::scheduleBookingReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) {
    IVRAReminderManager* manager = reminders();
    if (manager == nullptr) return -1;
    reminder.m_bookingFlags |= FLAG_DELETABLE;
    // The old access bits are cleared first, so that a reminder passed in again never carries both
    // values.
    reminder.m_bookingFlags = (reminder.m_bookingFlags & ~FLAG_ACCESS_MASK) | (reminder.m_bookingByte2 ? FLAG_ACCESS_PIN : FLAG_ACCESS_FREE);
    if (reminderId != -1) {
        IVRAReminder existing;
        // An existing reminder is changed in place if its number is equal or higher: stored 2 and
        // new 1 is an edit, stored 1 and new 2 goes on to be booked as a new reminder. The edit
        // skips the event lookup and all the checks of scheduleReminder.
        if (manager->getReminderByUniqueId(reminderId, existing) && existing.m_bookingPriority >= priority) {
            reminder.m_bookingPriority = priority;
            if (manager->edit(reminderId, reminder)) {
                id = reminderId;
                if (save) manager->save();
                showTimerIcon();
                return 1;
            }
        }
    }
    // For a reminder that follows an event, the name, description and times come from the
    // broadcast data and replace the caller's. A time booking has no event to look up and keeps
    // its own.
    if (!reminder.m_ignoreEventTracking) {
        ServiceEvent event;
        if (!eventOfReminder(reminder, event)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("booking reminder: event %d of service 0x%x not found\n", reminder.m_eventId,
                                                          reminder.m_serviceHandle));
            return -1;
        }
        reminder.m_eventName = event.name();
        reminder.m_eventDescription = event.description();
        reminder.m_startTime = event.startTime();
        reminder.m_endTime = event.endTime();
        // The broadcast's own times are kept apart because scheduleReminder may move the start: an
        // event of 20:00 booked at 20:10 starts recording at 20:10 but still has 20:00 here.
        reminder.m_scheduledStart = event.startTime();
        reminder.m_scheduledEnd = event.endTime();
    }
    return scheduleReminder(priority, reminder, id, save);
}

// The answer tells whether the changes were saved, not whether a retry will follow; with nothing
// to save it is true.
bool FPDvrHelper::retryRecording(const IVRAReminder& reminder) {
    IVRAReminderManager* manager = reminders();
    if (manager == nullptr) return true;
    bool changed = false;
    bool giveUp = false;
    AnyInstantRecordDialog* dialog = runningInstantRecordDialog();
    // An instant recording is not retried while its dialog is open: the dialog is told, and the
    // reminder is given up.
    if (dialog != nullptr && dialog->matchesCurrentRecording(reminder)) {
        dialog->onRecordingFailed();
        giveUp = true;
    } else {
        IVRAReminder later = reminder;
        // Works on a copy, so the caller's reminder keeps its start. With the start moved to the
        // end or past it, nothing is left to record and the reminder is given up.
        later.m_startTime.increment(RETRY_SECONDS);
        later.m_state = IVRAReminder::PENDING;
        if (later.m_startTime < later.m_endTime) {
            if (later.m_ignoreEventTracking) {
                changed = manager->edit(reminder.m_reminderId, later);
            } else {
                // Event reminders wait in the queue that submitLateStartReminder empties. The
                // manager's list is not touched here, so there is nothing to save.
                queueReminderForLateStart(later);
            }
        } else {
            giveUp = true;
        }
    }
    if (giveUp) {
        if (reminder.m_ignoreEventTracking) {
            // The manager removes by position, not by id, and the position is negative for an
            // unknown id.
            const int index = manager->queryIndexFromId(reminder.m_reminderId);
            changed = index >= 0 && manager->remove(index);
        } else {
            // An event reminder belongs to a booking, so the booking is cancelled rather than the
            // reminder removed behind the booking system's back.
            cancelBookingOf(reminder);
        }
    }
    const bool saved = !changed || manager->save();
    helperApp().setLed(AnyDvrHelperApp::LED_TIMERS, manager->queryTotal() > 0);
    return saved;
}

// The event actions cancel by event, so the event must still be found; once it has left both the
// schedule and the present and following events, the booking stays.
void FPDvrHelper::cancelBookingOf(const IVRAReminder& reminder) {
    UIDvrEventActions* actions = getDvrEventActions();
    ServiceEvent event;
    if (actions == nullptr || !eventOfReminder(reminder, event)) return;
    const bool cancelled = actions->cancelOnce(reminder.m_serviceHandle, event);
    trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d given up: booking %s\n", reminder.m_reminderId, cancelled ? "cancelled" : "kept"));
}

void FPDvrHelper::deleteAnyOrphanedReminders() {
    IVRAReminderManager* manager = reminders();
    if (manager == nullptr || !m_side.hasProfile()) return;
    // The index moves on only when nothing was removed, since a removal brings the next reminder
    // to the same position. Reminders with event id 0 are passed over.
    for (int index = 0; index < manager->queryTotal();) {
        IVRAReminder reminder;
        if (manager->getReminderByIndex(index, reminder) && reminder.m_eventId != 0) {
            ArrayOfBookingQueryResult results;
            if ((!m_side.bookingsOfReminder(reminder.m_reminderId, results) || results.empty()) && manager->remove(index)) {
                trace_output(&s_tracer, 3, 1, 0, trace_string("orphaned reminder %d removed\n", reminder.m_reminderId));
                continue;
            }
        }
        ++index;
    }
}

// ---------------------------------------------------------------------------------------------
// Reminders and recordings

void FPDvrHelper::onReminderMessageStarted(const IVRAReminder& reminder) {
    const bool profile = m_side.hasProfile();
    // Priorities 0 and 1 are never dropped for a late start. For the rest, one firm booking among
    // the results is enough to let the recording go ahead.
    if (profile && reminder.m_bookingPriority >= 2) {
        ArrayOfBookingQueryResult results;
        const bool found = m_side.bookingsOfReminder(reminder.m_reminderId, results) && !results.empty();
        const bool anyShown = std::any_of(results.begin(), results.end(), [](const BookingQueryResult& r) { return r.firm; });
        if (found && !anyShown) {
            // The broadcast of the greatest allowed miss; with no miss allowed at all, the first
            // (not the clock's origin, which would count every broadcast as missed).
            int missed = -1;
            DateTime start(0);
            for (const BookingQueryResult& r : results) {
                if (r.maxMissedDurationSecs > missed) {
                    missed = r.maxMissedDurationSecs;
                    start = r.broadcastStart;
                }
            }
            // With a start of 20:00 and 300 seconds allowed, a reminder is still recorded at
            // 20:05:00 and removed from 20:05:01. The max keeps a negative value from becoming a
            // huge unsigned one.
            if (start.cTime32() + static_cast<unsigned>(std::max(missed, 0)) < currentTime().cTime32()) {
                trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d (priority %d) started too late: removed\n", reminder.m_reminderId,
                                                              reminder.m_bookingPriority));
                // Returns before the base class is called, so no recording is begun for a reminder
                // that has just been removed.
                removeReminder(reminder.m_reminderId);
                save();
                return;
            }
        }
    }
    UString provider;
    if (profile && m_side.serviceProvider(reminder.m_serviceHandle, provider)) m_side.setServiceProvider(provider, reminder.m_reminderId);
    // The console tells which booked reminders the application records.
    ArrayOfBookingQueryResult results;
    if (profile && m_side.bookingsOfReminder(reminder.m_reminderId, results) && !results.empty())
        ZIDAD_DebugPrintf("freeview_playback: booked reminder %d: recorded by the application\n", reminder.m_reminderId);
    DvrHelper::onReminderMessageStarted(reminder);
}

// The reminder passed in plays no part: the choice is made from the queue alone. Equal priorities
// go in queue order, so 3, 1, 1 gives the second entry.
bool FPDvrHelper::submitLateStartReminder(const IVRAReminder&, bool& changed) {
    std::vector<IVRAReminder>& queue = lateStartQueue();
    if (queue.empty()) return false;
    size_t best = 0;
    int bestPriority = LATE_START_NO_PRIORITY;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].m_bookingPriority < bestPriority) {
            bestPriority = queue[i].m_bookingPriority;
            best = i;
        }
    }
    IVRAReminder chosen = queue[best];
    chosen.m_state = IVRAReminder::PENDING;
    // Taken out before the reminder is patched, so an entry whose patch fails is not tried again
    // from this queue.
    queue.erase(queue.begin() + static_cast<long>(best));
    if (patchReminder(chosen.m_reminderId, chosen) == -1) return false;
    changed = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("late start: reminder %d (priority %d)\n", chosen.m_reminderId, chosen.m_bookingPriority));
    return true;
}

void FPDvrHelper::onDvrMessageRecordingEnded(int recordingId, const IVRAReminder& reminder, bool isTimeshift) {
    DvrHelper::onDvrMessageRecordingEnded(recordingId, reminder, isTimeshift);
    // Id 0 stands for no restart. It is cleared before the new recording starts, so that one stop
    // leads to one restart, and -1 picks the service being watched at that moment.
    if (m_restartAfterRecording != 0 && m_restartAfterRecording == recordingId) {
        m_restartAfterRecording = 0;
        startInstantRecording(-1);
    }
    bool erase = false;
    if (reminder.m_bookingByte2 && m_side.hasProfile()) {
        ArrayOfBookingQueryResult results;
        if (m_side.bookingsOfRecording(recordingId, results) && !results.empty() &&
            std::none_of(results.begin(), results.end(), [](const BookingQueryResult& r) { return r.firm; })) {
            int missed = 0;
            for (const BookingQueryResult& r : results) missed = std::max(missed, r.maxMissedDurationSecs);
            // A broadcast of 3600 seconds with 300 allowed to be missed needs 3300: a recording of
            // 3200 is erased, one of 3300 stays. The durations are the first result's, the
            // allowance is the largest of all results.
            erase = results.front().durationSecs < static_cast<int>(results.front().broadcastDuration) - missed;
        }
    }
    // A recording the booking system deleted while it ran goes now, whatever its booking: the
    // booking side already counts it gone.
    if (m_pendingDeletions.erase(recordingId) != 0) erase = true;
    if (!erase) return;
    const bool erased = eraseRecording(static_cast<unsigned>(recordingId));
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d erased as it ended: %s\n", recordingId, erased ? "yes" : "failed"));
    ZIDAD_DebugPrintf("freeview_playback: booked recording %d: %s once it ended\n", recordingId, erased ? "erased" : "not erased");
}

// A reminder id of -1 and a recording id of 0 mean there is none. With stopRecording set, true
// says that the stop was accepted; the erasing follows in onDvrMessageRecordingEnded.
bool FPDvrHelper::deleteRecording(int reminderId, int recordingId, bool stopRecording) {
    if (reminderId != -1) removeReminder(reminderId);
    if (recordingId == 0) return true;
    if (!stopRecording) return eraseRecording(static_cast<unsigned>(recordingId));
    // Noted before the stop is asked for, so the end message finds it however soon it comes. A
    // refused stop takes the note back, or the recording would be erased when it ended by itself.
    m_pendingDeletions.insert(recordingId);
    const bool asked = requests() != nullptr && requests()->requestRecordStop(recordingId, false);
    if (!asked) m_pendingDeletions.erase(recordingId);
    trace_output(&s_tracer, 3, 1, 0, trace_string("deleted recording %d: %s\n", recordingId, asked ? "stopping" : "stop refused"));
    return asked;
}

unsigned FPDvrHelper::estimateSpaceRequiredToComplete(const IVRAReminder& reminder) {
    return reminder.m_bookingByte2 ? 0 : DvrHelper::estimateSpaceRequiredToComplete(reminder);
}

// An id the module does not know ends here with false, before the booking side hears of a
// deletion.
bool FPDvrHelper::eraseRecording(unsigned id) {
    AnyDvrModule* dvr = module();
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (dvr == nullptr || !dvr->queryRecordingId(static_cast<int>(id), info, stats)) return false;
    if (m_side.hasProfile()) m_side.recordingDeleted(static_cast<int>(id));
    return dvr->eraseRecording(static_cast<int>(id));
}

// ---------------------------------------------------------------------------------------------
// Record and stop

void FPDvrHelper::startInstantRecording(int serviceIndex) {
    TunerManager* tunerManager = tuners();
    if (tunerManager == nullptr) return DvrHelper::startInstantRecording(serviceIndex);
    // -1 stands for the service last requested on the primary video tuner. Without such a tuner
    // the user gets a message instead.
    if (serviceIndex == -1) {
        const int primary = tunerManager->getLastSelectedPrimaryVideoTunerId();
        if (primary < 0) {
            runPrompt(DvrPrompt(NO_RECORDING_IN_PLAYBACK_STRING, DvrPrompt::INFORMATION).timeout(2));
            return;
        }
        serviceIndex = tunerManager->getLastRequestedService(primary);
    }
    int tuner = -1;
    if (serviceIndex >= 0 && tunerManager->isServiceBeingRecorded(serviceIndex, tuner)) {
        const TunerStatus* status = tunerManager->tunerStatus(tuner);
        const int reminderId = status != nullptr ? status->getReminderIdByIndex(0) : -1;
        if (presentation() != nullptr && presentation()->isReminderVisible(reminderId)) {
            runPrompt(DvrPrompt(ALREADY_RECORDING_STRING, DvrPrompt::INFORMATION).timeout(2));
            return;
        }
        if (status != nullptr && tunerManager->isTunerRecording(tuner) && requests() != nullptr) {
            // A hidden booking records the service: stopped, and the instant recording follows once it ended.
            const int stopping = status->getRecordingIdByIndex(0);
            // Remembered only if the stop was accepted. The id is compared when a recording ends,
            // so the end of another one does not set off the restart.
            if (requests()->requestRecordStop(stopping, false)) m_restartAfterRecording = stopping;
        }
        return;
    }
    if (serviceIndex < 0) return;
    int hdHandle = -1;
    bool sameStart = false;
    ServiceEvent hdEvent;
    // The base class records the service itself when there is no HD broadcast to prefer.
    if (!isThereAnHDAlternativeService(serviceIndex, hdHandle, sameStart, hdEvent)) return DvrHelper::startInstantRecording(serviceIndex);
    const int hdIndex = serviceIndexOfHandle(hdHandle);
    if (hdIndex < 0) return;
    if (sameStart) {
        // The HD simulcast is watched and recorded instead.
        AppTuner* appTuner = tunerManager->getTuner();
        ServiceListView* all = appTuner != nullptr ? appTuner->getAllServicesView() : nullptr;
        AlwaysAuthoriseMethod authorise;
        // The view has its own numbering, hence getViewIndex here, while the recording below takes
        // the plain service index. Nothing is recorded if the switch to the HD service fails.
        if (all != nullptr && tunerManager->selectServiceForDisplay(all->getViewIndex(hdIndex), true, true, all, &authorise)) {
            helperApp().pushFrontNavigation(NAVIGATE_CHANNEL_BANNER);
            DvrHelper::startInstantRecording(hdIndex);
        }
        return;
    }
    // Reached when the HD broadcast starts at another time: it can't be recorded in place of this
    // one now, so it is booked.
    UIDvrEventActions* actions = getDvrEventActions();
    if (actions == nullptr) return;
    int message = -1;
    // Asked before the schedule, because an event being recorded may count as scheduled too and
    // the user should get the more exact message.
    if (actions->isBeingRecorded(hdHandle, hdEvent)) {
        message = ALREADY_RECORDING_STRING;
    } else if (actions->isScheduled(hdHandle, hdEvent) || actions->isScheduledElsewhere(hdHandle, hdEvent)) {
        message = ALREADY_SCHEDULED_STRING;
    } else {
        switch (actions->checkBookOnce(hdHandle, hdEvent)) {
        case 0:
        case 2: message = SCHEDULE_ERROR_STRING; break;
        case 1: message = DRIVE_FAILED_STRING; break;
        case 3: message = ENDED_STRING; break;
        case 4: message = OVER_24_HOURS_STRING; break;
        case 5: message = ALREADY_SCHEDULED_STRING; break;
        case 8: {
            // The reminder already held for this event is removed first, so the new booking does
            // not double up on it.
            int existing = -1;
            IVRAReminderManager* manager = reminders();
            if (manager != nullptr && isEventAlreadyScheduled(hdHandle, static_cast<int>(hdEvent.id()), existing))
                manager->remove(manager->queryIndexFromId(existing));
            actions->bookOnce(hdHandle, hdEvent, true, false);
            break;
        }
        default: break;
        }
    }
    if (message != -1) runPrompt(DvrPrompt(message, DvrPrompt::OK));
}

bool FPDvrHelper::askToStop(int first, const UString& name, int last) {
    UString text = helperApp().uiString(first);
    text.append(name.charArray() != nullptr ? name.charArray() : "");
    text.append(helperApp().uiString(last).charArray());
    return runPrompt(DvrPrompt(text, DvrPrompt::QUESTION)) == 1;
}

// False covers a refusal by the user as well as a reminder that can't be stopped, and onStopKey
// then goes on to the next recording.
bool FPDvrHelper::stopRecordingReminder(int reminderId) {
    if (isInPlayback() || reminderId == -1 || reminders() == nullptr) return false;
    IVRAReminder reminder;
    if (!reminders()->getReminderByUniqueId(reminderId, reminder)) return false;
    UIDvrEventActions* actions = getDvrEventActions();
    ServiceEvent present, following;
    const bool known = m_side.nowNext(reminder.m_serviceHandle, present, following);
    if (known && present.valid() && actions != nullptr && actions->isBeingRecorded(reminder.m_serviceHandle, present)) {
        if (!askToStop(STOP_RECORDING_STRING, present.name(), QUESTION_MARK_STRING)) return false;
        // The time booking is tried only if the event has no booking that could be cancelled.
        return actions->cancelOnce(reminder.m_serviceHandle, present) || actions->cancelTimeBased(reminder);
    }
    // Without present and following data there is no programme name to ask about, so the question
    // names the service.
    if (!known && reminder.m_ignoreEventTracking && actions != nullptr) {
        const int index = serviceIndexOfHandle(reminder.m_serviceHandle);
        if (index < 0) return false;
        if (!askToStop(STOP_RECORDING_ON_STRING, services().name(index), SERVICE_QUESTION_MARK_STRING)) return false;
        return actions->cancelTimeBased(reminder);
    }
    return false;
}

void FPDvrHelper::getRecordingsInProgress(std::vector<int>& list) {
    list.clear();
    TunerManager* tunerManager = tuners();
    if (tunerManager == nullptr) return;
    const int primary = tunerManager->getLastSelectedPrimaryVideoTunerId();
    const int watched = primary >= 0 ? tunerManager->getLastRequestedService(primary) : -1;
    const int watchedHandle = watched >= 0 ? services().handle(watched) : -1;
    // Looks at the first two tuners at most, and on each at no more slots than it has or may use.
    for (int tuner = 0; tuner < 2 && tuner < tunerManager->getNumberOfTuners(); ++tuner) {
        const TunerStatus* status = tunerManager->tunerStatus(tuner);
        if (status == nullptr) continue;
        for (int slot = 0; slot < status->slotCount() && slot < tunerManager->getMaxRecordingsPerTuner(); ++slot) {
            const int reminderId = status->getReminderIdByIndex(slot);
            if (reminderId == -1 || reminderId == TunerStatus::REVIEW_BUFFER_REMINDER) continue;
            if (presentation() != nullptr && !presentation()->isReminderVisible(reminderId)) continue;
            IVRAReminder reminder;
            const bool onWatched = reminders() != nullptr && reminders()->getReminderByUniqueId(reminderId, reminder) &&
                                   reminder.m_serviceHandle == watchedHandle;
            if (onWatched) {
                // The watched service comes first, so the stop key asks about it first. If
                // reminders 5, 6 and 7 are met in turn and 5 and 7 are on that service, the list
                // is 7, 5, 6.
                list.insert(list.begin(), reminderId);
            } else {
                list.push_back(reminderId);
            }
        }
    }
}

bool FPDvrHelper::onStopKey() {
    std::vector<int> recordings;
    getRecordingsInProgress(recordings);
    if (isInPlayback()) return DvrHelper::onStopKey();
    // Asks about one recording after another and ends with the first that is stopped, so one key
    // press stops at most one.
    for (int reminderId : recordings) {
        if (stopRecordingReminder(reminderId)) return true;
    }
    return false;
}

}  // namespace FreeviewPlayback
