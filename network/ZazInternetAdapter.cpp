/*
 * Translates the string and result types of AnyInternetIF to the porting layer's C calls, keeping
 * no state. Strings go out as C pointers through one helper, and numeric results come back
 * unchanged.
 */
#include "network/ZazInternetAdapter.h"

#include "porting/system/zaz_download.h"

namespace {
// An absent character array becomes an empty string, so the C calls never get a null pointer. The
// result can point into s, so s must outlive its use.
const char* text(const quolt::String& s) { return s.charArray() != nullptr ? s.charArray() : ""; }
}  // namespace

int ZazInternetAdapter::ping(const quolt::String& host, int count) const { return ZAZ_InternetPing(text(host), count); }

int ZazInternetAdapter::doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const {
    return ZAZ_InternetDoSpeedTest(text(url), timeout, text(userAgent));
}

bool ZazInternetAdapter::checkInternetConnection(const quolt::String& url, unsigned int timeout,
                                                 const quolt::String& userAgent) const {
    // Exactly 1 means connected; any other value, an error code included, is reported as not
    // connected.
    return ZAZ_CheckInternetConnection(text(url), timeout, text(userAgent)) == 1;
}

int ZazInternetAdapter::getNetworkTimeOffset() { return ZAZ_InternetGetTimeOffset(); }

// The porting layer builds its reports itself: the texts are not part of them.
void ZazInternetAdapter::postConnectivityLog(const quolt::String&) const { ZAZ_InternetPostConnectivityLog(); }
void ZazInternetAdapter::postChannelInfoLog(const quolt::String&) const { ZAZ_InternetPostChannelInfoLog(); }
void ZazInternetAdapter::postPortalUrlLog(const quolt::String&) const { ZAZ_InternetPostPortalUrlLog(); }
void ZazInternetAdapter::postExtendedTvLog(const quolt::String&) const { ZAZ_InternetPostExtendedTvLog(); }
