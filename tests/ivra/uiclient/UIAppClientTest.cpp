// The UI application's resource client over the resource managers and an OSD plane of the porting
// layer: OSD requests and releases taking effect at the display updates, video wishes through the
// video proxy, one repositioning for any number of position requests, the palette, a rectangle
// drawn through the renderer "ui" read back with PIL, the OSD scaled to the whole output, a key
// from the virtual remote through the remote control thread and the key stack to a listener of
// the client's publisher, and the direct HDCP switch beside the HDCP protector.
#include "hal/Factory.h"
#include "hal/Pen.h"
#include "hal/RectCommand.h"
#include "hal/Renderer.h"
#include "hal/zaze/Factory.h"
#include "ivra/RemoteControl.h"
#include "ivra/UIAppClient.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/system/zaz_virtual_remote.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"
#include "slx/selection/ContentProtectorHDCP.h"
#include "tests/porting/system/KeyTestSupport.h"
#include "tests/slx/av/RecordingVideo.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uiappclienttest {

using resourcetest::Client;
using resourcetest::RecordingVideo;

// A 1280 x 720 output whose resolution a test changes; a change is told to the listeners on the
// caller's thread, as the control task does.
class Resolution : public AnyOutputResolutionMonitor {
public:
    void hdmiOutputResolutionChanged() override {
        std::vector<AnyOutputResolutionMonitorListener*> copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = listeners;
        }
        for (AnyOutputResolutionMonitorListener* listener : copy) listener->fullScreenOutputResolutionChanged();
    }
    void getFullScreenOutputResolution(unsigned* w, unsigned* h) override {
        *w = width;
        *h = height;
    }
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override {
        std::lock_guard<std::mutex> lock(mutex);
        listeners.push_back(&listener);
    }
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override {
        std::lock_guard<std::mutex> lock(mutex);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
    }
    std::size_t listenerCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return listeners.size();
    }

    std::atomic<unsigned> width{1280};
    std::atomic<unsigned> height{720};
    std::mutex mutex;
    std::vector<AnyOutputResolutionMonitorListener*> listeners;
};

class UIClient : public ::testing::Test {
protected:
    void SetUp() override {
        osdplanes::start();
        mkdir(QUOLT_UI_SCREENS, 0755);
        ASSERT_TRUE(zazeFactory.initialise());
        ASSERT_TRUE(access.initialise());
        ASSERT_TRUE(keys.initialise());
        ASSERT_TRUE(audio.initialise(1));
        ASSERT_TRUE(videoManager.initialise(1));
        ASSERT_TRUE(videoManager.attachVideo(video));
        // A 720 x 576 plane for the UI and the other clients, on a 1280 x 720 output.
        osd.reset(new OSDResourceManager(arbitrator, zazeFactory));
        ASSERT_TRUE(osd->initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::UI | osdplanes::SUBTITLES)));
        osd->setTopOsdClientListener(&keys);
        ASSERT_TRUE(settings.initialise());
        ui.reset(new UIAppClient(keys, arbitrator, access, audio, *osd, videoManager, false));
        ASSERT_TRUE(ui->initialise(settings, nullptr, resolution));
    }
    void TearDown() override {
        ui.reset();
        osd.reset();
        osdplanes::stop();
    }

    uint32_t pixelAt(int x, int y) {
        zaze::Surface& surface = *osd->device(0)->surface();
        void* address = nullptr;
        unsigned pitch = 0;
        if (!surface.lock(address, pitch)) return 0xDEADBEEF;
        uint32_t value = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(address) + size_t(y) * pitch)[x];
        surface.unlock(nullptr);
        return value;
    }
    static std::string shot(const std::string& name) { return std::string(QUOLT_UI_SCREENS) + "/" + name; }
    static std::string checker() { return std::string(QUOLT_AV_PEERS) + "/osd_check.py"; }

    ZazOsd zazOsd;
    zaze::Factory zazeFactory{zazOsd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keys;
    AudioResourceManager audio{arbitrator};
    VideoResourceManager videoManager{arbitrator};
    RecordingVideo video;
    std::unique_ptr<OSDResourceManager> osd;
    ApplicationDisplaySettings settings;
    Resolution resolution;
    std::unique_ptr<UIAppClient> ui;
};

TEST_F(UIClient, OsdReleaseTakesEffectTwoUpdatesLaterAndARequestBeforeCancelsIt) {
    Client subtitles(2, "Subtitle");
    std::unique_ptr<OSDProxy> waiting(OSDProxy::makeProxy(subtitles, *osd));
    arbitrator.processRequests(subtitles);
    ASSERT_EQ(1, subtitles.resumes);
    ASSERT_TRUE(ui->requestOSD());
    EXPECT_TRUE(ui->updateResources());
    EXPECT_EQ(1, subtitles.suspends);

    // Closing one menu and opening another between two updates keeps the plane.
    EXPECT_TRUE(ui->releaseOSD());
    EXPECT_TRUE(ui->requestOSD());
    EXPECT_FALSE(ui->updateResources()) << "no arbitration";
    EXPECT_EQ(1, subtitles.suspends);
    EXPECT_EQ(1, subtitles.resumes);

    EXPECT_TRUE(ui->releaseOSD());
    EXPECT_FALSE(ui->updateResources()) << "the first update deletes the proxy";
    EXPECT_EQ(1, subtitles.resumes);
    EXPECT_TRUE(ui->updateResources()) << "the second arbitrates";
    EXPECT_EQ(2, subtitles.resumes);
    EXPECT_TRUE(waiting->hasDevice());
}

TEST_F(UIClient, VideoWishesReachTheDecoderAtTheUpdateAfterTheRequest) {
    static const unsigned char frame[64] = {};
    EXPECT_FALSE(ui->loadIframe(frame, sizeof frame, 1)) << "before requestVideo";
    EXPECT_FALSE(ui->releaseVideo());
    ASSERT_TRUE(ui->requestVideo());
    ASSERT_TRUE(ui->requestVideo()) << "one proxy; the second request changes nothing";
    EXPECT_EQ(1u, videoManager.getClientProxyCount(*ui));
    EXPECT_TRUE(ui->loadIframe(frame, sizeof frame, 1));
    EXPECT_TRUE(ui->showIframe());
    EXPECT_TRUE(video.calls.empty());
    EXPECT_TRUE(ui->updateResources());
    EXPECT_EQ((std::vector<std::string>{"load64", "showIframe"}), video.calls);
    EXPECT_TRUE(ui->releaseVideo());
    EXPECT_EQ(ui.get(), static_cast<AnyVideoInterface*>(ui.get())) << "the client is the caller's video interface";
}

// The media player asks for and gives back the decoder on the browser's thread while the UI thread
// updates: the release must not delete the video proxy under the update applying its wishes.
TEST_F(UIClient, VideoRequestsAndReleasesOnAnotherThreadDoNotPullTheProxyFromUnderTheUpdate) {
    static const unsigned char frame[64] = {};
    std::atomic<bool> done(false);
    std::thread browser([&] {
        for (int i = 0; i < 2000; ++i) {
            ui->requestVideo();
            ui->loadIframe(frame, sizeof frame, 1);
            ui->showIframe();
            if (i % 2 == 0) ui->updateResources();
            ui->releaseVideo();
        }
        done = true;
    });
    while (!done) ui->updateResources();
    browser.join();
    ui->updateResources();
    EXPECT_EQ(0u, videoManager.getClientProxyCount(*ui)) << "the last release holds";

    // The client still works: a new request's wishes reach the decoder at the next update.
    video.calls.clear();
    ASSERT_TRUE(ui->requestVideo());
    EXPECT_TRUE(ui->loadIframe(frame, sizeof frame, 1));
    EXPECT_TRUE(ui->showIframe());
    EXPECT_TRUE(ui->updateResources());
    EXPECT_EQ((std::vector<std::string>{"load64", "showIframe"}), video.calls);
}

TEST_F(UIClient, TwoPositionRequestsLeadToOneRepositioningWithTheLast) {
    ui->setVideoPosition(DECODER_SET_MAIN, IVRARect(0, 0, 360, 288), IVRARect(0, 0, 360, 288));
    ui->setVideoPosition(DECODER_SET_MAIN, IVRARect(10, 20, 370, 308), IVRARect(100, 50, 460, 338));
    EXPECT_TRUE(ui->setVideoPosition(DECODER_SET_SECOND, IVRARect(1, 1, 2, 2), IVRARect(1, 1, 2, 2))) << "ignored, still true";
    ui->updateVisibleContent();
    ui->updateVisibleContent();
    EXPECT_EQ(1, std::count(video.calls.begin(), video.calls.end(), std::string("updatePosition")));
    IVRARect input, output;
    ASSERT_TRUE(ui->getVideoPosition(DECODER_SET_MAIN, input, output));
    EXPECT_EQ(IVRARect(10, 20, 370, 308), input);
    EXPECT_EQ(IVRARect(100, 50, 460, 338), output);
}

TEST_F(UIClient, SixteenColourPaletteLeavesTheRestTransparent) {
    IVRAPaletteResource palette;
    palette.count = 16;
    for (int i = 0; i < 256; ++i) {
        palette.entries[i][0] = 255;
        palette.entries[i][1] = uint8_t(i);
    }
    EXPECT_TRUE(ui->setPalette(palette));
    EXPECT_EQ(16, ui->paletteAPI()->getNumberOfPaletteColours());
    EXPECT_EQ(palette.entries[200][1], ui->getPalette().entries[200][1]) << "the resource is kept as given";
    EXPECT_FALSE(ui->setPalette()) << "the OSD is not CLUT8";
    EXPECT_EQ(zaze::ColourModel::ARGB8888, ui->osdColourModel());
    EXPECT_EQ(720u, ui->osdWidth());
}

// On a CLUT8 plane the client's palette reaches the OSD's surface: the resource's 16 entries as
// given (entry 15 too), every entry after them transparent black whatever the resource holds there.
TEST_F(UIClient, TheOsdGetsTheSixteenEntriesAsGivenAndTransparencyAfterThem) {
    ui.reset();
    osd.reset(new OSDResourceManager(arbitrator, zazeFactory));
    ASSERT_TRUE(osd->initialise(0, osdplanes::capability(1, osdplanes::CLUT8, 720, 576, osdplanes::UI | osdplanes::SUBTITLES)));
    osd->setTopOsdClientListener(&keys);
    ui.reset(new UIAppClient(keys, arbitrator, access, audio, *osd, videoManager, false));
    ASSERT_TRUE(ui->initialise(settings, nullptr, resolution));
    IVRAPaletteResource palette;
    palette.count = 16;
    for (int i = 0; i < 256; ++i) {
        palette.entries[i][0] = 255;
        palette.entries[i][1] = uint8_t(i);
        palette.entries[i][2] = uint8_t(255 - i);
        palette.entries[i][3] = 7;
    }
    ASSERT_TRUE(ui->setPalette(palette));
    // As the UI thread asks for the OSD: the request, the palette again, then the update that
    // hands the plane over.
    ASSERT_TRUE(ui->requestOSD());
    EXPECT_TRUE(ui->setPalette()) << "a CLUT8 OSD takes the palette";
    ui->updateResources();
    ASSERT_NE(nullptr, osd->device(0));
    const zaze::Colour* given = osd->device(0)->surface()->palette();
    ASSERT_NE(nullptr, given) << "the palette reached the plane's surface";
    EXPECT_EQ(zaze::Colour(255, 15, 240, 7), given[15]);
    EXPECT_EQ(zaze::Colour(255, 0, 255, 7), given[0]);
    EXPECT_EQ(zaze::Colour(0, 0, 0, 0), given[16]);
    EXPECT_EQ(zaze::Colour(0, 0, 0, 0), given[255]);
    EXPECT_EQ(zaze::Colour(255, 15, 240, 7), ui->paletteAPI()->getColourAtIndex(15));
    EXPECT_EQ(16, ui->paletteAPI()->getNumberOfPaletteColours()) << "the drawing palette holds the 16 in use";
}

// A rectangle drawn through the renderer "ui" lands in the plane, and the plane is scaled to the
// whole output: its bottom-right corner is the screen's.
TEST_F(UIClient, RectangleThroughTheRendererLandsInThePlaneScaledToTheOutput) {
    ASSERT_TRUE(ui->requestOSD());
    ui->updateResources();
    ASSERT_TRUE(ui->setOsdPosition());
    EXPECT_EQ(DisplayWindowPair(720u, 576u, 1280u, 720u), osd->device(0)->position());
    hal::Factory& factory = *static_cast<hal::Factory*>(ui->factory());
    hal::AnySurface* surface = factory.createSurface(*ui->renderer(), 0, 0, 720, 576);
    ASSERT_NE(nullptr, surface);
    ASSERT_TRUE(ui->renderer()->insertOnTopOfDisplay(*surface));
    surface->enable(true);
    zaze::ColourData red = factory.getColourAPI()->fromDirectColour(zaze::Colour(255, 255, 0, 0));
    hal::RectCommand* box = new hal::RectCommand(hal::Pen(red, red, 0, true, 1), URect(UPoint(540, 432), USize(180, 144)));
    ASSERT_TRUE(box->initialise());
    ASSERT_TRUE(hal::DrawCommand::addCommandToSurface(*surface, box));
    ui->updateVisibleContent();
    EXPECT_EQ(0xFFFF0000u, pixelAt(719, 575));
    EXPECT_EQ(0u, pixelAt(539, 431));
    std::string path = shot("ui_rectangle_scaled.png");
    ASSERT_TRUE(osdplanes::savePng(path));
    // On the 1280 x 720 screen the box covers the bottom-right quarter.
    EXPECT_TRUE(runPythonPeer(checker(), "rect " + path + " 960 540 1280 720 ff0000"));
    ui->renderer()->remove(*surface);
    delete surface;
}

int repositionings(const RecordingVideo& video) {
    return static_cast<int>(std::count(video.calls.begin(), video.calls.end(), std::string("updatePosition")));
}

// The decoder conversion is always stored; the picture is repositioned (and the call answers true)
// only while AFD is off, as AFD then decides the conversion itself.
TEST_F(UIClient, DecoderConversionRepositionsOnlyWithoutAfd) {
    struct Case {
        bool afd;
        bool answer;
        int repositionings;
    };
    const Case cases[] = {{true, false, 0}, {false, true, 1}};
    unsigned dfc = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afd ? "AFD on" : "AFD off");
        settings.setAFDEnabled(c.afd);
        video.calls.clear();
        VideoDecoderConversionAndSignalling value(dfc++, 11, 6);
        EXPECT_EQ(c.answer, ui->setVideoDecoderConversionAndSignalling(DECODER_SET_MAIN, value));
        EXPECT_TRUE(value == settings.getVideoDecoderConversionAndSignalling()) << "stored either way";
        EXPECT_EQ(c.repositionings, repositionings(video));
    }
    EXPECT_FALSE(ui->setVideoDecoderConversionAndSignalling(DECODER_SET_SECOND, VideoDecoderConversionAndSignalling()))
        << "no second output";
}

// A new default zoom mode is stored; it repositions the picture (true) only while the zoom mode in
// use is the default one (1) and the default really changed.
TEST_F(UIClient, DefaultZoomModeRepositionsOnlyUnderTheDefaultZoom) {
    struct Case {
        ZAZ_VideoTVZoomMode current;
        ZAZ_VideoTVZoomMode newDefault;
        bool answer;
        int repositionings;
    };
    // The settings start with zoom mode 1 and default 5.
    // Zoom 3: stored only; zoom 1: repositioned; the same default again: no change, nothing done.
    const Case cases[] = {{3, 2, false, 0}, {1, 4, true, 1}, {1, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.current << ", default " << c.newDefault);
        settings.setTVZoomMode(c.current);
        video.calls.clear();
        EXPECT_EQ(c.answer, ui->setTVDefaultZoomMode(c.newDefault));
        EXPECT_EQ(c.newDefault, settings.getTVDefaultZoomMode()) << "stored either way";
        EXPECT_EQ(c.current, ui->getTVZoomMode());
        EXPECT_EQ(c.repositionings, repositionings(video));
    }
}

class Listener : public AnyRemoteKeyPressListener {
public:
    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) override {
        last = key;
        ++count;
        callback.keyPressHandled(true);
    }
    std::atomic<int> last{0};
    std::atomic<int> count{0};
};

// The key "1" sent to the virtual remote goes through the thread "remote" and the key stack (the
// UI alone holds the OSD) to the listener of the UI client's publisher.
TEST_F(UIClient, KeyAtTheVirtualRemoteReachesAPublisherListenerThroughTheStack) {
    keytest::Profiles profiles;
    profiles.software().setNumber("Config/Connectivity", "Connectivity", 1);
    profiles.software().setNumber("Config/Connectivity/VirtualRemote", "VirtualRemote", 1);
    profiles.attach();
    zaz_virtual_remote_configure(ZazVirtualRemoteSettings{0, 0, 0, 10000, 30000});
    Client teletext(1, "Teletext");
    keys.registerKeypressClient(teletext);
    ASSERT_TRUE(ui->requestOSD());
    ui->updateResources();
    EXPECT_EQ(1u, keys.stackSize()) << "the UI on top alone";
    Listener listener;
    ASSERT_TRUE(ui->getRemoteKeyPressPublisher()->registerListener(&listener));
    {
        RemoteControl remote(&keys, nullptr);
        ASSERT_TRUE(remote.initialise());
        uint16_t port = 0;
        zaz_virtual_remote_ports(nullptr, &port, nullptr);
        ASSERT_NE(0, port);
        int fd = keytest::connectTo(port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(4, write(fd, "1001", 4));
        EXPECT_TRUE(testsupport::waitFor([&] { return listener.count.load() == 1; }, 30000));
        EXPECT_EQ(ZAZ_KEY_ZERO + 1, listener.last.load());
        EXPECT_TRUE(teletext.offered.empty());
        close(fd);
    }
    ui->getRemoteKeyPressPublisher()->deregisterListener(&listener);
    keys.deregisterKeypressClient(teletext);
    zaz_virtual_remote_stop();
}

// A switch the HDMI layer cannot make answers false; a switch made here makes the protector's next
// wish for the state it remembers reach the HDMI layer.
TEST_F(UIClient, DirectHdcpSwitchAnswersTheHdmiLayerAndRefreshesTheProtector) {
    EXPECT_FALSE(ui->setHDMI_HDCP(true)) << "the HDMI layer is not started";
    ASSERT_EQ(1, ZAZ_HDMIInit());
    ContentProtectorHDCP protector;
    ASSERT_TRUE(protector.initialise());
    ui->setContentProtectorHDCP(&protector);
    ContentProtectorHandle* handle = protector.newClient();
    protector.enableHDCP(handle, true);
    ASSERT_EQ(1, ZAZ_IsHDCPEnabled());
    EXPECT_TRUE(ui->setHDMI_HDCP(false));
    EXPECT_EQ(0, ZAZ_IsHDCPEnabled());
    protector.enableHDCP(handle, true);
    EXPECT_EQ(1, ZAZ_IsHDCPEnabled()) << "the protector's wish reached the HDMI layer";
    protector.freeClient(handle);
    EXPECT_EQ(0, ZAZ_IsHDCPEnabled());
}

// The client listens to the output monitor from its start to its end: a change of the HDMI
// resolution scales the UI's plane to the new full screen, and a client gone is told nothing.
TEST_F(UIClient, RegistersWithTheOutputMonitorAndFollowsAResolutionChange) {
    EXPECT_EQ(1u, resolution.listenerCount());
    ASSERT_TRUE(ui->initialise(settings, nullptr, resolution));
    EXPECT_EQ(1u, resolution.listenerCount()) << "a second start registers once";
    ASSERT_TRUE(ui->requestOSD());
    ui->updateResources();
    ASSERT_TRUE(ui->setOsdPosition());
    EXPECT_EQ(DisplayWindowPair(720u, 576u, 1280u, 720u), osd->device(0)->position());
    resolution.width = 1920;
    resolution.height = 1080;
    resolution.hdmiOutputResolutionChanged();
    EXPECT_EQ(DisplayWindowPair(720u, 576u, 1920u, 1080u), osd->device(0)->position());
    ui.reset();
    EXPECT_EQ(0u, resolution.listenerCount());
    resolution.hdmiOutputResolutionChanged();  // nothing left to tell
}

// The control task tells a resolution change while the UI thread asks for and gives back its
// plane: the change must not reach an OSD proxy the update is deleting.
TEST_F(UIClient, AResolutionChangeOnTheControlTaskDoesNotPullTheOsdProxyFromUnderTheUpdate) {
    std::atomic<bool> done(false);
    std::thread control([&] {
        for (int i = 0; i < 2000; ++i) {
            resolution.width = i % 2 == 0 ? 1920u : 1280u;
            resolution.height = i % 2 == 0 ? 1080u : 720u;
            resolution.hdmiOutputResolutionChanged();
        }
        done = true;
    });
    while (!done) {
        ui->requestOSD();
        ui->updateResources();
        ui->releaseOSD();
        ui->updateResources();
        ui->updateResources();
    }
    control.join();
    ASSERT_TRUE(ui->requestOSD());
    ui->updateResources();
    resolution.hdmiOutputResolutionChanged();
    ASSERT_TRUE(ui->setOsdPosition());
    EXPECT_EQ(DisplayWindowPair(720u, 576u, 1280u, 720u), osd->device(0)->position()) << "the last resolution holds";
}

}  // namespace uiappclienttest
