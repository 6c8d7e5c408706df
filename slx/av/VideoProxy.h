// VideoProxy: a client's request for the video decoder. It records what the client wants shown
// (the broadcast "default video" or an I-frame, shown or hidden) and applies it whenever it holds
// the device and the wish changed, also when a device comes back after it was taken away.
#ifndef SLX_AV_VIDEOPROXY_H
#define SLX_AV_VIDEOPROXY_H

#include "porting/media/zaz_video.h"
#include "slx/av/AnyProxy.h"

class AnyResourceClient;
class VideoDevice;
class VideoResourceManager;

class VideoProxy : public AnyProxy {
public:
    // A new proxy, added to the manager.
    static VideoProxy* makeProxy(AnyResourceClient& client, VideoResourceManager& manager);
    ~VideoProxy() override;

    bool hasDevice() const override { return m_device != nullptr; }
    // Takes the device mutex and applies the recorded state when it holds a device and the state
    // changed.
    void update() override;
    // Called by the manager with its device mutex held.
    void setDevice(VideoDevice* device);

    // Each records the wish; true.
    bool show();
    bool hide();
    bool startDefaultVideo();
    // The bytes are borrowed: they must stay valid while the proxy may apply them.
    bool loadIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type);
    bool showIframe();
    bool hideIframe();

private:
    VideoProxy(AnyResourceClient& client, VideoResourceManager& manager);
    VideoProxy(const VideoProxy&) = delete;
    VideoProxy& operator=(const VideoProxy&) = delete;

    void apply();

    AnyResourceClient& m_client;
    VideoResourceManager& m_manager;
    VideoDevice* m_device;
    bool m_videoHidden;
    bool m_iframeHidden;
    bool m_defaultVideo;
    bool m_iframeLoaded;
    const unsigned char* m_iframe;
    long m_iframeLength;
    ZAZ_VideoStreamType m_iframeType;
    bool m_dirty;
};

#endif
