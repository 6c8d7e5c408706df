// The non-buffered media player: each function passes to the MHEG client's media player.
#include "ivra/diru/DiruMhegAccess.h"
#include "slx/selection/AnyMHEGClient.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/diru_media_player", false);

namespace {

AnyMHEGClient* player() { return diruMhegClient(); }

}  // namespace

int DIRU_NonBufferedMediaPlayerSelectVideoStream(int componentTag) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerSelectVideoStream(componentTag) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerSelectAudioStream(int componentTag) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerSelectAudioStream(componentTag) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerDecryptionKeys(keys) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                                    void* userData) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerPlay(request, status, userData) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerRequestComplete(void* request, unsigned bytes, int endOfData) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerRequestComplete(request, bytes, endOfData == 1) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerFlush() {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerFlush() ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerStop() {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerStop() ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerPause(int pause) {
    AnyMHEGClient* p = player();
    return p != nullptr && p->mediaPlayerPause(pause == 1) ? 1 : 0;
}

int DIRU_NonBufferedMediaPlayerGetPosition(uint64_t* position) {
    if (position == nullptr) return 0;
    AnyMHEGClient* p = player();
    unsigned long long bytes = 0;
    if (p == nullptr || !p->mediaPlayerGetPosition(bytes)) return 0;
    *position = bytes;
    return 1;
}

int DIRU_NonBufferedMediaPlayerIsHDStreamingSupported() { return 1; }
