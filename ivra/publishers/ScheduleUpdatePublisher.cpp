#include "ivra/publishers/ScheduleUpdatePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ScheduleUpdatePublisher", false);

}  // namespace

void ScheduleUpdatePublisher::scheduleUpdated(int service, IVRAEventType type) {
    notify(&AnyScheduleUpdateListener::scheduleUpdated, service, type);
}
