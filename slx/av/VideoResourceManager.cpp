/*
 * Ties the decoder that proxies compete for to the video interfaces that do the work. A device and
 * an interface with the same index belong together, so the device pointer a proxy holds leads to
 * its interface. initialise makes the slots, attachVideo then fills them in order, and a task must
 * be set before broadcast video can be restored. A device reset and a request for default video
 * both end in restoreBroadcast, on the active decoder set, unless the media player is the source.
 */
#include "slx/av/VideoResourceManager.h"

#include "slx/av/AnyMainServicePresentation.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/VideoProxy.h"

#include <new>

VideoResourceManager::VideoResourceManager(ResourceArbitrator& arbitrator)
    : BaseResourceManager(arbitrator), m_task(nullptr), m_count(0) {}

VideoResourceManager::~VideoResourceManager() {}

bool VideoResourceManager::initialise(unsigned count) {
    if (!BaseResourceManager::initialise(1)) return false;
    // One element is allocated even for count 0, while m_count stays 0 and keeps the lookups out
    // of it. The interface array is value-initialised to null, which is how attachVideo recognises
    // a free slot.
    m_devices.reset(new (std::nothrow) VideoDevice[count > 0 ? count : 1]);
    m_videos.reset(new (std::nothrow) AnyVideoIF*[count > 0 ? count : 1]());
    if (m_devices == nullptr || m_videos == nullptr) return false;
    m_count = count;
    return true;
}

// The order of calls decides the set: the first interface attached serves the main set, the second
// one the second set. The pointer is borrowed.
bool VideoResourceManager::attachVideo(AnyVideoIF& video) {
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_videos[i] != nullptr) continue;
        m_videos[i] = &video;
        return true;
    }
    return false;
}

AnyVideoIF* VideoResourceManager::getVideoAccessor(DecoderSet set) const {
    if (set == DECODER_SET_MAIN && m_count >= 1) return m_videos[0];
    if (set == DECODER_SET_SECOND && m_count >= 2) return m_videos[1];
    return nullptr;
}

AnyVideoIF* VideoResourceManager::activeVideo() const {
    DecoderSet set = DECODER_SET_NONE;
    if (m_task == nullptr || !m_task->activeDecoderSet(set)) return nullptr;
    return getVideoAccessor(set);
}

// m_task must not be null here. Both callers ensure this by going through activeVideo, which gives
// null without a task.
bool VideoResourceManager::restoreBroadcast(AnyVideoIF& video) {
    unsigned serviceId = 0;
    if (m_task->currentServiceId(serviceId)) {
        if (m_task->selectVideoComponent(serviceId, 256)) {
            video.freezeVideo(AnyVideoIF::ClientID::MIDDLEWARE, false);
            return true;
        }
        video.stopVideo();
        return false;
    }
    if (m_task->hideVideoForDeselectedService()) video.hideVideo(AnyVideoIF::ClientID::MIDDLEWARE);
    return false;
}

void VideoResourceManager::resetDevice(unsigned) {
    AnyVideoIF* video = activeVideo();
    if (video == nullptr) return;
    // Media player video is only hidden, with no broadcast selected; startDefaultVideo shows it in
    // the same case.
    if (video->getTransportStreamSource() == ZAZ_SOURCE_MEDIA_PLAYER) {
        video->hideIframe();
        video->hideVideo(AnyVideoIF::ClientID::MIDDLEWARE);
        return;
    }
    // The client's still goes first: the video interface refuses to start live video while an
    // I-frame shows, so a restore before it would leave the still on screen and no broadcast.
    video->hideIframe();
    restoreBroadcast(*video);
}

bool VideoResourceManager::startDefaultVideo() {
    AnyVideoIF* video = activeVideo();
    if (video == nullptr) return false;
    if (video->getTransportStreamSource() == ZAZ_SOURCE_MEDIA_PLAYER) {
        video->showVideo(AnyVideoIF::ClientID::MIDDLEWARE);
        return true;
    }
    return restoreBroadcast(*video);
}

AnyVideoIF* VideoResourceManager::videoOfDevice(const VideoDevice* device) const {
    // The device is matched by address. A null or foreign device, or a slot without an interface,
    // gives null, which the I-frame calls report as false.
    if (device == nullptr || m_devices == nullptr) return nullptr;
    for (unsigned i = 0; i < m_count; ++i) {
        if (&m_devices[i] == device) return m_videos[i];
    }
    return nullptr;
}

bool VideoResourceManager::loadIframe(VideoDevice* device, const unsigned char* data, long length, ZAZ_VideoStreamType type) {
    AnyVideoIF* video = videoOfDevice(device);
    return video != nullptr && video->loadIframe(data, length, type);
}

bool VideoResourceManager::showIframe(VideoDevice* device) {
    AnyVideoIF* video = videoOfDevice(device);
    return video != nullptr && video->showIframe();
}

bool VideoResourceManager::hideIframe(VideoDevice* device) {
    AnyVideoIF* video = videoOfDevice(device);
    return video != nullptr && video->hideIframe();
}

bool VideoResourceManager::addProxy(VideoProxy& proxy, AnyResourceClient& client) {
    return BaseResourceManager::addProxy(proxy, client);
}

void VideoResourceManager::removeProxy(VideoProxy& proxy) { BaseResourceManager::removeProxy(proxy); }

void VideoResourceManager::setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) {
    // The downcast relies on addProxy taking only VideoProxy objects.
    if (proxy != nullptr && deviceIndex < m_count) static_cast<VideoProxy*>(proxy)->setDevice(&m_devices[deviceIndex]);
}

void VideoResourceManager::clearProxyDevice(AnyProxy* proxy) {
    if (proxy != nullptr) static_cast<VideoProxy*>(proxy)->setDevice(nullptr);
}
