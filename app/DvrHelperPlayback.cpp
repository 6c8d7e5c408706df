// The DVR helper's playback and trick play: the transport keys, the speed ladder, skips, the stop
// key's choice of a recording, the start and end of a playback and the last played recording.
#include "app/DvrHelper.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/dvrhelper", false);

enum : int {
    RADIO_TRICK_STRING = 43, SCRAMBLED_TIMESHIFT_STRING = 179, ONE_RECORDING_TIMESHIFT_STRING = 122, TWO_RECORDINGS_TIMESHIFT_STRING = 391,
    RADIO_TIMESHIFT_STRING = 1004, STOP_RECORDING_STRING = 916, QUESTION_MARK_STRING = 186, TIMERS_TIMESHIFT_STRING = 1089,
    TIMERS_PLAYBACK_STRING = 489, LIBRARY_TIMESHIFT_STRING = 335
};
enum : int { KEY_UP = 522, KEY_DOWN = 523, SKIP_LONG = 120, SKIP_SHORT = 30, WATCHED_AFTER_SECONDS = 4 };

}  // namespace

int DvrHelper::nextFastForwardSpeed(int s) {
    if (s == 0) return 2000;
    if (s == -2000) return 1000;
    if (s < -2000) return s / 2;
    if (s < 0) {
        const int half = s / 2;
        return half > -250 ? 0 : half;
    }
    const int twice = s * 2;
    return twice >= 64000 ? 32000 : twice;
}

int DvrHelper::nextRewindSpeed(int s) {
    if (s == 0 || s == 1000) return -2000;
    if (s >= 2000) return s / 2;
    if (s > 0) {
        const int half = s / 2;
        return half < 250 ? 0 : half;
    }
    const int twice = s * 2;
    return twice <= -64000 ? -32000 : twice;
}

void DvrHelper::showSpeedStatusIcon(int speed, bool navigate) {
    m_app.setTrickmodeLeds(speed);
    int image;
    if (speed < -1000) image = ICON_REWIND;
    else if (speed == -1000) image = ICON_REVERSE_PLAY;
    else if (speed < 0) image = ICON_SLOW_REWIND;
    else if (speed == 0) image = ICON_PAUSE;
    else if (speed < 1000) image = ICON_SLOW_FFWD;
    else if (speed == 1000) image = ICON_PLAY;
    else image = ICON_FFWD;
    m_app.showStatusIcon(image, speed == 1000);
    if (navigate) m_app.pushFrontNavigation(inPlayback() ? NAVIGATE_PLAYBACK_BANNER : NAVIGATE_CHANNEL_BANNER);
    if (speed == 1000) {
        if (!m_app.isUserMuted()) m_app.setTrickPlayMute(false);
    } else {
        m_app.setTrickPlayMute(true);
    }
}

bool DvrHelper::changeSpeed(int speed) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("playback speed %d\n", speed));
    m_speed = speed;
    if (m_requests != nullptr) m_requests->requestPlaybackSpeedChange(speed);
    showSpeedStatusIcon(speed, true);
    return true;
}

bool DvrHelper::onFastForwardKey() {
    if (!inPlayback()) return true;
    if (m_requests != nullptr && m_requests->isPlaybackOfRadio()) {
        prompt(DvrPrompt(RADIO_TRICK_STRING, DvrPrompt::INFORMATION));
        return true;
    }
    return changeSpeed(nextFastForwardSpeed(m_speed));
}

bool DvrHelper::onRewindKey() {
    if (!inPlayback()) {
        reviewBufferKey(true);
        return true;
    }
    if (m_requests != nullptr && m_requests->isPlaybackOfRadio()) {
        prompt(DvrPrompt(RADIO_TRICK_STRING, DvrPrompt::INFORMATION));
        return true;
    }
    return changeSpeed(nextRewindSpeed(m_speed));
}

// Rewind or pause at live: into the review buffer when it records, else why not.
void DvrHelper::reviewBufferKey(bool rewind) {
    if (m_tuners == nullptr) return;
    if (m_tuners->isRecordingForTimeshift()) {
        if (isCurrentServiceEncrypted()) {
            prompt(DvrPrompt(SCRAMBLED_TIMESHIFT_STRING, DvrPrompt::INFORMATION));
            return;
        }
        const int speed = rewind ? -2000 : 0;
        if (m_requests != nullptr && m_requests->requestReviewBufferPlaybackStart(speed)) m_speed = speed;
        return;
    }
    if (!rewind && m_tuners->isATunerAwaitingRecord()) return;
    if (m_tuners->isATunerAwaitingRecord(TunerStatus::REVIEW_BUFFER_REMINDER)) return;
    if (m_tuners->noMoreRecordings()) {
        prompt(DvrPrompt(m_tuners->getNumberOfTuners() > 1 ? TWO_RECORDINGS_TIMESHIFT_STRING : ONE_RECORDING_TIMESHIFT_STRING, DvrPrompt::INFORMATION));
    } else if (isCurrentServiceRadio()) {
        prompt(DvrPrompt(RADIO_TIMESHIFT_STRING, DvrPrompt::INFORMATION));
    } else if (isCurrentServiceEncrypted()) {
        prompt(DvrPrompt(SCRAMBLED_TIMESHIFT_STRING, DvrPrompt::INFORMATION));
    }
}

bool DvrHelper::onPauseKey() {
    if (!inPlayback()) {
        reviewBufferKey(false);
        return true;
    }
    return changeSpeed(m_speed != 0 ? 0 : 1000);
}

bool DvrHelper::onSelectKey() { return inPlayback() ? onPauseKey() : false; }

bool DvrHelper::onPlayKey() {
    if (inPlayback()) {
        if (m_speed != 1000) changeSpeed(1000);
        return true;
    }
    if (playbackRequested()) return true;
    const int id = getLastPlaybackId();
    if (id < 0) return onPlayListKey();
    if (isPlaybackAllowed(id)) initiatePlayback(id, getRecordingData(id).resumePosition(), STOP_ACTION_LIVE);
    return true;
}

// Moves the playback position; a paused playback first plays again.
// A recording's positions count from its start. The review buffer's count back from live (0 and
// below), and the module takes a forward move there as seconds on from where the playback stands
// (past live it goes to live), a negative time as that far behind live (never before the buffer's
// start) and 0 as the buffer's start: a skip there is asked in those terms.
bool DvrHelper::skip(int seconds) {
    int position = 0;
    if (m_dvr == nullptr || !m_dvr->queryPlaybackPosition(position)) return false;
    int target = position + seconds;
    int asked = target;
    if (m_tuners != nullptr && m_tuners->isInTimeshiftedPlayback()) {
        if (seconds > 0) asked = seconds;
        else if (target >= 0) asked = -1;
    } else if (target < 0) {
        target = asked = 0;
    }
    if (!m_dvr->setPlaybackPosition(asked)) return false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("skip %d s: %d -> %d\n", seconds, position, target));
    m_app.showStatusIcon(seconds < 0 ? ICON_SKIP_BACK : ICON_SKIP_FWD, true);
    m_app.pushFrontNavigation(inPlayback() ? NAVIGATE_PLAYBACK_BANNER : NAVIGATE_CHANNEL_BANNER);
    return true;
}

// Left and right: a paused playback plays again, then moves 120 s; at other speeds nothing.
bool DvrHelper::longSkipKey(int seconds) {
    if (!inPlayback()) return true;
    if (m_speed == 0) {
        m_speed = 1000;
        showSpeedStatusIcon(1000, false);
        if (m_requests != nullptr) m_requests->requestPlaybackSpeedChange(1000);
    }
    if (m_speed == 1000) skip(seconds);
    return true;
}

bool DvrHelper::onLeftKey() { return longSkipKey(-SKIP_LONG); }

bool DvrHelper::onRightKey() { return longSkipKey(SKIP_LONG); }

bool DvrHelper::onUpDownKey(int key) {
    if (!inPlayback()) return false;
    if (m_speed == 1000) skip(key == KEY_UP ? SKIP_SHORT : -SKIP_SHORT);
    return true;
}

bool DvrHelper::onVolumeKey() { return inPlayback() && m_speed != 1000; }

bool DvrHelper::onMuteKey() { return inPlayback() && m_speed != 1000; }

bool DvrHelper::isSubtitlesKeyEnabled() const { return !(inPlayback() && m_speed == 0); }

bool DvrHelper::onStopKey() {
    if (!inPlayback() && !playbackRequested()) {
        const int tuner = lookupTunerToStop();
        if (tuner >= 0) stopRecordingOnTuner(tuner);
        return true;
    }
    if (m_tuners != nullptr && m_tuners->isInTimeshiftedPlayback()) m_stopAction = STOP_ACTION_NOTHING;
    endPlayback(false, -1, false);
    return true;
}

int DvrHelper::lookupTunerToStop() {
    if (m_tuners == nullptr || !m_tuners->isATunerRecording()) return -1;
    auto visibleRecording = [this](int tuner) {
        const TunerStatus* status = m_tuners->tunerStatus(tuner);
        if (status == nullptr) return false;
        for (int s = 0; s < status->slotCount(); ++s) {
            const int reminderId = status->getReminderIdByIndex(s);
            if (reminderId == -1 || reminderId == TunerStatus::REVIEW_BUFFER_REMINDER) continue;
            if (m_presentation == nullptr || m_presentation->isReminderVisible(reminderId)) return true;
        }
        return false;
    };
    const int tuners = m_tuners->getNumberOfTuners();
    if (!m_tuners->isATunerFree()) {
        const int tuner = m_tuners->isTunerRecording(0) ? 0 : (tuners > 1 && m_tuners->isTunerRecording(1)) ? 1 : 2;
        if (tuner == 2) return m_tuners->isRecordingForTimeshift() ? -1 : 2;
        return visibleRecording(tuner) ? tuner : -1;
    }
    int first = 0;
    if (tuners > 1 && m_tuners->getLastSelectedPrimaryVideoTunerId() >= 0) first = m_tuners->getLastSelectedPrimaryVideoTunerId();
    if (visibleRecording(first)) return first;
    if (tuners > 1 && visibleRecording(first == 0 ? 1 : 0)) return first == 0 ? 1 : 0;
    return -1;
}

bool DvrHelper::stopRecordingOnTuner(int tuner) {
    const TunerStatus* status = m_tuners != nullptr ? m_tuners->tunerStatus(tuner) : nullptr;
    if (status == nullptr) return false;
    UString text = m_app.uiString(STOP_RECORDING_STRING);
    const int service = m_tuners->getLastRequestedService(tuner);
    if (service >= 0 && service < m_services.size()) text.append(m_services.name(service).charArray());
    text.append(m_app.uiString(QUESTION_MARK_STRING).charArray());
    if (prompt(DvrPrompt(text, DvrPrompt::QUESTION)) != 1) return false;
    return m_requests != nullptr && m_requests->requestRecordStop(status->getRecordingId(-1), false);
}

bool DvrHelper::onTimersKey() {
    if (!inPlayback() && !playbackRequested()) {
        m_app.pushFrontNavigation(NAVIGATE_TIMERS);
    } else {
        const bool timeshift = m_tuners != nullptr && m_tuners->isInTimeshiftedPlayback();
        prompt(DvrPrompt(timeshift ? TIMERS_TIMESHIFT_STRING : TIMERS_PLAYBACK_STRING, DvrPrompt::INFORMATION));
    }
    return true;
}

bool DvrHelper::onPlayListKey() {
    if (m_tuners != nullptr && m_tuners->isInTimeshiftedPlayback()) {
        prompt(DvrPrompt(LIBRARY_TIMESHIFT_STRING, DvrPrompt::INFORMATION));
    } else if (inPlayback() || playbackRequested()) {
        onStopKey();
        m_stopAction = STOP_ACTION_PLAY_LIST;
    } else {
        m_app.pushFrontNavigation(NAVIGATE_PLAY_LIST);
    }
    return true;
}

bool DvrHelper::initiatePlayback(int recordingId, int position, PlaybackStopAction action) {
    m_stopAction = action;
    if (m_requests != nullptr) m_requests->requestPlaybackStart(recordingId, position);
    setLastPlaybackId(recordingId, false);
    m_app.notifyExitedGuide();
    m_speed = 1000;
    m_app.hideTrailerBookingIcon();
    return true;
}

bool DvrHelper::endPlayback(bool completionAction, int serviceIndex, bool fromStart) {
    if (m_tuners != nullptr && m_tuners->isInTimeshiftedPlayback())
        return m_requests != nullptr && m_requests->requestReviewBufferPlaybackStop(completionAction ? COMPLETION_STANDBY : COMPLETION_NOTHING, serviceIndex);
    const int id = getLastPlaybackId();
    AppRecordingData data = getRecordingData(id);
    int position = 0;
    if (!queryPlaybackPosition(position)) position = 0;
    data.setResumePosition(position);
    if (!data.isWatched()) {
        DvrRecordingInfo info;
        DvrRecordingStats stats;
        const bool empty = m_dvr != nullptr && m_dvr->queryRecordingId(id, info, stats) && stats.durationSecs == 0;
        if (empty || position > WATCHED_AFTER_SECONDS) data.setWatched(true);
    }
    if (fromStart) data.setResumePosition(0);
    bool result;
    if (serviceIndex == -1) {
        result = m_requests != nullptr && m_requests->requestPlaybackStop(completionAction ? COMPLETION_STANDBY : COMPLETION_NOTHING);
    } else {
        AnyAppTuner* tuner = m_tuners != nullptr ? m_tuners->getTuner() : nullptr;
        result = m_tuners != nullptr && m_tuners->selectServiceForDisplay(serviceIndex, true, true, tuner != nullptr ? tuner->getCurrentView() : nullptr, nullptr);
    }
    if (!result) return false;
    saveRecordingData(id, data);
    return result;
}

void DvrHelper::onDvrMessagePlaybackStopped(const IVRAReminder&) {
    m_speed = 1000;
    m_app.hideStatusIcon();
    if (m_app.isStandbyRequested()) return;
    if (m_stopAction == STOP_ACTION_PLAY_LIST) {
        m_app.showPanelText(UString("LIB"));
        m_app.pushFrontNavigation(NAVIGATE_PLAY_LIST);
    } else if (m_stopAction == STOP_ACTION_LIVE && m_tuners != nullptr) {
        AnyAppTuner* tuner = m_tuners->getTuner();
        ServiceListView* view = tuner != nullptr ? tuner->getCurrentView() : nullptr;
        if (view != nullptr) m_tuners->selectServiceForDisplay(view->getLastSelected(), true, true, nullptr, nullptr);
        m_app.pushFrontNavigation(NAVIGATE_CHANNEL_BANNER);
        m_app.showStatusIcon(ICON_STOP, true);
    }
}

bool DvrHelper::isPlaybackAllowed(int recordingId) {
    if (getRecordingData(recordingId).isFreeToView()) return true;
    return m_app.askUserPin();
}

int DvrHelper::getLastPlaybackId() {
    if (m_lastPlaybackId != -2) return m_lastPlaybackId;
    m_lastPlaybackId = -1;
    int number = -1;
    unsigned time = 0;
    m_preferences.getLastPlayedRecording(number, time);
    if (number == -1 || m_dvr == nullptr) return m_lastPlaybackId;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    for (int id = m_dvr->queryFirstRecording(info, stats); id != -1; id = m_dvr->queryNextRecording(info, stats)) {
        if (stats.timeslipSizeSecs == 0 && info.serviceHandle == number && info.creationTime.cTime32() == time) {
            m_lastPlaybackId = id;
            break;
        }
    }
    return m_lastPlaybackId;
}

void DvrHelper::setLastPlaybackId(int id, bool temporary) {
    if (id == m_lastPlaybackId) return;
    if (temporary) {
        m_savedPlaybackId = m_lastPlaybackId;
        m_lastPlaybackId = id;
        return;
    }
    m_lastPlaybackId = id;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (m_dvr != nullptr && m_dvr->queryRecordingId(id, info, stats)) {
        m_preferences.setLastPlayedRecording(info.serviceHandle, info.creationTime.cTime32());
    } else {
        m_preferences.setLastPlayedRecording(-1, 0);
    }
    m_preferences.writeToNVRAM();
}

void DvrHelper::restoreLastPlaybackId() { m_lastPlaybackId = m_savedPlaybackId; }

void DvrHelper::restartTimeshift() {
    if (m_tuners == nullptr || m_requests == nullptr) return;
    m_tuners->requestReviewBufferRecordStop(COMPLETION_NOTHING);
    m_recordingStartInProgress = TunerStatus::REVIEW_BUFFER_REMINDER;
    if (!m_requests->requestReviewBufferRecordStart()) m_recordingStartInProgress = -1;
}

int DvrHelper::getTimeshiftRecordingId() const {
    const int tuner = m_tuners != nullptr ? m_tuners->getTimeshiftTunerId() : -1;
    const TunerStatus* status = tuner >= 0 ? m_tuners->tunerStatus(tuner) : nullptr;
    return status != nullptr ? status->getTimeshiftRecordingId() : -1;
}

bool DvrHelper::isCurrentServiceRadio() const {
    const int tuner = m_tuners != nullptr ? m_tuners->getPrimaryVideoTunerId() : -1;
    int type = 0;
    return tuner >= 0 && simplifiedServiceType(m_tuners->getLastRequestedService(tuner), type) && type == 2;
}

bool DvrHelper::isCurrentServiceEncrypted() const {
    const int tuner = m_tuners != nullptr ? m_tuners->getPrimaryVideoTunerId() : -1;
    if (tuner < 0) return false;
    const int service = m_tuners->getLastRequestedService(tuner);
    int type = 0;
    return simplifiedServiceType(service, type) && type == 1 && m_app.serviceStatus(m_services.handle(service)) == 2;
}
