#include "porting/media/zaz_scart.h"

#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_output_volume.h"

bool zaz_scartVideoVisble(int visible) { return zaz_window_set_visible(get_window_handle(1), visible != 0); }

bool zaz_scartSetVolume(AudioOutput* output, int volume, int reduce) { return zaz_output_apply_volume(output, volume, reduce); }
