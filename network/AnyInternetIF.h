// AnyInternetIF: the porting layer's internet checks and log posts, as the internet monitor uses
// them.
#ifndef NETWORK_ANYINTERNETIF_H
#define NETWORK_ANYINTERNETIF_H

#include "utilities/QuoltString.h"

class AnyInternetIF {
public:
    virtual int ping(const quolt::String& host, int count) const = 0;
    // kbit/s measured.
    virtual int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual int getNetworkTimeOffset() = 0;
    virtual void postConnectivityLog(const quolt::String& text) const = 0;
    virtual void postChannelInfoLog(const quolt::String& text) const = 0;
    virtual void postPortalUrlLog(const quolt::String& text) const = 0;
    virtual void postExtendedTvLog(const quolt::String& text) const = 0;
    virtual ~AnyInternetIF() {}
};

#endif
