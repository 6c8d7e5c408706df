// The portal's busy indicator drawn on the application screen: the panel in the middle with the
// ring (image 264) in its "imageRotate" place; hidden, the screen is clear there again, and shown
// once more the ring comes back. The screens are saved and read with PIL (check_screen.py).
#include "app/PortalWarningDialog.h"
#include "tests/app/AppScreenRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

using appscreen::AppScreenRun;

TEST(PortalWarningDialog, ShowsTheBusyRingInItsPanelAndHidesIt) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<PortalWarningDialog> busy;
    run.run([&] {
        busy.reset(new PortalWarningDialog(run.ui(), *run.context));
        busy->show();
        EXPECT_TRUE(busy->isShowing());
        EXPECT_TRUE(busy->hasImage());
    });
    // The panel (its frame and body) round the ring: the ring's blue and its white quarter inside
    // the image place, the body's dark blue between ring and frame.
    std::string shown = AppScreenRun::shot("portal_busy_shown");
    ASSERT_TRUE(osdplanes::savePng(shown));
    EXPECT_TRUE(AppScreenRun::check(shown, {"604,324,676,396~6f8fc4*300", "640,324,676,360~ffffff*60", "590,310,600,410~14233a*500",
                                            "580,300,700,420~6f8fc4*300", "0,0,560,720!14233a", "720,0,1280,720!14233a"}))
        << shown;
    run.run([&] {
        busy->hide();
        EXPECT_FALSE(busy->isShowing());
        EXPECT_FALSE(busy->hasImage());
    });
    std::string hidden = AppScreenRun::shot("portal_busy_hidden");
    ASSERT_TRUE(osdplanes::savePng(hidden));
    EXPECT_TRUE(AppScreenRun::check(hidden, {"580,300,700,420!14233a", "580,300,700,420!6f8fc4"})) << hidden;
    run.run([&] {
        busy->show();
        EXPECT_TRUE(busy->isShowing());
        EXPECT_TRUE(busy->hasImage());
        busy->destroy();
        busy.reset();
    });
}
