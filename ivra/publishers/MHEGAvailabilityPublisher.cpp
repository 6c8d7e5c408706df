#include "ivra/publishers/MHEGAvailabilityPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/MHEGAvailabilityPublisher", false);

}  // namespace

void MHEGAvailabilityPublisher::mhegAvailability(int serviceHandle, int tuner, DecoderSet decoderSet, bool available) {
    notify(&AnyMHEGAvailabilityListener::mhegAvailability, serviceHandle, tuner, decoderSet, available);
}
