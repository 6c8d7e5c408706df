#include "ivra/publishers/NowNextUpdatePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/NowNextUpdatePublisher", false);

}  // namespace

void NowNextUpdatePublisher::nowNextUpdated(int service, IVRAEventType type) {
    notify(&AnyNowNextUpdateListener::nowNextUpdated, service, type);
}
