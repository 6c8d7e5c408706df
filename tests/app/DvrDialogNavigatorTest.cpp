// The recording navigator's guard of the playback banner: while the guide (or the recordings
// library, which counts as the guide) is open, a banner request opens nothing, and once it has
// closed a request opens the banner again. The guide takes the viewer's keys itself, so in the
// running receiver no key reaches the navigator meanwhile; the guard is what keeps a screen that
// asks for the banner as it closes from drawing it over the guide.
#include "app/DemoApp.h"
#include "app/DvrDialogNavigator.h"

#include <gtest/gtest.h>

#include <string>

TEST(DvrDialogNavigator, NoPlaybackBannerWhileTheGuideIsOpen) {
    DemoApp app;
    EXPECT_EQ(nullptr, DvrDialogNavigator::bannerRefusal(app)) << "at live viewing a banner may open";
    app.notifyEnteredGuide();
    const char* refusal = DvrDialogNavigator::bannerRefusal(app);
    ASSERT_NE(nullptr, refusal);
    EXPECT_EQ(std::string("the guide is open"), refusal);
    app.notifyExitedGuide();
    EXPECT_EQ(nullptr, DvrDialogNavigator::bannerRefusal(app)) << "the guide has closed";
    EXPECT_FALSE(DvrDialogNavigator::isBannerShown());
}
