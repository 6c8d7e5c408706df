// The web browser as the UI application sees it.
#ifndef HBB_ANYWEBBROWSER_H
#define HBB_ANYWEBBROWSER_H

#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "daved/WebBrowserTypes.h"
#include "ivra/IPParams.h"
#include "utilities/QuoltString.h"

// Forward declarations are enough because these types appear below only as references and
// pointers; code that calls into them needs their own headers.
class AnyWebBrowserProgressIndicator;
class AnyWebBrowserLanguageProvider;
class AnyZunoDeviceControlIF;
class AnyZunoDisplayControlIF;
class AnyZunoIndicatorControlIF;
class AnyZunoFileSystemControlIF;
class AnyZunoCompanionControlIF;

// A pure interface: apart from the destructor, each method declared here is left to the
// implementation, which reports success or the answer to a question as a bool.
class AnyWebBrowser : public AnyWebBrowserInternetStatusProvider {
public:
    // The key id of "exit", which ends an application opened by address.
    enum { EXIT_KEY = 528 };
    // The destructor overrides a virtual one, so an implementation may be deleted through this
    // type or through its base.
    ~AnyWebBrowser() override {}
    // Both helpers are taken by reference, so the caller must have them ready before this call.
    virtual bool initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language) = 0;
    virtual bool startApplication(const quolt::String& url) = 0;
    virtual bool setUserAgent(const quolt::String& ua) = 0;
    virtual bool terminateCurrentApplication() = 0;
    virtual bool isAnyAppRunning() = 0;
    // The parameters are a non-const reference: the caller needs a variable of its own, not a
    // temporary, and must allow for it being changed.
    virtual bool setHttpProxyParams(IPProxyParams& params) = 0;
    virtual bool historyBack(int steps) = 0;
    virtual bool isTeletextAvailable() = 0;
    virtual bool startTeletext() = 0;
    virtual bool stopTeletext() = 0;
    virtual bool bindKey(hbb::KeyCode code, unsigned int keyId) = 0;
    virtual bool handleKeypress(unsigned int keyId) = 0;
    virtual bool suspendHbbSystem() = 0;
    virtual bool resumeHbbSystem() = 0;
    virtual bool setHbbSystemEnabled(bool on) = 0;
    virtual bool updateInternetStatus(const InternetParams& params, quolt::String primaryDns,
                                      quolt::String secondaryDns) = 0;
    virtual bool setPortalMode(bool on) = 0;
    virtual bool setUrl(const quolt::String& url) = 0;
    // Only a bool comes back, so the cookies themselves are not delivered through this call.
    virtual bool getCookieList() = 0;
    virtual bool suspendAitUpdate() = 0;
    virtual bool resumeAitUpdate() = 0;
    virtual bool createInternetBrowser() = 0;
    virtual bool destroyInternetBrowser() = 0;
    virtual bool isInternetBrowserRunning() = 0;
    virtual bool initializePluginInterface(AnyZunoDeviceControlIF*, AnyZunoDisplayControlIF*, AnyZunoIndicatorControlIF*,
                                           AnyZunoFileSystemControlIF*, AnyZunoCompanionControlIF*) = 0;
    virtual bool clearPrivateData() = 0;
    virtual bool queryAndClearDirectSurfTermination() = 0;
    // This is the one query declared const; the others, such as isAnyAppRunning, cannot be called
    // through a const reference.
    virtual bool isMimeTypeSupported(const char* type) const = 0;
};

#endif
