// ZazInternetAdapter: AnyInternetIF over the porting layer's ZAZ_Internet* calls. The log texts
// reach the porting layer's posts, which send what they send of their own (only the connectivity
// post sends anything on this receiver).
#ifndef NETWORK_ZAZINTERNETADAPTER_H
#define NETWORK_ZAZINTERNETADAPTER_H

#include "network/AnyInternetIF.h"

class ZazInternetAdapter : public AnyInternetIF {
public:
    int ping(const quolt::String& host, int count) const override;
    int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override;
    bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override;
    int getNetworkTimeOffset() override;
    void postConnectivityLog(const quolt::String& text) const override;
    void postChannelInfoLog(const quolt::String& text) const override;
    void postPortalUrlLog(const quolt::String& text) const override;
    void postExtendedTvLog(const quolt::String& text) const override;
};

#endif
