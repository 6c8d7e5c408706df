#include "ivra/publishers/ServiceStatusPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/servicestatuspublisher", false);

}  // namespace

void ServiceStatusPublisher::serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet, IVRAServiceStatus status) {
    notify(&AnyServiceStatusListener::serviceStatus, serviceHandle, actualServiceHandle, tuner, decoderSet, status);
}
