// VideoComponentSelector: chooses the video stream of a service among a store's streams. H.264
// wins over MPEG-1/2 video; among several H.264 streams the last in the PMT; without H.264 the
// first stream. A stream that already plays stays chosen while the store lists it with the same
// stream type. No state.
#ifndef SLX_AV_VIDEOCOMPONENTSELECTOR_H
#define SLX_AV_VIDEOCOMPONENTSELECTOR_H

#include "slx/av/VideoStreamStore.h"

class VideoComponentSelector {
public:
    // end() of the store when it is empty.
    static VideoStreamStore::const_iterator select(const VideoStreamStore& store);
    static VideoStreamStore::const_iterator select(const VideoStreamStore& store, const VideoStream& current);
};

#endif
