#include "app/UKUserAgentProvider.h"

#include "app/UKBrowserHelper.h"
#include "daved/AnyCustomerDataProvider.h"

quolt::String UKUserAgentProvider::getUserAgent(const quolt::String& url, WebBrowserAppType, bool) {
    AnyCustomerDataProvider& customer = getCustomerDataProvider();
    return m_helper.isUrlBBCRelated(url.charArray()) ? customer.getIPlayerUserAgent() : customer.getPortalUserAgent();
}

AnyWebBrowserUserAgentProvider* createUKUserAgentProvider() { return new UKUserAgentProvider(*getUKBrowserHelper()); }

void registerUKUserAgentProvider() { setUserAgentProviderMaker(&createUKUserAgentProvider); }
