// The MHEG host functions of interaction-channel streaming: the broadband connection's status,
// and the non-buffered media player through which the engine's stream player feeds a transport
// stream received over the interaction channel into the MHEG client's media player. They find the
// middleware through DIRU_SetTop(); without it the status is 2 and the player functions answer 0.
#ifndef IVRA_DIRU_DIRUINTERACTIONCHANNEL_H
#define IVRA_DIRU_DIRUINTERACTIONCHANNEL_H

#include "ivra/diru/AnyMHEGMediaPlayerIF.h"
#include "slx/core/DIRU_IcsDecryptionData.h"

#include <cstdint>

// The interaction channel's status values.
enum DIRU_ICStatus { DIRU_IC_USABLE = 0, DIRU_IC_NOT_CONNECTED = 1, DIRU_IC_DISABLED = 2 };

// Of the wired network device: 2 when its addressing is neither dynamic nor static, 1 when its link
// is down or it has no address, 0 otherwise.
int DIRU_ICGetStatus();

// Component tag -1 chooses the default stream; a new video stream also chooses the subtitles again.
int DIRU_NonBufferedMediaPlayerSelectVideoStream(int componentTag);
int DIRU_NonBufferedMediaPlayerSelectAudioStream(int componentTag);
// The keys of an encrypted stream; the player keeps a copy.
int DIRU_NonBufferedMediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys);
// Starts the player, which then asks for data through the request call-back.
int DIRU_NonBufferedMediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                                    void* userData);
// Answers a data request: the bytes delivered, and 1 when the data has ended.
int DIRU_NonBufferedMediaPlayerRequestComplete(void* request, unsigned bytes, int endOfData);
int DIRU_NonBufferedMediaPlayerFlush();
// Stops the stream; the broadcast streams come back and the decryption data is cleared.
int DIRU_NonBufferedMediaPlayerStop();
// 1 pauses (the subtitles freeze with the stream), 0 resumes.
int DIRU_NonBufferedMediaPlayerPause(int pause);
// The bytes played so far; 0 (nothing asked) for a null pointer.
int DIRU_NonBufferedMediaPlayerGetPosition(uint64_t* position);
// Always 1.
int DIRU_NonBufferedMediaPlayerIsHDStreamingSupported();

#endif
