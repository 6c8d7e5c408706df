// The video resource manager and its proxy over a recording video interface: the interfaces of
// the decoder sets, the restore of the broadcast video when the decoder comes back (also while
// the media player plays), and the proxy's wishes applied when the device arrives, again after it
// was taken away.
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoProxy.h"
#include "slx/av/VideoResourceManager.h"
#include "tests/slx/av/RecordingVideo.h"
#include "tests/slx/av/ResourceTestClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace videoresourcetest {

using resourcetest::Client;
using resourcetest::Presentation;
using resourcetest::RecordingVideo;

// Fixture with a single decoder slot, shared by two clients through one arbitrator. The tests show
// the UI outranking MHEG: it takes the device from MHEG, while MHEG has to wait for the UI. A
// proxy's wishes reach the device when processRequests runs for its client, so the tests alternate
// proxy calls with processRequests and read the recorded calls in between.
class VideoResource : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.initialise(1));
        ASSERT_TRUE(manager.attachVideo(video));
        manager.setUIControlTask(&presentation);
    }

    // The manager is constructed from the arbitrator, so the arbitrator has to be declared first:
    // members are initialised in declaration order.
    ResourceArbitrator arbitrator;
    VideoResourceManager manager{arbitrator};
    RecordingVideo video;
    Presentation presentation;
    Client ui{0, "UI"}, mheg{1, "MHEG"};
};

TEST_F(VideoResource, InterfacesOfTheDecoderSets) {
    EXPECT_EQ(&video, manager.getVideoAccessor(DECODER_SET_MAIN));
    EXPECT_EQ(nullptr, manager.getVideoAccessor(DECODER_SET_SECOND)) << "one interface attached";
    RecordingVideo second;
    // The one slot was filled in SetUp, so the refusal must also leave the capacity at 1.
    EXPECT_FALSE(manager.attachVideo(second)) << "no slot left";
    EXPECT_EQ(1u, manager.capacity());
}

TEST_F(VideoResource, IframeLoadedBeforeTheDeviceIsShownWhenItArrives) {
    static const unsigned char frame[100] = {};
    std::unique_ptr<VideoProxy> proxy(VideoProxy::makeProxy(ui, manager));
    proxy->loadIframe(frame, sizeof frame, 1);
    proxy->showIframe();
    EXPECT_TRUE(video.calls.empty()) << "no device yet";
    // Handing over the device replays the stored wishes in the order load, then show; the still
    // has to be loaded before it can be shown.
    arbitrator.processRequests(ui);
    EXPECT_EQ((std::vector<std::string>{"load100", "showIframe"}), video.calls);
    video.calls.clear();
    proxy->update();
    EXPECT_TRUE(video.calls.empty()) << "nothing changed";

    // MHEG cannot have it while the UI holds it; the UI gives it back and the broadcast returns.
    std::unique_ptr<VideoProxy> mhegProxy(VideoProxy::makeProxy(mheg, manager));
    arbitrator.processRequests(mheg);
    EXPECT_EQ(0, mheg.resumes);
    // MHEG withdraws its request before the UI releases the device. With a client still waiting
    // the device would pass straight to it, and the broadcast restore expected below would not
    // run.
    mhegProxy.reset();
    arbitrator.processRequests(mheg);
    proxy.reset();
    arbitrator.processRequests(ui);
    EXPECT_EQ((std::vector<std::string>{"video4161/256"}), presentation.selections);
    EXPECT_EQ((std::vector<std::string>{"hideIframe", "freeze2off"}), video.calls)
        << "the still hidden before the broadcast is selected, which a shown still refuses";
}

TEST_F(VideoResource, ProxyLosingTheDeviceReappliesEverythingWhenItComesBack) {
    static const unsigned char frame[10] = {};
    std::unique_ptr<VideoProxy> proxy(VideoProxy::makeProxy(mheg, manager));
    proxy->loadIframe(frame, sizeof frame, 1);
    proxy->hideIframe();
    arbitrator.processRequests(mheg);
    video.calls.clear();
    std::unique_ptr<VideoProxy> uiProxy(VideoProxy::makeProxy(ui, manager));
    arbitrator.processRequests(ui);
    EXPECT_EQ(1, mheg.suspends);
    // Discards whatever the takeover by the UI recorded, so that the last expectation sees just
    // the calls made for MHEG's return.
    video.calls.clear();
    uiProxy.reset();
    arbitrator.processRequests(ui);
    // Both wishes are sent again although neither changed in between. Losing the device makes the
    // proxy treat them as not applied, unlike update() on a device it still holds.
    EXPECT_EQ((std::vector<std::string>{"load10", "hideIframe"}), video.calls) << "no reset: the device went straight on";
}

TEST_F(VideoResource, RestoreWhileTheMediaPlayerPlaysOnlyHides) {
    // With this source the restore hides the video and leaves the service selection alone.
    video.source = ZAZ_SOURCE_MEDIA_PLAYER;
    std::unique_ptr<VideoProxy> proxy(VideoProxy::makeProxy(ui, manager));
    proxy->hideIframe();
    arbitrator.processRequests(ui);
    video.calls.clear();
    proxy.reset();
    arbitrator.processRequests(ui);
    EXPECT_EQ((std::vector<std::string>{"hideIframe", "hide2"}), video.calls);
    EXPECT_TRUE(presentation.selections.empty());
    // Called directly with the media player still as the source, the default video is shown again
    // and counts as started.
    EXPECT_TRUE(manager.startDefaultVideo());
    EXPECT_EQ("show2", video.calls.back());
}

// Three ways to fail, each with its own effect on the device: no current service hides the video,
// a failed selection stops it, and no active service leaves it alone. The flags build up, so
// selection is still set to fail when the active service goes.
TEST_F(VideoResource, RestoreWithoutServiceOrWhenSelectionFails) {
    presentation.current = false;
    EXPECT_FALSE(manager.startDefaultVideo());
    EXPECT_EQ((std::vector<std::string>{"hide2"}), video.calls) << "a deselected service's video is hidden";
    video.calls.clear();
    presentation.current = true;
    presentation.selects = false;
    EXPECT_FALSE(manager.startDefaultVideo());
    EXPECT_EQ((std::vector<std::string>{"stop"}), video.calls);
    video.calls.clear();
    presentation.active = false;
    EXPECT_FALSE(manager.startDefaultVideo());
    EXPECT_TRUE(video.calls.empty()) << "no active service: nothing";
}

}  // namespace videoresourcetest
