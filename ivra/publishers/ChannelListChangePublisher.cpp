#include "ivra/publishers/ChannelListChangePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ChannelListChangePublisher", false);

}  // namespace

void ChannelListChangePublisher::channelListChanged() { notify(&AnyChannelListChangeListener::channelListChanged); }
