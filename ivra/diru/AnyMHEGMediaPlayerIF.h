// AnyMHEGMediaPlayerIF: the player the MHEG client hands the engine's non-buffered media player to.
// The engine feeds a transport stream from memory: the player asks for data through the request
// call-back (answered later with requestComplete) and reports what happens through the status
// call-back. The transport-stream player controller implements it.
#ifndef IVRA_ANYMHEGMEDIAPLAYERIF_H
#define IVRA_ANYMHEGMEDIAPLAYERIF_H

#include "utilities/os/zidad_os.h"

#include <cstdint>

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

class AnyMHEGMediaPlayerIF {
public:
    virtual ~AnyMHEGMediaPlayerIF() {}

    // Records the wanted tag (-1: the default choice) and, once the stream's PMT is held, plays the
    // chosen component; false without a PMT.
    virtual bool selectVideoStream(int tag) = 0;
    virtual bool selectAudioStream(int tag) = 0;
    virtual bool selectSubtitleStream() = 0;
    // While playing with a PMT held: video, audio and subtitles chosen again.
    virtual void reselectStreams() = 0;
    // Starts the player (true and nothing changed when it already plays).
    virtual bool playStream(DIRU_NonBufferedMediaPlayerRequestCallback requestCallback,
                            DIRU_NonBufferedMediaPlayerStatusCallback statusCallback, void* userData) = 0;
    // Completes a data request the request call-back was given.
    virtual bool requestComplete(void* request, unsigned size, bool endOfData) = 0;
    virtual void flush() = 0;
    virtual bool stopStream() = 0;
    virtual bool pauseStream(bool pause) = 0;
    virtual bool getPosition(uint64_t& position) = 0;
    virtual bool isPlaying() = 0;
};

#endif
