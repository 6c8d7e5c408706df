// Playback in the DVR module: finished recordings and chase play (time-shift viewing), speed,
// position and seeking, the chip's end, beginning and error call-backs, and the restart of the
// chip's playback around a decoder start.
#include "porting/media/dorevo_playback.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/FifoFileRecord.h"
#include "platform/chip/PlaybackFile.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/Timebase.h"
#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_private.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_spdif.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_vbi.h"
#include "porting/media/zaz_video.h"

#include <algorithm>
#include <cstring>

namespace {

// Unlike the scoped DorevoLock, this lock can be released and retaken inside a function. The mutex
// is recursive, so unlock() gives up one level only: a caller already holding the module lock
// would keep it held through a sleep or a call into another module.
typedef std::unique_lock<std::recursive_mutex> ModuleLock;

// Chase play waits until the record's newest picture is at least this old in recording time: with
// 1200 ms recorded it sleeps for the other 1800 ms.
const int32_t kChaseWaitMs = 3000;
// With 2 s between attempts, 15 attempts spend up to 28 s sleeping before the start is given up.
const unsigned kChaseAttempts = 15;
// Distance kept from the oldest kept point of a time-shift: rewinding is refused inside it, and a
// seek to the oldest point lands this far after it.
const int64_t kTimeshiftMarginMs = 3000;
// Counted forward from the oldest kept point, not back from live. Playback that the record is
// about to overtake is put here, which leaves it 10 s before the kept interval catches up again.
const int64_t kBehindLiveMs = 10000;
const unsigned kTimeshiftGapMs = 4000;

// Sleeps with the module lock released.
void sleepUnlocked(ModuleLock& lock, unsigned ms) {
    // Other threads may stop the playback or close its file during the sleep, so a caller has to
    // check the context's pointers again afterwards.
    lock.unlock();
    ZIDAD_Sleep(ms);
    lock.lock();
}

// Refreshes the status cached in the context (lock held). On false the cached status keeps its old
// values, and DOREVO_PlaybackGetPosition goes on reporting from them.
bool readStatus(DOREVO_RecordingContext* c) {
    if (c->playback == nullptr) return false;
    c->playbackStatus = c->playback->status();
    return true;
}

// The time of the record's newest picture in ms (0 without a record).
int64_t recordedMs(DOREVO_RecordingContext* c) {
    if (c->record == nullptr) return 0;
    c->recordStatus = c->record->status();
    return c->recordStatus.lastPictureTimeMs;
}

// Seeks the chip's playback; false on a failure (lock held).
bool seekTo(DOREVO_RecordingContext* c, int64_t ms) {
    // A negative time would turn into a huge unsigned one in the cast. It does occur: jumpToEnd on
    // a record 2000 ms long asks for -2000 and gets the start instead.
    if (ms < 0) ms = 0;
    return c->playback->seek(static_cast<uint64_t>(ms)) == 0;
}

// The end of a recording: 4 s behind live in chase play, else a second before its end.
bool jumpToEnd(DOREVO_RecordingContext* c) {
    if (c->mode == DOREVO_MODE_RECORDING_PLAYING) return seekTo(c, recordedMs(c) - 4000);
    if (!readStatus(c)) return false;
    return seekTo(c, static_cast<int64_t>(c->durationSeconds) * 1000 - 1000);
}

// The chip's call-backs, on its notifier thread.
void endOfStream(void* context, int) {
    DOREVO_RecordingContext* c = static_cast<DOREVO_RecordingContext*>(context);
    bool raise;
    {
        // The lock covers only the look at the context. The event is raised after it is released,
        // so the application's call-back does not run under the module lock.
        DorevoLock hold;
        if (c->playback == nullptr) return;
        if (c->speed == 0) c->playback->pause();
        // A paused time-shift that meets the end is not reported; a recording without time-shift
        // is reported at any speed.
        raise = c->playbackCallback != nullptr && (c->timeshiftLength == 0 || c->speed != 0);
    }
    if (raise) dorevo_playback_event(c, DOREVO_PLAYBACK_END);
}

void beginningOfStream(void* context, int) {
    DOREVO_RecordingContext* c = static_cast<DOREVO_RecordingContext*>(context);
    {
        DorevoLock hold;
        if (c->playback == nullptr) return;
        if (c->speed == 1000 && c->timeshiftLength != 0) {
            // Time-shift at normal speed: on from 10 s after the oldest kept point.
            FifoFileRecord::Position first;
            if (c->fifoRecord != nullptr && c->fifoRecord->getPosition(&first, nullptr)) {
                recordedMs(c);
                seekTo(c, static_cast<int64_t>(first.timeMs) + kBehindLiveMs);
                // Time-shift settings make the chip pause at the beginning of the stream, so the
                // seek alone would leave the picture standing.
                if (c->playback->status().state != RecordingPlayback::STATE_PLAYING) c->playback->play();
            }
            return;
        }
        // The next change to normal speed in DOREVO_PlaybackSetSpeed uses this flag to move a
        // time-shift away from the oldest point before playing.
        if (c->speed < 0) c->repositionAtNextPlay = true;
        rewind_feasibility = 0;
    }
    dorevo_playback_event(c, DOREVO_PLAYBACK_BEGINNING);
}

// Takes no lock, as it only passes the event on. For time-shift it also serves as the parsing
// error call-back.
void playbackError(void* context, int) { dorevo_playback_event(static_cast<DOREVO_RecordingContext*>(context), DOREVO_PLAYBACK_ERROR); }

// Copy protection of the outputs from a recording's values (other modules: no lock held).
void applyCopyProtection(uint8_t analogue, uint8_t spdif) {
    ZAZ_SetCopyProtection(analogue);
    if (spdif == 0) {
        ZAZ_SPDIFSetSCMS(nullptr, 1, 0);
    } else {
        ZAZ_SPDIFSetSCMS(nullptr, 0, 1);
    }
}

// The system time clock set up for playback and the timebase following the STC module's PCR
// channel (other modules: no lock held).
StcChannel* prepareClock() {
    StcChannel* stc = zaz_StcGetChannel();
    if (stc != nullptr) {
        StcChannel::Settings settings;
        // The current settings are read first so that the fields not set below keep their values.
        // A null channel is passed back to the caller, and fillSettings then turns STC trick mode
        // off.
        stc->getSettings(&settings);
        settings.timebase = 0;
        settings.mode = StcChannel::MODE_AUTO;
        settings.transportType = StcChannel::TRANSPORT_TS;
        stc->setSettings(settings);
    }
    return stc;
}

void prepareTimebase(PidChannel* pcr) {
    Timebase::Settings timebase;
    // Without a PCR channel the timebase runs freely instead of following a source.
    timebase.sourceType = pcr != nullptr ? Timebase::SOURCE_PCR : Timebase::SOURCE_FREE_RUN;
    timebase.pidChannel = pcr;
    ChipPlatform::instance().timebase(0)->setSettings(timebase);
}

// The playback settings of a finished recording or of chase play (lock held).
void fillSettings(DOREVO_RecordingContext* c, StcChannel* stc, bool timeshift) {
    RecordingPlayback::Settings& s = c->playbackSettings;
    // Starts from the chip's current settings and changes only the fields below. The context's
    // encrypt flag and playback key slot must be settled before this is called, since both are
    // copied into the settings.
    c->playback->getSettings(&s);
    s.playpump = c->playpump;
    s.stcChannel = stc;
    // The two actions mirror each other. A finished recording pauses at its end and plays on from
    // its beginning; a time-shift plays on at the live end and pauses at the oldest point, where
    // beginningOfStream takes over. Chase play of a normal recording uses the finished recording's
    // pair.
    s.endOfStreamAction = timeshift ? RecordingPlayback::ACTION_PLAY : RecordingPlayback::ACTION_PAUSE;
    s.beginningOfStreamAction = timeshift ? RecordingPlayback::ACTION_PAUSE : RecordingPlayback::ACTION_PLAY;
    s.timeshifting = timeshift;
    s.stcTrick = stc != nullptr;
    s.timeshiftGapMs = timeshift ? kTimeshiftGapMs : 0;
    s.endOfStream = ChipCallback{endOfStream, c, 0};
    s.beginningOfStream = ChipCallback{beginningOfStream, c, 0};
    s.error = ChipCallback{playbackError, c, 0};
    s.parsingError = timeshift ? ChipCallback{playbackError, c, 0} : ChipCallback{nullptr, nullptr, 0};
    Dma* dma = dorevo_dma();
    // The DMA engine and the key slot go together: the chip gets both for an encrypted recording
    // and neither for a clear one.
    s.dma = c->encrypt == 1 ? dma : nullptr;
    s.keySlot = c->encrypt == 1 ? c->playbackKeySlot : nullptr;
}

void closeFilePlay(DOREVO_RecordingContext* c) {
    // Called after the chip's playback has stopped or failed to start. The null also tells the
    // retry loop of DOREVO_RecordingPlaybackStart and dorevo_start_playback that there is nothing
    // left to start.
    delete c->filePlay;
    c->filePlay = nullptr;
}

DOREVO_RecordingContext* firstPlaying() {
    // Goes by mode, not state, so a paused playback still counts as playing. Call with the lock
    // held; with several playing, the lowest slot wins.
    for (DOREVO_RecordingContext& c : dorevo_module().contexts) {
        if (c.mode == DOREVO_MODE_PLAYING || c.mode == DOREVO_MODE_RECORDING_PLAYING) return &c;
    }
    return nullptr;
}

}  // namespace

void dorevo_check_timeshift_behind(DOREVO_RecordingContext* c) {
    bool behind = false;
    {
        DorevoLock hold;
        if (c->playback == nullptr || c->record == nullptr) return;
        int64_t recorded = recordedMs(c);
        readStatus(c);
        // timeshiftLength includes the extra 10 s. For an asked length of 600 s it is 610, and the
        // whole-second division means the event comes from 611 s behind, not at 610.9 s.
        behind = (recorded - static_cast<int64_t>(c->playbackStatus.positionMs)) / 1000 > static_cast<int64_t>(c->timeshiftLength);
    }
    if (behind) dorevo_playback_event(c, DOREVO_PLAYBACK_BEGINNING);
}

// Plays a finished recording from its start and returns its context, or null on a failure. The
// start position is only noted here; dorevo_start_playback seeks to it once the decoder has been
// started.
DOREVO_RecordingHandle DOREVO_PlaybackStart(int32_t startSeconds, DOREVO_RecordingDescriptor descriptor,
                                            const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback,
                                            void* userData, int) {
    // The descriptor is passed by value, so ending the name here leaves the caller's copy alone.
    // The memcpy into the context below relies on this terminator.
    descriptor.name[DOREVO_NAME_MAX] = '\0';
    char spec[sizeof(DOREVO_RecordingContext::fileSpec)];
    dorevo_file_spec(descriptor.name, nullptr, spec, sizeof spec);
    DorevoInfo info;
    // An unreadable information file does not end the start: playback goes on with the PIDs of the
    // caller's parameters, and the recording is taken as encrypted.
    bool valid = std::strchr(descriptor.name, '/') == nullptr && descriptor.name[0] != '\0' && dorevo_info_read(spec, &info);
    StcChannel* stc = prepareClock();
    PidChannel* pcr = zaz_StcGetPidChannel();
    DOREVO_RecordingContext* c;
    {
        DorevoLock hold;
        in_active_playback = 1;
        c = dorevo_free_context();
        if (c == nullptr) return nullptr;
        Playpump* playpump = get_playpump_handle(1);
        RecordingPlayback* playback = get_playback_handle();
        if (playpump == nullptr || playback == nullptr) return nullptr;
        c->playpump = playpump;
        c->playback = playback;
        c->trickRate = 1000;
        c->playbackCallback = callback;
        c->playbackUserData = userData;
        DorevoModule& m = dorevo_module();
        c->driveNumber = m.driveNumber;
        c->partition = m.partition;
        std::memcpy(c->name, descriptor.name, sizeof c->name);
        char indexPath[ZAZ_FS_PATH_SIZE];
        dorevo_recording_paths(c->name, c->fileSpec, c->playbackPath, indexPath);
        // Contexts are reused, so values of an earlier recording are cleared before the
        // information file or the parameters fill them in.
        c->videoPid = c->audioPid = c->pcrPid = 0;
        c->videoCodec = c->audioCodec = 0;
        std::fill(std::begin(c->furtherPids), std::end(c->furtherPids), uint16_t(0));
        // Zero marks a recording without time-shift; the end call-back, DOREVO_PlaybackGetTime and
        // DOREVO_PlaybackSetTime choose their behaviour by it.
        c->timeshiftLength = 0;
        if (valid) {
            c->videoPid = info.videoPid;
            c->audioPid = info.audioPid;
            c->pcrPid = info.pcrPid;
            c->videoCodec = info.videoCodec;
            c->audioCodec = info.audioCodec;
            c->analogue = info.analogue;
            c->spdif = info.spdif;
            c->hdmi = info.hdmi;
            c->reserved29 = info.clear;
            c->reserved30 = info.reserved;
            c->durationSeconds = info.durationSeconds;
            c->sizeKb = info.sizeKb;
        } else {
            dorevo_apply_params(c, params);
            c->analogue = c->spdif = c->hdmi = c->reserved29 = c->reserved30 = 0;
        }
        // A recording marked clear is played as it is; any other was encrypted.
        c->encrypt = valid && info.clear == DOREVO_INFO_CLEAR ? 0 : 1;
        // Needs the encrypt flag set just above and has to come before fillSettings, which hands
        // the slot to the chip. From here on each failure path frees the slot.
        if (!dorevo_prepare_key_slot(c, false)) {
            dorevo_free_key_slot(c, false);
            return nullptr;
        }
        c->filePlay = PlaybackFile::openChunked(c->playbackPath, indexPath);
        if (c->filePlay == nullptr) {
            dorevo_free_key_slot(c, false);
            return nullptr;
        }
        c->stcChannel = stc;
        fillSettings(c, stc, false);
        if (c->playback->setSettings(c->playbackSettings) != 0 || c->playback->start(c->filePlay) != 0) {
            closeFilePlay(c);
            dorevo_free_key_slot(c, false);
            return nullptr;
        }
        // State and mode change only once the chip has started, so firstPlaying does not find a
        // context whose start failed.
        c->state = DOREVO_STATE_PLAYING;
        c->mode = DOREVO_MODE_PLAYING;
        // Positive values are seconds to seek to, -1 asks for the end and 0 for the start.
        m.pendingStartSeconds = startSeconds;
        // Drops a position held for an earlier playback, which the next decoder start would
        // otherwise seek to.
        m.heldPositionMs = -1;
    }
    applyCopyProtection(c->analogue, c->spdif);
    prepareTimebase(pcr);
    dorevo_post(DOREVO_MSG_PLAYBACK_STARTED, c);
    // Called with the module lock released, because DOREVO_PlaybackSetSpeed waits for the speed
    // mutex and calls the description decoder.
    DOREVO_PlaybackSetSpeed(c, 1000);
    return c;
}

// Adds playback to a context that is already recording. The module lock is given up while waiting
// for material and between start attempts, so that the rest of the module can go on working.
bool DOREVO_RecordingPlaybackStart(DOREVO_RecordingHandle c, const DOREVO_RecordParams* params,
                                   DOREVO_PlaybackCallback callback, void* userData, int speed, int32_t startSeconds, int) {
    if (c == nullptr) return false;
    StcChannel* stc = prepareClock();
    uint8_t analogue;
    uint8_t spdif;
    {
        // The two values are copied under the lock because the calls that use them go to other
        // modules and must run without it.
        DorevoLock hold;
        analogue = c->analogue;
        spdif = c->spdif;
    }
    applyCopyProtection(analogue, spdif);
    ModuleLock lock(dorevo_lock_mutex());
    c->playbackCallback = callback;
    c->playbackUserData = userData;
    char indexPath[ZAZ_FS_PATH_SIZE];
    dorevo_recording_paths(c->name, c->fileSpec, c->playbackPath, indexPath);
    dorevo_apply_params(c, params);
    // The recording's own flag: a clear recording plays without decryption.
    if (!dorevo_prepare_key_slot(c, false)) {
        dorevo_free_key_slot(c, false);
        return false;
    }
    c->playpump = get_playpump_handle(1);
    c->playback = get_playback_handle();
    if (c->playpump == nullptr || c->playback == nullptr) {
        dorevo_free_key_slot(c, false);
        return false;
    }
    c->trickRate = 1000;
    bool timeshift = c->timeshiftLength != 0;
    // A time-shift is read through the FIFO record, whose oldest part moves on; a normal recording
    // is opened as chunked files.
    c->filePlay = timeshift ? PlaybackFile::openFifo(c->playbackPath, indexPath, c->fifoRecord)
                            : PlaybackFile::openChunked(c->playbackPath, indexPath);
    if (c->filePlay == nullptr) {
        dorevo_free_key_slot(c, false);
        return false;
    }
    c->stcChannel = stc;
    fillSettings(c, stc, timeshift);
    if (c->playback->setSettings(c->playbackSettings) != 0) {
        closeFilePlay(c);
        dorevo_free_key_slot(c, false);
        return false;
    }
    if (timeshift) {
        // The video channel stands in for the PCR unless the PCR has a PID of its own: with video
        // 256, audio 257 and PCR 256 the video channel is used, with PCR 300 the separate PCR
        // channel.
        PidChannel* pcr = c->pidChannels[DOREVO_CHANNEL_VIDEO];
        if (c->pcrPid != 0 && c->pcrPid != c->videoPid && c->pcrPid != c->audioPid) pcr = c->pidChannels[DOREVO_CHANNEL_PCR];
        prepareTimebase(pcr);
        // Ties the playback to the running record. It is undone by detachRecord, both when the
        // start fails below and in DOREVO_PlaybackStop.
        c->playback->attachRecord(c->record);
    }
    dorevo_module().pendingStartSeconds = startSeconds;
    dorevo_module().heldPositionMs = -1;
    int64_t recorded = recordedMs(c);
    if (recorded < kChaseWaitMs) sleepUnlocked(lock, static_cast<unsigned>(kChaseWaitMs - recorded));
    bool started = false;
    for (unsigned attempt = 0; attempt < kChaseAttempts && !started; ++attempt) {
        if (attempt > 0) sleepUnlocked(lock, 2000);
        // The recording may have ended meanwhile.
        if (c->filePlay == nullptr) break;
        started = c->playback->start(c->filePlay) == 0;
    }
    // Reached when the attempts are used up or when the file was closed during a sleep;
    // closeFilePlay does nothing harmful on a file already gone, as deleting null has no effect.
    if (!started) {
        if (timeshift) c->playback->detachRecord();
        closeFilePlay(c);
        dorevo_free_key_slot(c, false);
        return false;
    }
    c->mode = DOREVO_MODE_RECORDING_PLAYING;
    c->state = DOREVO_STATE_RECORDING_PLAYING;
    lock.unlock();
    dorevo_post(DOREVO_MSG_PLAYBACK_STARTED, c);
    DOREVO_PlaybackSetSpeed(c, speed);
    DorevoLock hold;
    // The asked speed is stored whatever DOREVO_PlaybackSetSpeed returned, because
    // dorevo_start_playback applies c->speed again after the decoder start.
    c->speed = speed;
    return true;
}

bool DOREVO_PlaybackStop(DOREVO_RecordingHandle c) {
    if (c == nullptr) return false;
    {
        DorevoLock hold;
        if (c->state != DOREVO_STATE_PLAYING && c->state != DOREVO_STATE_RECORDING_PLAYING && c->state != DOREVO_STATE_PAUSED) {
            return false;
        }
        if (c->playback != nullptr) {
            // The chip stops first, since it still uses the record, key slot and file that are
            // released next.
            c->playback->stop();
            if (c->mode == DOREVO_MODE_RECORDING_PLAYING && c->timeshiftLength != 0) c->playback->detachRecord();
        }
        dorevo_free_key_slot(c, false);
        closeFilePlay(c);
        // After chase play the recording itself goes on, so the context returns to plain recording
        // instead of becoming idle.
        if (c->mode == DOREVO_MODE_RECORDING_PLAYING) {
            c->mode = DOREVO_MODE_RECORDING;
            c->state = DOREVO_STATE_RECORDING;
        } else {
            c->mode = DOREVO_MODE_NONE;
        }
        // An information file left pending is written now that playback is over; clearing the flag
        // first keeps it from being written twice.
        if (c->infoPending) {
            c->infoPending = false;
            dorevo_write_info(c);
        }
    }
    dorevo_post(DOREVO_MSG_PLAYBACK_STOPPED, c);
    VideoHide(nullptr, 2);
    DorevoLock hold;
    in_active_playback = 0;
    return true;
}

// Handles three cases: 0 pauses, 1000 plays, and other values are trick rates. Returns true only
// when the chip took the change or was already paused or stopped for a pause.
bool DOREVO_PlaybackSetSpeed(DOREVO_RecordingHandle c, int speed) {
    if (c == nullptr) return false;
    ModuleLock lock(dorevo_lock_mutex());
    if (c->playback == nullptr || !readStatus(c)) return false;
    if (c->state != DOREVO_STATE_PLAYING && c->state != DOREVO_STATE_RECORDING_PLAYING && c->state != DOREVO_STATE_PAUSED) {
        // The speed cannot be applied in this state, but the next normal play of a time-shift will
        // first move to a point that is still kept.
        c->repositionAtNextPlay = true;
        return false;
    }
    // The speed mutex is taken before the module lock. Waiting for it with the module lock held
    // could deadlock against a thread that owns the speed mutex and wants the module lock back.
    lock.unlock();
    ZIDAD_Mutex speedMutex = dorevo_module().speedMutex;
    ZIDAD_MutexLock(speedMutex);
    lock.lock();
    bool result = false;
    int64_t position = static_cast<int64_t>(c->playbackStatus.positionMs);
    int64_t recorded = 0;
    // The loop runs once; it lets each case leave by break and still reach the release of both
    // locks below.
    do {
        if (c->mode == DOREVO_MODE_RECORDING_PLAYING) {
            recorded = recordedMs(c);
            // The duration of a growing recording is brought up to date here, as it has no final
            // value yet.
            c->durationSeconds = static_cast<uint32_t>(recorded / 1000);
            // No rewinding within 3 s of the oldest kept point.
            if (speed < 0 && recorded - position > static_cast<int64_t>(c->timeshiftLength) * 1000 - kTimeshiftMarginMs) break;
        }
        // In the first second there is nothing left to rewind: at 800 ms a speed of -2000 posts
        // the beginning message and returns false without touching the chip.
        if (position < 1000 && speed < 0) {
            rewind_feasibility = 0;
            dorevo_post(DOREVO_MSG_BEGINNING, c);
            break;
        }
        if (speed == 0) {
            lock.unlock();
            zaz_description_decoder_start();
            lock.lock();
            // A trick rate is ended by play() before the pause, so that the chip pauses from
            // normal speed.
            if (c->trickRate != 1000) {
                c->playback->play();
                c->trickRate = 1000;
            }
            RecordingPlayback::Status now = c->playback->status();
            // An already paused or stopped chip counts as success and is not asked to pause again.
            if (now.state == RecordingPlayback::STATE_PAUSED || now.state == RecordingPlayback::STATE_STOPPED || c->playback->pause() == 0) {
                c->state = DOREVO_STATE_PAUSED;
                c->speed = 0;
                result = true;
            }
            break;
        }
        if (speed == 1000) {
            lock.unlock();
            zaz_description_decoder_start();
            lock.lock();
            // Example with a timeshiftLength of 610: the limit is 600,000 ms behind live. With
            // 1,000,000 ms recorded and a position of 395,000 ms, playback is 605,000 ms behind
            // and is moved forward before it plays.
            if (c->mode == DOREVO_MODE_RECORDING_PLAYING && c->videoPid != 0 && c->timeshiftLength != 0 &&
                (recorded - position > static_cast<int64_t>(c->timeshiftLength) * 1000 - kBehindLiveMs || c->repositionAtNextPlay)) {
                // Without a position from the FIFO record the zeros stand, and the seek below goes
                // to 10,000 ms.
                FifoFileRecord::Position first = {0, 0};
                if (c->fifoRecord != nullptr) c->fifoRecord->getPosition(&first, nullptr);
                c->repositionAtNextPlay = false;
                if (!seekTo(c, static_cast<int64_t>(first.timeMs) + kBehindLiveMs)) break;
            }
            if (c->playback->play() == 0) {
                c->trickRate = 1000;
                c->state = c->mode == DOREVO_MODE_RECORDING_PLAYING ? DOREVO_STATE_RECORDING_PLAYING : DOREVO_STATE_PLAYING;
                c->speed = 1000;
                result = true;
            }
            break;
        }
        // A paused chip is set playing before the trick rate is applied. The description decoder
        // is stopped for trick speeds and started again by the cases 0 and 1000 above.
        if (c->playback->status().state == RecordingPlayback::STATE_PAUSED) c->playback->play();
        lock.unlock();
        zaz_description_decoder_stop();
        lock.lock();
        if (c->playback->setTrickRate(speed) == 0) {
            c->trickRate = speed;
            c->speed = speed;
            if (c->state == DOREVO_STATE_PAUSED) {
                c->state = c->mode == DOREVO_MODE_RECORDING_PLAYING ? DOREVO_STATE_RECORDING_PLAYING : DOREVO_STATE_PLAYING;
            }
            result = true;
        }
    } while (false);
    lock.unlock();
    ZIDAD_MutexUnlock(speedMutex);
    return result;
}

int DOREVO_PlaybackGetSpeed(DOREVO_RecordingHandle c) {
    if (c == nullptr) return 0;
    DorevoLock hold;
    return c->speed;
}

// Gives seconds from the start for a normal recording and, for a time-shift, a value of zero or
// less counted back from live, or from the end once the recording is finished.
int32_t DOREVO_PlaybackGetTime(DOREVO_RecordingHandle c) {
    if (c == nullptr) return 0;
    bool ended = false;
    int32_t seconds = 0;
    {
        DorevoLock hold;
        if (!readStatus(c) || c->playbackStatus.state == RecordingPlayback::STATE_STOPPED) return 0;
        int64_t position = static_cast<int64_t>(c->playbackStatus.positionMs);
        if (c->timeshiftLength != 0 && (c->mode == DOREVO_MODE_PLAYING || c->mode == DOREVO_MODE_RECORDING_PLAYING)) {
            int64_t behind = c->mode == DOREVO_MODE_RECORDING_PLAYING ? recordedMs(c) - position
                                                                      : static_cast<int64_t>(c->durationSeconds) * 1000 - position;
            int64_t behindSeconds = behind / 1000;
            // Limited to the time-shift's length: with a length of 610, 300 s behind gives -300
            // and 700 s behind gives -610.
            return -static_cast<int32_t>(std::min<int64_t>(behindSeconds, c->timeshiftLength));
        }
        // The end is taken as reached one second early: with a duration of 100 s, from position 99
        // s on, as 99 + 2 is more than 100.
        if (c->speed != 0 && c->state == DOREVO_STATE_PLAYING && c->timeshiftLength == 0 &&
            static_cast<int64_t>(c->durationSeconds) < position / 1000 + 2) {
            ended = true;
        }
        seconds = static_cast<int32_t>(position / 1000);
    }
    // Done after the lock is released, as DOREVO_PlaybackSetSpeed needs. Once the pause succeeds
    // the speed is 0, so later polls do not post the end message again.
    if (ended) {
        dorevo_post(DOREVO_MSG_END, c);
        DOREVO_PlaybackSetSpeed(c, 0);
    }
    return seconds;
}

int32_t DOREVO_PlaybackGetPosition(DOREVO_RecordingHandle c) {
    if (c == nullptr) return 0;
    DorevoLock hold;
    // Reads no new status, so the value is as old as the last call that did.
    return static_cast<int32_t>(c->playbackStatus.positionMs / 1000);
}

// The meaning of seconds depends on the recording. Normally it counts from the first position; in
// a running time-shift 0 means the oldest kept point, negative values count back from live and
// positive ones go forward from the current position.
bool DOREVO_PlaybackSetTime(DOREVO_RecordingHandle c, int32_t seconds) {
    if (c == nullptr) return false;
    DorevoLock hold;
    if (!readStatus(c) || c->playbackStatus.state == RecordingPlayback::STATE_STOPPED) return false;
    // A negative time has no meaning without time-shift, nor here for one without video, so it
    // goes to the first position.
    if (seconds < 0 && (c->timeshiftLength == 0 || c->videoPid == 0)) return seekTo(c, static_cast<int64_t>(c->playbackStatus.firstPositionMs));
    int64_t recorded = 0;
    if (c->mode == DOREVO_MODE_RECORDING_PLAYING) {
        recorded = recordedMs(c);
        c->durationSeconds = static_cast<uint32_t>(recorded / 1000);
        if (!readStatus(c)) return false;
    }
    int64_t first = static_cast<int64_t>(c->playbackStatus.firstPositionMs);
    if (c->mode != DOREVO_MODE_RECORDING_PLAYING || c->timeshiftLength == 0) {
        // A time at or past the end is replaced by jumpToEnd's point, which leaves something to
        // play.
        if (seconds >= static_cast<int32_t>(c->durationSeconds)) return jumpToEnd(c);
        // The chip's first position need not be 0: with a first position of 2000 ms, 30 s becomes
        // 32,000 ms.
        bool sought = seekTo(c, first + static_cast<int64_t>(seconds) * 1000);
        c->playback->play();
        return sought;
    }
    int64_t length = static_cast<int64_t>(c->timeshiftLength) * 1000;
    int64_t target;
    // Example with 900,000 ms recorded and a length of 610,000: 0 gives 293,000, -60 gives
    // 840,000, and +30 from position 500,000 gives 530,000.
    if (seconds == 0) {
        target = recorded >= length ? recorded - length + kTimeshiftMarginMs : 0;
    } else if (seconds < 0) {
        target = recorded + static_cast<int64_t>(seconds) * 1000;
    } else {
        target = static_cast<int64_t>(c->playbackStatus.positionMs) + static_cast<int64_t>(seconds) * 1000;
    }
    if (target >= 0 && target > recorded) return jumpToEnd(c);
    // Targets no longer kept move inside the interval: in the same example 250,000 lies before the
    // oldest point at 290,000 and becomes 300,000. While the record is no longer than the length,
    // 500 ms is used.
    if (target < 0 || target < recorded - length) target = recorded > length ? recorded - length + kBehindLiveMs : 500;
    bool sought = seekTo(c, target);
    c->playback->play();
    return sought;
}

bool dorevo_is_playaback_active() {
    DorevoLock hold;
    return firstPlaying() != nullptr;
}

int dorevo_is_recording_playback_active() {
    DorevoLock hold;
    for (const DOREVO_RecordingContext& c : dorevo_module().contexts) {
        if (c.mode == DOREVO_MODE_RECORDING_PLAYING) return 1;
    }
    return 0;
}

bool dorevo_is_only_audo_playback() {
    DorevoLock hold;
    // False when nothing plays, so the answer does not by itself tell a video playback from none.
    DOREVO_RecordingContext* c = firstPlaying();
    return c != nullptr && c->videoPid == 0;
}

bool dorevo_is_chase_play_active() { return dorevo_is_recording_playback_active() != 0; }

// Stops only the chip. Mode, speed, file and key slot stay in the context, and with them
// dorevo_start_playback can start the same playback again.
void dorevo_stop_playback() {
    DorevoLock hold;
    DOREVO_RecordingContext* c = firstPlaying();
    if (c == nullptr || c->playback == nullptr) return;
    RecordingPlayback::Status now = c->playback->status();
    // A repeated stop leaves here, which keeps the position held by the first one from being
    // overwritten.
    if (now.state == RecordingPlayback::STATE_STOPPED) return;
    // The chip starts a playback again from the recording's start: a finished recording's goes on
    // from here once the decoder runs. A start's own position, not yet sought, is still pending.
    DorevoModule& m = dorevo_module();
    if (c->mode == DOREVO_MODE_PLAYING && m.pendingStartSeconds == 0) m.heldPositionMs = static_cast<int64_t>(now.positionMs);
    c->playback->stop();
}

// Restarts the chip if it is stopped, then seeks, then applies the context's speed again, so a
// playback that was paused ends up paused at the restored position. Without a playing context or
// an open file it does nothing.
void dorevo_start_playback() {
    DOREVO_RecordingContext* c;
    int32_t pending;
    int64_t held;
    {
        ModuleLock lock(dorevo_lock_mutex());
        c = firstPlaying();
        if (c == nullptr || c->playback == nullptr || c->filePlay == nullptr) return;
        bool running = c->playback->status().state != RecordingPlayback::STATE_STOPPED;
        if (!running) running = c->playback->start(c->filePlay) == 0;
        if (!running) return;
        sleepUnlocked(lock, 100);
        DorevoModule& m = dorevo_module();
        pending = m.pendingStartSeconds;
        held = m.heldPositionMs;
        // The held position is taken out of the module, so it serves one restart only.
        m.heldPositionMs = -1;
    }
    if (pending > 0) {
        DOREVO_PlaybackSetTime(c, pending);
        DorevoLock hold;
        // Cleared after the seek; otherwise the next decoder start would jump back to the first
        // start position.
        dorevo_module().pendingStartSeconds = 0;
    } else if (pending == -1) {
        // A finished recording's jump happens once: a later restart goes on from where the
        // playback then is (a time-shift's start follows the live end at each restart).
        DorevoLock hold;
        jumpToEnd(c);
        if (c->mode == DOREVO_MODE_PLAYING) dorevo_module().pendingStartSeconds = 0;
    } else if (held >= 0) {
        DorevoLock hold;
        // The lock was released since the context was chosen, so its playback and mode are checked
        // again before the seek.
        if (c->playback != nullptr && c->mode == DOREVO_MODE_PLAYING) seekTo(c, held);
    }
    int speed;
    {
        DorevoLock hold;
        speed = c->speed;
    }
    DOREVO_PlaybackSetSpeed(c, speed);
}
