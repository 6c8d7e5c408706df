// The call-backs and statuses of the engine's non-buffered media player: the player asks for data
// through the request call-back (answered later by a request completion) and reports what happens
// through the status call-back.
#ifndef SLX_DIRU_NONBUFFEREDMEDIAPLAYERTYPES_H
#define SLX_DIRU_NONBUFFEREDMEDIAPLAYERTYPES_H

#include "utilities/os/zidad_os.h"

// What the engine's player is told about the stream.
enum DIRU_NonBufferedMediaPlayerStatus_t {
    DIRU_NBMP_STATUS_READY = 0,        // the stream's PMT has arrived
    DIRU_NBMP_STATUS_END_OF_DATA = 1,  // the data ended and the decoders ran dry
    DIRU_NBMP_STATUS_STOPPED = 2,      // after a successful stop
    DIRU_NBMP_STATUS_ERROR = 3,        // playback failed
    DIRU_NBMP_STATUS_UNDERFLOW = 4,    // the decoders are starved; playback held
    DIRU_NBMP_STATUS_RESUMED = 5       // data flows again
};

typedef zidad_bool (*DIRU_NonBufferedMediaPlayerRequestCallback)(void* request, unsigned char* buffer,
                                                                  unsigned size, void* userData);
typedef void (*DIRU_NonBufferedMediaPlayerStatusCallback)(DIRU_NonBufferedMediaPlayerStatus_t status,
                                                          void* userData);

#endif
