// The HbbTV demo broadcast (tools/make-demo-broadcast.sh --hbbtv): "Quolt One" signals the
// developers' test application in its AIT and carries it in its object carousel beside a stream
// event object ("events": "a" id 1, "b" id 2) whose events come on a stream of their own. The
// application's video/broadcast object binds to the service, shows its picture in the page's
// window and full screen, and reads the programmes now and next as the guide has them; its stream
// event listeners hear each new event once, until removed. A page of the receiver's own (file:)
// changes channel through the UI, hears a change to a multiplex taken off air fail, and finds the
// guide's "News" titles that the console's schedule lists. The viewer's parental rating, set in
// the parental settings, is the application's rating threshold.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace hbbtvdemoonairtest {

const char* const kCreatedA = "app/demoapp: web application created: dvb://233a.1001.1041.31/a.html (type 0)\n";
const char* const kEvents = "dvb://233a.1001.1041.31/events";
// Quolt Three's multiplex (UHF channel 30), the service after Quolt Two.
const char* const kThreesKHz = "546000";

class HbbTvDemoOnAir : public DemoAppOnAirTest {
protected:
    // An HD set on the HDMI cable (display 0 shows the picture only to one), the box's HDCP keys
    // given.
    void SetUp() override {
        root = receiverroot::hbbtvDemoRoot();
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(0, system(("QUOLT_ROOT='" + root + "' quolt-box prepare --hdcp-keys > /dev/null").c_str()));
        setenv("QUOLT_HDMI_SET", "1080p", 1);
    }
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        unsetenv("QUOLT_HDMI_SET");
    }
    // Started, scanned and Quolt One watched as the viewer keys it, its banner closed: the test application runs with its key set.
    void startOnQuoltOne() {
        watchNumberAfterScan(2, "Quolt Two");
        ASSERT_FALSE(HasFatalFailure());
        toQuoltOne();
    }
    // From the service watched to Quolt One as the viewer keys it, its banner closed: the test
    // application runs with its key set.
    void toQuoltOne() {
        one = handleOf("Quolt One");
        ASSERT_FALSE(one.empty()) << receiver->seen();
        // Quolt One takes number 101 on this HD receiver (its HD simulcast has 1): down from 2
        // round the list's end.
        size_t from = receiver->mark();
        for (int presses = 0; presses < 20 && first("rt_gsn") != "Quolt One"; ++presses) {
            const std::string before = first("rt_gsn");
            press(pcremote::kProgramDown);
            ASSERT_FALSE(changedFrom(before).empty()) << receiver->seen().substr(from);
        }
        ASSERT_EQ("Quolt One", first("rt_gsn"));
        ASSERT_TRUE(receiver->waitFor(kCreatedA, 120, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from)) << receiver->seen().substr(from);
    }
    // Event "a" of the stream descriptors on air made of `version`, written over the root's copy
    // of the multiplex in place.
    void writeEventVersion(int version) {
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py",
                                  "--into-demo '" + root + "/broadcast/mux1.ts' --event-version " + std::to_string(version)));
    }
    // Waits until `sections` more sections of event "a" of `version` came after `from`, then until
    // a script queued after them ran: what the page was to hear of them it has heard by then.
    bool sectionsPassed(int version, int sections, size_t from) {
        const std::string line = "dsmcc/stream/event: section of event 1 version " + std::to_string(version) + "\n";
        for (int n = 0; n < sections; ++n) {
            if (!receiver->waitFor(line, 60, from)) return false;
            from = receiver->seen().find(line, from) + line.size();
        }
        static int pings = 0;
        const std::string ping = "ping " + std::to_string(++pings);
        size_t asked = receiver->mark();
        return pageScript("console.log('" + ping + "');") && receiver->waitFor("log: " + ping + "\n", 60, asked);
    }
    // How many times `text` occurs in the output after `from`.
    size_t countAfter(const std::string& text, size_t from) {
        size_t n = 0;
        for (size_t at = receiver->seen().find(text, from); at != std::string::npos; at = receiver->seen().find(text, at + text.size())) ++n;
        return n;
    }
    // The now and next names SHOWNOW prints for the service, as "now | next".
    std::string showNow(const std::string& handle) {
        size_t from = receiver->mark();
        receiver->type("SHOWNOW " + handle + "\n");
        if (!receiver->waitFor("NOW/NEXT EVENT:", 30, from)) return std::string();
        std::smatch m;
        const std::string tail = receiver->seen().substr(from);
        if (!std::regex_search(tail, m, std::regex("NOW/NEXT EVENT:[^\n]*: NOW (.*) : NEXT (.*)\n"))) return std::string();
        return m[1].str() + " | " + m[2].str();
    }

    std::string one;
    // The decoders' colour bars, whose place video_window.py reads.
    VideoTestPattern testPattern;
    receiverroot::TraceLevels levels{
        "app/demoapp=3,app/demoappscreens=3,platform/browser/console=3,platform/browser/media=3,daved/security=3,"
        "dsmcc/stream/event=5,hbb_src/VideoBroadcastObject=3,app/ParentalSettingsDialog=3,ait_hub/aithub=3"};
};

// The application's video/broadcast object on Quolt One: play states 1 then 2 as it binds, the
// current channel Quolt One with its handle as ccid; in the window of 640 x 360 page pixels at
// 320,180 (1.5 times that on the 1920 x 1080 output) the service's picture, the page's frame drawn
// around it; full screen the picture as the viewer watches it; its programmes the guide's now and
// next.
TEST_F(HbbTvDemoOnAir, TheVideoBroadcastObjectShowsQuoltOneInItsWindowAndFullScreen) {
    startOnQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    // The viewer's full-screen picture first, to compare the object's full screen with.
    const std::string peer = std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/video_window.py";
    ASSERT_TRUE(displayPasses("hbbtv_demo_viewer.png", 0, peer, ""));
    std::string viewer;
    {
        FILE* p = popen(("/usr/bin/python3 '" + peer + "' '" + std::string(QUOLT_UI_ON_AIR_SCREENS) + "/hbbtv_demo_viewer.png'").c_str(), "r");
        ASSERT_NE(nullptr, p);
        char line[128] = {0};
        if (fgets(line, sizeof line, p) != nullptr) viewer = line;
        pclose(p);
    }
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(4, sscanf(viewer.c_str(), "%d %d %d %d", &x, &y, &w, &h)) << viewer;
    EXPECT_GT(w, 1600) << viewer;

    size_t from = receiver->mark();
    ASSERT_TRUE(pageScript("document.getElementById('panel').style.display = 'none'; "
                           "var f = document.createElement('div'); f.id = 'frame'; "
                           "f.style.cssText = 'position:absolute;left:300px;top:160px;width:640px;height:360px;border:20px solid #e07020'; "
                           "document.body.appendChild(f); "
                           "var vb = document.createElement('object'); vb.type = 'video/broadcast'; "
                           "vb.style.cssText = 'position:absolute;left:320px;top:180px;width:640px;height:360px'; "
                           "document.body.appendChild(vb); window.vb = vb; "
                           "vb.onPlayStateChange = function (s) { console.log('vb state ' + s); }; "
                           "vb.onChannelChangeSucceeded = function (c) { console.log('vb succeeded ' + c.ccid); }; "
                           "vb.bindToCurrentChannel(); var c = vb.currentChannel; console.log('vb current ' + c.name + ' ' + c.ccid);"));
    EXPECT_TRUE(receiver->waitFor("log: vb current Quolt One ccid:" + one + "\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("log: vb state 2\n", 60, from)) << receiver->seen().substr(from);
    const std::string bound = receiver->seen().substr(from);
    EXPECT_LT(bound.find("log: vb state 1\n"), bound.find("log: vb state 2\n")) << bound;
    EXPECT_EQ(std::string::npos, bound.find("log: vb succeeded")) << "bound without a change: " << bound;

    // The window is 360 x 288 at 180,144 of the 720 x 576 screen (a 5:4 box fits it exactly),
    // which the output shows where the viewer's whole picture lies: the picture there, inside the
    // page's rectangle (480,270 to 1440,810); the frame lies around it, each of its sides 30
    // output pixels wide.
    const std::string window = std::to_string(x + 180 * w / 720) + "," + std::to_string(y + 144 * h / 576) + "," +
                               std::to_string(360 * w / 720) + "," + std::to_string(288 * h / 576);
    EXPECT_TRUE(displayPasses("hbbtv_demo_window.png", 0, peer, window)) << window;
    EXPECT_TRUE(screenShowsNow("hbbtv_demo_frame.png", std::string(QUOLT_UI_ON_AIR_SCREENS) + "/hbbtv_demo_frame.png",
                               "454,244,476,836~e07020*9000 1444,244,1466,836~e07020*9000 454,244,1466,266~e07020*20000 "
                               "454,814,1466,836~e07020*20000 490,280,1430,800!e07020"));

    // Full screen: the frame hidden, the picture where the viewer has it.
    from = receiver->mark();
    ASSERT_TRUE(pageScript("document.getElementById('frame').style.display = 'none'; window.vb.setFullScreen(true); "
                           "console.log('vb full screen ' + window.vb.fullScreen);"));
    EXPECT_TRUE(receiver->waitFor("log: vb full screen true\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(displayPasses("hbbtv_demo_full_screen.png", 0, peer,
                              std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h)));

    // programmes[0] and [1]: the now and next that SHOWNOW prints (read again when now changed
    // meanwhile).
    bool same = false;
    for (int attempt = 0; attempt < 3 && !same; ++attempt) {
        const std::string before = showNow(one);
        ASSERT_FALSE(before.empty()) << receiver->seen();
        from = receiver->mark();
        ASSERT_TRUE(pageScript("var p = window.vb.programmes; console.log('vb programmes ' + p.length + ' ' + "
                               "(p.length > 1 ? p[0].name + ' | ' + p[1].name : '') + '.');"));
        ASSERT_TRUE(receiver->waitFor("log: vb programmes ", 60, from)) << receiver->seen().substr(from);
        std::smatch m;
        const std::string tail = receiver->seen().substr(from);
        ASSERT_TRUE(std::regex_search(tail, m, std::regex("log: vb programmes (\\d+) (.*)\\.\n"))) << tail;
        if (showNow(one) != before) continue;
        EXPECT_EQ("2", m[1].str());
        EXPECT_EQ(before, m[2].str());
        same = true;
    }
    EXPECT_TRUE(same) << "now and next kept changing";

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// With the decoders' real pictures (the service's own test card: colour bars over a circle, a
// colour sweep across it) the object's window shows them scaled into the page's rectangle, as the
// viewer's full screen shows them, and nothing of them beside it.
TEST_F(HbbTvDemoOnAir, TheVideoBroadcastObjectsWindowShowsTheDecodedPicture) {
    unsetenv("QUOLT_VIDEO_TEST_PATTERN");
    startOnQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bars = "~ff0000*3000 ~00ff00*3000 ~0000ff*3000 ~ffff00*3000";
    auto within = [&bars](const std::string& box) {
        std::string checks;
        for (size_t at = 0; at < bars.size();) {
            size_t end = bars.find(' ', at);
            if (end == std::string::npos) end = bars.size();
            checks += (checks.empty() ? "" : " ") + box + bars.substr(at, end - at);
            at = end + 1;
        }
        return checks;
    };
    // The viewer's picture full screen, its bars over most of the screen.
    EXPECT_TRUE(screenShows("hbbtv_demo_real_viewer.png", within("0,0,1920,1080")));

    size_t from = receiver->mark();
    ASSERT_TRUE(pageScript("document.getElementById('panel').style.display = 'none'; "
                           "var vb = document.createElement('object'); vb.type = 'video/broadcast'; "
                           "vb.style.cssText = 'position:absolute;left:320px;top:180px;width:640px;height:360px'; "
                           "document.body.appendChild(vb); window.vb = vb; "
                           "vb.onPlayStateChange = function (s) { console.log('vb state ' + s); }; "
                           "vb.bindToCurrentChannel();"));
    ASSERT_TRUE(receiver->waitFor("log: vb state 2\n", 60, from)) << receiver->seen().substr(from);
    // The page's rectangle is 480,270 to 1440,810 on the 1920 x 1080 output: the bars inside it,
    // none of their colours in the bands left and right of it nor above and below.
    std::string checks = within("480,270,1440,810");
    for (const char* band : {"0,0,460,1080", "1460,0,1920,1080", "0,0,1920,250", "0,830,1920,1080"})
        for (const char* colour : {"!ff0000", "!00ff00", "!0000ff", "!ffff00"}) checks += std::string(" ") + band + colour;
    // And the page's panel hidden (its blue left of the window).
    EXPECT_TRUE(screenShows("hbbtv_demo_real_window.png", checks + " 100,100,460,500!1d3a6b"));

    // Full screen: the bars over the screen again, beyond the page's rectangle on both sides.
    from = receiver->mark();
    ASSERT_TRUE(pageScript("window.vb.setFullScreen(true); console.log('vb full screen ' + window.vb.fullScreen);"));
    EXPECT_TRUE(receiver->waitFor("log: vb full screen true\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("hbbtv_demo_real_full_screen.png", within("0,0,1920,1080") + " 0,0,460,1080~ff0000*3000 1460,0,1920,1080~00ffff*3000"));

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// Stream events from the carousel's stream event object, heard by two video/broadcast objects:
// the first's two listeners of "a" each hear its private data 00AF once for each new event (the
// stream repeats each eight times a loop, and the loop repeats), its listener of "b" and the
// second object's hear 0B, none of them the other event's. Removing one listener of "a" leaves
// the other hearing, and the other object's listener of "b" too; once both of "a" are removed,
// "a" reaches no one.
TEST_F(HbbTvDemoOnAir, StreamEventsReachEachListenerOncePerEventUntilRemoved) {
    startOnQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    const std::string events = std::string("'") + kEvents + "'";
    ASSERT_TRUE(pageScript("window.heard = {}; window.hear = function (who) { return function (e) { "
                           "window.heard[who] = (window.heard[who] || 0) + 1; console.log('se ' + who + ' ' + e.name + ' ' + e.data + ' ' + "
                           "window.heard[who]); }; }; window.on = {a1: hear('a1'), a2: hear('a2'), b1: hear('b1'), b2: hear('b2')}; "
                           "var second = document.createElement('object'); second.type = 'video/broadcast'; document.body.appendChild(second); "
                           "second.bindToCurrentChannel(); second.addStreamEventListener(" + events + ", 'b', window.on.b2); "
                           "var vb = document.createElement('object'); vb.type = 'video/broadcast'; document.body.appendChild(vb); "
                           "window.vb = vb; vb.bindToCurrentChannel(); "
                           "vb.addStreamEventListener(" + events + ", 'a', window.on.a1); vb.addStreamEventListener(" + events +
                           ", 'a', window.on.a2); vb.addStreamEventListener(" + events + ", 'b', window.on.b1); console.log('listening');"));
    ASSERT_TRUE(receiver->waitFor("log: listening\n", 60, from)) << receiver->seen().substr(from);
    for (const char* first : {"log: se a1 a 00AF 1\n", "log: se a2 a 00AF 1\n", "log: se b1 b 0B 1\n", "log: se b2 b 0B 1\n"})
        ASSERT_TRUE(receiver->waitFor(first, 120, from)) << first << receiver->seen().substr(from);
    // Version 1 goes on coming, loop after loop: nothing new. The sections are counted from when
    // every listener had heard, so that a whole loop passes with all of them listening.
    size_t heard = receiver->mark();
    ASSERT_TRUE(sectionsPassed(1, 12, heard)) << receiver->seen().substr(from);
    for (const char* who : {"a1 a 00AF ", "a2 a 00AF ", "b1 b 0B ", "b2 b 0B "})
        EXPECT_EQ(1u, countAfter(std::string("log: se ") + who, from)) << who << receiver->seen().substr(from);
    EXPECT_EQ(4u, countAfter("log: se ", from)) << receiver->seen().substr(from);

    // New events (version 2): each listener hears its own once, over as many repetitions.
    writeEventVersion(2);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* second : {"log: se a1 a 00AF 2\n", "log: se a2 a 00AF 2\n", "log: se b1 b 0B 2\n", "log: se b2 b 0B 2\n"})
        ASSERT_TRUE(receiver->waitFor(second, 60, from)) << second << receiver->seen().substr(from);
    heard = receiver->mark();
    ASSERT_TRUE(sectionsPassed(2, 12, heard)) << receiver->seen().substr(from);
    EXPECT_EQ(8u, countAfter("log: se ", from)) << receiver->seen().substr(from);

    // One listener of "a" removed: version 3 reaches the other and both of "b".
    size_t removed = receiver->mark();
    ASSERT_TRUE(pageScript("window.vb.removeStreamEventListener(" + events + ", 'a', window.on.a1); console.log('removed one');"));
    ASSERT_TRUE(receiver->waitFor("log: removed one\n", 60, removed)) << receiver->seen().substr(removed);
    writeEventVersion(3);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* third : {"log: se a2 a 00AF 3\n", "log: se b1 b 0B 3\n", "log: se b2 b 0B 3\n"})
        EXPECT_TRUE(receiver->waitFor(third, 60, removed)) << third << receiver->seen().substr(removed);
    heard = receiver->mark();
    ASSERT_TRUE(sectionsPassed(3, 12, heard)) << receiver->seen().substr(removed);
    EXPECT_EQ(0u, countAfter("log: se a1 ", removed)) << receiver->seen().substr(removed);
    EXPECT_EQ(3u, countAfter("log: se ", removed)) << receiver->seen().substr(removed);

    // Both removed: version 4 of "a" reaches the receiver, no listener; "b" still both of its own.
    removed = receiver->mark();
    ASSERT_TRUE(pageScript("window.vb.removeStreamEventListener(" + events + ", 'a', window.on.a2); console.log('removed both');"));
    ASSERT_TRUE(receiver->waitFor("log: removed both\n", 60, removed)) << receiver->seen().substr(removed);
    writeEventVersion(4);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(receiver->waitFor("log: se b1 b 0B 4\n", 60, removed)) << receiver->seen().substr(removed);
    EXPECT_TRUE(receiver->waitFor("log: se b2 b 0B 4\n", 60, removed)) << receiver->seen().substr(removed);
    heard = receiver->mark();
    ASSERT_TRUE(sectionsPassed(4, 12, heard)) << receiver->seen().substr(removed);
    EXPECT_EQ(0u, countAfter("log: se a", removed)) << receiver->seen().substr(removed);
    EXPECT_EQ(1u, countAfter("log: se b1 b 0B 4\n", removed)) << receiver->seen().substr(removed);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The receiver's own page (file:, which no AIT signals): its video/broadcast object binds to
// Quolt Two, nextChannel() changes to Quolt Three through the UI (its banner shows, "rt_gsn"
// names it) and the page hears the change succeed with Quolt Three's ccid; the next multiplex
// taken off air, the change to Quolt Four HD fails: onChannelChangeError and play state 0. A
// search of the eight days for titles holding "News" finds, within the next hour, the events
// SHOWSCHED lists for every service.
TEST_F(HbbTvDemoOnAir, TheReceiversPageChangesChannelThroughTheUiAndFindsWhatTheScheduleLists) {
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    const std::string two = handleOf("Quolt Two"), three = handleOf("Quolt Three");
    ASSERT_FALSE(two.empty() || three.empty()) << receiver->seen();
    const std::string folder = root + "/web";
    mkdir(folder.c_str(), 0755);
    std::ofstream(folder + "/vb.html") << R"(<!DOCTYPE html>
<html><body style="background: transparent"><object id="vb" type="video/broadcast"></object>
<object id="sm" type="application/oipfSearchManager"></object><script>
document.addEventListener('DOMContentLoaded', function () {
  var vb = document.getElementById('vb'), sm = document.getElementById('sm');
  vb.onPlayStateChange = function (s) { console.log('vb state ' + s); };
  vb.onChannelChangeSucceeded = function (c) { console.log('vb succeeded ' + c.ccid + ' ' + c.name); };
  vb.onChannelChangeError = function (c, e) { console.log('vb error ' + e); };
  // Every title holding the text of the eight days, those on air between from and to (seconds)
  // logged as "ccid=title", sorted.
  window.findTitles = function (text, from, to) {
    var search = sm.createSearch(1);
    search.setQuery(search.createQuery('Programme.title', 6, text));
    sm.onMetadataSearch = function (s, state) {
      if (s !== search || state !== 0) return;
      var on = [];
      for (var i = 0; i < s.result.length; ++i) {
        var p = s.result[i];
        if (p.startTime < to && p.startTime + p.duration > from) on.push(p.channelID + '=' + p.name);
      }
      console.log('titles ' + text + ' ' + s.result.length + ' [' + on.sort().join(',') + ']');
    };
    search.result.getResults(0, 5000);
  };
  console.log('page ready ' + (typeof vb.bindToCurrentChannel));
});
</script></body></html>
)";
    size_t from = receiver->mark();
    receiver->type("browser url file://" + folder + "/vb.html\n");
    ASSERT_TRUE(receiver->waitFor("log: page ready function\n", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(pageScript("document.getElementById('vb').bindToCurrentChannel();"));
    ASSERT_TRUE(receiver->waitFor("log: vb state 2\n", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    ASSERT_TRUE(pageScript("document.getElementById('vb').nextChannel();"));
    EXPECT_TRUE(receiver->waitFor("log: vb succeeded ccid:" + three + " Quolt Three\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_EQ("Quolt Three", changedFrom("Quolt Two"));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from)) << receiver->seen().substr(from);

    // Quolt Four HD's multiplex (UHF channel 26) off air.
    from = receiver->mark();
    receiver->type("off_air 514000 on\n");
    ASSERT_TRUE(pageScript("document.getElementById('vb').nextChannel();"));
    EXPECT_TRUE(receiver->waitFor("log: vb error ", 120, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: vb state 0\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("off_air 514000 off\n");

    // The services and their handles as DUMPSL lists them.
    from = receiver->mark();
    receiver->type("DUMPSL\n");
    ASSERT_TRUE(receiver->waitFor("'Quolt Radio Three'", 30, from));
    std::map<std::string, std::string> services;  // handle, name
    {
        const std::string dump = receiver->seen().substr(from);
        const std::regex entry("(\\d+): -?\\d+\\. '([^']+)' - sid\\(");
        for (std::sregex_iterator it(dump.begin(), dump.end(), entry), end; it != end; ++it) services[(*it)[1].str()] = (*it)[2].str();
    }
    ASSERT_GE(services.size(), 10u);
    // What SHOWSCHED lists with the text in it for each service over its hour, as the page logs it.
    // Each listing is whole once the next command's first line shows: one more SHOWSCHED ends them.
    auto scheduled = [&](const std::string& text) {
        size_t asked = receiver->mark();
        for (const auto& service : services) receiver->type("SHOWSCHED " + service.first + "\n");
        receiver->type("SHOWSCHED " + services.begin()->first + "\n");
        const std::string heading = "showScheduled() - Service handle = ";
        for (size_t n = 0, at = asked; n <= services.size(); ++n) {
            if (!receiver->waitFor(heading, 30, at)) return std::vector<std::string>{"no answer"};
            at = receiver->seen().find(heading, at) + heading.size();
        }
        std::vector<std::string> listed;
        const std::string said = receiver->seen().substr(asked);
        const std::regex event("SCHED EVENT \\d+: ([^\n]*" + text + "[^\n]*)\n");
        for (size_t at = said.find(heading); at != std::string::npos;) {
            const size_t next = said.find(heading, at + heading.size());
            const std::string listing = said.substr(at + heading.size(), next == std::string::npos ? std::string::npos : next - at - heading.size());
            if (next == std::string::npos) break;  // the closing one
            const std::string handle = std::to_string(std::stoul(listing, nullptr, 16));
            for (std::sregex_iterator it(listing.begin(), listing.end(), event), end; it != end; ++it)
                listed.push_back("ccid:" + handle + "=" + (*it)[1].str());
            at = next;
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    // "News" (Local News, which none of the services shows in the hour from the clock's start)
    // and "Old" (Old Houses, which some do).
    for (const std::string text : {"News", "Old"}) {
        bool compared = false;
        for (int attempt = 0; attempt < 3 && !compared; ++attempt) {
            const std::string now = first("rt_grt");
            ASSERT_FALSE(now.empty());
            const std::vector<std::string> before = scheduled(text);
            from = receiver->mark();
            ASSERT_TRUE(pageScript("window.findTitles('" + text + "', " + now + ", " + std::to_string(std::stoll(now) + 3600) + ");"));
            const std::string prefix = "log: titles " + text + " ";
            ASSERT_TRUE(receiver->waitFor(prefix, 120, from)) << receiver->seen().substr(from);
            const std::string said = receiver->seen().substr(receiver->seen().find(prefix, from) + prefix.size());
            std::smatch m;
            ASSERT_TRUE(std::regex_search(said, m, std::regex("^(\\d+) \\[([^\\]]*)\\]\n"))) << said;
            if (scheduled(text) != before) continue;  // the hour moved on meanwhile
            std::string expected;
            for (const std::string& e : before) expected += (expected.empty() ? "" : ",") + e;
            EXPECT_GT(std::stoi(m[1].str()), 0) << text << " over the eight days";
            EXPECT_EQ(expected, m[2].str()) << text;
            if (text == "Old") EXPECT_FALSE(before.empty()) << "no Old Houses in the hour";
            compared = true;
        }
        EXPECT_TRUE(compared) << text << ": the schedule kept changing";
    }

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The viewer's parental rating set to 18 in the parental settings (behind the PIN) is what the
// application's parental control manager reads, at once and after a restart: the "dvb-si"
// threshold 15 (the age less 3), named "15"; the viewer's PIN unlocks and another does not.
TEST_F(HbbTvDemoOnAir, TheParentalRatingSetInTheMenuIsTheApplicationsThreshold) {
    using namespace pcremote;
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    openConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    // The parental settings: the menu's fifth row, then the PIN.
    std::string help;
    for (int row = 1; row <= 4; ++row) help = pressFor(kDown, "app/configurationdialog: help for mode ");
    ASSERT_EQ("0, row 4", help);
    size_t from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode 15, ", 60, from)) << receiver->seen().substr(from);
    // Down past the guidance to the parental rating; "left" from "Disabled" wraps round to 18.
    EXPECT_EQ(0u, pressFor(kDown, "app/configurationdialog: help for mode ").find("16, "));
    EXPECT_EQ(0u, pressFor(kDown, "app/configurationdialog: help for mode ").find("19, "));
    ASSERT_EQ("18", pressFor(kLeft, "app/parentalsettingsdialog: parental rating "));
    // The dialog's focused row is the rating (orange), the guidance above and Set PIN below not.
    EXPECT_TRUE(screenShows("hbbtv_parental_rating.png", "845,460,1500,505~f0a830 845,390,1500,435!f0a830 845,530,1500,580!f0a830"))
        << "the parental rating row shows focused";
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << receiver->seen().substr(from);
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave ", 60, from));

    // What the application on Quolt One reads of it.
    auto threshold = [this]() {
        size_t asked = receiver->mark();
        if (!pageScript("var pc = document.createElement('object'); pc.type = 'application/oipfParentalControlManager'; "
                        "var t = pc.parentalRatingSchemes.getParentalRatingScheme('dvb-si').threshold; "
                        "console.log('parental ' + t.value + ' ' + t.name + ' ' + pc.unlockWithParentalControlPIN('0000') + ' ' + "
                        "pc.unlockWithParentalControlPIN('9999'));"))
            return std::string("not run");
        return lineAfter("log: parental ", asked, 60);
    };
    toQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("15 15 0 1", threshold());

    // After a restart the stored rating is the control's from the start.
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    // The receiver starts on Quolt One again, and its application starts by itself.
    ASSERT_TRUE(receiver->waitFor(kCreatedA, 120, 0)) << receiver->seen();
    ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, 0)) << receiver->seen();
    EXPECT_EQ("Quolt One", first("rt_gsn"));
    EXPECT_EQ("15 15 0 1", threshold());

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The start-up service's AIT heard before the browser is up (the engine's start held until the AIT
// hub has told the browser core of it): once the browser runs, the application the AIT signals
// starts by itself, once.
TEST_F(HbbTvDemoOnAir, AnAitHeardBeforeTheBrowserIsUpStartsItsApplicationOnce) {
    startOnQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());

    {
        // The engine's start waits for the console's "engine_hold off".
        struct Held {
            Held() { setenv("QUOLT_ENGINE_HOLD", "1", 1); }
            ~Held() { unsetenv("QUOLT_ENGINE_HOLD"); }
        } held;
        start();
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("platform/browser: the engine's start is held", 120, 0)) << receiver->seen();
    ASSERT_TRUE(receiver->waitFor("ait_hub/aithub: a client was told service 4161's AIT version 1\n", 120, 0)) << receiver->seen();
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/demoapp: the web browser runs")) << "the browser is held";
    const size_t released = receiver->mark();
    receiver->type("engine_hold off\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 120, released)) << receiver->seen().substr(released);
    ASSERT_TRUE(receiver->waitFor(kCreatedA, 120, released)) << receiver->seen().substr(released);
    ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, released)) << receiver->seen().substr(released);
    EXPECT_EQ("Quolt One", first("rt_gsn"));
    // Whatever the browser was handed before it ran has been acted on once a page script queued
    // after it has run: one start, no end.
    const size_t asked = receiver->mark();
    ASSERT_TRUE(pageScript("console.log('after the start');"));
    ASSERT_TRUE(receiver->waitFor("log: after the start\n", 60, asked)) << receiver->seen().substr(asked);
    EXPECT_EQ(1, count("app/demoapp: web application created: ", released)) << receiver->seen().substr(released);
    EXPECT_EQ(0, count("app/demoapp: web application terminated", released)) << receiver->seen().substr(released);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// A change back to Quolt One whose tuning takes longer than the AIT hub waits for a result (the
// simulated broadcast holds its lock): the hub tells the browser there is no AIT, and the AIT that
// completes once the multiplex is locked still starts the test application, once.
TEST_F(HbbTvDemoOnAir, AnAitCompleteAfterTheHubGaveUpWaitingStillStartsItsApplication) {
    startOnQuoltOne();
    ASSERT_FALSE(HasFatalFailure());
    // Down to Quolt Shop (number 20, on channel 30): the service-bound application ends.
    size_t from = receiver->mark();
    press(pcremote::kProgramDown);
    ASSERT_EQ("Quolt Shop", changedFrom("Quolt One")) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoapp: web application terminated", 60, from)) << receiver->seen().substr(from);

    holdAcquisitions(true);
    from = receiver->mark();
    press(pcremote::kProgramUp);
    ASSERT_TRUE(receiver->waitFor("ait_hub/aithub: service 4161: no result 4000 ms after the change began", 60, from))
        << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/demoapp: web application created: ", from)) << "nothing on air yet";
    holdAcquisitions(false);
    ASSERT_TRUE(waitUntil("rt_gsn", [](const std::string& n) { return n == "Quolt One"; }, 120)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(kCreatedA, 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, from)) << receiver->seen().substr(from);
    const size_t asked = receiver->mark();
    ASSERT_TRUE(pageScript("console.log('after the change');"));
    ASSERT_TRUE(receiver->waitFor("log: after the change\n", 60, asked)) << receiver->seen().substr(asked);
    EXPECT_EQ(1, count("app/demoapp: web application created: ", from)) << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvdemoonairtest
