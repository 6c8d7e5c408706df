#include "daved/PortalUserAgentProvider.h"

#include "daved/AnyCustomerDataProvider.h"

#include <atomic>

quolt::String PortalUserAgentProvider::getUserAgent(const quolt::String&, WebBrowserAppType, bool) {
    return getCustomerDataProvider().getPortalUserAgent();
}

namespace {
std::atomic<UserAgentProviderMaker> s_maker{nullptr};
}  // namespace

void setUserAgentProviderMaker(UserAgentProviderMaker maker) { s_maker.store(maker); }

AnyWebBrowserUserAgentProvider* createUserAgentProvider() {
    UserAgentProviderMaker maker = s_maker.load();
    return maker ? maker() : new PortalUserAgentProvider;
}
