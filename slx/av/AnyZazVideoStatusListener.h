// AnyZazVideoStatusListener: what the porting-layer video wrapper tells of its decoder's events;
// called on the porting layer's threads, so a listener only posts.
#ifndef SLX_AV_ANYZAZVIDEOSTATUSLISTENER_H
#define SLX_AV_ANYZAZVIDEOSTATUSLISTENER_H

#include "porting/media/zaz_video.h"

class AnyZazVideoStatusListener {
public:
    virtual void videoStatus(ZAZ_VideoStatus status, unsigned value) = 0;
    virtual ~AnyZazVideoStatusListener() {}
};

#endif
