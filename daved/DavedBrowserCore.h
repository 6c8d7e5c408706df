// The browser core: every operation that reaches the engine becomes a command on the message
// processor's command thread; key presses and finalisation wait for their result (at most 1.5 s).
// The engine starts on the core's own thread, "DavedBrowserCore".
#ifndef DAVED_DAVEDBROWSERCORE_H
#define DAVED_DAVEDBROWSERCORE_H

#include "daved/AnyHbbBrowserCore.h"
#include "daved/DavedDsmccHandler.h"
#include "hbb_src/HbbDvbTypes.h"
#include "utilities/PrioritisedCommandThread.h"

#include "ait_hub/CountedPointerOfAitSubtable.h"

#include <atomic>
#include <memory>
#include <mutex>

class DavedCapabilities;
class DavedMessageProcessor;
class AnyWebBrowserUserAgentProvider;
class AnyCommand;

class DavedBrowserCore : public AnyHbbBrowserCore, public AnyDavedDSMCCFileStatusListener {
public:
    DavedBrowserCore();
    ~DavedBrowserCore() override;

    // The AIT hub's report ("AitHub Thread"): one AitUpdateCommand per section of a new AIT, or
    // the empty AIT when the service has none. A complete AIT heard before the browser has
    // started is kept and handed on once it has (the last one heard; a report of no AIT after it
    // drops it, and so does a channel change before the start); no AIT is reported on before a
    // complete one has been handed on.
    void aitUpdated(const CountedPointerOfAitSubtable& subtable, bool complete) override;
    bool initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language,
                    AnyWebBrowserInternetStatusProvider& internetStatus) override;
    bool finalise() override;
    bool handleKeyPress(hbb::KeyCode code) override;
    bool createApp(const quolt::String& url) override;
    bool setUserAgent(const quolt::String& ua) override;
    bool terminateCurrentApp() override;
    WebBrowserAppType getCurrentAppType() override;
    bool isAnyHbbAppRunning() override;
    bool suspendHbbSystem() override;
    bool resumeHbbSystem() override;
    bool setHbbSystemEnabled(bool on) override;
    bool suspendAitUpdate() override { return true; }
    bool resumeAitUpdate() override { return true; }
    bool registerListener(AnyWebBrowserEventListener* listener) override;
    bool deregisterListener(AnyWebBrowserEventListener* listener) override;
    bool dnsSettingsUpdated(const quolt::String&, const quolt::String&) override { return false; }
    bool connectionStatusChanged(ConnectionStatus& status) override;
    bool setUrl(const quolt::String& url) override;
    bool getCookieList() override;
    bool createInternetBrowser() override;
    bool destroyInternetBrowser() override;
    bool isInternetBrowserRunning() override;
    bool historyBack(int steps) override;
    bool isTeletextAvailable() override;
    bool startTeletext() override;
    bool stopTeletext() override;
    bool setPortalMode(bool on) override;
    bool clearPrivateData() override;
    bool isMimeTypeSupported(const char* type) const override;
    bool ipSettingsUpdated(const quolt::String&, const quolt::String&, bool) override { return false; }
    bool hideCurrentApp() override;
    bool showCurrentApp() override;
    bool isTerminatePossible() override { return true; }
    bool isSuspended() override { return false; }
    // The DSM-CC handler's news (DSM-CC thread): queued for the command thread.
    bool fileStatusChangedEvent(int event, void* data) override;
    bool isInPortalMode() override { return false; }
    void setDigitalIbMode(bool on) override { m_digitalIbMode = on; }
    bool isInDVRMode() override { return false; }
    void setDVRMode(bool) override {}
    void setScreenUpdateNeeded(bool) override {}
    bool isScreenUpdateNeeded() override { return false; }
    bool isResumeAppPossible() override { return false; }
    void setResumePossibleCb(bool (*)(void*), void*) override {}
    bool executeCustomScript(const char* script) override;
    void externalApplicationStarted() override {}
    void externalApplicationFinished() override {}
    void applicationCreated(const char*, WebBrowserAppType) override {}
    void applicationDestroyed(bool, WebBrowserAppType) override {}
    void applicationHostChanged(const char*) override {}
    void applicationContentError(int) override {}
    bool textEntryCallback(const char*, int) override { return false; }

    // A channel change reported by the HbbTV DVB layer (255: completed).
    bool serviceSelected(int channelId, int tunerIndex, int status);
    // What the core registers with HBB_DVB_RegisterToChannelChangeStatus (user data: the core).
    static void channelChangeCallback(int channelId, int tunerIndex, HBB_DVB_ChannelChangeStatus status, void* core);
    // The initialisation on "DavedBrowserCore" (its command).
    bool init(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language,
              AnyWebBrowserInternetStatusProvider& internetStatus);
    // The step at which init() failed (null when it did not).
    const char* failedStep() const { return m_failedStep.load(); }
    DavedMessageProcessor* processor() const { return m_processor.load(); }

private:
    bool initialised() const;
    bool post(AnyCommand* command, bool needsInitialised, bool whenSkipped);
    bool failInit(const char* step);
    // Hands an AIT report to the started browser (m_aitMutex held).
    void passAitOn(DavedMessageProcessor& processor, const CountedPointerOfAitSubtable& subtable, bool complete);

    std::atomic<DavedMessageProcessor*> m_processor;
    // Written by the callers' threads (channel changes, the hub, the UI): atomics, so each is
    // read whole; they need no common lock.
    std::atomic<int> m_lastChannelId;
    std::atomic<bool> m_sameChannel;
    std::atomic<int> m_lastAitVersion;
    std::atomic<bool> m_digitalIbMode;
    AnyWebBrowserUserAgentProvider* m_userAgentProvider;
    PrioritisedCommandThread m_initThread;
    std::atomic<const char*> m_failedStep;
    std::unique_ptr<DavedCapabilities> m_capabilities;
    std::unique_ptr<DavedDsmccHandler> m_dsmccHandler;
    std::atomic<bool> m_internetStatusRegistered{false};
    // The provider given to the plug-ins at init (withdrawn when the core goes).
    std::atomic<const AnyWebBrowserInternetStatusProvider*> m_pluginInternetStatus{nullptr};
    std::atomic<bool> m_channelChangeRegistered{false};
    // The hub reports from the core's creation on, while the browser starts on the core's own
    // thread: it tells the current service's state when the core registers, and the start-up
    // service's AIT often comes before the browser is up. Until it is, the last complete AIT is
    // kept (null: none).
    std::mutex m_aitMutex;
    bool m_browserStarted = false;
    CountedPointerOfAitSubtable m_heldAit;
    // Whether a complete AIT has been handed on since the browser started: until then no
    // application of the broadcast runs, so a report of no AIT would end nothing and is not
    // passed on.
    bool m_aitHandedOn = false;
};

namespace hbb {
// The internet status call-back the core registers with the HbbTV DVB layer, with itself as user
// data: connectionStatusChanged with status 0 for connected, 1 for not connected.
void internetStatusCallback(void* browserCore, bool connected);
}  // namespace hbb

#endif
