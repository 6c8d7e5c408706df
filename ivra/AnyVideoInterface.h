// AnyVideoInterface: the video decoder as the UI application drives it while it holds the video
// resource: the broadcast picture ("default video") or an I-frame, applied at the next display
// update.
#ifndef IVRA_ANYVIDEOINTERFACE_H
#define IVRA_ANYVIDEOINTERFACE_H

#include "porting/media/zaz_video.h"

class AnyVideoInterface {
public:
    virtual bool updateDisplay() = 0;
    virtual bool startDefaultVideo() = 0;
    // The bytes are borrowed until the next display update after which they are shown.
    virtual bool loadIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type) = 0;
    virtual bool showIframe() = 0;
    virtual bool hideIframe() = 0;
    virtual ~AnyVideoInterface() {}
};

#endif
