// AnyImageDecodedNotificationListener: what a listener of ImageDecodedNotificationPublisher
// receives. The image decoder's result, with the image's name and the caller's data; each
// listener receives its own copy of the name.
#ifndef IVRA_PUBLISHERS_ANYIMAGEDECODEDNOTIFICATIONLISTENER_H
#define IVRA_PUBLISHERS_ANYIMAGEDECODEDNOTIFICATIONLISTENER_H

#include "utilities/UString.h"

class AnyImageDecodedNotificationListener {
public:
    virtual ~AnyImageDecodedNotificationListener() {}
    virtual void imageDecodeSuccessful(UString name, void* callerData) = 0;
    virtual void imageDecodeFailed(UString name, void* callerData) = 0;
};

#endif
