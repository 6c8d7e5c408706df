#include "ivra/publishers/TuningUpdatePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TuningUpdatePublisher", false);

}  // namespace

void TuningUpdatePublisher::tuningUpdated(int tuner, const ChannelServices& services) {
    notify(&AnyTuningUpdateListener::tuningUpdated, tuner, services);
}
