#include "app/UKUserAgentProvider.h"

#include "app/UKBrowserHelper.h"
#include "daved/AnyCustomerDataProvider.h"
#include "network/InternetMonitor.h"

quolt::String UKUserAgentProvider::getUserAgent(const quolt::String& url, WebBrowserAppType, bool) {
    AnyCustomerDataProvider& customer = getCustomerDataProvider();
    const quolt::String& agent =
        m_helper.isUrlBBCRelated(url.charArray()) ? customer.getIPlayerUserAgent() : customer.getPortalUserAgent();
    // A receiver without a customer entry still presents itself as an HbbTV terminal, as its
    // internet check does.
    return agent.length() > 0 ? agent : quolt::String(InternetMonitor::kDefaultUserAgent);
}

AnyWebBrowserUserAgentProvider* createUKUserAgentProvider() { return new UKUserAgentProvider(*getUKBrowserHelper()); }

void registerUKUserAgentProvider() { setUserAgentProviderMaker(&createUKUserAgentProvider); }
