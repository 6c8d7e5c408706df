// The PID channels the decoders and the system time clock open for an input source: live inputs on
// the parser band of the source, the playback inputs (6 and 7) through the shared recording
// playback, the transport-stream player (8) on its playpump 2 through the player (under its PID
// channel lock). A channel is closed the way it was opened.
#ifndef PORTING_MEDIA_ZAZ_PID_CHANNEL_H
#define PORTING_MEDIA_ZAZ_PID_CHANNEL_H

#include "porting/media/zaz_device_source.h"

#include <cstdint>

class PidChannel;

// The PID channel and PID a decoder uses, as the descrambler and filter code ask for them
// (PID ZAZ_NO_PID and no channel when none).
struct ZAZ_PidChannelRecord {
    PidChannel* channel;
    uint16_t pid;
};
enum { ZAZ_NO_PID = 0x1FFF };

// Null when the channel cannot be opened.
PidChannel* zaz_open_pid_channel(ZAZ_DeviceSource source, unsigned pid);
void zaz_close_pid_channel(ZAZ_DeviceSource source, PidChannel* channel);

#endif
