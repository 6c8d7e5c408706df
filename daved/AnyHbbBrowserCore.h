// The browser core as the web browser facade drives it (DavedBrowserCore is the one
// implementation). Every thread may call it; what reaches the engine goes as a command to
// "Daved Command Thread".
#ifndef DAVED_ANYHBBBROWSERCORE_H
#define DAVED_ANYHBBBROWSERCORE_H

#include "ait_hub/AnyAitClient.h"
#include "daved/AnyWebBrowserEventListener.h"
#include "daved/WebBrowserTypes.h"
#include "utilities/QuoltString.h"

class AnyWebBrowserProgressIndicator;
class AnyWebBrowserLanguageProvider;
class AnyWebBrowserInternetStatusProvider;

class AnyWebBrowserEventPublisher {
public:
    virtual ~AnyWebBrowserEventPublisher() {}
    virtual bool registerListener(AnyWebBrowserEventListener* listener) = 0;
    virtual bool deregisterListener(AnyWebBrowserEventListener* listener) = 0;
};

class AnyHbbBrowserCore : public AnyAitClient, public AnyWebBrowserEventPublisher {
public:
    ~AnyHbbBrowserCore() override {}
    virtual bool initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language,
                            AnyWebBrowserInternetStatusProvider& internetStatus) = 0;
    virtual bool finalise() = 0;
    virtual bool handleKeyPress(hbb::KeyCode code) = 0;
    virtual bool createApp(const quolt::String& url) = 0;
    virtual bool setUserAgent(const quolt::String& ua) = 0;
    virtual bool terminateCurrentApp() = 0;
    virtual WebBrowserAppType getCurrentAppType() = 0;
    virtual bool isAnyHbbAppRunning() = 0;
    virtual bool suspendHbbSystem() = 0;
    virtual bool resumeHbbSystem() = 0;
    virtual bool setHbbSystemEnabled(bool on) = 0;
    virtual bool suspendAitUpdate() = 0;
    virtual bool resumeAitUpdate() = 0;
    virtual bool dnsSettingsUpdated(const quolt::String& primary, const quolt::String& secondary) = 0;
    virtual bool connectionStatusChanged(ConnectionStatus& status) = 0;
    virtual bool setUrl(const quolt::String& url) = 0;
    virtual bool getCookieList() = 0;
    virtual bool createInternetBrowser() = 0;
    virtual bool destroyInternetBrowser() = 0;
    virtual bool isInternetBrowserRunning() = 0;
    virtual bool historyBack(int steps) = 0;
    virtual bool isTeletextAvailable() = 0;
    virtual bool startTeletext() = 0;
    virtual bool stopTeletext() = 0;
    virtual bool setPortalMode(bool on) = 0;
    virtual bool clearPrivateData() = 0;
    virtual bool isMimeTypeSupported(const char* type) const = 0;
    virtual bool ipSettingsUpdated(const quolt::String& address, const quolt::String& mask, bool dhcp) = 0;
    virtual bool hideCurrentApp() = 0;
    virtual bool showCurrentApp() = 0;
    virtual bool isTerminatePossible() = 0;
    virtual bool isSuspended() = 0;
    virtual bool isInPortalMode() = 0;
    virtual void setDigitalIbMode(bool on) = 0;
    virtual bool isInDVRMode() = 0;
    virtual void setDVRMode(bool on) = 0;
    virtual void setScreenUpdateNeeded(bool needed) = 0;
    virtual bool isScreenUpdateNeeded() = 0;
    virtual bool isResumeAppPossible() = 0;
    virtual void setResumePossibleCb(bool (*callback)(void*), void* datum) = 0;
    virtual bool executeCustomScript(const char* script) = 0;
    virtual void externalApplicationStarted() = 0;
    virtual void externalApplicationFinished() = 0;
    virtual void applicationCreated(const char* url, WebBrowserAppType type) = 0;
    virtual void applicationDestroyed(bool flag, WebBrowserAppType type) = 0;
    virtual void applicationHostChanged(const char* host) = 0;
    virtual void applicationContentError(int code) = 0;
    virtual bool textEntryCallback(const char* text, int length) = 0;
};

// Makes the browser core (nothing runs until its initialise()).
AnyHbbBrowserCore* createHbbBrowserCore();

#endif
