// The browser's URL helper and the user agents chosen by it: plain, case-sensitive substring tests of the maker's portal (its
// domain followed by "/") and of the BBC's catch-up and TV-application services, with the
// built-in domains and with the software profile's own.
#include "app/UKBrowserHelper.h"
#include "app/UKUserAgentProvider.h"
#include "daved/AnyCustomerDataProvider.h"
#include "network/InternetMonitor.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/support/AttachedSoftwareProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The host of an address, which the portal's catalogue test looks at (never the path or query).
TEST(UKBrowserHelper, TheHostOfAnAddress) {
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://catalogue.example.org/films", "catalogue.example.org"},
        {"http://portal.pradik.tv/search?q=catalan", "portal.pradik.tv"},
        {"https://user:pw@catal.example:8080/x#y", "catal.example"},
        {"http://example.org?next=http://catal.example/", "example.org"},
        {"http://[::1]:80/catal", "[::1]"},
        {"catal.example/path", "catal.example"},
        {"example.org/?next=http://catal.example/", "example.org"},
        {"example.org?next=http://catal.example/", "example.org"},
        {"http://", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.host, UKBrowserHelper::hostOf(c.url)) << c.url;
    EXPECT_EQ("", UKBrowserHelper::hostOf(nullptr));
}

TEST(UKBrowserHelper, PortalAndBBCUrlsByTheBuiltInDomains) {
    UKBrowserHelper* helper = getUKBrowserHelper();
    ASSERT_NE(nullptr, helper);
    EXPECT_EQ(helper, getUKBrowserHelper());
    const std::string portal = UKBrowserHelper::DEFAULT_PORTAL_DOMAIN, bbc = UKBrowserHelper::DEFAULT_BBC_DOMAIN,
                      apps = UKBrowserHelper::DEFAULT_BBC_APPS_HOST;
    struct Case {
        std::string url;
        bool bbc, portal;
    } cases[] = {
        {"http://example.org/catalogue/films", true, false},      // "catal" anywhere, whatever the host
        {"http://example.org/?p=catal", true, false},
        {"https://www." + bbc + "/news", true, false},
        {"https://WWW.BBC.CO.UK/news", false, false},             // upper case is another text
        {"https://" + apps + ".example/app", true, false},
        {"http://example.org/iplayer/episode", true, false},
        {"http://example.org/IPlayer", false, false},
        {"https://" + portal + "/start", false, true},
        {"https://" + portal, false, false},                      // the domain without a "/"
        {"https://" + portal + "?x=1", false, false},
        {"https://x.org/?go=" + portal + "/", false, true},         // anywhere in the URL
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bbc, helper->isUrlBBCRelated(c.url.c_str())) << c.url;
        EXPECT_EQ(c.portal, helper->isUrlPradikRelated(c.url.c_str())) << c.url;
    }
    EXPECT_FALSE(helper->isUrlBBCRelated(nullptr));
    EXPECT_FALSE(helper->isUrlPradikRelated(nullptr));
}

TEST(UKBrowserHelper, TheProfileNamesTheDomains) {
    ProfileImageBuilder software("swprofile");
    software.setText("Config/Connectivity/Portal", "PortalDomain", "tv.maker.test");
    software.setText("Config/Connectivity/Portal", "BBCDomain", "broadcaster.test");
    software.setText("Config/Connectivity/Portal", "BBCAppsHost", "");
    AttachedSoftwareProfile profile(software);
    ASSERT_TRUE(profile.attached);
    UKBrowserHelper* helper = getUKBrowserHelper();
    EXPECT_TRUE(helper->isUrlPradikRelated("http://tv.maker.test/home"));
    EXPECT_FALSE(helper->isUrlPradikRelated((std::string("http://") + UKBrowserHelper::DEFAULT_PORTAL_DOMAIN + "/home").c_str()));
    EXPECT_TRUE(helper->isUrlBBCRelated("http://www.broadcaster.test/x"));
    EXPECT_FALSE(helper->isUrlBBCRelated("http://www.bbc.co.uk/x"));
    // An empty text keeps the built-in name.
    EXPECT_TRUE(helper->isUrlBBCRelated((std::string("http://") + UKBrowserHelper::DEFAULT_BBC_APPS_HOST + ".net/").c_str()));
}

// The browser's user agent: the catch-up one for the BBC's services, the portal one for every
// other address, whatever the application type (the receiver's HbbTV agent when the customer
// gives none); the receiver's registration makes the core's
// provider this one, and clearing it gives the portal-only provider back.
TEST(UKUserAgentProvider, TheCatchUpAgentForTheBBCsServicesThePortalAgentElsewhere) {
    struct Customer : AnyCustomerDataProvider {
        const UString& getPortalAddress() override { return m_empty; }
        const UString& getIPlayerCertificateFilename() override { return m_empty; }
        const quolt::String& getPortalUserAgent() override { return m_portal; }
        const quolt::String& getIPlayerUserAgent() override { return m_iplayer; }
        UString m_empty;
        quolt::String m_portal = "Portal/1.0", m_iplayer = "CatchUp/2.0";
    } customer;
    setCustomerDataProvider(&customer);
    registerUKUserAgentProvider();
    std::unique_ptr<AnyWebBrowserUserAgentProvider> provider(createUserAgentProvider());
    setUserAgentProviderMaker(nullptr);
    ASSERT_NE(nullptr, dynamic_cast<UKUserAgentProvider*>(provider.get()));
    struct Case {
        const char* url;
        WebBrowserAppType type;
        bool browserOpen;
        const char* agent;
    } cases[] = {
        {"http://www.bbc.co.uk/iplayer/bigscreen/", WEB_BROWSER_APP_BROADBAND, false, "CatchUp/2.0"},
        {"dvb://233a.1044.1100.65/index.html", WEB_BROWSER_APP_BROADCAST, false, "Portal/1.0"},
        {"http://bbctvapps.example/red", WEB_BROWSER_APP_BROADCAST, true, "CatchUp/2.0"},
        {"https://portal.pradik.tv/start", WEB_BROWSER_APP_BROADBAND, true, "Portal/1.0"},
        {"", WEB_BROWSER_APP_BROADBAND, false, "Portal/1.0"},
    };
    for (const Case& c : cases) {
        quolt::String url(c.url);
        EXPECT_STREQ(c.agent, provider->getUserAgent(url, c.type, c.browserOpen).charArray()) << c.url;
    }
    std::unique_ptr<AnyWebBrowserUserAgentProvider> portal(createUserAgentProvider());
    EXPECT_EQ(nullptr, dynamic_cast<UKUserAgentProvider*>(portal.get()));
    quolt::String bbc("http://www.bbc.co.uk/iplayer/");
    EXPECT_STREQ("Portal/1.0", portal->getUserAgent(bbc, WEB_BROWSER_APP_BROADBAND, false).charArray());
    setCustomerDataProvider(nullptr);

    // No customer entry: the receiver's own HbbTV agent for every address.
    for (const char* address : {"http://www.bbc.co.uk/iplayer/bigscreen/", "http://hbbtv.example/index.html?autostart=abc"}) {
        quolt::String url(address);
        EXPECT_STREQ(InternetMonitor::kDefaultUserAgent, provider->getUserAgent(url, WEB_BROWSER_APP_BROADCAST, false).charArray())
            << address;
    }
}
