// ImageDecodedNotificationPublisher: the image decoder's result, with the image's name and the
// caller's data; each listener receives its own copy of the name.
#ifndef IVRA_PUBLISHERS_IMAGEDECODEDNOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_IMAGEDECODEDNOTIFICATIONPUBLISHER_H

#include "ivra/publishers/AnyImageDecodedNotificationPublisher.h"
#include "ivra/publishers/AnyImageDecodedNotificationListener.h"
#include "ivra/publishers/PublisherOf.h"

class ImageDecodedNotificationPublisher : public PublisherOf<AnyImageDecodedNotificationPublisher, AnyImageDecodedNotificationListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void imageDecodeSuccessful(UString name, void* callerData);
    void imageDecodeFailed(UString name, void* callerData);
};

#endif
