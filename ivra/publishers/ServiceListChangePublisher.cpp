#include "ivra/publishers/ServiceListChangePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ServiceListChangePublisher", false);

}  // namespace

void ServiceListChangePublisher::serviceListChanged() { notify(&AnyServiceListChangeListener::serviceListChanged); }
