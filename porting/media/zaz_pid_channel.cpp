/*
 * Picks a channel's owner from the source alone; closing repeats that choice, so the caller must
 * pass the source it opened with.
 */
#include "porting/media/zaz_pid_channel.h"

#include "platform/chip/Demux.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/RecordingPlayback.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_ts_player.h"

PidChannel* zaz_open_pid_channel(ZAZ_DeviceSource source, unsigned pid) {
    if (source == ZAZ_SOURCE_RECORDING_PLAYBACK || source == ZAZ_SOURCE_MEDIA_PLAYER) {
        return get_playback_handle()->openPidChannel(pid);
    }
    if (source == ZAZ_SOURCE_TS_FILE_PLAYER) return get_pid_channel_ts_player(pid, nullptr);
    // Any other source lands here; its band number is the source itself, so source 1 uses parser
    // band 1.
    return Demux::instance().openPidChannel(Demux::instance().parserBand(get_parser_band_handle(source)), pid);
}

void zaz_close_pid_channel(ZAZ_DeviceSource source, PidChannel* channel) {
    // Lets a caller pass on the null of a failed open.
    if (channel == nullptr) return;
    if (source == ZAZ_SOURCE_RECORDING_PLAYBACK || source == ZAZ_SOURCE_MEDIA_PLAYER) {
        get_playback_handle()->closePidChannel(channel);
    } else if (source == ZAZ_SOURCE_TS_FILE_PLAYER) {
        close_pid_channel_ts_player(channel);
    } else {
        Demux::instance().closePidChannel(channel);
    }
}
