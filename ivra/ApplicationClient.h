// ApplicationClient: the UI application's resource and key client (level 0, "UI"). It asks for
// and gives back the OSD plane of the UI, the video decoder and the audio decoder on the UI's
// behalf; the arbitration runs at the UI framework's next display update (updateResources), and
// an OSD release one update later, so that closing one menu and opening another between two
// updates keeps the plane. Keys offered to it go to the UI through the remote key press
// publisher it owns; the offering thread ("remote") waits for the UI thread's answer.
//
// Requests, releases and updates come from the UI thread and from the media player's callers (the
// browser's thread among them): every look at or change of the proxies and the request flags, the
// arbitration and the video proxy's update hold the middleware resource pair (not recursive: none
// of these is called with it held). The OSD proxy is drawn through on the UI thread only.
#ifndef IVRA_APPLICATIONCLIENT_H
#define IVRA_APPLICATIONCLIENT_H

#include "ivra/AnyResourceManagerInterface.h"
#include "porting/media/zaz_video.h"
#include "slx/av/AnyResourceAndKeypressClient.h"

#include <memory>

class AudioProxy;
class AudioResourceManager;
class KeypressManager;
class OSDProxy;
class OSDResourceManager;
class RemoteKeyPressPublisher;
class ResourceAccess;
class ResourceArbitrator;
class VideoProxy;
class VideoResourceManager;

class ApplicationClient : public AnyResourceManagerInterface, public AnyResourceAndKeypressClient {
public:
    // Builds the publisher and registers with the key press manager and the arbitrator.
    ApplicationClient(KeypressManager& keys, ResourceArbitrator& arbitrator, ResourceAccess& access, AudioResourceManager& audio,
                      OSDResourceManager& osd, VideoResourceManager& video);
    ~ApplicationClient() override;

    bool requestOSD() override;
    bool releaseOSD() override;
    bool requestVideo() override;
    bool releaseVideo() override;
    bool requestAudio() override;
    bool releaseAudio() override;
    bool updateResources() override;

    void suspend() override {}
    void resume() override {}
    unsigned priority() const override { return 0; }
    const char* name() const override { return "UI"; }
    // The UI's answer through the publisher: true when a UI listener handled the key.
    bool handleKeypress(ZAZ_keypressId& key) override;

    RemoteKeyPressPublisher* getRemoteKeyPressPublisher() const { return m_publisher.get(); }

protected:
    OSDProxy* osdProxy() const { return m_osdProxy.get(); }
    // The middleware pair, for a look at the OSD proxy from another thread than the UI's.
    ResourceAccess& resourceAccess() const { return m_access; }
    // A wish recorded in the video proxy under the middleware pair (another thread may release the
    // proxy); false without a proxy.
    bool wishVideo(bool (VideoProxy::*wish)());
    bool wishIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type);
    OSDResourceManager& osdManager() const { return m_osd; }
    VideoResourceManager& videoManager() const { return m_video; }

private:
    ApplicationClient(const ApplicationClient&) = delete;
    ApplicationClient& operator=(const ApplicationClient&) = delete;

    KeypressManager& m_keys;
    ResourceArbitrator& m_arbitrator;
    ResourceAccess& m_access;
    AudioResourceManager& m_audio;
    OSDResourceManager& m_osd;
    VideoResourceManager& m_video;
    std::unique_ptr<AudioProxy> m_audioProxy;
    std::unique_ptr<OSDProxy> m_osdProxy;
    std::unique_ptr<VideoProxy> m_videoProxy;
    bool m_requestsChanged;
    bool m_releaseOsdPending;
    std::unique_ptr<RemoteKeyPressPublisher> m_publisher;
};

#endif
