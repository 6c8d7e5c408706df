#include "ivra/publishers/MHEGInterruptionStatusPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/MHEGInterruptionStatusPublisher", false);

}  // namespace

void MHEGInterruptionStatusPublisher::mhegIsInterruptible(bool interruptible) {
    notify(&AnyMHEGInterruptionStatusListener::mhegIsInterruptible, interruptible);
}
