#include "ivra/publishers/ImageDecodedNotificationPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ImageDecodedNotificationPublisher", false);

}  // namespace

void ImageDecodedNotificationPublisher::imageDecodeSuccessful(UString name, void* callerData) {
    notify(&AnyImageDecodedNotificationListener::imageDecodeSuccessful, name, callerData);
}

void ImageDecodedNotificationPublisher::imageDecodeFailed(UString name, void* callerData) {
    notify(&AnyImageDecodedNotificationListener::imageDecodeFailed, name, callerData);
}
