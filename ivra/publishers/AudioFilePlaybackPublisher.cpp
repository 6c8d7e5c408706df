#include "ivra/publishers/AudioFilePlaybackPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/AudioFilePlaybackPublisher", false);

}  // namespace

void AudioFilePlaybackPublisher::playbackComplete() { notify(&AnyAudioFilePlaybackListener::playbackComplete); }
