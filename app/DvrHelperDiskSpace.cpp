// The DVR helper's disk space: estimates, the review buffer's reserve, discarding recordings by
// the viewer's discard settings, the check that stops a recording that would overrun a full
// drive, the format of the recording drive from the menus, and the archive.
#include "app/DvrHelper.h"

#include "app/AnyDvrHelperApp.h"
#include "app/ArchivePlayer.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "slx/guide/IVRAReminderManager.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

// Works out how much of the drive recordings may use and makes room by erasing recordings or
// stopping them. Sizes are unsigned kB, so subtractions are guarded to end at 0 instead of
// wrapping. Space for recordings is the raw free space less the part of the time-shift reserve not
// yet written, and the discard and overrun code builds on that figure. getRecordingsToDiscard only
// chooses; its callers erase and then measure again. Formatting and the archive player run modally
// and use the same module, tuner and request pointers, which may be null.
QuoltTracer s_tracer("app/dvrhelper", false);

enum : int { DISK_FULL_STRING = 608, DISK_FULL_END_STRING = 214, FORMAT_REFUSED_STRING = 720, FORMAT_CONTINUE_STRING = 1067, FORMAT_DONE_STRING = 791,
             ARCHIVE_FAILED_STRING = 825 };
// Values of the discard preference. DISCARD_OLDEST has no branch of its own in the comparison
// below, which falls through to the creation time.
enum : int { DISCARD_NONE = 0, DISCARD_OLDEST = 1, DISCARD_LONGEST = 2, DISCARD_SHORTEST = 3 };
// Ten per cent on top of the recording seconds, so 60 seconds are reckoned as 66.
const double OVERRUN_FACTOR = 1.1;

}  // namespace

// Less means discarded sooner: with DISCARD_LONGEST, 7200 seconds sorts before 1800. The type is
// read from the left side only, so every entry of a sorted list must carry the same one, or the
// order contradicts itself.
bool RecordingInfo::operator<(const RecordingInfo& other) const {
    if (discardType == DISCARD_LONGEST) return stats.durationSecs > other.stats.durationSecs;
    if (discardType == DISCARD_SHORTEST) return stats.durationSecs < other.stats.durationSecs;
    return info.creationTime < other.info.creationTime;
}

// Returns false when there is no module, and kb is then left as it was.
bool DvrHelper::getFreeDiskSpace(unsigned& kb) { return m_dvr != nullptr && m_dvr->getFreeKb(kb); }

// A time-shift setting of zero or less reserves nothing; this also keeps a negative number out of
// the unsigned product.
unsigned DvrHelper::estimateTimeshiftSpace() const {
    const int minutes = m_preferences.getMaxTimeshift();
    return minutes > 0 ? static_cast<unsigned>(minutes) * KB_PER_TIMESHIFT_MINUTE : 0;
}

// The part of the reserve the review buffer has not yet filled. What it has written already lowers
// the raw free space, so taking off the whole reserve would count it twice. With a reserve of 3000
// kB and a buffer of 1000 kB, 2000 kB are left.
unsigned DvrHelper::timeshiftReserveLeft() {
    const unsigned reserve = estimateTimeshiftSpace();
    const int timeshift = getTimeshiftRecordingId();
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // With no buffer running, or one that cannot be queried, the whole reserve is still to come.
    if (timeshift <= 0 || m_dvr == nullptr || !m_dvr->queryRecordingId(timeshift, info, stats)) return reserve;
    const unsigned size = stats.sizeKb > 0 ? static_cast<unsigned>(stats.sizeKb) : 0;
    return size >= reserve ? 0 : reserve - size;
}

// With 5000 kB free and 2000 kB of reserve left, recordings may have 3000 kB; with 1500 kB free
// they get 0. A result of 0 with true means full, while false means the free space could not be
// read.
bool DvrHelper::getFreeDiskSpaceForRecordings(unsigned& kb) {
    unsigned free = 0;
    if (!getFreeDiskSpace(free)) return false;
    const unsigned reserve = timeshiftReserveLeft();
    kb = free > reserve ? free - reserve : 0;
    return true;
}

bool DvrHelper::getStreamingDiskSpace(unsigned& size, unsigned& free) { return m_dvr != nullptr && m_dvr->getStreamingDiskSpace(size, free); }

// A recording in progress needs the time from now to its end, less what it has recorded (counted
// once: the estimate of a running recording never goes below 0).
unsigned DvrHelper::estimateSpaceRequiredToComplete(const IVRAReminder& reminder) {
    const DateTime now = nowTime();
    // An end at or before the start counts as no time, where the unsigned subtraction would give a
    // huge one.
    unsigned duration = reminder.m_endTime > reminder.m_startTime ? reminder.m_endTime.cTime32() - reminder.m_startTime.cTime32() : 0;
    if (reminder.m_startTime < now && reminder.m_endTime > now) duration = reminder.m_endTime.cTime32() - now.cTime32();
    if (m_tuners != nullptr && m_dvr != nullptr && m_tuners->isReminderIdBeingRecorded(reminder.m_reminderId)) {
        const TunerStatus* status = m_tuners->tunerStatus(m_tuners->getTunerFromReminderId(reminder.m_reminderId));
        DvrRecordingInfo info;
        DvrRecordingStats stats;
        if (status != nullptr && m_dvr->queryRecordingId(status->getRecordingId(reminder.m_reminderId), info, stats)) {
            const unsigned recorded = stats.durationSecs > 0 ? static_cast<unsigned>(stats.durationSecs) : 0;
            duration = recorded >= duration ? 0 : duration - recorded;
        }
    }
    return estimateKbSpace(duration);
}

// Adds up the reminders that can be read and skips the rest. Without a reminder manager the sum is
// 0.
unsigned DvrHelper::estimateKbSizeOfAllReminders() {
    unsigned total = 0;
    const int count = m_reminders != nullptr ? m_reminders->queryTotal() : 0;
    for (int i = 0; i < count; ++i) {
        IVRAReminder r;
        if (m_reminders->getReminderByIndex(i, r)) total += estimateSpaceRequiredToComplete(r);
    }
    return total;
}

// An unknown tuner gives an empty list, so callers can loop over the result without a check.
std::vector<int> DvrHelper::recordingRemindersOfTuner(int tuner) const {
    std::vector<int> ids;
    const TunerStatus* status = m_tuners != nullptr ? m_tuners->tunerStatus(tuner) : nullptr;
    if (status == nullptr) return ids;
    for (int s = 0; s < status->slotCount(); ++s) {
        const int id = status->getReminderIdByIndex(s);
        // A slot counts only with a real reminder and a recording id above 0. The review buffer is
        // left out because its space is covered by the time-shift reserve.
        if (id != -1 && id != TunerStatus::REVIEW_BUFFER_REMINDER && status->getRecordingIdByIndex(s) > 0) ids.push_back(id);
    }
    return ids;
}

// Asks for the new recording, what the first recording tuner's reminders still need, and a margin.
// If the new one needs 2000 kB and a running one 500 kB, the request is 2500 kB plus
// MAKE_SPACE_MARGIN_KB.
bool DvrHelper::makeSpaceForRecording(const IVRAReminder& reminder) {
    unsigned need = estimateSpaceRequiredToComplete(reminder);
    if (m_tuners != nullptr && m_tuners->isATunerRecordingFromTimer() && m_reminders != nullptr) {
        for (int id : recordingRemindersOfTuner(m_tuners->getFirstRecordingTuner())) {
            IVRAReminder r;
            if (m_reminders->getReminderByUniqueId(id, r)) need += estimateSpaceRequiredToComplete(r);
        }
    }
    return makeSpaceForRecording(need + MAKE_SPACE_MARGIN_KB);
}

// Nothing is erased when the space is already there, nor when the free space cannot be read; the
// latter returns false.
bool DvrHelper::makeSpaceForRecording(unsigned kb) {
    unsigned free = 0;
    if (!getFreeDiskSpaceForRecordings(free)) return false;
    if (free >= kb) return true;
    return discardRecordingsForSpace(kb);
}

// How far the raw free space falls short of the reserve still to be written: 2000 kB left with
// 1500 kB free gives 500. If the free space cannot be read, everything left of the reserve counts
// as missing.
unsigned DvrHelper::timeshiftShortfall() {
    unsigned shortfall = timeshiftReserveLeft();
    unsigned free = 0;
    if (getFreeDiskSpace(free)) shortfall = free >= shortfall ? 0 : shortfall - free;
    return shortfall;
}

bool DvrHelper::makeSpaceForTimeshift() {
    unsigned forRecordings = 0;
    // Any space for recordings means the reserve is already covered, as that figure is what
    // remains after it. An unreadable drive also returns true, so the time-shift is not held back
    // by a failed query.
    if (!getFreeDiskSpaceForRecordings(forRecordings) || forRecordings != 0) return true;
    if (m_dvr == nullptr) return true;
    const unsigned shortfall = timeshiftShortfall();
    unsigned left = shortfall;
    if (shortfall != 0) {
        // The reserve needs the shortfall freed, no more: what the discards free is measured
        // against the reserve again (room for recordings beside it would count it twice). When
        // every recording that may go is too little, none goes.
        std::vector<RecordingInfo> list;
        // The space for recordings was found to be 0 above, so the selection gets no credit for
        // free space and the chosen sizes must cover the shortfall by themselves.
        getRecordingsToDiscard(shortfall, list);
        unsigned freed = 0;
        for (const RecordingInfo& r : list) freed += r.stats.sizeKb > 0 ? static_cast<unsigned>(r.stats.sizeKb) : 0;
        if (freed < shortfall) list.clear();
        for (const RecordingInfo& r : list) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d discarded for the time-shift\n", r.recordingId));
            // The result is not looked at here; an erase that fails shows up in the shortfall
            // measured after the loop.
            eraseRecording(static_cast<unsigned>(r.recordingId));
        }
        left = timeshiftShortfall();
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("time-shift reserve of %u kB: %u kB short, %s\n", estimateTimeshiftSpace(), shortfall, left == 0 ? "made" : "no room"));
    return left == 0;
}

// Fills the list with the first recordings in discard order whose sizes, with the free space,
// reach kb. If all of them together are too little, they are all returned, so the caller must
// check the sum or measure afterwards. The list is empty when discarding is off.
void DvrHelper::getRecordingsToDiscard(unsigned kb, std::vector<RecordingInfo>& list) {
    list.clear();
    const int type = m_preferences.getDiscardType();
    if (type == DISCARD_NONE || m_dvr == nullptr) return;
    const bool unplayed = m_preferences.getDiscardUnplayed();
    RecordingInfo candidate;
    // Set once for the whole list, as the sort needs the same type in each entry.
    candidate.discardType = type;
    // The same object is refilled on each round and copied into the list by push_back; an id of -1
    // ends the walk.
    for (int id = m_dvr->queryFirstRecording(candidate.info, candidate.stats); id != -1; id = m_dvr->queryNextRecording(candidate.info, candidate.stats)) {
        if (candidate.stats.timeslipSizeSecs != 0) continue;
        if (m_tuners != nullptr && m_tuners->isRecordingIdBeingRecorded(id)) continue;
        candidate.recordingId = id;
        candidate.data = getRecordingData(id);
        candidate.watched = candidate.data.isWatched();
        // Protected recordings are never offered, and unwatched ones only when the preference
        // allows it.
        if (!candidate.data.isDeletable() || !(candidate.watched || unplayed)) continue;
        candidate.candidate = true;
        list.push_back(candidate);
    }
    // A stable sort keeps recordings with equal keys in the order the module listed them.
    std::stable_sort(list.begin(), list.end());
    unsigned free = 0;
    // Without the free space there is no telling how many are enough, so none is offered.
    if (!getFreeDiskSpaceForRecordings(free)) {
        list.clear();
        return;
    }
    size_t taken = 0;
    unsigned freed = 0;
    // For 5000 kB with 1000 kB free and sizes of 3000, 2000 and 4000, the first brings 4000 and
    // the second 6000, so two are taken. Nothing is taken when the free space is already enough.
    while (taken < list.size() && free + freed < kb) {
        freed += list[taken].stats.sizeKb > 0 ? static_cast<unsigned>(list[taken].stats.sizeKb) : 0;
        ++taken;
    }
    list.resize(taken);
}

// True only when something was erased, no erase failed and the space measured afterwards is
// enough. An empty list is a failure, since the callers come here only when space is short.
bool DvrHelper::discardRecordingsForSpace(unsigned kb) {
    std::vector<RecordingInfo> list;
    getRecordingsToDiscard(kb, list);
    bool erased = !list.empty();
    for (const RecordingInfo& r : list) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d discarded for space\n", r.recordingId));
        if (!eraseRecording(static_cast<unsigned>(r.recordingId))) erased = false;
    }
    unsigned free = 0;
    return erased && getFreeDiskSpaceForRecordings(free) && free >= kb;
}

// Starts a full new interval even if the check was already waiting; the timer and the flag change
// together here and in killDiskSpaceCheckTimer.
void DvrHelper::startDiskSpaceCheckTimer() {
    m_app.cancelHelperTimer(DISK_SPACE_TIMER);
    m_app.startHelperTimer(DISK_SPACE_TIMER, DISK_SPACE_MS);
    m_diskSpaceCheckRunning = true;
}

void DvrHelper::killDiskSpaceCheckTimer() {
    m_app.cancelHelperTimer(DISK_SPACE_TIMER);
    m_diskSpaceCheckRunning = false;
}

// The seconds a recording reminder still needs within the next check: 60 for one that follows its
// event, else up to its end.
unsigned DvrHelper::overrunSecondsOf(int reminderId) {
    IVRAReminder r;
    // A reminder that cannot be read is charged the full interval, so the estimate errs on the
    // high side.
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(reminderId, r)) return DISK_OVERRUN_SECONDS;
    // When the event is followed its end may still move, so the stored end time is not used to
    // shorten the estimate.
    if (!r.m_ignoreEventTracking) return DISK_OVERRUN_SECONDS;
    const DateTime now = nowTime();
    const unsigned left = r.m_endTime > now ? r.m_endTime.cTime32() - now.cTime32() : 0;
    // With 25 seconds left the answer is 25, and with 300 left it is 60.
    return std::min<unsigned>(left, DISK_OVERRUN_SECONDS);
}

// Works in stages: it compares the free space with what the running recordings need until the next
// check, then tries discarding, and only if that fails stops recordings, the earliest end first.
// It does nothing when no tuner records or the free space is unknown.
void DvrHelper::handleDiskOverrunRecordings() {
    unsigned free = 0;
    if (m_tuners == nullptr || !m_tuners->isATunerRecording() || !getFreeDiskSpaceForRecordings(free)) return;
    unsigned seconds = 0;
    for (int t = 0; t < m_tuners->getNumberOfTuners(); ++t) {
        // Recordings that run side by side each write their own data, so their seconds add up: two
        // with 60 seconds each make 120, which needOf raises to 132.
        for (int id : recordingRemindersOfTuner(t)) seconds += overrunSecondsOf(id);
    }
    auto needOf = [](unsigned s) { return static_cast<unsigned>(static_cast<unsigned>(s * OVERRUN_FACTOR) * KB_PER_SECOND); };
    unsigned need = needOf(seconds);
    if (free >= need || discardRecordingsForSpace(need)) return;
    // Holds tuners, not reminders. A tuner once chosen is passed over afterwards, so the loop ends
    // after at most one round for each tuner, even if need stays above free.
    std::vector<int> stopped;
    while (free < need) {
        int chosenTuner = -1;
        int chosenReminder = -1;
        IVRAReminder chosen;
        for (int t = 0; t < m_tuners->getNumberOfTuners(); ++t) {
            if (std::find(stopped.begin(), stopped.end(), t) != stopped.end()) continue;
            for (int id : recordingRemindersOfTuner(t)) {
                IVRAReminder r;
                if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(id, r)) continue;
                // The recording that ends first is chosen; of two with the same end, the one found
                // first stays.
                if (chosenTuner == -1 || r.m_endTime < chosen.m_endTime) {
                    chosenTuner = t;
                    chosenReminder = id;
                    chosen = r;
                }
            }
        }
        if (chosenTuner == -1) break;
        stopped.push_back(chosenTuner);
        // Must be read before the reminder is removed below. Afterwards the lookup would fail and
        // give 60, taking too much off for a recording with 25 seconds left.
        const unsigned share = overrunSecondsOf(chosenReminder);
        const TunerStatus* status = m_tuners->tunerStatus(chosenTuner);
        trace_output(&s_tracer, 2, 1, 0, trace_string("disk full: the recording of reminder %d stops\n", chosenReminder));
        if (status != nullptr && m_requests != nullptr) m_requests->requestRecordStop(status->getRecordingId(chosenReminder), false);
        UString text = m_app.uiString(DISK_FULL_STRING);
        text.append(chosen.m_eventName.charArray());
        text.append(m_app.uiString(DISK_FULL_END_STRING).charArray());
        // The timeout lets an unattended receiver go on to the next round. The text uses the
        // copied reminder, so the name does not depend on the stored one.
        prompt(DvrPrompt(text, DvrPrompt::INFORMATION).timeout(8));
        removeReminderInstance(chosenReminder);
        // Each stop lowers the need: 85 seconds less a share of 25 leaves 60, reckoned as 66.
        seconds = seconds > share ? seconds - share : 0;
        need = needOf(seconds);
    }
}

// Returns true only when the drive was formatted in this very call. The checks run from refusal
// through the review buffer and the PIN to the question, so the viewer is not asked for a PIN when
// the format cannot go ahead.
bool DvrHelper::doFormatDisk() {
    // Any reminder still stored blocks the format, even one that is far from starting.
    const bool busy = inPlayback() || (m_tuners != nullptr && (m_tuners->isATunerRecordingFromTimer() || m_tuners->isATunerAwaitingRecord())) ||
                      (m_reminders != nullptr && m_reminders->queryTotal() > 0);
    if (busy) {
        prompt(DvrPrompt(FORMAT_REFUSED_STRING, DvrPrompt::INFORMATION).timeout(8));
        return false;
    }
    if (m_tuners != nullptr && m_tuners->isRecordingForTimeshift()) {
        // The buffer is still writing to the drive, so only its stop is requested here, with the
        // format named as the completion action. The false that follows means not yet, and no
        // prompt is shown.
        m_tuners->requestReviewBufferRecordStop(COMPLETION_FORMAT_DRIVE);
        return false;
    }
    if (!m_app.askUserPin()) return false;
    // 2 is the second button, YES_STRING. Any other result counts as a no and leads back to the
    // installation menu.
    if (prompt(DvrPrompt(FORMAT_CONTINUE_STRING, DvrPrompt::QUESTION).width(400).buttons(NO_STRING, YES_STRING)) != 2) {
        m_app.pushFrontNavigation(NAVIGATE_INSTALLATION);
        return false;
    }
    // Put up before formatDvrDisk because that call holds this thread until it returns.
    m_app.showWaitPrompt(FORMATTING_STRING);
    const bool formatted = m_dvr != nullptr && m_dvr->formatDvrDisk(0);
    // Bookings and reminders go only with the recordings they were for.
    if (formatted) {
        // DvrHelperAppAdapter does nothing here, so with that adapter the tidying rests on the
        // call below.
        m_app.clearBookingSystem();
        deleteAnyOrphanedReminders();
    }
    // Taken down on success and failure alike, before the result prompt opens.
    m_app.hideWaitPrompt();
    if (formatted) {
        prompt(DvrPrompt(FORMAT_DONE_STRING, DvrPrompt::INFORMATION));
    } else {
        prompt(DvrPrompt(FORMAT_FAILED_STRING, DvrPrompt::INFORMATION).timeout(10));
    }
    showTimerIcon();
    return formatted;
}

namespace {

// The receiver as the archive player sees it.
class HelperArchiveHost : public AnyArchiveHost {
public:
    // Keeps references and borrowed pointers only. The tuners and requests may be null, in which
    // case the calls that need them are dropped.
    HelperArchiveHost(AnyDvrHelperApp& app, AnyDvrHelper& helper, TunerManager* tuners, AnyDvrTunerRequests* requests)
        : m_app(app), m_helper(helper), m_tuners(tuners), m_requests(requests) {}
    void deselectMainService() override {
        if (m_tuners != nullptr) m_tuners->requestServiceDeselect(true);
        if (m_app.isPIPShowing()) m_app.hidePIP();
    }
    void requestPlaybackStart(int recordingId, int seconds) override {
        if (m_requests != nullptr) m_requests->requestPlaybackStart(recordingId, seconds);
    }
    void requestPlaybackStop(CompletionAction action) override {
        if (m_requests != nullptr) m_requests->requestPlaybackStop(action);
    }
    void setPlaybackStopActionPlayList() override { m_helper.setPlaybackStopAction(AnyDvrHelper::STOP_ACTION_PLAY_LIST); }
    void pushFrontKeyPress(int key) override { m_app.pushFrontKeyPress(key); }
    void showPanelText(const UString& text) override { m_app.showPanelText(text); }
    void blankPanel() override { m_app.showPanelText(UString("")); }
    void setPlaybackLight(bool on) override { m_app.setLed(AnyDvrHelperApp::LED_PLAYBACK, on); }
    long long timerClockMs() const override {
        long long ms = 0;
        // A clock that cannot be read is reported as 0.
        return QuoltTimerReadClock(&ms) ? ms : 0;
    }

private:
    AnyDvrHelperApp& m_app;
    AnyDvrHelper& m_helper;
    TunerManager* m_tuners;
    AnyDvrTunerRequests* m_requests;
};

}  // namespace

// Runs the archive player to its end and returns its result, or -1 when no player could be made.
int DvrHelper::startArchive() {
    // The host lives on this stack frame, which suffices because the player that refers to it is
    // deleted before the method returns.
    HelperArchiveHost host(m_app, *this, m_tuners, m_requests);
    // Kept in the member, so the helper can reach the player while doModal runs.
    m_archivePlayer = m_app.makeArchivePlayer(host, m_archive);
    if (m_archivePlayer == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("archive: no player\n"));
        prompt(DvrPrompt(ARCHIVE_FAILED_STRING, DvrPrompt::INFORMATION).timeout(8));
        return -1;
    }
    const int result = m_archivePlayer->doModal();
    delete m_archivePlayer;
    // Cleared right after the delete, so nothing later in this method or outside it finds a
    // dangling pointer.
    m_archivePlayer = nullptr;
    trace_output(&s_tracer, 3, 1, 0, trace_string("archive: the player ended with %d\n", result));
    // A finished player leads to the play list, and a power result resets the archive instead;
    // other results are simply returned.
    if (result == ArchivePlayer::RESULT_DONE) {
        m_app.pushFrontNavigation(NAVIGATE_PLAY_LIST);
    } else if (result == ArchivePlayer::RESULT_POWER) {
        resetRecordingArchive();
    }
    return result;
}
