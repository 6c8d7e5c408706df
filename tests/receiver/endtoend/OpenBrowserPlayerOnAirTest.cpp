// The open internet browser's links to media in the running receiver: a link to a transport
// stream (a type the media player plays) opens the theme's video player page, which names the
// file through the navigator plug-in and plays it through the receiver's media player (the
// broadcast stopped for it), the film showing through the page; going back gives the broadcast
// back; a zip file still opens the download error page.
#include "tests/receiver/endtoend/OpenBrowserOnAir.h"
#include "tests/support/MediaStreams.h"

namespace {

class OpenBrowserPlayerOnAir : public openbrowseronair::OpenBrowserOnAir {};

// A home page with a link to a transport stream (the blue block at the left) and one to a zip
// file (the green block at the right).
const char* const kMediaHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<a href="clip.ts" style="position: absolute; left: 0; top: 0; width: 600px; height: 400px; background: #2040c0"></a>
<a href="file.zip" style="position: absolute; left: 680px; top: 0; width: 600px; height: 400px; background: #20c040"></a>
<script>console.log('home page ready');</script>
</body></html>
)";

TEST_F(OpenBrowserPlayerOnAir, aStreamsLinkPlaysInTheVideoPlayerPageAndAZipFileIsRefused) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,platform/browser/engine=3,app/demoappscreens=3,daved/operainternetbrowser=3,"
                                     "daved/operadownloadmanager=3,daved/operadialogwindowmanager=3,hbb_solvane_src/mediaplayer=4,platform/browser/media=4"};
    prepare(kMediaHome, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/login_page_server.py");
    ASSERT_FALSE(HasFatalFailure());
    const std::string streams = mediatest::avStreamsFolder();
    ASSERT_FALSE(streams.empty());
    ASSERT_EQ(0, system(("cp '" + streams + "/mpeg2-sd-4x3-mp2.ts' '" + root + "/site/clip.ts'").c_str()));
    std::ofstream(root + "/site/file.zip") << "PK\x05\x06" << std::string(18, '\0');  // an empty archive
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    ASSERT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << first("rt_gss");
    const std::string site = home.substr(0, home.rfind('/') + 1);

    // The stream: the video player page opens in the page's window with the file's address and
    // the media player fetches it (its own user agent, not the engine's), the broadcast stopped.
    ASSERT_TRUE(openMouse());
    size_t clicked = receiver->mark();
    ASSERT_TRUE(clickAt(300, 264));
    EXPECT_TRUE(receiver->waitFor("download " + site + "clip.ts (video/mpeg): video player\n", 120, clicked)) << receiver->seen().substr(clicked);
    ASSERT_TRUE(themePageLoaded("videoplayer.html", clicked)) << receiver->seen().substr(clicked);
    EXPECT_TRUE(receiver->waitFor("video player page: " + site + "clip.ts\n", 120, clicked)) << receiver->seen().substr(clicked);
    EXPECT_TRUE(serverSaw("/clip.ts User-Agent: HbbTV/1.1.1")) << serverLog();
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "3"; }, 60)) << first("rt_gss");
    // The film shows through the player page, full screen behind the browser's bars (the 4:3
    // picture between black bars at 240 to 1680 on the 1920 x 1080 set plugged in now: HDMI
    // shows pictures only with one).
    size_t plugged = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));
    EXPECT_TRUE(displayPasses("openbrowser_player_film.png", 0, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/film_fills.py",
                              streams + "/colours.txt 600,150,1620,940"))
        << "the film through the video player page";

    // Back: the page with the links again, the player stopped and the broadcast back.
    size_t back = receiver->mark();
    ASSERT_TRUE(pressTaken(pcremote::kYellow));
    ASSERT_TRUE(receiver->waitFor("home page ready", 120, back)) << receiver->seen().substr(back);
    EXPECT_TRUE(receiver->waitFor("platform/browser/media: A/V object 1 dropped\n", 60, back)) << receiver->seen().substr(back);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << first("rt_gss");

    // The zip file: the download error page names it.
    clicked = receiver->mark();
    ASSERT_TRUE(clickAt(980, 264));
    EXPECT_TRUE(receiver->waitFor("download error page: " + site + "file.zip\n", 120, clicked)) << receiver->seen().substr(clicked);
    EXPECT_NE(std::string::npos, receiver->seen().find("(application/zip): refused", clicked));
    ASSERT_TRUE(themePageLoaded("download_error.html", clicked));
    press(pcremote::kSelect);
    EXPECT_TRUE(receiver->waitFor(" closed (0 open)", 60, clicked)) << receiver->seen().substr(clicked);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace
