#include "ivra/publishers/ServiceListUpdatePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ServiceListUpdatePublisher", false);

}  // namespace

void ServiceListUpdatePublisher::backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) {
    notify(&AnyServiceListUpdateListener::backgroundServiceListUpdate, type, networkType);
}
