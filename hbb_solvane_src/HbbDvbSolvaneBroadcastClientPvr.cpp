// The broadcast client's recording and time-shift family: requests to the UI, speed and position
// to the DVR, the DVR's events moving the recording state, and the play-speed poll.
#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"

#include "daved/AnyHbbTvUIIF.h"
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TimerServicesHandle.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("hbb_solvane_src/pvr", false);

// The recording that time-shift plays from, and the length asked for "as long as it goes".
const int kTimeshiftRecordingSeconds = 86400;

int speedInPlays(int dvrSpeed) { return dvrSpeed == 0 ? 0 : dvrSpeed / 1000; }

}  // namespace

// Inner steps (the mutex held).

void HbbDvbSolvaneBroadcastClient::setRecordingState(HBB_DVB_PvrStatus state) {
    const HBB_DVB_PvrStatus old = m_recordingState.load();
    if (old == state) return;
    m_previousRecordingState = old;
    m_recordingState = state;
}

void HbbDvbSolvaneBroadcastClient::startPoll(int delayMs, bool resetCount) {
    if (resetCount) m_pollCount = 0;
    // A poll still running is replaced: one poll at a time reads the speed. The new timer has an
    // id of its own: the old one's expiry may already be queued for the control task.
    delete m_pollTimer;
    m_pollTimerId = kPollTimerId + (m_pollTimerId - kPollTimerId + 1) % kPollTimerIds;
    m_pollTimer = m_dvr->startTimer(*this, m_pollTimerId, delayMs);
}

void HbbDvbSolvaneBroadcastClient::pauseRecording() {
    m_ui.pause();
    m_paused = true;
    startPoll(kPollFirstMs, true);
}

bool HbbDvbSolvaneBroadcastClient::stopRecordingLocked() {
    if (!m_dvr->isSelectedTunerRecording()) return false;
    m_ui.stopRecording();
    return true;
}

bool HbbDvbSolvaneBroadcastClient::setSpeedLocked(int speed) {
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK || m_paused) return false;
    int current = 0;
    if (m_dvr->queryPlaybackSpeed(m_playbackHandle, current) && current == speed * 1000) return false;
    if (!m_dvr->setPlaybackSpeed(speed * 1000)) return false;
    startPoll(kPollFirstMs, true);
    m_ui.notifySpeedChanged();
    return true;
}

HbbDvbSolvaneBroadcastClient::Registry HbbDvbSolvaneBroadcastClient::copyOf(const Registry& registry) {
    ZidadMutexLock lock(m_mutex);
    return registry;
}

// Outside the mutex, from a copy of the listeners: a listener may call the client again.
void HbbDvbSolvaneBroadcastClient::relayRecordingEvent(HBB_DVB_PvrStatus state, int error, int recordingId) {
    char id[20];
    std::snprintf(id, sizeof id, "%d", recordingId);
    for (const Listener& l : copyOf(m_recordingEvent)) {
        reinterpret_cast<HBB_RecordingEventCallback>(l.callback)(state, error, id, l.userData);
    }
}

// The HBB_DVB functions.

bool HbbDvbSolvaneBroadcastClient::recordNow(int durationSeconds, char* recordingId) {
    ZidadMutexLock lock(m_mutex);
    if (m_dvr->isSelectedTunerRecording()) return false;
    m_ui.recordNow(durationSeconds == -1 ? kTimeshiftRecordingSeconds : durationSeconds);
    if (recordingId != nullptr) std::snprintf(recordingId, 2, "-");
    return true;
}

bool HbbDvbSolvaneBroadcastClient::stopRecording() {
    ZidadMutexLock lock(m_mutex);
    return stopRecordingLocked();
}

int HbbDvbSolvaneBroadcastClient::pause() {
    ZidadMutexLock lock(m_mutex);
    if (!m_dvr->isSelectedTunerRecording()) {
        // Time-shift plays from a recording: the pause comes once it has started.
        m_ui.recordNow(kTimeshiftRecordingSeconds);
        setRecordingState(HBB_DVB_PVR_TIMESHIFT_REQUESTED);
        return 1;
    }
    pauseRecording();
    return 1;
}

bool HbbDvbSolvaneBroadcastClient::resume() {
    ZidadMutexLock lock(m_mutex);
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK || !m_paused) return false;
    m_ui.resume();
    m_paused = false;
    startPoll(kPollFirstMs, true);
    return true;
}

bool HbbDvbSolvaneBroadcastClient::setSpeed(int speed) {
    ZidadMutexLock lock(m_mutex);
    return setSpeedLocked(speed);
}

bool HbbDvbSolvaneBroadcastClient::seek(int offsetSeconds, HBB_DVB_PlaybackPositionReference reference) {
    int position = 0;
    {
        ZidadMutexLock lock(m_mutex);
        if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK) return false;
        int first = 0;
        int second = 0;
        if (!m_dvr->queryPlaybackPosition(first, second)) return false;
        m_paused = false;
        int target = offsetSeconds;
        if (reference == HBB_DVB_POSITION_FROM_START) {
            target = first - second + offsetSeconds;
        } else if (reference == HBB_DVB_POSITION_FROM_CURRENT) {
            target = first + offsetSeconds;
        }
        if (!m_dvr->setPlaybackPosition(target)) return false;
        setSpeedLocked(1);
        if (!m_dvr->queryPlaybackPosition(first, second)) second = target;
        position = second;
    }
    for (const Listener& l : copyOf(m_playPosition)) {
        reinterpret_cast<HBB_PlayPositionCallback>(l.callback)(position * 1000, l.userData);
    }
    return true;
}

bool HbbDvbSolvaneBroadcastClient::stopTimeshift() {
    ZidadMutexLock lock(m_mutex);
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK) return false;
    m_ui.stopTimeshift();
    if (m_previousRecordingState != HBB_DVB_PVR_RECORDING) stopRecordingLocked();
    return true;
}

int HbbDvbSolvaneBroadcastClient::getPlaybackOffset() {
    ZidadMutexLock lock(m_mutex);
    int first = 0;
    int second = 0;
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK || !m_dvr->queryPlaybackPosition(first, second)) return 0;
    return -first;
}

int HbbDvbSolvaneBroadcastClient::getPlayPosition() {
    ZidadMutexLock lock(m_mutex);
    int first = 0;
    int second = 0;
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK || !m_dvr->queryPlaybackPosition(first, second)) return 0;
    return second * 1000;
}

int HbbDvbSolvaneBroadcastClient::getPlaySpeed() {
    ZidadMutexLock lock(m_mutex);
    int speed = 0;
    if (m_recordingState.load() != HBB_DVB_PVR_TIMESHIFT_PLAYBACK || !m_dvr->queryPlaybackSpeed(m_playbackHandle, speed)) {
        return 0;
    }
    return speedInPlays(speed);
}

// The control task's thread.

void HbbDvbSolvaneBroadcastClient::dvrStatus(const IVRAReminder*, int recordingId, unsigned int, DOREVO_RecordingsMode,
                                             DvrStatus status) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("recording %d: DVR status %d\n", recordingId, int(status)));
    int error = 0;
    bool relay = true;
    HBB_DVB_PvrStatus state = HBB_DVB_PVR_NONE;
    {
        ZidadMutexLock lock(m_mutex);
        switch (int(status)) {
            case 1: case 5: case 7: case 8: case 9: case 10: case 11: case 19: error = 4; break;
            case 2:
                // The recording runs: in state 10 it is the one time-shift asked for, so pause it.
                // The step is the one pause() takes, here under the lock already held.
                if (m_recordingState.load() == HBB_DVB_PVR_TIMESHIFT_REQUESTED) {
                    pauseRecording();
                } else {
                    setRecordingState(HBB_DVB_PVR_RECORDING);
                }
                m_playbackHandle = recordingId;
                error = -1;
                break;
            case 3:
                setRecordingState(HBB_DVB_PVR_RECORDING_FINISHED);
                m_lastPlaySpeed = -1;
                m_paused = false;
                error = -1;
                break;
            case 6: case 20: error = 2; break;
            case 13:
                setRecordingState(HBB_DVB_PVR_TIMESHIFT_PLAYBACK);
                error = -1;
                break;
            case 14:
                startPoll(kPollAgainMs, true);
                relay = false;
                break;
            case 16:
                setRecordingState(HBB_DVB_PVR_RECORDING);
                m_lastPlaySpeed = -1;
                relay = false;
                break;
            default: relay = false; break;
        }
        state = m_recordingState.load();
    }
    if (relay) relayRecordingEvent(state, error, recordingId);
}

void HbbDvbSolvaneBroadcastClient::timeout(int id) {
    int reported = 0;
    {
        ZidadMutexLock lock(m_mutex);
        // Only the current poll timer's expiry polls: one of a timer replaced meanwhile is late.
        if (m_pollTimer == nullptr || id != m_pollTimerId) return;
        delete m_pollTimer;
        m_pollTimer = nullptr;
        int speed = m_lastPlaySpeed;
        if (!m_dvr->queryPlaybackSpeed(m_playbackHandle, speed)) speed = m_lastPlaySpeed;
        if (speed == m_lastPlaySpeed) {
            if (++m_pollCount < kPollUnchanged) startPoll(kPollAgainMs, false);
            return;
        }
        m_lastPlaySpeed = speed;
        reported = speedInPlays(speed);
    }
    for (const Listener& l : copyOf(m_playSpeed)) reinterpret_cast<HBB_PlaySpeedCallback>(l.callback)(reported, l.userData);
}
