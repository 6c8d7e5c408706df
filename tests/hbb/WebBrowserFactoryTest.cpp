// The factory over the control task on a null set-top and a core the test makes: a core that
// cannot be made gives no browser, and the parts made before it serve the next call; with HbbTV
// off in the profile the browser comes without an AIT hub and the HbbTV DVB layer is whole.
#include "hbb/WebBrowserFactory.h"

#include "hbb/HbbDvbServiceProvider.h"
#include "hbb_src/HbbDvb.h"
#include "ivra/IVRAServiceList.h"
#include "profile/ProfileAccessors.h"
#include "tests/app/PreferencesControl.h"
#include "tests/hbb/RecordingBrowserCore.h"
#include "tests/hbb_solvane_src/RecordingHbbTvUI.h"

#include <gtest/gtest.h>

#include <memory>

namespace hbbfactorytest {

class NoServices : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int) override { return nullptr; }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

TEST(WebBrowserFactoryTest, ACoreThatCannotBeMadeGivesNoBrowserAndTheNextCallUsesThePartsMadeBefore) {
    ASSERT_EQ(0, Profile_IsHbbTvEnabled()) << "the tests' profile has HbbTV off";
    apptest::PreferencesControl control;
    NoServices services;
    hbbuitest::RecordingHbbTvUI ui;
    WebBrowserFactory factory(control.facade, ui, services);
    int hubs = 0;
    factory.setHubMaker([&] {
        ++hubs;
        return std::shared_ptr<AnyAitHub>();
    });
    factory.setCoreMaker([]() -> AnyHbbBrowserCore* { return nullptr; });
    EXPECT_EQ(nullptr, factory.createWebBrowser());
    WebBrowserProgressIndicator* progress = factory.progressIndicator();
    WebBrowserLanguageProvider* language = factory.languageProvider();
    ASSERT_NE(nullptr, progress);
    ASSERT_NE(nullptr, language);

    factory.setCoreMaker([]() -> AnyHbbBrowserCore* { return new hbbtest::Core; });
    WebBrowser* browser = factory.createWebBrowser();
    ASSERT_NE(nullptr, browser);
    EXPECT_EQ(progress, factory.progressIndicator());
    EXPECT_EQ(language, factory.languageProvider());
    EXPECT_EQ(browser, factory.createWebBrowser()) << "one browser";
    // HbbTV off: no hub, the HbbTV DVB layer all the same.
    EXPECT_EQ(0, hubs);
    EXPECT_EQ(nullptr, factory.aitHub());
    ASSERT_NE(nullptr, factory.serviceProvider());
    EXPECT_NE(nullptr, factory.serviceProvider()->getHbbMediaPlayer());
    EXPECT_TRUE(HBB_DVB_MPSetSource("http://media/clip.mp4"));
}

}  // namespace hbbfactorytest
