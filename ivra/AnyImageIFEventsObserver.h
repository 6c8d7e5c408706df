// AnyImageIFEventsObserver: hears that a decode of the image interface has ended (on the
// "ImageDecoder" thread). Aborted decodes are not reported.
#ifndef IVRA_ANYIMAGEIFEVENTSOBSERVER_H
#define IVRA_ANYIMAGEIFEVENTSOBSERVER_H

#include "utilities/UString.h"

class AnyImageIFEventsObserver {
public:
    virtual void imageDecodedEvent(bool success, UString path, void* userData) = 0;
    virtual ~AnyImageIFEventsObserver() {}
};

#endif
