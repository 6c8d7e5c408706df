// Helpers shared by the HDMI and SCART outputs: an output's volume written as the outputs'
// modules write it, a window's visibility, and the settling waits of output switching.
#ifndef PORTING_MEDIA_ZAZ_OUTPUT_VOLUME_H
#define PORTING_MEDIA_ZAZ_OUTPUT_VOLUME_H

#include <mutex>

class AudioOutput;
class VideoWindow;

// Muted with both channels at 0 for volume 0; otherwise both channels at the mapped volume (0.7
// of it with reduce). Written only when mute or a volume changes; true when the output took it.
bool zaz_output_apply_volume(AudioOutput* output, int volume, int reduce);
// True when the window took the visibility (or had it already).
bool zaz_window_set_visible(VideoWindow* window, bool visible);
// Held around every read and write back of a video window's settings in this layer: the windows'
// visibility, position, order and content mode are changed from several threads, and a change
// written back over another's read would undo it (a window hidden while its video shows).
std::recursive_mutex& zaz_window_settings_lock();
// Waits for an output to settle after a switch (ms), unless tests turned the waits off.
void zaz_output_settle(unsigned ms);
void zaz_output_set_settle_waits(bool on);

#endif
