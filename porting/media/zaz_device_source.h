// ZAZ_DeviceSource: the input that a filter bank, a decoder or a system time clock follows. A
// live input is numbered by its parser band (the value is the parser band, tuner n on band n);
// 6 is recording playback and 7 the media player (both take their PID channels from the shared
// recording playback), 8 the transport-stream file player (PID channels on its playpump).
#ifndef PORTING_MEDIA_ZAZ_DEVICE_SOURCE_H
#define PORTING_MEDIA_ZAZ_DEVICE_SOURCE_H

#include <cstdint>

typedef uint32_t ZAZ_DeviceSource;
enum {
    ZAZ_SOURCE_RECORDING_PLAYBACK = 6,
    ZAZ_SOURCE_MEDIA_PLAYER = 7,
    ZAZ_SOURCE_TS_FILE_PLAYER = 8
};

// The demux playback inputs the non-live sources use: the shared recording playback (input 3), and
// the transport-stream file player's playpump (playpump 2). Playpumps 0 and 1 carry still pictures
// and audio clips.
enum { ZAZ_PLAYBACK_INPUT_RECORDING = 3, ZAZ_PLAYBACK_INPUT_TS_PLAYER = 2 };

// The parser band of a source: the source number itself.
unsigned get_parser_band_handle(ZAZ_DeviceSource source);

#endif
