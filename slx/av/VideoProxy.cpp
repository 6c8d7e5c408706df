/*
 * Records what one client wants shown and carries it out when the proxy has a device. The request
 * methods only store the wish under the manager's device mutex and set the dirty flag; update(),
 * or the arrival of a device, then applies the whole stored state at once. Requests made without a
 * device are therefore kept, not lost.
 */
#include "slx/av/VideoProxy.h"

#include "slx/av/VideoDevice.h"
#include "slx/av/VideoResourceManager.h"

#include <new>

// Returns null when memory runs out, so the result must be checked.
VideoProxy* VideoProxy::makeProxy(AnyResourceClient& client, VideoResourceManager& manager) {
    return new (std::nothrow) VideoProxy(client, manager);
}

VideoProxy::VideoProxy(AnyResourceClient& client, VideoResourceManager& manager)
    : m_client(client),
      m_manager(manager),
      m_device(nullptr),
      m_videoHidden(true),
      m_iframeHidden(true),
      m_defaultVideo(true),
      m_iframeLoaded(false),
      m_iframe(nullptr),
      m_iframeLength(0),
      m_iframeType(0),
      m_dirty(true) {
    // Done last, so that the manager gets a proxy whose members are all set.
    m_manager.addProxy(*this, m_client);
}

VideoProxy::~VideoProxy() { m_manager.removeProxy(*this); }

void VideoProxy::setDevice(VideoDevice* device) {
    if (device == m_device) return;
    m_device = device;
    if (device == nullptr) {
        // The next device knows nothing of this state, so all of it must be applied again.
        m_dirty = true;
        return;
    }
    if (m_dirty) apply();
}

void VideoProxy::update() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    if (m_device != nullptr && m_dirty) apply();
}

void VideoProxy::apply() {
    // The request methods keep exactly one of m_defaultVideo and m_iframeLoaded true, so the
    // latest choice of source wins.
    if (m_defaultVideo) {
        m_manager.startDefaultVideo();
    } else if (m_iframeLoaded) {
        m_manager.loadIframe(m_device, m_iframe, m_iframeLength, m_iframeType);
    }
    if (m_iframeHidden) {
        m_manager.hideIframe(m_device);
    } else {
        m_manager.showIframe(m_device);
    }
    if (m_videoHidden) {
        m_device->hide();
    } else {
        m_device->show();
    }
    m_dirty = false;
}

bool VideoProxy::show() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    // Here and in the other requests, true means that the wish was recorded, not that the screen
    // has changed.
    m_videoHidden = false;
    m_dirty = true;
    return true;
}

bool VideoProxy::hide() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_videoHidden = true;
    m_dirty = true;
    return true;
}

bool VideoProxy::startDefaultVideo() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_defaultVideo = true;
    m_iframeLoaded = false;
    m_dirty = true;
    return true;
}

bool VideoProxy::loadIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type) {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    // Only the pointer is kept. The caller's buffer must stay valid while this picture is
    // selected, because each apply() passes it on again.
    m_iframe = data;
    m_iframeLength = length;
    m_iframeType = type;
    m_iframeLoaded = true;
    m_defaultVideo = false;
    m_dirty = true;
    return true;
}

bool VideoProxy::showIframe() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_iframeHidden = false;
    m_dirty = true;
    return true;
}

bool VideoProxy::hideIframe() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_iframeHidden = true;
    m_dirty = true;
    return true;
}
