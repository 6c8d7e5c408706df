// The small value types of the MHEG host interface that the engine and the middleware exchange:
// a colour of the engine (32 bits, passed through unchanged), the video stream type of an I-frame
// (1 MPEG-1, 2 MPEG-2, 3 H.264; anything else unknown), the engine's mute request (1 audible,
// 0 muted) and freeze request (0 frozen, other values running), and the host key id the MHEG
// client hands the engine for a remote-control key (0 to 33).
#ifndef SLX_DIRU_HOSTTYPES_H
#define SLX_DIRU_HOSTTYPES_H

#include <cstdint>

typedef uint32_t MHEG_colour;
typedef int DIRU_VideoStreamType;
typedef int DIRU_Mute_t;
typedef int DIRU_Freeze_t;
typedef int DIRU_KeypressId;

#endif
