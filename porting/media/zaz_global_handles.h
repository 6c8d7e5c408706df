// The chip objects the whole media porting layer shares, fetched through one accessor each
// instead of opened by every module: the displays and their video windows, the video decoder
// (opened on the first request), the three audio decoders, the two audio mixers, the playpumps
// (each opened on its first request), the recording playback and the 2D graphics engine. Beside
// them the power mode the decoders consult: 1 on, 0 standby.
#ifndef PORTING_MEDIA_ZAZ_GLOBAL_HANDLES_H
#define PORTING_MEDIA_ZAZ_GLOBAL_HANDLES_H

class AudioDecoder;
class AudioMixer;
class Display;
class Graphics2D;
class Playpump;
class RecordingPlayback;
class VideoDecoder;
class VideoWindow;

// Display 0 (HD) or 1 (SD); null for any other index.
Display* get_display_handle(unsigned index);
// The video window of display 0 or 1.
VideoWindow* get_window_handle(unsigned index);
VideoDecoder* get_video_decode_handle();
// Audio decoder 0 (main), 1 (pass-through) or 2 (audio description).
AudioDecoder* get_audio_decode_handle(unsigned index);
AudioMixer* get_audio_mixer_handle(unsigned index);
// Playpump 0 to 2.
Playpump* get_playpump_handle(unsigned index);
RecordingPlayback* get_playback_handle();
// The 2D graphics engine.
Graphics2D* get_graphics2d_handle();
// Closes the AC-3 encoder when one is open; nothing in this product opens one.
void close_ac3_encode_handle();

// 1 while the box is on, 0 in standby.
int ZAZ_GetPowerMode();
// Set by standby and wake-up (and tests).
void zaz_set_power_mode(int mode);

#endif
