// What the decoders ask of recording playback (the DVR module): whether a recording plays,
// whether it plays one that is still being recorded (chase play), whether it is audio only, and
// the playback's stop and start. Until the DVR module exists nothing plays: the checks answer no
// and stop and start do nothing.
#ifndef PORTING_MEDIA_DOREVO_PLAYBACK_H
#define PORTING_MEDIA_DOREVO_PLAYBACK_H

bool dorevo_is_playaback_active();
int dorevo_is_recording_playback_active();
bool dorevo_is_only_audo_playback();
// Whether a recording plays back while it is being made (chase play).
bool dorevo_is_chase_play_active();
void dorevo_stop_playback();
void dorevo_start_playback();

#endif
