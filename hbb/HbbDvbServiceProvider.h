// HbbDvbServiceProvider: owns the objects of the HbbTV DVB adaptation layer and installs them in
// the HBB_DVB globals (hbb::Initialise*): the time provider, the broadband checker, the broadcast
// client (channels, selection, programmes, configuration, components, parental ratings,
// recording and time-shift), the A/V output control, the broadband media players (broadcast,
// VOD service, portal) behind their proxy, the DSM-CC engine's face for carousels and stream
// events, and itself for the component functions and as the proxy's chooser of a player.
#ifndef HBB_HBBDVBSERVICEPROVIDER_H
#define HBB_HBBDVBSERVICEPROVIDER_H

#include "daved/AnyWebBrowserEventListener.h"
#include "hbb_solvane_src/AnyAvObjectMediaPlayer.h"
#include "hbb_src/HbbDvbInterfaces.h"

#include <atomic>
#include <memory>

class AnyHbbTvUIIF;
class HbbControlApiAccess;
class HbbDvbSolvaneBroadcastClient;
class HbbMediaPlayerProxy;
class HbbQuoltDsmccEngine;
class HbbSolvaneAVOutputControl;
class HbbSolvaneMediaPlayer;
class HbbSolvaneVODServicePlayer;
class HbbTimeProvider;
class IVRAControlInterface;
class IVRAServiceList;
class PortalSolvaneMediaPlayer;

class HbbDvbServiceProvider : public AnyHbbStreamComponents,
                              public AnyWebBrowserEventListener,
                              public AnyAvObjectMediaPlayerSelector {
public:
    HbbDvbServiceProvider();
    ~HbbDvbServiceProvider() override;

    // Makes the layer and installs it; false at the first step that fails (a second provider
    // cannot take the globals over).
    bool initialise(IVRAControlInterface& control, IVRAServiceList& services, AnyHbbTvUIIF& ui);

    HbbDvbSolvaneBroadcastClient* getBroadcastServiceProvider() { return m_broadcastClient.get(); }
    AnyHbbDsmccEngine* getDsmccInterface();
    HbbTimeProvider* getTimeProvider() { return m_timeProvider.get(); }
    AnyHbbMediaPlayerProxy* getHbbMediaPlayer();

    // AnyAvObjectMediaPlayerSelector: the portal's player while the browser runs the portal (and
    // the profile allows a portal), the VOD service player for sources played as a tuner
    // service, the broadcast player for the rest; false for an empty address.
    bool selectMediaPlayer(const char* url) override;

    // AnyHbbStreamComponents.
    AnyHbbMediaPlayerProxy* mediaPlayerProxy() override { return getHbbMediaPlayer(); }
    AnyHbbBroadcastClient* broadcastClient() override;
    bool isURLPlayableWithIPTunerService(const char*) override { return false; }

    // AnyWebBrowserEventListener (the browser core's notification thread).
    void notifyAppCreated(const quolt::String&, WebBrowserAppType) override {}
    void notifyAppTerminated(bool, WebBrowserAppType) override {}
    void notifyAppHostChanged(const quolt::String&) override {}
    void notifyAppContentError(int) override {}
    void notifyAppDocDone(const quolt::String&) override {}
    void notifyBrowserInitDone() override {}
    void notifyPortalMode(bool on) override { m_portalMode = on; }

private:
    HbbDvbServiceProvider(const HbbDvbServiceProvider&) = delete;
    HbbDvbServiceProvider& operator=(const HbbDvbServiceProvider&) = delete;

    // Declared so that they are destroyed in the reverse order: the players before the proxy,
    // then the A/V output control, the broadcast client, the DSM-CC face, last the time provider.
    IVRAControlInterface* m_control = nullptr;
    std::unique_ptr<HbbControlApiAccess> m_controlAccess;
    std::unique_ptr<HbbTimeProvider> m_timeProvider;
    bool m_timeProviderListening = false;
    std::unique_ptr<HbbQuoltDsmccEngine> m_dsmcc;
    std::unique_ptr<HbbDvbSolvaneBroadcastClient> m_broadcastClient;
    std::unique_ptr<HbbSolvaneAVOutputControl> m_avOutput;
    std::unique_ptr<HbbMediaPlayerProxy> m_proxy;
    std::unique_ptr<PortalSolvaneMediaPlayer> m_portalPlayer;
    std::unique_ptr<HbbSolvaneVODServicePlayer> m_vodPlayer;
    std::unique_ptr<HbbSolvaneMediaPlayer> m_mediaPlayer;
    std::atomic<bool> m_portalMode{false};
    bool m_installed = false;
};

#endif
