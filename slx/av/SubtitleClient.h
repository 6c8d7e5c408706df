// SubtitleClient: the resource client that owns the OSD proxy subtitles are drawn on. It turns the
// viewer's, MHEG's and the recording playback's show and hide requests into the subtitle
// interface's show and hide, and keeps the plane scaled to the full-screen output. The proxy
// exists exactly while subtitles are wanted (hidden for no reason) and available; every hide
// releases it, so a menu that took the plane gives it back without the subtitles clearing it.
//
// Locking: the user and hide-mask forms of show and hide, the scaling and the service's enable and
// disable hold the middleware side of ResourceAccess; the MHEG forms its MHEG side. The subtitle
// interface's stream mutex is taken inside them, never the other way round: the operations the
// interface calls on this client (proxy creation and release, the proxy and facade getters) take
// no lock.
#ifndef SLX_AV_SUBTITLECLIENT_H
#define SLX_AV_SUBTITLECLIENT_H

#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/AnyResourceClient.h"
#include "slx/av/AnySubtitleControl.h"

#include <atomic>
#include <memory>

class EightBitOsdInterface;
class IVRAOSDHandler;
class OSDProxyWithHandler;
class OSDResourceManager;
class ResourceAccess;
class ResourceArbitrator;
class SolvaneIcsDecryptionData;
class SubtitleIF;

class SubtitleClient : public AnyResourceClient, public AnyOutputResolutionMonitorListener, public AnySubtitleClient {
public:
    // Bits of the hide mask; the recording playback hides with TRICK_PLAY while the play speed is
    // outside normal play.
    enum eHide : unsigned { TRICK_PLAY = 4 };

    // teletextOsd and monitor may be null (no teletext plane; no scaling to the output).
    SubtitleClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& subtitleOsd,
                   OSDResourceManager* teletextOsd, SubtitleIF& subtitles, AnyOutputResolutionMonitor* monitor);
    ~SubtitleClient() override;

    unsigned priority() const override { return 2; }
    void suspend() override;
    void resume() override;
    const char* name() const override { return "Subtitle"; }
    void fullScreenOutputResolutionChanged() override;

    // A service (broadcast, no data), a recording or an MHEG stream (not broadcast, with data)
    // starts presenting subtitles; disable stops them.
    bool enable(bool broadcast, SolvaneIcsDecryptionData* data) override;
    bool disable() override;
    bool show() override;
    bool hide() override;
    void show(eHide bits);
    void hide(eHide bits);
    void mhegShow();
    void mhegHide();
    bool isEnabled() const;
    bool isEnabledByUser() override;
    bool registerSubtitleOSDHandler(IVRAOSDHandler* handler) override;
    bool deRegisterSubtitleOSDHandler() override;

    // For the subtitle interface: no lock taken.
    OSDProxyWithHandler* getOSDProxy() const { return m_proxy.get(); }
    EightBitOsdInterface* getOSDFacade();
    void resetOSDProxy();
    void createOSDProxy(bool teletext);
    void updateOsdScalingWindows();

private:
    SubtitleClient(const SubtitleClient&) = delete;
    SubtitleClient& operator=(const SubtitleClient&) = delete;

    bool hiddenForAnyReason() const { return m_hiddenByUser || m_hiddenByMHEG || m_hideMask != 0; }
    // Releases the plane when subtitles are hidden for any reason, else takes it when they are
    // available; the caller holds the resource lock.
    void processState();
    void informHandlerShown();

    ResourceArbitrator& m_arbitrator;
    ResourceAccess& m_access;
    OSDResourceManager& m_subtitleOsd;
    OSDResourceManager* m_teletextOsd;
    std::unique_ptr<EightBitOsdInterface> m_facade;
    std::unique_ptr<OSDProxyWithHandler> m_proxy;
    SubtitleIF& m_subtitles;
    AnyOutputResolutionMonitor* m_monitor;
    IVRAOSDHandler* m_handler;
    std::atomic<bool> m_hiddenByUser;  // also read by the control task without the lock
    bool m_hiddenByMHEG;
    bool m_teletextMode;
    unsigned m_hideMask;
};

#endif
