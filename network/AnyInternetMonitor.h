// AnyInternetMonitor: the internet monitor's operations: forced checks, the status, the test
// parameters, log posts and the pass-through checks that run on the caller's thread.
#ifndef NETWORK_ANYINTERNETMONITOR_H
#define NETWORK_ANYINTERNETMONITOR_H

#include "ivra/InternetParams.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class AnyInternetMonitor {
public:
    virtual ~AnyInternetMonitor() {}
    virtual void forceUpdate(bool speedTest) = 0;
    virtual void getCurrentStatus(InternetParams& out) const = 0;
    virtual bool setSpeedTestParams(const quolt::String& url, const quolt::String& userAgent) = 0;
    virtual bool setInternetConnectionTestParams(const quolt::String& url, const quolt::String& userAgent) = 0;
    virtual void getDefaultUserAgent(quolt::String& out) const = 0;
    virtual void getDefaultSpeedTestUrl(quolt::String& out) const = 0;
    virtual void getDefaultConnectionTestUrl(quolt::String& out) const = 0;
    virtual int getNetworkTimeOffset() = 0;
    virtual void postConnectivityLog(UString& text) = 0;
    virtual bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual bool isLinkUp() const = 0;
    virtual bool isIPSet() const = 0;
    virtual bool isInterfaceEnabled() const = 0;
    virtual void postChannelInfoLog(UString& text) = 0;
    virtual void postPortalUrlLog(UString& text) = 0;
    virtual void postExtendedTvLog(UString& text) = 0;
};

#endif
