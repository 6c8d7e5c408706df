// PortalApp: the portal mode of the menu application, on the UI thread beside it. The portal key
// opens the maker's internet portal in the web browser, with the customer's portal address and
// user agent (or the concrete portal's address, getPortalUrl), once no recording or playback
// stands in the way, the internet is reachable and a running broadcast application has ended;
// live TV comes back when the portal closes. While the portal shows, the restricted keys stay
// with nobody, exit closes it, and the other keys go to the browser.
//
// Module states (the menu application keeps them, getModuleState/setModuleState): 20 portal open;
// 21 requested, waiting for the running HbbTV application to end; 22 an application started from
// the portal runs and the portal comes back when it ends; 23 closed after a failure or on
// standby; 2 the box shows TV. Any other state is restricted.
//
// Warnings go through the HbbTV UI interface's startNoInternetConnectionWarning with a UI string:
// 417 no internet, 745 a slow connection, 852 a playback, 911 page errors, 1103 a recording. The
// front panel shows 726 "NET" while the portal is open. The busy indicator (PortalWarningDialog)
// shows while a page of the maker's loads after a key.
//
// The internet status reaches it from the menu application's network watch (on the UI thread),
// not from the monitor's publisher, whose thread is not the UI's; the media player's status in the
// same way, from the UI framework's media player message the menu application hands on.
//
// Direct browsing (setDirectBrowsingMode): a page the viewer opened by its address, outside the
// portal; while it runs the tuner's idle processing is off, host changes are followed as in the
// portal, and its end brings live TV back.
#ifndef APP_PORTALAPP_H
#define APP_PORTALAPP_H

#include "ivra/InternetParams.h"
#include "ivra/publishers/AnyInternetMonitorEventsListener.h"
#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "utilities/UString.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class AnyHbbTvUIIF;
class AnyWebBrowser;
class AutoMessagePromptWithShowHide;
class DemoApp;
class IVRAInternetMonitorInterface;
class PortalWarningDialog;
class SVGContext;
class UIFramework;
class UIHbbtvAppCreatedMessage;
class UIHbbtvAppHostChangedMessage;
class UIHbbtvAppTerminatedMessage;
class UIKeyPressMessage;
struct UITimerHandle;
class UserPreferences;

class PortalApp : public AnyInternetMonitorEventsListener, public AnyMediaPlayerListener {
public:
    enum ModuleState : int { TV = 2, PORTAL_OPEN = 20, PORTAL_REQUESTED = 21, PORTAL_APPLICATION = 22, PORTAL_CLOSED = 23 };
    enum : int {
        NO_INTERNET_STRING = 417,
        NET_STRING = 726,
        SLOW_STRING = 745,
        PLAYBACK_STRING = 852,
        PAGE_ERROR_STRING = 911,
        RECORDING_STRING = 1103,
    };
    enum : unsigned {
        NO_KEY = 715,
        KEY_SELECT = 526,
        KEY_EXIT = 528,
        KEY_RED = 529,
        KEY_BLUE = 532,
        KEY_VOLUME_UP = 544,
        KEY_VOLUME_DOWN = 545,
        KEY_PROGRAM_UP = 547,
        KEY_PROGRAM_DOWN = 548,
        KEY_MENU = 557,
        KEY_PREVIOUS = 561,
        KEY_FREEZE = 616,
        KEY_CANCEL = 620,
        KEY_PORTAL = 622,
        KEY_POWER = 543,
    };
    // Standby from the portal waits this long for the browser to report the portal's end; then the
    // box goes to standby without it (the timer is the menu application's, this id).
    enum : unsigned { STANDBY_WAIT_MS = 5000 };
    enum : int { STANDBY_TIMER_ID = 0x5057 };
    // The software profile's texts of the portal (section "Config/Connectivity/Portal"), each empty
    // by default: the maker's test host and portal host ("http://host[:port]") and the default
    // portal address.
    static std::string profileText(const char* key);

    PortalApp(DemoApp& app, UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyWebBrowser& browser,
              AnyHbbTvUIIF& hbbTvUI, const char* deviceText);
    ~PortalApp() override;

    void internetStatusUpdatedEvent(const InternetParams& params) override;
    virtual bool init();
    virtual bool isInPortalMode() const;
    // True when the key was consumed.
    virtual bool preHandleKeyPressMessage(const UIKeyPressMessage& message);
    virtual bool onShowProgressIndicator();
    virtual bool onHideProgressIndicator();
    // Slow playback in the portal: status 10 (the player waits for data) counted, 1, 3 and 11
    // (playing, stopped, ended) start the count again; the third report in a row warns of a slow
    // connection when the slow-warning flag is clear (and sets it), the sixth and every fifth after
    // that warn whatever the flag.
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) override;
    void mediaFileDetails(MediaFileDetails&) override {}
    void mediaPlayerSubtitleEvent(const UString&, unsigned int) override {}
    virtual bool onHbbAppCreatedMessage(const UIHbbtvAppCreatedMessage& message);
    // directSurfEnded: the browser's direct-surf termination, which the menu application has
    // queried and cleared (queryAndClearDirectSurfTermination) for this message.
    virtual bool onHbbAppTerminatedMessage(const UIHbbtvAppTerminatedMessage& message, bool directSurfEnded);
    virtual bool onHbbAppHostChangedMessage(const UIHbbtvAppHostChangedMessage& message);
    virtual bool isTextEntryEnabled() const { return m_textEntry; }
    virtual bool enableTextEntry(bool on);
    virtual bool setModuleState(int state);
    virtual void enterStandby();
    // The standby wait's timer fired (true when it was this portal's).
    bool onStandbyTimer(UITimerHandle* handle);
    virtual void onHbbAppContentErrorMessage();
    // The concrete portal's own address.
    virtual UString getPortalUrl() = 0;
    virtual bool openPortal();
    virtual void closePortal();
    virtual bool isRestrictedButton(unsigned key) const;
    virtual void removeKeyFromRestrictedList(unsigned key);

    bool initPortal(bool skipCheck, bool showWarning);
    void triggerOpenPortalMode();
    void triggerClosePortalMode();
    void suspendHbbSystem();
    bool isInRestrictedMode();
    bool isPvrRecording() const;
    bool isPvrPlayingback() const;
    bool isConnected() const { return m_status.flags[InternetParams::CONNECTED] != 0; }
    unsigned getConnectionSpeed() const { return m_speed; }
    void setIgnoreKeyPress(bool on) { m_ignoreKeys = on; }
    bool getIgnoreKeyPress() const { return m_ignoreKeys; }
    void exitWebBrowserKey(unsigned key) { m_exitKey = key; }
    void setCustomUrl(const UString& url) { m_customUrl = url; }
    void setBrowserCase(bool on) { m_browserCase = on; }
    void setDirectBrowsingMode(bool on);
    bool getDirectBrowsingMode() const { return m_directBrowsing; }
    bool isUrlPortalHomepage(const char* url) const;
    // The warning prompt of a UI string (an existing one that shows stays); its result.
    int showAutoMessagePrompt(int stringId);
    PortalWarningDialog* busyIndicator() { return m_busy.get(); }
    int pageErrorCount() const { return m_pageErrors; }
    // True before any login and once more than 86,400,999 ms have passed since the last.
    bool is24HoursPassed() const;

protected:
    void selectLastServiceForDisplay();
    void stopMediaPlayerInUse();
    void fullScreenVideo();
    void warn(int stringId);
    // The portal has closed for standby (or was given up on): the power key comes again.
    void giveStandbyBack();
    void killStandbyTimer();

    DemoApp& m_app;
    UIFramework& m_framework;
    SVGContext& m_context;
    UserPreferences& m_preferences;
    AnyWebBrowser& m_browser;
    AnyHbbTvUIIF& m_hbbTvUI;
    IVRAInternetMonitorInterface* m_monitor = nullptr;
    int m_savedState = TV;
    InternetParams m_status;
    unsigned m_speed = 0;
    std::unique_ptr<PortalWarningDialog> m_busy;
    UString m_customUrl;
    std::string m_currentHost;
    std::string m_previousHost;
    std::string m_userAgent;
    std::vector<unsigned> m_restricted;
    std::string m_deviceText;
    bool m_ignoreKeys = false;
    unsigned m_lastKey = NO_KEY;
    bool m_slowWarning = true;
    bool m_closing = false;
    std::unique_ptr<AutoMessagePromptWithShowHide> m_prompt;
    bool m_textEntry = false;
    int m_pageErrors = 0;
    bool m_browserCase = false;
    bool m_directBrowsing = false;
    int m_slowPlayback = 0;
    bool m_standby = false;
    UITimerHandle* m_standbyTimer = nullptr;
    unsigned m_exitKey = NO_KEY;
    bool m_loggedIn = false;
    std::chrono::steady_clock::time_point m_lastLogin;
};

#endif
