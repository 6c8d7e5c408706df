// The subtitle interface and client over a subtitle decoder that draws a block when shown: the
// start remembered until the plane exists, the plane released on every hide and taken back on
// show, a menu taking the plane and giving it back without a clear, the MHEG and trick-play hides,
// a registered handler seeing the drawing, reselection and freezing, availability by country, and
// teletext subtitle pages through a teletext client on the teletext plane. Screens are kept in the
// build tree and read with PIL.
#include "hal/zaze/Factory.h"
#include "slx/av/AnyTeletextSubtitleClient.h"
#include "slx/av/IVRAOSDHandler.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDProxyWithHandler.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/ZazOsd.h"
#include "slx/av/subtitle/AnyDVBSubtitler.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/slx/av/support/SurfacePixel.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace subtitleclienttest {

enum : uint32_t { BLOCK_COLOUR = 0xFFFFFF00u };
enum { BLOCK_X = 100, BLOCK_Y = 500, BLOCK_W = 16, BLOCK_H = 8 };

// A decoder that records what it is asked and, when shown, draws a yellow block on the proxy.
class DrawingSubtitler : public AnyDVBSubtitler {
public:
    bool start(unsigned pid, unsigned short composition, unsigned short ancillary, const SolvaneIcsDecryptionData*) override {
        starts.push_back(pid);
        pages.push_back(composition * 65536u + ancillary);
        running = accepts;
        return accepts;
    }
    void stop() override {
        ++stops;
        running = false;
    }
    bool show(OSDProxy* proxy) override {
        ++shows;
        shown = proxy;
        draw();
        return true;
    }
    // The next display set: the block again.
    void draw() {
        std::vector<uint32_t> block(BLOCK_W * BLOCK_H, BLOCK_COLOUR);
        shown->blit(BLOCK_X, BLOCK_Y, BLOCK_W, BLOCK_H, BLOCK_W, BLOCK_H, reinterpret_cast<const unsigned char*>(block.data()), 0, 0);
    }
    bool hide() override {
        ++hides;
        shown = nullptr;
        return true;
    }
    bool selectSource(ZAZ_DeviceSource) override { return true; }
    void lifecycleSuspendAction() override { ++suspends; }
    void lifecycleResumeAction() override { ++resumes; }
    bool initialise(AnyWSSUpdater*, SystemTimeClockIF*, bool) override { return true; }
    void suspend(bool) override {}
    void resume(bool) override {}

    bool accepts = true;
    bool running = false;
    std::vector<unsigned> starts;
    std::vector<unsigned> pages;
    int stops = 0, shows = 0, hides = 0, suspends = 0, resumes = 0;
    OSDProxy* shown = nullptr;
};

class RecordingTeletext : public AnyTeletextSubtitleClient, public AnyTeletextSubtitleNotifier {
public:
    void showSubtitlePage(EightBitOsdInterface* facade, unsigned pid, unsigned char magazine, unsigned char page) override {
        shownPages.push_back(pid * 65536u + magazine * 256u + page);
        lastFacade = facade;
    }
    void cancelSubtitlePage() override { ++cancels; }
    bool setTransportStreamSource(ZAZ_DeviceSource) override { return true; }
    void flush(bool all) override { flushes.push_back(all); }
    void teletextSubtitleNotification(bool shown, unsigned page) override { notifications.push_back(shown ? page : ~0u); }

    std::vector<unsigned> shownPages;
    EightBitOsdInterface* lastFacade = nullptr;
    int cancels = 0;
    std::vector<bool> flushes;
    std::vector<unsigned> notifications;
};

class SeeingHandler : public IVRAOSDHandler {
public:
    bool blit(const zaze::Colour*, int x, int y, int, int, int, int, const unsigned char*, int, int) override {
        blits.push_back(x * 65536 + y);
        return true;  // the proxy draws as well
    }
    bool clear(const zaze::ColourData&, const zaze::Colour*) override { return true; }
    std::vector<int> blits;
};

// The UI's client, as a menu makes its proxy on the plane; it leaves the arbitrator when it goes.
class MenuClient : public resourcetest::Client {
public:
    explicit MenuClient(ResourceArbitrator& arbitrator) : resourcetest::Client(0, "UI"), m_arbitrator(arbitrator) {}
    ~MenuClient() override { m_arbitrator.deregisterResourceClient(*this); }

private:
    ResourceArbitrator& m_arbitrator;
};

class SubtitleClientFixture : public ::testing::Test {
public:
    void SetUp() override {
        osdplanes::start();
        mkdir(QUOLT_AV_SCREENS, 0755);
        ASSERT_TRUE(factory.initialise());
        ASSERT_TRUE(access.initialise());
        // Plane 0: the UI and subtitles share it; plane 1: teletext.
        ASSERT_TRUE(subtitleOsd.initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::UI | osdplanes::SUBTITLES)));
        ASSERT_TRUE(teletextOsd.initialise(1, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::TELETEXT)));
        ASSERT_TRUE(osdplanes::showOneToOne(0, 720, 576));
        ASSERT_TRUE(subtitles.initialise());
        client.reset(new SubtitleClient(arbitrator, access, subtitleOsd, &teletextOsd, subtitles, nullptr));
        subtitles.setSubtitleClient(client.get());
    }
    void TearDown() override {
        subtitles.setSubtitleClient(nullptr);
        client.reset();
        osdplanes::stop();
    }

    // The service's streams: English DVB subtitles on 0x124 (pages 1 and 1), German on 0x125
    // (pages 2 and 3).
    void offerTwoStreams() {
        subtitles.updateAvailableDVBLanguages(0x124, LanguageCode("eng"), 1, 1, 1, 0);
        subtitles.updateAvailableDVBLanguages(0x125, LanguageCode("ger"), 2, 3, 1, 2);
    }
    // The service plays with those streams: the supervisor enables the subtitles.
    void playService() {
        offerTwoStreams();
        client->enable(true, nullptr);
    }
    uint32_t pixel(int x, int y) {
        ZidadMutexLock hold(subtitleOsd.getDeviceMutex());
        return osdplanes::surfacePixel(*subtitleOsd.device(0)->surface(), x, y);
    }
    bool blockDrawn() { return pixel(BLOCK_X + 3, BLOCK_Y + 3) == BLOCK_COLOUR; }
    static std::string shot(const std::string& name) { return std::string(QUOLT_AV_SCREENS) + "/" + name; }
    static bool screenPixel(const std::string& path, int x, int y, const char* rgb) {
        return runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", "pixel " + path + " " + std::to_string(x) + " " +
                                                                              std::to_string(y) + " " + rgb);
    }

    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    OSDResourceManager subtitleOsd{arbitrator, factory};
    OSDResourceManager teletextOsd{arbitrator, factory};
    DrawingSubtitler decoder;
    SubtitleIF subtitles{decoder};
    std::unique_ptr<SubtitleClient> client;
};

TEST_F(SubtitleClientFixture, EmptyStoreStartsNothingAndIsUnavailableEverywhere) {
    for (CountryCode country : {CountryCode(0), CountryCode(3), CountryCode(8), CountryCode(12), CountryCode(13)}) {
        subtitles.setCountry(country);
        EXPECT_FALSE(subtitles.subtitlesAvailable()) << country;
    }
    client->show();
    EXPECT_FALSE(subtitles.subtitleStart(true, nullptr) && !decoder.starts.empty());
    EXPECT_TRUE(decoder.starts.empty());
    EXPECT_EQ(nullptr, client->getOSDProxy());
}

TEST_F(SubtitleClientFixture, AvailabilityByCountry) {
    struct Case {
        CountryCode country;
        const char* preferred;  // the first preference language
        int hardOfHearingWeight;
        int content;  // of the one stream offered
        bool available;
    } cases[] = {
        {13, "und", 0, 2, true},   // United Kingdom: any stream
        {3, "eng", 0, 1, false},   // Finland: no stream in a preference language
        {3, "fin", 0, 1, true},
        {12, "swe", 0, 1, true},   // Sweden
        {8, "und", 0, 2, false},   // Norway: only hard-of-hearing streams and no weight for them
        {8, "und", 5, 2, true},
        {8, "und", 0, 1, true},
        {37, "und", 0, 2, false},  // Ireland
    };
    for (const Case& c : cases) {
        subtitles.removeStreams();
        subtitles.updateAvailableDVBLanguages(0x124, LanguageCode(c.country == 3 ? "fin" : c.country == 12 ? "swe" : "eng"), 1, 1,
                                              c.content, 0);
        SubtitlePreference preference;
        preference.languages[0].language = LanguageCode(c.preferred);
        preference.languages[0].weight = 10;
        preference.hardOfHearingContent = c.hardOfHearingWeight;
        subtitles.setPreference(preference);
        subtitles.setCountry(c.country);
        EXPECT_EQ(c.available, subtitles.subtitlesAvailable()) << "country " << c.country << " " << c.preferred;
    }
}

// The service starts subtitles before the viewer has them on: nothing starts until the show,
// which takes the plane and starts the stream with the remembered arguments.
TEST_F(SubtitleClientFixture, StartBeforeThePlaneIsMadeAtShowTime) {
    offerTwoStreams();
    EXPECT_FALSE(client->isEnabledByUser());
    client->enable(true, nullptr);
    EXPECT_TRUE(decoder.starts.empty());
    EXPECT_EQ(nullptr, client->getOSDProxy());

    client->show();
    ASSERT_EQ(1u, decoder.starts.size());
    EXPECT_EQ(0x124u, decoder.starts[0]);
    EXPECT_EQ(65536u * 1 + 1, decoder.pages[0]);
    EXPECT_EQ(0x124u, subtitles.getSubtitlePid());
    ASSERT_NE(nullptr, client->getOSDProxy());
    EXPECT_EQ(static_cast<OSDProxy*>(client->getOSDProxy()), decoder.shown);
    EXPECT_TRUE(client->isEnabled());
    EXPECT_TRUE(blockDrawn());
    ASSERT_TRUE(osdplanes::savePng(shot("subtitles_shown.png")));
    EXPECT_TRUE(screenPixel(shot("subtitles_shown.png"), BLOCK_X + 3, BLOCK_Y + 3, "FFFF00"));
}

TEST_F(SubtitleClientFixture, AServiceChangeWhileOnTakesThePlaneAgain) {
    playService();
    client->show();
    ASSERT_EQ(1u, decoder.starts.size());
    client->disable();  // the old service stops
    EXPECT_EQ(nullptr, client->getOSDProxy());
    EXPECT_EQ(1, decoder.stops);
    subtitles.reset();
    subtitles.updateAvailableDVBLanguages(0x130, LanguageCode("eng"), 4, 4, 1, 0);
    client->enable(true, nullptr);  // the new one starts
    ASSERT_EQ(2u, decoder.starts.size());
    EXPECT_EQ(0x130u, decoder.starts[1]);
    EXPECT_NE(nullptr, decoder.shown);
}

TEST_F(SubtitleClientFixture, ARefusedStartShowsNothing) {
    playService();
    decoder.accepts = false;
    client->show();
    EXPECT_EQ(1u, decoder.starts.size());
    EXPECT_EQ(0, decoder.shows);
    EXPECT_FALSE(subtitles.subtitleStart(true, nullptr));
}

TEST_F(SubtitleClientFixture, HideReleasesThePlaneAndShowRestarts) {
    playService();
    client->show();
    client->hide();
    EXPECT_EQ(1, decoder.hides);
    EXPECT_EQ(1, decoder.stops);
    EXPECT_EQ(nullptr, client->getOSDProxy());
    EXPECT_FALSE(client->isEnabled());
    // A UI proxy on the plane gets it at once: the subtitles hold nothing.
    MenuClient ui(arbitrator);
    std::unique_ptr<OSDProxy> menu(OSDProxy::makeProxy(ui, subtitleOsd));
    {
        SolvaneResourceLock hold(access);
        arbitrator.processRequests(ui);
    }
    EXPECT_TRUE(menu->hasDevice());
    {
        SolvaneResourceLock hold(access);
        menu.reset();
        arbitrator.processRequests(ui);
    }
    client->show();
    EXPECT_EQ(2u, decoder.starts.size());
    EXPECT_NE(nullptr, decoder.shown);
}

// A menu takes the plane from the subtitles and gives it back: the subtitles hear suspend and
// resume and keep their plane and their stream (no hide, no restart); the proxy clears the plane
// as it gets it back, and the next display set draws on it.
TEST_F(SubtitleClientFixture, AMenuTakesThePlaneAndGivesItBack) {
    playService();
    client->show();
    ASSERT_TRUE(blockDrawn());
    MenuClient ui(arbitrator);
    std::unique_ptr<OSDProxy> menu(OSDProxy::makeProxy(ui, subtitleOsd));
    {
        SolvaneResourceLock hold(access);
        arbitrator.processRequests(ui);
    }
    EXPECT_TRUE(menu->hasDevice());
    EXPECT_FALSE(client->getOSDProxy()->hasDevice());
    EXPECT_EQ(1, decoder.suspends);
    int resumes = decoder.resumes;
    {
        SolvaneResourceLock hold(access);
        menu.reset();
        arbitrator.processRequests(ui);
    }
    EXPECT_TRUE(client->getOSDProxy()->hasDevice());
    EXPECT_EQ(resumes + 1, decoder.resumes);
    EXPECT_EQ(0, decoder.hides);
    EXPECT_EQ(0, decoder.stops);
    EXPECT_EQ(1u, decoder.starts.size());
    decoder.draw();
    EXPECT_TRUE(blockDrawn());
    ASSERT_TRUE(osdplanes::savePng(shot("subtitles_after_menu.png")));
    EXPECT_TRUE(screenPixel(shot("subtitles_after_menu.png"), BLOCK_X + 3, BLOCK_Y + 3, "FFFF00"));
}

TEST_F(SubtitleClientFixture, MhegHideAndShowReleaseAndRetakeThePlane) {
    playService();
    client->show();
    client->mhegHide();
    EXPECT_EQ(nullptr, client->getOSDProxy());
    EXPECT_TRUE(client->isEnabledByUser());
    client->mhegShow();
    EXPECT_NE(nullptr, client->getOSDProxy());
    EXPECT_EQ(2u, decoder.starts.size());
    // The viewer's hide wins over MHEG's show.
    client->hide();
    client->mhegShow();
    EXPECT_EQ(nullptr, client->getOSDProxy());
}

TEST_F(SubtitleClientFixture, ARegisteredHandlerSeesTheDrawing) {
    playService();
    SeeingHandler handler;
    EXPECT_FALSE(client->registerSubtitleOSDHandler(&handler));  // no plane yet: remembered only
    client->show();
    decoder.draw();  // the renderer draws after the show has returned
    ASSERT_EQ(1u, handler.blits.size());
    EXPECT_EQ(BLOCK_X * 65536 + BLOCK_Y, handler.blits[0]);
    EXPECT_TRUE(blockDrawn());
    // Shown: the handler is active and cannot be taken away.
    EXPECT_FALSE(client->deRegisterSubtitleOSDHandler());
    client->hide();
    EXPECT_TRUE(client->deRegisterSubtitleOSDHandler());
    client->show();
    EXPECT_EQ(1u, handler.blits.size());
}

TEST_F(SubtitleClientFixture, AnotherSourceRestartsTheDecoder) {
    playService();
    client->show();
    SubtitleSource german;
    german.pid = 0x125;
    german.language = LanguageCode("ger");
    german.displayRatio = 2;
    EXPECT_TRUE(subtitles.selectSource(german));
    EXPECT_TRUE(subtitles.subtitleStart(true, nullptr));
    EXPECT_EQ(1, decoder.stops);
    ASSERT_EQ(2u, decoder.starts.size());
    EXPECT_EQ(0x125u, decoder.starts[1]);
    EXPECT_EQ(65536u * 2 + 3, decoder.pages[1]);
    ArrayOfSubtitleSource sources;
    subtitles.getAvailableSources(sources);
    ASSERT_EQ(2u, sources.size());
    EXPECT_FALSE(sources[0].selected);
    EXPECT_TRUE(sources[1].selected);
    // The same choice again changes nothing.
    EXPECT_TRUE(subtitles.selectSource(german));
    EXPECT_TRUE(subtitles.subtitleStart(true, nullptr));
    EXPECT_EQ(2u, decoder.starts.size());
    // A source no stream matches is refused and forgets the PID.
    german.pid = 0x200;
    EXPECT_FALSE(subtitles.selectSource(german));
    EXPECT_EQ(8192u, subtitles.getSubtitlePid());
}

TEST_F(SubtitleClientFixture, FreezingABroadcastStreamStopsAndRestartsTheDecoder) {
    playService();
    client->show();
    subtitles.freezeSubtitles(true);
    EXPECT_EQ(1, decoder.stops);
    EXPECT_FALSE(decoder.running);
    subtitles.freezeSubtitles(true);  // no change: nothing
    EXPECT_EQ(1, decoder.stops);
    subtitles.freezeSubtitles(false);
    ASSERT_EQ(2u, decoder.starts.size());
    EXPECT_EQ(0x124u, decoder.starts[1]);
}

TEST_F(SubtitleClientFixture, ATeletextPageWithoutATeletextClientIsNotStarted) {
    subtitles.updateAvailableVBILanguages(0x90C, LanguageCode("eng"), 8, 1, 2);
    client->enable(true, nullptr);
    client->show();
    EXPECT_FALSE(subtitles.subtitleStart(true, nullptr));
    EXPECT_TRUE(decoder.starts.empty());
}

// A teletext subtitle page after a DVB stream moves the subtitles to the teletext plane, shows the
// page there through the teletext client, and goes back for a DVB stream; the trick-play hide
// flushes the teletext buffers as it releases the plane.
TEST_F(SubtitleClientFixture, TeletextPagesUseTheTeletextPlaneAndTheClient) {
    RecordingTeletext teletext;
    subtitles.setTeletextClient(&teletext);
    subtitles.setTeletextSubtitleNotifier(&teletext);
    offerTwoStreams();
    subtitles.updateAvailableVBILanguages(0x90C, LanguageCode("fre"), 8, 1, 2);
    client->enable(true, nullptr);
    client->show();
    ASSERT_EQ(1u, decoder.starts.size());
    SubtitleSource french;
    french.pid = 0x90C;
    french.language = LanguageCode("fre");
    french.teletext = true;
    french.page = 0x801;
    ASSERT_TRUE(subtitles.selectSource(french));
    EXPECT_TRUE(subtitles.subtitleStart(true, nullptr));
    EXPECT_TRUE(subtitles.isTeletextSubtitle());
    EXPECT_EQ(1, decoder.stops);
    ASSERT_EQ(1u, teletext.shownPages.size());
    EXPECT_EQ(0x90Cu * 65536 + 8 * 256 + 1, teletext.shownPages[0]);
    EXPECT_NE(nullptr, teletext.lastFacade);
    ASSERT_EQ(1u, teletext.notifications.size());
    EXPECT_EQ(8u * 256 + 1, teletext.notifications[0]);
    EXPECT_FALSE(teletextOsd.device(0) == nullptr);
    EXPECT_TRUE(client->getOSDProxy()->hasDevice());
    {
        ZidadMutexLock hold(teletextOsd.getDeviceMutex());
        EXPECT_TRUE(teletextOsd.device(0)->surface() != nullptr);
    }

    client->hide(SubtitleClient::TRICK_PLAY);
    ASSERT_FALSE(teletext.flushes.empty());
    EXPECT_TRUE(teletext.flushes[0]);
    EXPECT_EQ(1, teletext.cancels);
    EXPECT_EQ(~0u, teletext.notifications.back());
    EXPECT_EQ(nullptr, client->getOSDProxy());
    client->show(SubtitleClient::TRICK_PLAY);
    EXPECT_EQ(2u, teletext.shownPages.size());

    // Back to DVB subtitles: the subtitle plane again.
    SubtitleSource english;
    english.pid = 0x124;
    english.language = LanguageCode("eng");
    ASSERT_TRUE(subtitles.selectSource(english));
    EXPECT_TRUE(subtitles.subtitleStart(true, nullptr));
    EXPECT_FALSE(subtitles.isTeletextSubtitle());
    EXPECT_EQ(2u, decoder.starts.size());
    EXPECT_TRUE(blockDrawn());
}

// The supervisor's thread changes services while the viewer switches subtitles on and off on
// another: whatever the interleaving, the end state is the one the last calls ask for.
TEST_F(SubtitleClientFixture, ServiceChangesAndTheViewersSwitchingOnTwoThreads) {
    offerTwoStreams();
    std::thread supervisor([this] {
        for (int i = 0; i < 40; ++i) {
            client->disable();
            client->enable(true, nullptr);
        }
    });
    std::thread viewer([this] {
        for (int i = 0; i < 40; ++i) {
            client->show();
            client->hide();
        }
    });
    supervisor.join();
    viewer.join();
    EXPECT_EQ(nullptr, client->getOSDProxy());
    client->show();
    ASSERT_NE(nullptr, client->getOSDProxy());
    EXPECT_TRUE(client->isEnabled());
    EXPECT_EQ(static_cast<OSDProxy*>(client->getOSDProxy()), decoder.shown);
    EXPECT_TRUE(decoder.running);
}

}  // namespace subtitleclienttest
