// The browser's URL helper: plain, case-sensitive substring tests of the maker's portal (its
// domain followed by "/") and of the BBC's catch-up and TV-application services, with the
// built-in domains and with the software profile's own.
#include "app/UKBrowserHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/support/AttachedSoftwareProfile.h"

#include <gtest/gtest.h>

#include <string>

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
