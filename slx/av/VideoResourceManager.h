// VideoResourceManager: the video decoder as a resource (capacity 1), and the holder of the video
// interface of each decoder set, through which every video client reaches the decoder
// (getVideoAccessor). When the decoder comes back and nobody takes it, the broadcast video of the
// main service is restored.
#ifndef SLX_AV_VIDEORESOURCEMANAGER_H
#define SLX_AV_VIDEORESOURCEMANAGER_H

#include "porting/media/zaz_video.h"
#include "slx/av/AnyVideoAccessor.h"
#include "slx/av/BaseResourceManager.h"
#include "slx/av/VideoDevice.h"

#include <memory>

class AnyMainServicePresentation;
class AnyVideoIF;
class VideoProxy;

class VideoResourceManager : public BaseResourceManager, public AnyVideoAccessor {
public:
    explicit VideoResourceManager(ResourceArbitrator& arbitrator);
    ~VideoResourceManager() override;

    // Capacity 1, count devices without a porting-layer handle and count empty interface slots.
    bool initialise(unsigned count);
    // Fills the first empty slot; false when none is left.
    bool attachVideo(AnyVideoIF& video);
    // Slot 0 for the main set, slot 1 for the second set when there are two slots.
    AnyVideoIF* getVideoAccessor(DecoderSet set) const override;
    void setUIControlTask(AnyMainServicePresentation* task) { m_task = task; }
    void terminate() {}

    // The broadcast video of the main service; true when its video component could be selected.
    bool startDefaultVideo();
    bool loadIframe(VideoDevice* device, const unsigned char* data, long length, ZAZ_VideoStreamType type);
    bool showIframe(VideoDevice* device);
    bool hideIframe(VideoDevice* device);

    bool addProxy(VideoProxy& proxy, AnyResourceClient& client);
    void removeProxy(VideoProxy& proxy);

protected:
    void setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) override;
    void clearProxyDevice(AnyProxy* proxy) override;
    // Restores broadcast video.
    void resetDevice(unsigned deviceIndex) override;
    bool sendDeviceToFront(unsigned) override { return true; }

private:
    // The interface of the main supervisor's active decoder set, or null.
    AnyVideoIF* activeVideo() const;
    AnyVideoIF* videoOfDevice(const VideoDevice* device) const;
    // Selects the current service's video again (or hides it without one); false when none was
    // selected.
    bool restoreBroadcast(AnyVideoIF& video);

    AnyMainServicePresentation* m_task;
    std::unique_ptr<VideoDevice[]> m_devices;
    std::unique_ptr<AnyVideoIF*[]> m_videos;
    unsigned m_count;
};

#endif
