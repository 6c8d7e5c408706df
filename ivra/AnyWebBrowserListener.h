// AnyWebBrowserListener: the web browser side that the control API hands browser requests to. It
// answers each request later, from its own thread, through the result it is given.
#ifndef IVRA_ANYWEBBROWSERLISTENER_H
#define IVRA_ANYWEBBROWSERLISTENER_H

class AnyResultCallback;

class AnyWebBrowserListener {
public:
    virtual void webBrowserLaunch(const char* data, AnyResultCallback& result) = 0;
    virtual void webBrowserSupport(const char* data, AnyResultCallback& result) = 0;
    virtual ~AnyWebBrowserListener() {}
};

#endif
