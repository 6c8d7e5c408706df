// HbbDvbServiceProvider: owns the objects of the HbbTV DVB adaptation layer and installs them in
// the HBB_DVB globals (hbb::Initialise*): the A/V output control, the broadcast client (channels,
// selection, programmes, configuration, components, parental ratings, recording state), the
// DSM-CC engine's face for carousels and stream events, and itself for the component functions.
// The broadband media players, their proxy, the broadband checker and the time provider are not
// made yet: their HBB_DVB functions answer their unset values.
#ifndef HBB_HBBDVBSERVICEPROVIDER_H
#define HBB_HBBDVBSERVICEPROVIDER_H

#include "daved/AnyWebBrowserEventListener.h"
#include "hbb_src/HbbDvbInterfaces.h"

#include <memory>

class AnyHbbTvUIIF;
class HbbDvbSolvaneBroadcastClient;
class HbbQuoltDsmccEngine;
class HbbSolvaneAVOutputControl;
class IVRAControlInterface;
class IVRAServiceList;

class HbbDvbServiceProvider : public AnyHbbStreamComponents, public AnyWebBrowserEventListener {
public:
    HbbDvbServiceProvider();
    ~HbbDvbServiceProvider() override;

    // Makes the layer and installs it; false at the first step that fails (a second provider
    // cannot take the globals over).
    bool initialise(IVRAControlInterface& control, IVRAServiceList& services, AnyHbbTvUIIF& ui);

    HbbDvbSolvaneBroadcastClient* getBroadcastServiceProvider() { return m_broadcastClient.get(); }
    AnyHbbDsmccEngine* getDsmccInterface();

    // AnyHbbStreamComponents.
    AnyHbbMediaPlayerProxy* mediaPlayerProxy() override { return nullptr; }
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

    std::unique_ptr<HbbDvbSolvaneBroadcastClient> m_broadcastClient;
    std::unique_ptr<HbbQuoltDsmccEngine> m_dsmcc;
    std::unique_ptr<HbbSolvaneAVOutputControl> m_avOutput;
    bool m_portalMode = false;
    bool m_installed = false;
};

#endif
