// Which responses a window hands to the receiver as downloads: a file it cannot show always; a
// page of a type the receiver's player plays only when the window asks for it and only when it is
// the window's page itself, not a frame in it; pages and pictures the window shows as ever. The
// pages come from the browser tests' page server (tests/receiver/peers/login_page_server.py),
// navigated to by the page's own script as a link would.
#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/platform/browser/engine/OneWindowEngine.h"
#include "tests/support/PageServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace playerdownloads {

const int DW = 640, DH = 360;

struct Heard {
    std::vector<std::string> downloads;  // "url (type)" of each download
    std::vector<std::string> titles;
    int finished = 0;
    std::string lastFinished;
    int lastStatus = -1;
};
Heard* g_heard = nullptr;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (!g_heard || !data) return 0;
    if (event == GOGI_DAVED_EVT_DOWNLOAD) {
        const GOGI_DownloadData* download = gogi_event_record<GOGI_DownloadData>(data);
        g_heard->downloads.push_back(std::string(download->url ? download->url : "(none)") + " (" +
                                     (download->mimeType ? download->mimeType : "(none)") + ")");
    }
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED) g_heard->titles.push_back(reinterpret_cast<const char*>(data->word[0]));
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED) {
        ++g_heard->finished;
        g_heard->lastFinished = reinterpret_cast<const char*>(data->word[0]);
        g_heard->lastStatus = gogi_event_status(data);
    }
    return 0;
}

// The receiver's player as the tests have it: transport streams only.
int playsMpeg(const char* mime) { return std::strcmp(mime, "video/mpeg") == 0 ? 1 : 0; }

// A site of the root: a start page, a transport stream (served as video/mpeg), a picture, a
// second page, a page framing the stream and a zip file.
std::string downloadsSite() {
    const std::string site = std::string(std::getenv("QUOLT_ROOT")) + "/player-downloads-site";
    mkdir(site.c_str(), 0755);
    std::ofstream(site + "/start.html") << "<html><head><title>Start</title></head><body>start</body></html>";
    std::string packets;
    for (int i = 0; i < 40; ++i) packets += std::string(1, '\x47') + std::string(187, '\xff');
    std::ofstream(site + "/clip.ts") << packets;
    // Served as image/png: the window shows what it can of it.
    std::ofstream(site + "/picture.png") << "\x89PNG\r\n\x1a\n";
    std::ofstream(site + "/second.html") << "<html><head><title>Second</title></head><body>second</body></html>";
    std::ofstream(site + "/framed.html") << "<html><head><title>Framing</title></head><body>"
                                            "<iframe src=\"clip.ts\" onload=\"document.title = 'frame loaded'\"></iframe></body></html>";
    std::ofstream(site + "/file.zip") << "PK\x05\x06" << std::string(18, '\0');
    return site;
}

struct Case {
    const char* what;
    const char* path;     // navigated to from the start page
    bool asks;            // the window hands the player's types to the receiver
    const char* download; // the type of the download raised, or null: the window shows it
    const char* shown;    // when shown: the title that tells (null: its load's end)
};

}  // namespace playerdownloads

using namespace playerdownloads;

TEST(DavedEnginePlayerDownloads, aWindowHandsOnlyItsOwnPagesOfThePlayersTypesToTheReceiver) {
    testsupport::PageServer server(downloadsSite(), std::string(QUOLT_FIXTURES_DIR) + "/../../tests/receiver/peers/login_page_server.py");
    ASSERT_NE(0, server.port());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    const Case cases[] = {
        {"a stream in a window that asks", "clip.ts", true, "video/mpeg", nullptr},
        {"a stream with a fragment", "clip.ts#start", true, "video/mpeg", nullptr},
        {"a stream the page's address redirects to", "redirect/clip.ts", true, "video/mpeg", nullptr},
        {"a stream in a window that does not ask", "clip.ts", false, nullptr, nullptr},
        {"a stream in a frame of the page", "framed.html", true, nullptr, "frame loaded"},
        {"a picture the player does not play", "picture.png", true, nullptr, nullptr},
        {"a page", "second.html", true, nullptr, "Second"},
        {"a file no one shows, window asking", "file.zip", true, "application/zip", nullptr},
        {"a file no one shows, window not asking", "file.zip", false, "application/zip", nullptr},
    };
    Heard heard;
    g_heard = &heard;
    onOneThread([&] {
        OneWindowEngine browser(onEvent, DW, DH);
        GOGI_DavedWindow* window = browser.window;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_EQ(0, op_set_player_downloads(window, c.asks ? playsMpeg : nullptr));
            int before = heard.finished;
            ASSERT_EQ(0, op_open_url(window, (site + "start.html").c_str()));
            ASSERT_TRUE(browser.until([&] {
                return heard.finished > before && heard.lastFinished == site + "start.html" && heard.lastStatus == GOGI_LOAD_OK;
            }));
            heard.downloads.clear();
            heard.titles.clear();
            before = heard.finished;
            const std::string target = site + c.path;
            ASSERT_EQ(0, op_execute_atvef_javascript(window, ("location.href = '" + target + "';").c_str()));
            if (c.download) {
                // The navigation's load ends there (interrupted) before the next case loads.
                ASSERT_TRUE(browser.until([&] { return !heard.downloads.empty() && heard.finished > before; }));
                // Named by where it came from in the end.
                std::string from = target;
                if (from.find("/redirect/") != std::string::npos) from.erase(from.find("/redirect/"), 9);
                EXPECT_EQ(std::vector<std::string>{from + " (" + c.download + ")"}, heard.downloads);
                // The page stays: the window's address goes back to what it showed.
                EXPECT_TRUE(browser.until([&] {
                    char url[512] = "";
                    return op_get_url(window, url, sizeof url) == 0 && site + "start.html" == url;
                }));
            } else if (c.shown) {
                ASSERT_TRUE(browser.until([&] {
                    return std::find(heard.titles.begin(), heard.titles.end(), c.shown) != heard.titles.end() || !heard.downloads.empty();
                }));
                EXPECT_TRUE(heard.downloads.empty()) << heard.downloads.front();
            } else {
                ASSERT_TRUE(browser.until([&] { return heard.finished > before || !heard.downloads.empty(); }));
                EXPECT_TRUE(heard.downloads.empty()) << heard.downloads.front();
                EXPECT_EQ(target, heard.lastFinished);
            }
        }
        // After its page's stream went to the receiver, the page stays: a frame it then makes of
        // the same stream is still the window's.
        ASSERT_EQ(0, op_set_player_downloads(window, playsMpeg));
        int before = heard.finished;
        ASSERT_EQ(0, op_open_url(window, (site + "start.html").c_str()));
        ASSERT_TRUE(browser.until([&] { return heard.finished > before && heard.lastFinished == site + "start.html"; }));
        heard.downloads.clear();
        heard.titles.clear();
        before = heard.finished;
        ASSERT_EQ(0, op_execute_atvef_javascript(window, ("location.href = '" + site + "clip.ts';").c_str()));
        ASSERT_TRUE(browser.until([&] { return !heard.downloads.empty() && heard.finished > before; }));
        heard.downloads.clear();
        ASSERT_EQ(0, op_execute_atvef_javascript(window, "var f = document.createElement('iframe'); f.src = 'clip.ts';"
                                                         "f.onload = function () { document.title = 'frame loaded'; };"
                                                         "document.body.appendChild(f);"));
        ASSERT_TRUE(browser.until([&] {
            return std::find(heard.titles.begin(), heard.titles.end(), "frame loaded") != heard.titles.end() || !heard.downloads.empty();
        }));
        EXPECT_TRUE(heard.downloads.empty()) << heard.downloads.front();

        // A window that is not the engine's is refused.
        EXPECT_EQ(-1, op_set_player_downloads(nullptr, playsMpeg));
    });
    g_heard = nullptr;
}
