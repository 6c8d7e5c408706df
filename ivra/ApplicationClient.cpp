/*
 * Keeps one proxy each for OSD, video and audio, where a non-null proxy means the UI has an
 * outstanding request. Requests and releases change the proxies under the resource pair and mark
 * the set as changed; updateResources later passes a changed set to the arbitrator, then lets the
 * video proxy apply its wishes. Keys take a separate path, straight to the publisher.
 */
#include "ivra/ApplicationClient.h"

#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "slx/av/AudioProxy.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoProxy.h"

ApplicationClient::ApplicationClient(KeypressManager& keys, ResourceArbitrator& arbitrator, ResourceAccess& access,
                                     AudioResourceManager& audio, OSDResourceManager& osd, VideoResourceManager& video)
    : m_keys(keys),
      m_arbitrator(arbitrator),
      m_access(access),
      m_audio(audio),
      m_osd(osd),
      m_video(video),
      m_requestsChanged(false),
      m_releaseOsdPending(false),
      m_publisher(new RemoteKeyPressPublisher) {
    // Registration comes after the publisher is built, because handleKeypress dereferences it
    // without a check.
    m_keys.registerKeypressClient(*this);
    m_arbitrator.registerResourceClient(*this);
}

ApplicationClient::~ApplicationClient() {
    {
        // Left to the member destructors, the proxies would be deleted after this body, outside
        // the pair. The inner scope gives the pair back before deregistration.
        SolvaneResourceLock hold(m_access);
        m_audioProxy.reset();
        m_osdProxy.reset();
        m_videoProxy.reset();
    }
    m_keys.deregisterKeypressClient(*this);
    m_arbitrator.deregisterResourceClient(*this);
}

bool ApplicationClient::requestOSD() {
    SolvaneResourceLock hold(m_access);
    if (m_osdProxy == nullptr) {
        // The change is flagged even when makeProxy gives null; a later request then tries again.
        m_osdProxy.reset(OSDProxy::makeProxy(*this, m_osd));
        m_requestsChanged = true;
    }
    // Cancels a release still waiting for its update, so the existing proxy stays and no new
    // arbitration is needed.
    m_releaseOsdPending = false;
    return m_osdProxy != nullptr;
}

// Returns true even without a proxy; the next update then just clears the flag.
bool ApplicationClient::releaseOSD() {
    SolvaneResourceLock hold(m_access);
    m_releaseOsdPending = true;
    return true;
}

bool ApplicationClient::requestVideo() {
    SolvaneResourceLock hold(m_access);
    if (m_videoProxy != nullptr) return true;
    m_videoProxy.reset(VideoProxy::makeProxy(*this, m_video));
    m_requestsChanged = true;
    return m_videoProxy != nullptr;
}

// Deletes the proxy at once, so a release and a new request between two updates end with a
// different proxy, unlike the OSD.
bool ApplicationClient::releaseVideo() {
    SolvaneResourceLock hold(m_access);
    if (m_videoProxy == nullptr) return false;
    m_videoProxy.reset();
    m_requestsChanged = true;
    return true;
}

bool ApplicationClient::requestAudio() {
    SolvaneResourceLock hold(m_access);
    if (m_audioProxy != nullptr) return true;
    m_audioProxy.reset(AudioProxy::makeProxy(*this, m_audio));
    m_requestsChanged = true;
    return m_audioProxy != nullptr;
}

bool ApplicationClient::releaseAudio() {
    SolvaneResourceLock hold(m_access);
    if (m_audioProxy == nullptr) return false;
    m_audioProxy.reset();
    m_requestsChanged = true;
    return true;
}

// The whole update holds the middleware pair: another thread's release (the media player's) may
// otherwise delete the video proxy while it applies its wishes. The proxy's update takes its
// manager's device mutex under the pair, as the arbitration's hand-over of a device does.
bool ApplicationClient::updateResources() {
    SolvaneResourceLock hold(m_access);
    // Copied first, because the flag is cleared below and may be set again by the OSD release.
    bool processed = m_requestsChanged;
    if (m_requestsChanged) {
        m_arbitrator.processRequests(*this);
        m_requestsChanged = false;
    }
    if (m_videoProxy != nullptr) m_videoProxy->update();
    // Runs after the arbitration, so dropping the proxy here is arbitrated by the next call.
    // Example: after releaseOSD alone, the first update deletes the proxy and returns false; the
    // second runs processRequests and returns true.
    if (m_releaseOsdPending) {
        if (m_osdProxy != nullptr) {
            m_osdProxy.reset();
            m_requestsChanged = true;
        }
        m_releaseOsdPending = false;
    }
    return processed;
}

bool ApplicationClient::wishVideo(bool (VideoProxy::*wish)()) {
    SolvaneResourceLock hold(m_access);
    // False means either no proxy or a wish that itself returned false.
    return m_videoProxy != nullptr && (m_videoProxy.get()->*wish)();
}

bool ApplicationClient::wishIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type) {
    SolvaneResourceLock hold(m_access);
    return m_videoProxy != nullptr && m_videoProxy->loadIframe(data, length, type);
}

// Takes no lock: the calling thread waits for the UI thread, which may need the pair for an update
// meanwhile.
bool ApplicationClient::handleKeypress(ZAZ_keypressId& key) { return m_publisher->remoteKeyPress(key); }
