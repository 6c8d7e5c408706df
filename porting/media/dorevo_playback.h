// Playback of recordings (the playback half of the DVR module of dorevo.h): a finished recording,
// or one still being made (chase play; with a time-shift recording, time-shift viewing), with
// pause, trick speeds in thousandths of normal speed (1000 plays, 0 pauses, negative values
// rewind), seeking and positions in seconds.
//
// The decoders ask through the checks below whether a recording plays, and stop and restart the
// chip's playback around a decoder start (dorevo_stop_playback, dorevo_start_playback).
#ifndef PORTING_MEDIA_DOREVO_PLAYBACK_H
#define PORTING_MEDIA_DOREVO_PLAYBACK_H

#include "porting/media/dorevo.h"

DOREVO_RecordingHandle DOREVO_PlaybackStart(int32_t startSeconds, DOREVO_RecordingDescriptor descriptor,
                                            const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback,
                                            void* userData, int flag);
bool DOREVO_RecordingPlaybackStart(DOREVO_RecordingHandle handle, const DOREVO_RecordParams* params,
                                   DOREVO_PlaybackCallback callback, void* userData, int speed, int32_t startSeconds,
                                   int flag);
bool DOREVO_PlaybackStop(DOREVO_RecordingHandle handle);
bool DOREVO_PlaybackSetSpeed(DOREVO_RecordingHandle handle, int speed);
int DOREVO_PlaybackGetSpeed(DOREVO_RecordingHandle handle);
bool DOREVO_PlaybackSetTime(DOREVO_RecordingHandle handle, int32_t seconds);
// Seconds; negative for time-shift (behind the live point); 0 when the status cannot be read.
int32_t DOREVO_PlaybackGetTime(DOREVO_RecordingHandle handle);
// The position of the last status read, in seconds.
int32_t DOREVO_PlaybackGetPosition(DOREVO_RecordingHandle handle);

bool dorevo_is_playaback_active();
int dorevo_is_recording_playback_active();
bool dorevo_is_only_audo_playback();
// Whether a recording plays back while it is being made (chase play).
bool dorevo_is_chase_play_active();
void dorevo_stop_playback();
void dorevo_start_playback();

#endif
