// Teletext: the stream choice by request and by the default preference, starts, restarts and
// stops with their notifications, the transport-stream source over the porting layer's empty VBI
// functions, and the teletext client: its plane, palette and keys, and the teletext subtitle page
// it shows on the subtitle client's facade.
#include "hal/zaze/Factory.h"
#include "slx/av/AnyTeletextNotifier.h"
#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/TeletextClient.h"
#include "slx/av/TeletextIF.h"
#include "slx/av/TeletextKeyQueue.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/slx/av/support/SurfacePixel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace teletexttest {

enum : CountryCode { GERMANY = 5, UNITED_KINGDOM = 13 };

class RecordingNotifier : public AnyTeletextNotifier {
public:
    void teletextNotification(bool started, unsigned page) override { pages.push_back(started ? int(page) : -1); }
    std::vector<int> pages;
};

class TeletextChoice : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(teletext.initialise(nullptr));
        teletext.setNotifier(&notifier);
    }
    void TearDown() override { teletext.setNotifier(nullptr); }
    TeletextIF teletext;
    RecordingNotifier notifier;
};

// "eng" subtitles (type 2) first, a German initial page (type 1) second: in Germany the German
// page wins, 128 + 512 + 1024 against 256 + 1; in the United Kingdom too, by its initial page.
TEST_F(TeletextChoice, TheDefaultPreferenceChoosesTheCountrysInitialPage) {
    struct Case {
        CountryCode country;
        unsigned pid;
        unsigned page;
    } cases[] = {{GERMANY, 0x301, 0x100}, {UNITED_KINGDOM, 0x301, 0x100}};
    for (const Case& c : cases) {
        teletext.reset();
        teletext.setCountry(c.country);
        teletext.updateTeletextStreamRecords(0x300, LanguageCode("eng"), 8, 0x88, 2);
        teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
        unsigned pid = 8192;
        LanguageCode language;
        ASSERT_TRUE(teletext.findMatchingSource(pid, language));
        EXPECT_EQ(c.pid, pid) << c.country;
        EXPECT_EQ(LanguageCode("ger"), language);
        EXPECT_TRUE(teletext.teletextStart());
        EXPECT_EQ(c.pid, teletext.getTeletextPid());
        EXPECT_EQ(c.page, teletext.currentPage());
        teletext.teletextStop();
    }
}

TEST_F(TeletextChoice, ARequestForAPidWithoutAnInitialPageFallsBackToTheDefault) {
    teletext.updateTeletextStreamRecords(0x300, LanguageCode("eng"), 8, 0x88, 2);
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("eng"), 1, 0x00, 1);
    unsigned pid = 0x300;
    LanguageCode language("eng");
    ASSERT_TRUE(teletext.findMatchingSource(pid, language));
    EXPECT_EQ(0x301u, pid);
    EXPECT_TRUE(teletext.teletextStart(0x300, LanguageCode("eng")));
    EXPECT_EQ(0x301u, teletext.getTeletextPid());
    // A request the streams hold is taken as asked, any language matching an empty one.
    teletext.updateTeletextStreamRecords(0x302, LanguageCode("fre"), 2, 0x00, 1);
    EXPECT_TRUE(teletext.teletextStart(0x302, LanguageCode()));
    EXPECT_EQ(0x302u, teletext.getTeletextPid());
    EXPECT_EQ((std::vector<int>{0x100, -1, 0x200}), notifier.pages);
}

TEST_F(TeletextChoice, StartingTheRunningStreamAgainPublishesNothingNew) {
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
    EXPECT_TRUE(teletext.teletextStart(0x301, LanguageCode("ger")));
    EXPECT_TRUE(teletext.teletextStart(0x301, LanguageCode("ger")));
    EXPECT_TRUE(teletext.teletextStart());
    EXPECT_EQ((std::vector<int>{0x100}), notifier.pages);
    ArrayOfTeletextSource sources;
    teletext.getAvailableTeletextSources(sources);
    ASSERT_EQ(1u, sources.size());
    EXPECT_TRUE(sources[0].selected);
    teletext.teletextStop();
    teletext.teletextStop();
    EXPECT_EQ((std::vector<int>{0x100, -1}), notifier.pages);
    teletext.getAvailableTeletextSources(sources);
    EXPECT_FALSE(sources[0].selected);
}

TEST_F(TeletextChoice, AChosenSourceIsKeptAndAnotherStreamRestarts) {
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
    teletext.updateTeletextStreamRecords(0x302, LanguageCode("fre"), 2, 0x00, 1);
    teletext.setCountry(GERMANY);
    EXPECT_TRUE(teletext.teletextStart());
    TeletextSource french;
    french.pid = 0x302;
    french.language = LanguageCode("fre");
    EXPECT_TRUE(teletext.selectSource(french));
    EXPECT_TRUE(teletext.teletextStart());
    EXPECT_EQ(0x302u, teletext.getTeletextPid());
    EXPECT_EQ((std::vector<int>{0x100, -1, 0x200}), notifier.pages);
    french.pid = 0x399;  // no such stream: refused, the running one stays
    EXPECT_FALSE(teletext.selectSource(french));
}

// Left open by the rules: a preference that gives no stream a score above 0 chooses none, and a
// start then answers false; streams of a type outside 1 to 5 are never started.
TEST_F(TeletextChoice, NoPositiveScoreChoosesNothing) {
    TeletextPreference nothing;
    teletext.setPreference(nothing);
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
    unsigned pid = 8192;
    LanguageCode language;
    EXPECT_FALSE(teletext.findMatchingSource(pid, language));
    EXPECT_EQ(8192u, pid);
    EXPECT_FALSE(teletext.teletextStart());
    EXPECT_TRUE(notifier.pages.empty());

    teletext.reset();
    teletext.initialise(nullptr);
    teletext.updateTeletextStreamRecords(0x303, LanguageCode("eng"), 1, 0x00, 7);
    EXPECT_FALSE(teletext.teletextStart());
    EXPECT_FALSE(teletext.started());
    EXPECT_FALSE(teletext.teletextStart(0x303, LanguageCode("eng")));
}

TEST_F(TeletextChoice, EmptyStreamsAndTheSourceWithoutAHandle) {
    EXPECT_FALSE(teletext.teletextAvailable());
    EXPECT_FALSE(teletext.teletextStart());
    unsigned pid = 8192;
    LanguageCode language;
    EXPECT_FALSE(teletext.findMatchingSource(pid, language));
    // The porting layer opens no handle: the source cannot be followed.
    EXPECT_FALSE(teletext.setTransportStreamSource(0));
    EXPECT_TRUE(teletext.setVBISource(0));
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
    teletext.updateTeletextStreamRecords(0x301, LanguageCode("ger"), 1, 0x00, 1);
    EXPECT_TRUE(teletext.teletextAvailable());
    ArrayOfTeletextSource sources;
    teletext.getAvailableTeletextSources(sources);
    EXPECT_EQ(1u, sources.size());
    TeletextPreference preference;
    teletext.getPreference(preference);
    EXPECT_EQ(LanguageCode("eng"), preference.languages[0].language);
    EXPECT_EQ(256, preference.languages[0].weight);
    EXPECT_EQ(LanguageCode("und"), preference.languages[7].language);
    EXPECT_EQ(2, preference.languages[7].weight);
    EXPECT_EQ(1024, preference.initialPage);
}

class TeletextClientFixture : public ::testing::Test {
public:
    void SetUp() override {
        osdplanes::start();
        ASSERT_TRUE(factory.initialise());
        ASSERT_TRUE(access.initialise());
        ASSERT_TRUE(keypresses.initialise());
        ASSERT_TRUE(keys.initialise());
        ASSERT_TRUE(osd.initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::TELETEXT)));
        ASSERT_TRUE(teletext.initialise(nullptr));
        client.reset(new TeletextClient(teletext, keys, keypresses, arbitrator, access, osd, nullptr));
    }
    void TearDown() override {
        client.reset();
        osdplanes::stop();
    }
    uint32_t pixel(int x, int y) {
        ZidadMutexLock hold(osd.getDeviceMutex());
        return osdplanes::surfacePixel(*osd.device(0)->surface(), x, y);
    }

    ZazOsd zazOsd;
    zaze::Factory factory{zazOsd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keypresses;
    TeletextKeyQueue keys;
    OSDResourceManager osd{arbitrator, factory};
    TeletextIF teletext;
    std::unique_ptr<TeletextClient> client;
};

TEST_F(TeletextClientFixture, EnabledItHoldsThePlaneAndQueuesOnlyTeletextKeys) {
    ZAZ_keypressId zero = static_cast<ZAZ_keypressId>(512), volumeUp = static_cast<ZAZ_keypressId>(544);
    EXPECT_FALSE(client->handleKeypress(zero));  // not enabled
    client->enable();
    EXPECT_TRUE(client->isEnabled());
    EXPECT_FALSE(arbitrator.isSuspended(*client));
    EXPECT_TRUE(client->handleKeypress(zero));
    EXPECT_FALSE(client->handleKeypress(volumeUp));
    ZAZ_keypressId queued;
    ASSERT_TRUE(keys.getKey(&queued));
    EXPECT_EQ(512, int(queued));
    EXPECT_FALSE(keys.getKey(&queued));
    client->disable();
    EXPECT_FALSE(client->isEnabled());
    EXPECT_FALSE(client->handleKeypress(zero));
}

TEST_F(TeletextClientFixture, APaletteOfNineColoursThenTransparent) {
    const zaze::Colour* palette = client->palette();
    EXPECT_EQ(0xFF, palette[0].alpha);
    EXPECT_EQ(0, palette[0].red);
    EXPECT_EQ(0xFF, palette[3].red);
    EXPECT_EQ(0xFF, palette[3].green);
    EXPECT_EQ(0, palette[3].blue);
    EXPECT_EQ(0xFF, palette[7].blue);
    EXPECT_EQ(0, palette[8].alpha);
    EXPECT_EQ(0, palette[TeletextClient::TRANSPARENT_INDEX].alpha);
}

// A subtitle page on the facade the subtitle client hands over: cleared to the transparent index
// first, then started on the interface.
TEST_F(TeletextClientFixture, ASubtitlePageClearsTheFacadeAndStartsThePage) {
    resourcetest::Client subtitles(2, "Subtitle");
    std::unique_ptr<OSDProxy> proxy(OSDProxy::makeProxy(subtitles, osd));
    arbitrator.processRequests(subtitles);
    std::unique_ptr<EightBitOsdInterface> facade(EightBitOsdInterface::create(*proxy));
    ASSERT_NE(nullptr, facade);
    proxy->clear(zaze::ColourData(0xFFFFFFFFu), nullptr);
    ASSERT_EQ(0xFFFFFFFFu, pixel(10, 10));
    client->showSubtitlePage(facade.get(), 0x90C, 8, 0x01);
    EXPECT_EQ(0u, pixel(10, 10) >> 24);  // transparent
    EXPECT_TRUE(teletext.started());
    facade.reset();
    proxy.reset();
    arbitrator.processRequests(subtitles);
    arbitrator.deregisterResourceClient(subtitles);
}

}  // namespace teletexttest
