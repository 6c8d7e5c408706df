#include "porting/media/zaz_hdmi.h"

#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_output_volume.h"

bool zaz_hdmiVideoVisble(int visible) { return zaz_window_set_visible(get_window_handle(0), visible != 0); }

bool zaz_hdmiSetVolume(AudioOutput* output, int volume, int reduce) { return zaz_output_apply_volume(output, volume, reduce); }
