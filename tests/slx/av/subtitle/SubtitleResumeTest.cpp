// The real decoder behind the subtitle client: a menu takes the subtitle plane and gives it back
// cleared; the client's resume has the renderer draw the page on screen again, before any new
// display set arrives. The screens are kept in the build tree and read with PIL.
#include "slx/av/OSDProxyWithHandler.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/subtitle/SolvaneDVBSubtitler.h"
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/DvbSubtitleWriter.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

using namespace subtitletest;

namespace subtitleresumetest {

using W = testsupport::DvbSubtitleWriter;

enum : uint32_t { RESUME_WHITE = 0xFFFFFFFFu, RESUME_MENU_BLUE = 0xFF0000FFu };

// One display set: a white 8 x 2 region at (x, 100) on page 1.
Bytes resumeWhitePage(unsigned x) {
    Bytes line = W::fourBitLine({{8, 7}});
    line.push_back(0xF0);
    Bytes out;
    for (const Bytes& p : {W::pageComposition(1, 60, 0, 2, {{0, x, 100}}),
                           W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}),
                           W::objectData(1, 1, 0, false, line, Bytes()), W::endOfDisplaySet(1)})
        out.insert(out.end(), p.begin(), p.end());
    return W::pes(out, 9000);
}

class SubtitleResume : public ::testing::Test {
public:
    void SetUp() override {
        osdplanes::start();
        mkdir(QUOLT_SUBTITLE_SCREENS, 0755);
        ASSERT_TRUE(factory.initialise());
        ASSERT_TRUE(access.initialise());
        // One plane that the UI and the subtitles share.
        ASSERT_TRUE(plane.initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::UI | osdplanes::SUBTITLES)));
        ASSERT_TRUE(osdplanes::showOneToOne(0, 720, 576));
        ASSERT_TRUE(decoder.initialise(nullptr, nullptr, true));
        ASSERT_TRUE(subtitles.initialise());
        client.reset(new SubtitleClient(arbitrator, access, plane, nullptr, subtitles, nullptr));
        subtitles.setSubtitleClient(client.get());
    }
    void TearDown() override {
        if (client != nullptr) {
            client->disable();
            subtitles.setSubtitleClient(nullptr);
            client.reset();
        }
        osdplanes::stop();
    }
    uint32_t pixel(int x, int y) {
        ZidadMutexLock hold(plane.getDeviceMutex());
        return osdplanes::surfacePixel(*plane.device(0)->surface(), x, y);
    }
    // A show on the plane the renderer already shows on changes nothing, and its reply comes after
    // the renderer has served every control message sent before it (the resume's redraw too).
    void resumeRoundTrip() { ASSERT_TRUE(decoder.show(client->getOSDProxy())); }
    static bool resumeScreenPixel(const std::string& path, int x, int y, const char* rgb) {
        return runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py",
                             "pixel " + path + " " + std::to_string(x) + " " + std::to_string(y) + " " + rgb);
    }

    // The page's time-out counts on the stopped clock only.
    StoppedStepClock clock;
    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    OSDResourceManager plane{arbitrator, factory};
    SolvaneDVBSubtitler decoder;
    SubtitleIF subtitles{decoder};
    std::unique_ptr<SubtitleClient> client;
};

TEST_F(SubtitleResume, ThePageOnScreenIsDrawnAgainWhenAMenuGivesThePlaneBack) {
    subtitles.updateAvailableDVBLanguages(0x1F9, LanguageCode("eng"), 1, 1, 1, 0);
    client->enable(true, nullptr);
    client->show();
    ASSERT_NE(nullptr, client->getOSDProxy());
    Bytes pes = resumeWhitePage(100);
    SolvaneDVBSubtitler::dataCallback(&decoder, pes.data(), uint32_t(pes.size()), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return pixel(103, 100) == RESUME_WHITE; }, 30000));

    // A menu takes the plane and fills the subtitles' place with its own colour.
    resourcetest::Client ui(0, "UI");
    std::unique_ptr<OSDProxy> menu(OSDProxy::makeProxy(ui, plane));
    {
        SolvaneResourceLock hold(access);
        arbitrator.processRequests(ui);
    }
    ASSERT_TRUE(menu->hasDevice());
    std::vector<uint32_t> block(64 * 8, RESUME_MENU_BLUE);
    menu->blit(96, 96, 64, 8, 64, 8, reinterpret_cast<const unsigned char*>(block.data()), 0, 0);
    EXPECT_EQ(RESUME_MENU_BLUE, pixel(103, 100));

    // The menu goes: the plane comes back cleared, and the page is drawn on it again.
    {
        SolvaneResourceLock hold(access);
        menu.reset();
        arbitrator.processRequests(ui);
        arbitrator.deregisterResourceClient(ui);
    }
    ASSERT_TRUE(client->getOSDProxy()->hasDevice());
    resumeRoundTrip();
    EXPECT_EQ(RESUME_WHITE, pixel(103, 100));
    EXPECT_EQ(0u, pixel(140, 100)) << "the menu's colour is gone beside the page";
    std::string shot = SubtitlePlane::shot("subtitles_redrawn_after_menu.png");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(resumeScreenPixel(shot, 103, 100, "FFFFFF"));
}

// A page that timed out is not brought back by the resume: the plane stays clear.
TEST_F(SubtitleResume, APageThatTimedOutStaysGoneAfterTheMenu) {
    subtitles.updateAvailableDVBLanguages(0x1F9, LanguageCode("eng"), 1, 1, 1, 0);
    client->enable(true, nullptr);
    client->show();
    Bytes pes = resumeWhitePage(200);
    SolvaneDVBSubtitler::dataCallback(&decoder, pes.data(), uint32_t(pes.size()), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return pixel(203, 100) == RESUME_WHITE; }, 30000));
    // Past the page's 60 s time-out.
    ASSERT_TRUE(testsupport::waitFor([&] {
        clock.advance(1000);
        return pixel(203, 100) == 0u;
    }, 30000));

    resourcetest::Client ui(0, "UI");
    std::unique_ptr<OSDProxy> menu(OSDProxy::makeProxy(ui, plane));
    {
        SolvaneResourceLock hold(access);
        arbitrator.processRequests(ui);
        menu.reset();
        arbitrator.processRequests(ui);
        arbitrator.deregisterResourceClient(ui);
    }
    resumeRoundTrip();
    EXPECT_EQ(0u, pixel(203, 100));
}

}  // namespace subtitleresumetest
