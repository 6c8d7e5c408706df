// What the browser tells its listeners about applications (on "Daved Notification Thread", browser
// readiness and portal mode on "Daved Command Thread").
#ifndef DAVED_ANYWEBBROWSEREVENTLISTENER_H
#define DAVED_ANYWEBBROWSEREVENTLISTENER_H

#include "daved/WebBrowserTypes.h"
#include "utilities/QuoltString.h"

class AnyWebBrowserEventListener {
public:
    virtual ~AnyWebBrowserEventListener() {}
    virtual void notifyAppCreated(const quolt::String& url, WebBrowserAppType type) = 0;
    // creationError: the application never opened.
    virtual void notifyAppTerminated(bool creationError, WebBrowserAppType type) = 0;
    virtual void notifyAppHostChanged(const quolt::String& text) = 0;
    virtual void notifyAppContentError(int code) = 0;
    virtual void notifyAppDocDone(const quolt::String& text) = 0;
    virtual void notifyBrowserInitDone() = 0;
    virtual void notifyPortalMode(bool on) = 0;
};

#endif
