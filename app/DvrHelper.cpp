/*
 * Runs the start-up check of the DVR module, acts on the helper's timers and turns DVR, reminder
 * and service messages into requests, prompts and lights. The check is a chain of steps rather
 * than one call: a step either ends in finishCheck or leaves a wait in m_moduleWait that
 * lookAtModule later hands to continueCheck. Recording starts are linked through
 * m_recordingStartInProgress, the m_lateStart queue and the review buffer timer, which
 * onTunerManagerIdle drives whenever the tuners come free. installHandlesToExternalObjects
 * supplies the objects asked here; until then their pointers are null and the methods fall back to
 * a harmless answer.
 */
#include "app/DvrHelper.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyInstantRecordDialog.h"
#include "app/ArchivePlayer.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/AppRecordings.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "dvr/DvrStatus.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIReminderMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/dvrhelper", false);

}  // namespace

// The three references are kept for the helper's whole life, and the destructor still calls the
// app, so all three objects must outlive it.
DvrHelper::DvrHelper(AnyDvrHelperApp& app, UserPreferences& preferences, DemoServiceList& services)
    : m_app(app), m_preferences(preferences), m_services(services) {}

DvrHelper::~DvrHelper() {
    m_app.cancelHelperTimer(MODULE_WAIT_TIMER);
    m_app.cancelHelperTimer(DRIVE_SETTLE_TIMER);
    m_app.cancelHelperTimer(REVIEW_BUFFER_TIMER);
    m_app.cancelHelperTimer(REBOOT_TIMER);
}

void DvrHelper::installHandlesToExternalObjects(TunerManager* tuners, AnyDvrTunerRequests* requests, AnyPresentationHelper* presentation,
                                                AnyDvrModule* dvr, IVRAReminderManager* reminders, AppRecordings* recordings) {
    m_tuners = tuners;
    m_requests = requests;
    m_presentation = presentation;
    m_dvr = dvr;
    m_reminders = reminders;
    // The records of recordings are kept only where there is a DVR.
    m_recordings = dvr != nullptr ? recordings : nullptr;
    // Comes last because the event actions exist only with a DVR module and reminders, so both
    // pointers must be in place first.
    makeEventActions();
}

// Gives back the answer by button position: 2 is the second button passed to buttons(), so the
// order of the strings decides what an answer means.
int DvrHelper::prompt(const DvrPrompt& p) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("prompt %d\n", p.stringId));
    return m_app.runPrompt(p);
}

// A missing module reads as a failed one, so callers can compare the status without a null check
// of their own.
int DvrHelper::moduleStatus() { return m_dvr == nullptr ? AnyDvrModule::STATUS_FAILED : m_dvr->getDvrModuleStatus(); }

bool DvrHelper::dvrReady() { return m_dvr != nullptr && m_dvr->getDvrModuleStatus() == AnyDvrModule::STATUS_READY; }

DateTime DvrHelper::nowTime() const { return m_app.now(); }

// ---------------------------------------------------------------------------------------------
// Start-up

// While the module starts up or validates, it is looked at every 250 ms on the helper's timer 5,
// the UI going on meanwhile, for at most 60 s: a module that is still not ready then counts as
// failed, so that the check ends. `then` names the step of the check that goes on with the
// status (at once when the module is neither starting nor validating).
void DvrHelper::waitForDvrModuleInitialisation(ModuleWait then) {
    m_moduleWait = then;
    // Each wait gets its own full limit: the wait after formatting starts again from 0 even if the
    // start-up wait before it used up most of its time.
    m_moduleWaitedMs = 0;
    lookAtModule();
}

void DvrHelper::lookAtModule() {
    int status = moduleStatus();
    if (status == AnyDvrModule::STATUS_STARTING || status == AnyDvrModule::STATUS_VALIDATING) {
        if (m_moduleWaitedMs < MODULE_WAIT_LIMIT_MS) {
            // Time is counted in timer steps, not by a clock. With 250 ms steps and a 60000 ms
            // limit the timer is started 240 times; the next look finds 60000 and gives up.
            m_moduleWaitedMs += MODULE_WAIT_STEP_MS;
            m_app.startHelperTimer(MODULE_WAIT_TIMER, MODULE_WAIT_STEP_MS);
            return;
        }
        trace_output(&s_tracer, 1, 1, 0, trace_string("the DVR module did not start within %u s\n", MODULE_WAIT_LIMIT_MS / 1000));
        status = AnyDvrModule::STATUS_FAILED;
    }
    const ModuleWait then = m_moduleWait;
    // Cleared before the check goes on, because continueCheck may ask to format and so begin a new
    // wait; clearing afterwards would wipe that one. It also lets a later checkDvrStatus through
    // again.
    m_moduleWait = WAIT_NONE;
    continueCheck(then, status);
}

// " FORMAT " on the front panel and prompt 117 while the drive is formatted; 616 when it failed.
void DvrHelper::formatDrive() {
    m_app.setScartOn(false);
    m_app.showPanelString(FORMAT_PANEL_STRING);
    m_app.showWaitPrompt(FORMATTING_STRING);
    // The outcome is not returned: the caller waits for the module next and goes by its status. A
    // missing module counts as a failed format.
    const bool formatted = m_dvr != nullptr && m_dvr->formatDvrDisk(0);
    m_app.hideWaitPrompt();
    m_app.setScartOn(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("the recording drive %s\n", formatted ? "was formatted" : "could not be formatted"));
    if (!formatted) prompt(DvrPrompt(FORMAT_FAILED_STRING, DvrPrompt::INFORMATION).timeout(10));
}

// A check asked for while one waits for the module is that check.
void DvrHelper::checkDvrStatus() {
    if (m_moduleWait != WAIT_NONE) return;
    int status = moduleStatus();
    trace_output(&s_tracer, 3, 1, 0, trace_string("DVR module status %d at start-up\n", status));
    // Past this point m_dvr is not null, which the marker and disk questions below rely on.
    if (m_dvr == nullptr || status == AnyDvrModule::STATUS_FAILED) {
        prompt(DvrPrompt(DRIVE_FAILED_STRING, DvrPrompt::INFORMATION).timeout(10));
        finishCheck();
        return;
    }
    // The marker only brings the question forward: a file on a drive never wipes it unasked.
    const bool marker = status == AnyDvrModule::STATUS_READY && m_dvr->formatMarkerPresent();
    // Read again so that the choice below goes by the status after the marker was looked for, not
    // by the one from the start of the check.
    status = moduleStatus();
    // Status NOT_FORMATTED alone does not bring the question: the disk itself must also say it is
    // unformatted. If the disk says it is formatted, the check falls through to endCheck with that
    // status.
    const bool ask = marker || status == AnyDvrModule::STATUS_MUST_FORMAT ||
                     (status == AnyDvrModule::STATUS_NOT_FORMATTED && !m_dvr->isDvrDiskFormatted(0));
    if (ask) {
        askToFormat(status);
    } else if (status == AnyDvrModule::STATUS_READY || status == AnyDvrModule::STATUS_VALIDATING) {
        // A ready module takes this way too: the first look finds nothing to wait for and goes on
        // to continueCheck within this call.
        waitForDvrModuleInitialisation(WAIT_VALIDATED);
    } else if (status == AnyDvrModule::STATUS_STARTING) {
        if (!quietStart()) m_app.showWaitPrompt(INITIALISING_STRING);
        waitForDvrModuleInitialisation(WAIT_STARTED);
    } else {
        endCheck(status);
    }
}

// Decides whether the wait prompt and the failure prompt of endCheck are shown. Only the value 1
// makes the start quiet.
bool DvrHelper::quietStart() const { return m_preferences.getStandbyRecording() == 1; }

// The check goes on once the module no longer starts or validates.
void DvrHelper::continueCheck(ModuleWait after, int status) {
    switch (after) {
    case WAIT_VALIDATED:
        // A drive that was still being validated is looked at for the marker once it is ready.
        if (status == AnyDvrModule::STATUS_READY && m_dvr->formatMarkerPresent()) return askToFormat(status);
        return endCheck(status);
    case WAIT_STARTED:
        if (!quietStart()) m_app.hideWaitPrompt();
        // The same three reasons to ask as in checkDvrStatus, judged now by the status the module
        // reached after starting. A wait that ran out arrives here as STATUS_FAILED and matches
        // none of them.
        if (status == AnyDvrModule::STATUS_MUST_FORMAT || (status == AnyDvrModule::STATUS_NOT_FORMATTED && !m_dvr->isDvrDiskFormatted(0)) ||
            (status == AnyDvrModule::STATUS_READY && m_dvr->formatMarkerPresent()))
            return askToFormat(status);
        return endCheck(status);
    case WAIT_FORMATTED:
        // Only a drive that was formatted is taken for a new system; "No" keeps everything.
        if (m_formatWasMust && status == AnyDvrModule::STATUS_READY) {
            m_app.reinitialiseSystem();
            return finishCheck();
        }
        return endCheck(status);
    case WAIT_NONE: break;
    }
}

void DvrHelper::askToFormat(int status) {
    // Remembered now because the format changes the module's status, and WAIT_FORMATTED must still
    // know which status led to the question.
    m_formatWasMust = status == AnyDvrModule::STATUS_MUST_FORMAT;
    m_app.setScartOn(false);
    DvrPrompt question(FORMAT_QUESTION_STRING, DvrPrompt::QUESTION);
    question.buttons(NO_STRING, YES_STRING);
    question.testMenuAllowed = true;
    const int answer = prompt(question);
    trace_output(&s_tracer, 3, 1, 0, trace_string("format question answered %d\n", answer));
    // 2 is "Yes", the second button. Any other answer leaves the drive as it is.
    if (answer == 2) {
        formatDrive();
        waitForDvrModuleInitialisation(WAIT_FORMATTED);
        return;
    }
    // Only needed on this path: formatDrive turns the output on again itself after a "Yes".
    m_app.setScartOn(true);
    endCheck(moduleStatus());
}

// A module still not ready at the end of the check is said to have failed (unless quiet).
void DvrHelper::endCheck(int status) {
    if (!quietStart() && status != AnyDvrModule::STATUS_READY) prompt(DvrPrompt(DRIVE_FAILED_STRING, DvrPrompt::INFORMATION).timeout(10));
    finishCheck();
}

void DvrHelper::finishCheck() {
    const int status = moduleStatus();
    trace_output(&s_tracer, 3, 1, 0, trace_string("DVR module status %d after the check\n", status));
    // A ready drive is watched for space from now on: a recording that would overrun it stops.
    if (status == AnyDvrModule::STATUS_READY && !m_diskSpaceCheckRunning) startDiskSpaceCheckTimer();
    trace_output(&s_tracer, 3, 1, 0, trace_string("the DVR module's check is done\n"));
    onDvrModuleChecked(status);
}

void DvrHelper::startUpCheck() {
    // Taken before the check, which may show a prompt and change the status. Without a module
    // there is nothing to look for later, so that case does not count.
    const bool noDrive = m_dvr != nullptr && m_dvr->getDvrModuleStatus() == AnyDvrModule::STATUS_FAILED;
    checkDvrStatus();
    m_settleSteps = 0;
    if (noDrive) m_app.startHelperTimer(DRIVE_SETTLE_TIMER, DRIVE_SETTLE_STEP_MS);
}

// A drive that comes up after the start-up check is checked as it would have been at start-up.
void DvrHelper::onDriveSettleTimer() {
    if (m_dvr == nullptr) return;
    if (m_dvr->getDvrModuleStatus() != AnyDvrModule::STATUS_FAILED) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("a recording drive came up after the start\n"));
        checkDvrStatus();
        return;
    }
    // No timer is started once a drive was found or the steps are used up. The first look comes
    // after 500 ms and the 30th, at about 15 s, raises the count to 30 and is the last.
    if (++m_settleSteps < DRIVE_SETTLE_STEPS) m_app.startHelperTimer(DRIVE_SETTLE_TIMER, DRIVE_SETTLE_STEP_MS);
}

// ---------------------------------------------------------------------------------------------
// Timers and messages

bool DvrHelper::onTimer(int id) {
    // False tells the caller that the id is not handled here, so that it can be tried elsewhere.
    switch (id) {
    case REVIEW_BUFFER_TIMER:
        onReviewBufferTimer();
        return true;
    case DISK_SPACE_TIMER:
        handleDiskOverrunRecordings();
        // Started again after each run; this is what makes the check repeat.
        startDiskSpaceCheckTimer();
        return true;
    case REBOOT_TIMER:
        // requestRebootFromUser clears the flag before it asks and does nothing without it, so it
        // has to be set again for the question to return.
        m_rebootRequested = true;
        requestRebootFromUser();
        return true;
    case DRIVE_SETTLE_TIMER:
        onDriveSettleTimer();
        return true;
    case MODULE_WAIT_TIMER:
        lookAtModule();
        return true;
    default:
        return false;
    }
}

void DvrHelper::startReviewBufferTimer() {
    // A start while one is pending begins the delay anew, so at most one review buffer start is
    // outstanding.
    m_app.cancelHelperTimer(REVIEW_BUFFER_TIMER);
    m_app.startHelperTimer(REVIEW_BUFFER_TIMER, REVIEW_BUFFER_MS);
}

// Asks for the review buffer only if nothing stands against it. Most of the returns do not start
// the timer again; the next try then comes from onTunerManagerIdle. Only an unknown broadcast time
// is retried from here, every 5 s.
void DvrHelper::onReviewBufferTimer() {
    if (!dvrReady() || m_tuners == nullptr) return;
    if (m_tuners->isBusy()) return;
    // Another start is still under way, so the idle handling decides instead: it may release a
    // queued reminder or start this timer once more.
    if (m_recordingStartInProgress != -1) {
        onTunerManagerIdle();
        return;
    }
    if (!m_app.isBroadcastTimeKnown()) {
        startReviewBufferTimer();
        return;
    }
    if (m_app.isInStandby() || m_app.isScanningServices() || m_services.isEmpty() || m_holdOffReviewBuffer) return;
    const int primary = m_tuners->getPrimaryVideoTunerId();
    if (primary < 0) return;
    // With two tuners or more, tuners 0 and 1 are looked at: if the primary is 0 the other is 1,
    // else it is 0. Nothing is asked for when both record; one recording tuner does not prevent
    // it.
    if (m_tuners->isTunerRecording(primary) && m_tuners->getNumberOfTuners() >= 2 && m_tuners->isTunerRecording(primary == 0 ? 1 : 0))
        return;
    const int service = m_tuners->getNotifiedServiceIndex(primary);
    if (service < 0) return;
    int type = 0;
    // A service whose type is not known passes without the type and status checks, so the buffer
    // is still asked for. A known type must be 1.
    if (simplifiedServiceType(service, type)) {
        if (type != 1) return;
        if (m_app.serviceStatus(m_services.handle(service)) == 2) return;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("review buffer asked for on service %d\n", service));
    // Set before the request, so that a failure reported through notifyRecordingFailed finds the
    // mark and can clear it.
    m_recordingStartInProgress = TunerStatus::REVIEW_BUFFER_REMINDER;
    // A request the manager refuses starts nothing: reminders are not held back for it.
    if (m_requests == nullptr || !m_requests->requestReviewBufferRecordStart()) m_recordingStartInProgress = -1;
}

// False means no usable type: either the index is out of range, which leaves type untouched, or
// the list gives 0.
bool DvrHelper::simplifiedServiceType(int serviceIndex, int& type) const {
    if (serviceIndex < 0 || serviceIndex >= m_services.size()) return false;
    type = static_cast<int>(m_services.simplifiedServiceType(serviceIndex));
    return type != 0;
}

int DvrHelper::serviceIndexOf(int serviceHandle) const { return m_services.findHandle(serviceHandle); }

bool DvrHelper::inPlayback() const { return m_tuners != nullptr && m_tuners->isInPlayback(); }

bool DvrHelper::playbackRequested() const { return m_tuners != nullptr && m_tuners->isPlaybackRequested(); }

// The point where held-back work goes on once the tuners are free. Queued late reminders come
// first; only with an empty queue are the reboot question and the review buffer considered.
void DvrHelper::onTunerManagerIdle() {
    if (!m_app.isDvrRunning() || !dvrReady() || !m_app.isReviewBufferRequired() || m_tuners == nullptr) return;
    if (m_tuners->isRecordingForTimeshift() || m_tuners->noMoreRecordings() || inPlayback()) return;
    if (m_lateStart.empty()) {
        if (m_rebootRequested) requestRebootFromUser();
        startReviewBufferTimer();
        return;
    }
    // Takes the oldest first and removes it before patching. One that patchReminder answers with
    // -1 is dropped and the next is tried; the first that succeeds is saved and ends the loop, so
    // each idle call releases at most one.
    while (!m_lateStart.empty()) {
        // A copy, since the erase below would leave a reference to the front dangling.
        IVRAReminder copy = m_lateStart.front();
        copy.m_state = IVRAReminder::PENDING;
        m_lateStart.erase(m_lateStart.begin());
        if (patchReminder(copy.m_reminderId, copy) != -1) {
            saveReminders();
            return;
        }
    }
}

void DvrHelper::notifyRecordingFailed(int reminderId) {
    // A failure of some other reminder leaves the mark alone: with 12 in progress, a failure of 7
    // changes nothing. A review buffer failure always clears it.
    if (m_recordingStartInProgress == reminderId || reminderId == TunerStatus::REVIEW_BUFFER_REMINDER) m_recordingStartInProgress = -1;
    IVRAReminder failed;
    if (m_instantDialog != nullptr && m_reminders != nullptr && m_reminders->getReminderByUniqueId(reminderId, failed) &&
        m_instantDialog->matchesCurrentRecording(failed))
        m_instantDialog->onRecordingFailed();
}

bool DvrHelper::reminderExists(int reminderId) const {
    IVRAReminder found;
    return m_reminders != nullptr && m_reminders->getReminderByUniqueId(reminderId, found);
}

// The tuner requests hear every message first, then a running archive player, which may keep it
// for itself. The rest is handled here by status, and the lights follow at the end.
bool DvrHelper::onDvrMessage(const UIDvrMessage& message) {
    const IVRAReminder& reminder = message.event();
    const int id = message.recordingId();
    const int status = message.status();
    // Asked before the requests hear the message, so that the answer does not depend on what they
    // change in handling it.
    const bool isTimeshift = m_tuners != nullptr && m_tuners->isRecordingIdForTimeshift(id);
    trace_output(&s_tracer, 3, 1, 0, trace_string("DVR message: status %d, recording %d, reminder %d\n", status, id, reminder.m_reminderId));
    if (m_requests != nullptr) m_requests->onDvrMessage(message);
    if (m_archivePlayer != nullptr && m_archivePlayer->onDvrMessage(message)) return true;
    switch (status) {
    case DVR_STOP_TIME:
        // Only a recording without an event id, or one told to ignore event tracking, stops at its
        // booked time. One that follows its event runs on here.
        if ((reminder.m_eventId == 0 || reminder.m_ignoreEventTracking) && m_requests != nullptr) m_requests->requestRecordStop(id, false);
        break;
    case DVR_RECORDING_STARTED:
        onDvrMessageRecordingStarted(id, reminder);
        break;
    case DVR_RECORDING_ENDED:
    case DVR_TUNER_FULL:
    case DVR_NO_LOCK:
    case DVR_NO_SERVICE:
    case 9:
    case DVR_NOTHING_TO_RECORD:
    case DVR_REFUSED:
    case DVR_DISK_FULL:
        onDvrMessageRecordingEnded(id, reminder, isTimeshift);
        break;
    case DVR_RECORDING_FAILED:
        // The prompt is answered or times out after 8 s before the stop is requested.
        prompt(DvrPrompt(RECORDING_ERROR_STRING, DvrPrompt::INFORMATION).timeout(8));
        if (m_requests != nullptr) m_requests->requestRecordStop(id, true);
        break;
    case DVR_PLAYBACK_STARTED:
        m_reviewBufferLiveReached = false;
        showSpeedStatusIcon(m_speed, false);
        if (m_tuners == nullptr || !m_tuners->isInTimeshiftedPlayback()) {
            showSpeedStatusIcon(m_speed, false);
            m_app.setPlaybackVFDUpdateTimer(1);
            m_app.changeAVForDialogExit();
        }
        break;
    case DVR_PLAYBACK_END:
        if (m_tuners == nullptr || !m_tuners->isInTimeshiftedPlayback()) {
            // Set before endPlayback so that the end leads to the play list. Without a tuner
            // manager the playback counts as that of a recording, not of the review buffer.
            m_stopAction = STOP_ACTION_PLAY_LIST;
            endPlayback(false, -1, true);
        } else if (!m_reviewBufferLiveReached) {
            // Set before the stop and the prompt, because further end messages can arrive while
            // either is still going on.
            m_reviewBufferLiveReached = true;
            m_stopAction = STOP_ACTION_NOTHING;
            if (m_requests != nullptr) m_requests->requestReviewBufferPlaybackStop(COMPLETION_NOTHING, -1);
            prompt(DvrPrompt(LIVE_STRING, DvrPrompt::INFORMATION).timeout(2));
        }
        break;
    case DVR_PLAYBACK_BEGINNING:
        // Playback ran back to the start, so it goes on at 1000, the speed m_speed begins with.
        // The stored speed, the request and the icon have to agree, as the trick play keys go by
        // the stored one.
        m_speed = 1000;
        if (m_requests != nullptr) m_requests->requestPlaybackSpeedChange(1000);
        showSpeedStatusIcon(1000, false);
        break;
    case DVR_PLAYBACK_STOPPED:
        m_reviewBufferLiveReached = false;
        onDvrMessagePlaybackStopped(reminder);
        break;
    case DVR_INODES_LOW:
        m_rebootRequested = true;
        requestRebootFromUser();
        break;
    default:
        break;
    }
    // Reached for every message the archive player did not take, even one with an unknown status,
    // so the lights follow the tuners' state.
    updateDvrLeds();
    return true;
}

bool DvrHelper::onReminderMessage(const UIReminderMessage& message) {
    switch (message.reminderType()) {
    case UIReminderMessage::STARTED:
        onReminderMessageStarted(message.reminder());
        break;
    case UIReminderMessage::FINISHED:
        onReminderMessageFinished(message.reminder());
        break;
    default:
        break;
    }
    return true;
}

void DvrHelper::onServiceStatus(const UIServiceStatusMessage& message) {
    // This only ever turns the light on; other service messages leave it as it is.
    if ((message.id() == 1 || message.id() == 2) && message.decoderSet() == DECODER_SET_MAIN) m_app.setLed(AnyDvrHelperApp::LED_WATCHING, true);
}

bool DvrHelper::onMenuKey() {
    m_app.pushFrontNavigation(NAVIGATE_DVR_MENU);
    return true;
}

bool DvrHelper::onGuideKey() {
    m_app.pushFrontNavigation(NAVIGATE_GUIDE);
    return true;
}

void DvrHelper::updateDvrLeds() {
    if (m_tuners == nullptr) return;
    if (inPlayback()) {
        m_app.setLed(AnyDvrHelperApp::LED_PLAYBACK, true);
        m_app.setLed(AnyDvrHelperApp::LED_DISK_ACTIVITY, true);
    } else {
        m_app.setLed(AnyDvrHelperApp::LED_PLAYBACK, false);
        m_app.setTrickmodeLedsOff();
        m_app.setLed(AnyDvrHelperApp::LED_DISK_ACTIVITY, m_tuners->isATunerRecording());
        // Playback has ended, so its mute is lifted, but not over a mute the user chose.
        if (!m_app.isUserMuted()) m_app.setTrickPlayMute(false);
    }
    // Set in both cases, since a timer recording can go on during playback.
    m_app.setLed(AnyDvrHelperApp::LED_RECORD, m_tuners->isATunerRecordingFromTimer());
}

void DvrHelper::requestRebootFromUser() {
    if (!m_rebootRequested) return;
    // The flag stays set while a recording or playback is in the way, so onTunerManagerIdle can
    // bring the question up again later.
    if (m_tuners != nullptr && (m_tuners->isATunerRecordingFromTimer() || m_tuners->isATunerAwaitingRecord() || inPlayback())) return;
    // Cleared before the prompt, so that a call made while it is showing does not ask a second
    // time.
    m_rebootRequested = false;
    const int answer = prompt(DvrPrompt(REBOOT_QUESTION_STRING, DvrPrompt::QUESTION).width(420).timeout(20).buttons(NOW_STRING, LATER_STRING));
    // 2 is "Later" and puts the question off by 3600000 ms, one hour. Any other result goes on to
    // the reset, so what runPrompt gives back when the 20 s run out matters here.
    if (answer == 2) {
        m_app.cancelHelperTimer(REBOOT_TIMER);
        m_app.startHelperTimer(REBOOT_TIMER, REBOOT_MS);
        return;
    }
    m_app.systemReset();
}

bool DvrHelper::showTimerIcon() {
    const bool any = m_reminders != nullptr && m_reminders->queryTotal() > 0;
    m_app.setLed(AnyDvrHelperApp::LED_TIMERS, any);
    return any;
}

// The country setting alone decides; the service handle is not looked at.
int DvrHelper::getRecordType(int) const { return m_preferences.getCountry() == 13 ? 1 : 0; }

bool DvrHelper::eraseRecording(unsigned id) { return m_dvr != nullptr && m_dvr->eraseRecording(static_cast<int>(id)); }

bool DvrHelper::queryPlaybackPosition(int& seconds) { return m_dvr != nullptr && m_dvr->queryPlaybackPosition(seconds); }

AppRecordingData DvrHelper::getRecordingData(int id) {
    if (m_recordings == nullptr) {
        // Without records nothing is known of the recording, so it is reported as restricted:
        // neither free to view nor deletable.
        AppRecordingData protective;
        protective.setFreeToView(false);
        protective.setDeletable(false);
        return protective;
    }
    return m_recordings->getRecordingData(id);
}

bool DvrHelper::saveRecordingData(int id, const AppRecordingData& data) { return m_recordings != nullptr && m_recordings->saveRecordingData(id, data); }

void DvrHelper::saveReminders() {
    if (m_reminders != nullptr) m_reminders->save();
}

bool DvrHelper::isRecordingScheduledForService(int service) {
    // Takes an index into the service list, not a handle, and checks its range before the list is
    // asked for the handle.
    if (m_reminders == nullptr || service < 0 || service >= m_services.size()) return false;
    return m_reminders->isReminderScheduledForService(m_services.handle(service));
}

bool DvrHelper::isEventAlreadyScheduled(const IVRAReminder& reminder, int& reminderId) {
    // This form compares with the current time passed in; the one below looks up a service and
    // event id without it.
    return m_reminders != nullptr && m_reminders->isEventAlreadyScheduled(nowTime(), reminder, reminderId);
}

bool DvrHelper::isEventAlreadyScheduled(int serviceHandle, int eventId, int& reminderId) {
    return m_reminders != nullptr && m_reminders->isEventAlreadyScheduled(serviceHandle, eventId, reminderId);
}
