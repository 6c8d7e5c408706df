#include "ivra/publishers/ServiceChangedMessagePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ServiceChangedMessagePublisher", false);

}  // namespace

void ServiceChangedMessagePublisher::serviceChanged(int tuner, int serviceHandle, bool flag) {
    notify(&AnyServiceChangedMessageListener::serviceChanged, tuner, serviceHandle, flag);
}
