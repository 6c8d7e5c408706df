// AnyMHEGMediaPlayerIF: the player the MHEG client hands the engine's non-buffered media player to.
// The engine feeds a transport stream from memory: the player asks for data through the request
// call-back (answered later with requestComplete) and reports what happens through the status
// call-back. The transport-stream player controller implements it.
#ifndef IVRA_ANYMHEGMEDIAPLAYERIF_H
#define IVRA_ANYMHEGMEDIAPLAYERIF_H

#include "slx/core/DIRU_NonBufferedMediaPlayerTypes.h"

#include <cstdint>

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
