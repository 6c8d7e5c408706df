/*
 * Serves both selects with one pass over the store; a null current means there is no playing
 * stream to keep.
 */
#include "slx/av/VideoComponentSelector.h"

namespace {

const unsigned H264 = 27;

VideoStreamStore::const_iterator choose(const VideoStreamStore& store, const VideoStream* current) {
    VideoStreamStore::const_iterator candidate = store.begin();
    bool h264 = false;
    for (VideoStreamStore::const_iterator it = store.begin(); it != store.end(); ++it) {
        if (current != nullptr && *it == *current) return it;
        // The >= lets a later stream of equal type win: types 2, 27, 27 end on the third.
        if (it->streamType() >= candidate->streamType()) candidate = it;
        if (it->streamType() == H264) h264 = true;
    }
    // For an empty store begin() equals end(), and candidate was never dereferenced.
    return h264 ? candidate : store.begin();
}

}  // namespace

VideoStreamStore::const_iterator VideoComponentSelector::select(const VideoStreamStore& store) { return choose(store, nullptr); }

VideoStreamStore::const_iterator VideoComponentSelector::select(const VideoStreamStore& store, const VideoStream& current) {
    return choose(store, &current);
}
