// AnyUKBrowserHelper: what the browser's portal and user agents ask of a URL: whether it belongs
// to the TV maker's portal, and whether it belongs to the BBC's catch-up and TV-application
// services.
#ifndef APP_ANYUKBROWSERHELPER_H
#define APP_ANYUKBROWSERHELPER_H

class AnyUKBrowserHelper {
public:
    virtual ~AnyUKBrowserHelper() {}
    virtual bool isUrlBBCRelated(const char* url) = 0;
    virtual bool isUrlPradikRelated(const char* url) = 0;
};

#endif
