// The service provider over the control task on a null set-top: the layer it installs reaches the
// HBB_DVB functions (the media players behind their proxy, recording), the chooser of the player
// for a source, and a second provider that cannot take the globals over.
#include "hbb/HbbDvbServiceProvider.h"

#include "hbb_solvane_src/HbbMediaPlayerProxy.h"
#include "hbb_src/HbbDvb.h"
#include "ivra/IVRAServiceList.h"
#include "profile/ProfileAccessors.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/app/PreferencesControl.h"
#include "tests/hbb_solvane_src/RecordingHbbTvUI.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace hbbprovidertest {

// Brings up a service provider with stub services and a recording UI, then reaches it both
// directly and through the global HBB_DVB functions. The provider hands out one media player, a
// proxy, and choosing a source changes which player is current behind it. That choice rests on the
// address, the portal mode in the profile and the portal mode last reported by the browser.
class NoServices : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int) override { return nullptr; }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

class HbbDvbServiceProviderTest : public ::testing::Test {
protected:
    apptest::PreferencesControl control;
    NoServices services;
    hbbuitest::RecordingHbbTvUI ui;
};

TEST_F(HbbDvbServiceProviderTest, ThePlayerForASourceIsChosenAndTheLayerAnswersThroughTheFunctions) {
    HbbDvbServiceProvider provider;
    ASSERT_TRUE(provider.initialise(control.facade, services, ui));
    ASSERT_NE(nullptr, provider.getTimeProvider());
    // The cast is unchecked and relies on the provider handing out its proxy under the general
    // player type. The test needs the proxy to see which player is current.
    auto* proxy = static_cast<HbbMediaPlayerProxy*>(provider.getHbbMediaPlayer());
    ASSERT_NE(nullptr, proxy);
    AnyAvObjectMediaPlayer* broadcast = proxy->currentPlayer();
    ASSERT_NE(nullptr, broadcast) << "the broadcast player is current from the start";

    EXPECT_FALSE(HBB_DVB_MPSetSource(""));
    // A null source is refused like the empty one before it, and a refusal must leave the current
    // player as it was.
    EXPECT_FALSE(provider.selectMediaPlayer(nullptr));
    EXPECT_EQ(broadcast, proxy->currentPlayer());
    EXPECT_TRUE(HBB_DVB_MPSetSource("http://media/clip.mp4"));
    EXPECT_EQ(broadcast, proxy->currentPlayer());

    // The profile's portal mode against the browser's: only both together choose the portal player.
    struct PortalCase {
        uint32_t profileMode;
        bool browserInPortal;
        bool portalPlayer;
    };
    const PortalCase cases[] = {{0, true, false}, {0, false, false}, {1, true, true}, {1, false, false}, {2, true, true}};
    for (const PortalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "profile portal mode " << c.profileMode << ", browser in portal " << c.browserInPortal);
        // A new set of profiles is made on each pass, so that a portal mode from one case does not
        // carry over into the next.
        AttachedProfiles profiles;
        ProfileImageBuilder software(PROFILE_SOFTWARE);
        software.setNumber("Config/Connectivity", "Connectivity", 1);
        software.setNumber("Config/Connectivity/Portal", "PortalMode", c.profileMode);
        ASSERT_TRUE(profiles.attach(software.build()));
        // Confirms that the attached profile is the one being read before the choice of player is
        // judged by it.
        ASSERT_EQ(static_cast<int>(c.profileMode), Profile_GetPortalMode());
        // The browser's mode has to be reported before the source is selected, as the selection
        // takes it into account.
        provider.notifyPortalMode(c.browserInPortal);
        EXPECT_TRUE(provider.selectMediaPlayer("http://portal/clip.mp4"));
        if (c.portalPlayer) {
            EXPECT_NE(broadcast, proxy->currentPlayer());
        } else {
            EXPECT_EQ(broadcast, proxy->currentPlayer());
        }
        // Leaving portal mode and selecting an ordinary source brings the broadcast player back,
        // so every case starts from the same state.
        provider.notifyPortalMode(false);
        EXPECT_TRUE(provider.selectMediaPlayer("http://media/clip.mp4"));
        EXPECT_EQ(broadcast, proxy->currentPlayer());
    }

    // Only the address of this handle matters: the provider never gave it out, and asking for its
    // error yields no information rather than a failure.
    HBB_DVB_MPHandle stranger;
    EXPECT_EQ(HBB_MP_NO_ERROR_INFORMATION, HBB_DVB_MPGetError(&stranger));
    EXPECT_EQ(HBB_DVB_PVR_NONE, HBB_DVB_GetRecordingState());
    EXPECT_TRUE(HBB_DVB_RecordNow(60, nullptr)) << "nothing records on the null set-top";
    EXPECT_EQ("record 60", ui.calls.back());

    HbbDvbServiceProvider second;
    // The first provider is still alive and holds the globals, so the second one has to report
    // failure.
    EXPECT_FALSE(second.initialise(control.facade, services, ui));
}

}  // namespace hbbprovidertest
