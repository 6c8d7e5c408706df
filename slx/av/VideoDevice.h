// VideoDevice: the token of one video decoder that the video resource manager hands to a proxy.
#ifndef SLX_AV_VIDEODEVICE_H
#define SLX_AV_VIDEODEVICE_H

#include "porting/media/zaz_video.h"
#include "slx/av/AnyDevice.h"

class VideoDevice : public AnyDevice {
public:
    VideoDevice() : m_handle(nullptr) {}
    void initialise(ZAZ_VideoHandle* handle) { m_handle = handle; }
    ZAZ_VideoHandle* handle() const { return m_handle; }
    bool show() { return true; }
    bool hide() { return true; }
    void reset() override {}

private:
    ZAZ_VideoHandle* m_handle;
};

#endif
