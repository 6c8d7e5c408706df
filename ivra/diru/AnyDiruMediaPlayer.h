// AnyDiruMediaPlayer: the MHEG client's interaction-channel media player as the non-buffered media
// player host functions reach it. The engine's stream player feeds a transport stream from memory:
// the player asks for data through the request call-back and is answered with requestComplete;
// statuses arrive through the status call-back. Each operation answers false (nothing done) while
// the client does not hold the devices the player needs.
#ifndef IVRA_DIRU_ANYDIRUMEDIAPLAYER_H
#define IVRA_DIRU_ANYDIRUMEDIAPLAYER_H

#include "ivra/diru/AnyMHEGMediaPlayerIF.h"

struct DIRU_IcsDecryptionData;

class AnyDiruMediaPlayer {
public:
    virtual ~AnyDiruMediaPlayer() {}

    // Component tag -1: the default choice. A new video stream also chooses the subtitles again.
    virtual bool mediaPlayerSelectVideoStream(int componentTag) = 0;
    virtual bool mediaPlayerSelectAudioStream(int componentTag) = 0;
    // Selects the media player's descrambler source and keeps a copy of the keys.
    virtual bool mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) = 0;
    virtual bool mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                                 void* userData) = 0;
    virtual bool mediaPlayerRequestComplete(void* request, unsigned bytes, bool endOfData) = 0;
    virtual bool mediaPlayerFlush() = 0;
    // Stops the stream, restores the broadcast streams and clears the decryption data.
    virtual bool mediaPlayerStop() = 0;
    virtual bool mediaPlayerPause(bool pause) = 0;
    virtual bool mediaPlayerGetPosition(unsigned long long& bytes) const = 0;
};

#endif
