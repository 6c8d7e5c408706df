// The developers' own HbbTV multiplex (tools/hbbtv-test-stream.py) alone on the simulated
// broadcast, in one receiver run: service ONE's AIT starts test application A from its carousel,
// which sets its key set and gets red; the AIT written over with version 2 (A killed, B
// autostarted, its second section only once a loop) starts B once whole; B, not service-bound and
// signalled on TWO too, survives the change to TWO; its page creates C of TWO's AIT (and gets
// null for a "javascript:" address), and C destroys itself; back on ONE, B starts again and NONE,
// without an AIT, ends it; SILENT's AIT PID carries nothing, so the hub asks for its filter again
// every 2 s; and an application's "hbbtv select 2" goes on to the next service as a key would.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/PageServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

namespace hbbtvownstreamsonairtest {

const char* const kCreatedA = "app/demoapp: web application created: dvb://233a.4002.1301.31/a.html (type 0)\n";
const char* const kCreatedB = "app/demoapp: web application created: dvb://233a.4002.1301.31/b.html (type 0)\n";
const char* const kTerminated = "app/demoapp: web application terminated\n";

class HbbTvOwnStreamsOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        writeStream(1);
        ASSERT_FALSE(HasFatalFailure());
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=2000000 clock=2026-12-14T06:00:00Z file=hbbtv.ts\n";
    }
    // The multiplex with service ONE's AIT of `version`, written over the one on air in place.
    void writeStream(int version) {
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py",
                                  "--ait-version " + std::to_string(version) + " '" + root + "/broadcast/hbbtv.ts'"));
    }
    // Runs a script in the application's page; true once it is queued.
    bool script(const std::string& js) {
        return pageScript("var app = document.getElementById('appMgr').getOwnerApplication(document); " + js);
    }
    // The running application as "hbbtv apps" describes it, once it begins with `expected`.
    bool appsShow(const std::string& expected) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            size_t from = receiver->mark();
            receiver->type("hbbtv apps\n");
            if (receiver->waitFor("#*hbbtv apps: " + expected, 5, from)) return true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return false;
    }

    // A minute-long transport stream that python3 -m http.server serves on the loopback interface
    // (its address in url), and the receiver, with AIT version 2, watching ONE as the viewer's
    // keys select it (the viewer's selection is the one the media player's borrow stops and gives
    // back), application B running there and the service's status 0.
    void watchOneWithTheFilmServed(std::string& url) {
        const std::string films = mediatest::longAvStreamsFolder();
        ASSERT_FALSE(films.empty());
        const std::string www = root + "/www";
        ASSERT_EQ(0, system(("mkdir -p '" + www + "' && cp '" + films + "/mpeg2-sd-4x3-mp2.ts' '" + www + "/film.ts'").c_str()));
        server.reset(new testsupport::PageServer(www));
        ASSERT_NE(0, server->port());
        url = "http://127.0.0.1:" + std::to_string(server->port()) + "/film.ts";
        writeStream(2);
        ASSERT_FALSE(HasFatalFailure());
        start();
        ASSERT_FALSE(HasFatalFailure());
        scan();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(handleOf("HBBTV ONE").empty()) << receiver->seen();
        size_t from = receiver->mark();
        for (int presses = 0; presses < 8 && first("rt_gsn") != "HBBTV ONE"; ++presses) {
            const std::string before = first("rt_gsn");
            press(pcremote::kProgramUp);
            ASSERT_FALSE(changedFrom(before).empty()) << receiver->seen().substr(from);
        }
        ASSERT_EQ("HBBTV ONE", first("rt_gsn"));
        ASSERT_TRUE(receiver->waitFor(kCreatedB, 120, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor(": test application B: keyset 19\n", 60, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60));
    }

    std::unique_ptr<testsupport::PageServer> server;
    receiverroot::TraceLevels levels{
        "app/demoapp=3,app/demoappscreens=3,ait_hub/aithub=4,platform/browser/hbbtv=3,platform/browser/console=3,"
        "platform/browser/media=3,daved/security=3,hbb/avcontrolobject=3,hbb_solvane_src/mediaplayer=4,app/tunermgr=3"};
};

TEST_F(HbbTvOwnStreamsOnAir, TheApplicationsLifeCyclesOverAitChangesAndServices) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const std::string one = handleOf("HBBTV ONE"), two = handleOf("HBBTV TWO"), none = handleOf("HBBTV NONE"),
                      silent = handleOf("HBBTV SILENT");
    ASSERT_FALSE(one.empty() || two.empty() || none.empty() || silent.empty()) << receiver->seen();

    // ONE, AIT version 1: A starts from the carousel, sets its key set and takes red.
    size_t from = receiver->mark();
    receiver->type("SERVICE " + one + "\n");
    ASSERT_TRUE(receiver->waitFor(kCreatedA, 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(appsShow("org 0x1A1 app 0x0001 broadcast-related keyset 0x013 shown dvb://233a.4002.1301.31/a.html"));
    from = receiver->mark();
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor(": test application A: key 403\n", 60, from)) << receiver->seen().substr(from);

    // Version 2 kills A and autostarts B, whose section comes last: B starts once the table is whole.
    from = receiver->mark();
    writeStream(2);
    ASSERT_TRUE(receiver->waitFor("ait_hub/aithub: AIT version 2 replaces 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(kTerminated, 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(kCreatedB, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("platform/browser/hbbtv: AIT of 233a.4002.1301 version 2 applied: 2 applications\n", 60, from));
    EXPECT_LT(receiver->seen().find(kTerminated, from), receiver->seen().find(kCreatedB, from)) << "A ends before B starts";
    ASSERT_TRUE(receiver->waitFor(": test application B: keyset 19\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("hbbtv ait\n");
    EXPECT_TRUE(receiver->waitFor("#*hbbtv ait: PID 0x0111 version 2 complete, 2 applications\n", 30, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("#*hbbtv ait: org 0x1A1 app 0x0001 KILL carousel component 0x31 location \"a.html\"\n", 30, from));
    EXPECT_TRUE(receiver->waitFor("#*hbbtv ait: org 0x1A1 app 0x0002 AUTOSTART carousel component 0x31 location \"b.html\"\n", 30, from));

    // TWO signals B as well, not service-bound: B runs on over the change.
    from = receiver->mark();
    receiver->type("SERVICE " + two + "\n");
    ASSERT_TRUE(receiver->waitFor("platform/browser/hbbtv: AIT of 233a.4002.1302 version 1 applied: 2 applications\n", 120, from))
        << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(kTerminated, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(appsShow("org 0x1A1 app 0x0002 broadcast-related keyset 0x013 shown dvb://233a.4002.1301.31/b.html"));

    // The page creates an application of the AIT, C of TWO's (an address of another scheme is
    // refused), which takes B's place; C then destroys itself.
    from = receiver->mark();
    ASSERT_TRUE(script("console.log('javascript: refused ' + (app.createApplication('javascript:alert(1)') === null));"));
    EXPECT_TRUE(receiver->waitFor(": javascript: refused true\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(script("app.createApplication('dvb://current.ait/1a1.3');"));
    EXPECT_TRUE(receiver->waitFor(kTerminated, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/demoapp: web application created: dvb://233a.4002.1302.32/b.html (type 0)\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(appsShow("org 0x1A1 app 0x0003 broadcast-related "));
    ASSERT_TRUE(receiver->waitFor(": test application B: keyset 19\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(script("app.destroyApplication();"));
    EXPECT_TRUE(receiver->waitFor(kTerminated, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(appsShow("none\n"));

    // Back on ONE B autostarts again; NONE has no AIT, so the broadcast-related application ends.
    from = receiver->mark();
    receiver->type("SERVICE " + one + "\n");
    ASSERT_TRUE(receiver->waitFor(kCreatedB, 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("SERVICE " + none + "\n");
    EXPECT_TRUE(receiver->waitFor(kTerminated, 120, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(appsShow("none\n"));

    // SILENT's AIT PID carries nothing: the filter is asked for again, each time 2 s pass.
    from = receiver->mark();
    receiver->type("SERVICE " + silent + "\n");
    EXPECT_TRUE(receiver->waitFor("ait_hub/aithub: service 4868: AIT on PID 0x141\n", 120, from)) << receiver->seen().substr(from);
    const std::string again = "ait_hub/aithub: no AIT section for 2 s: filter requested again\n";
    ASSERT_TRUE(receiver->waitFor(again, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor(again, 60, receiver->seen().find(again, from) + again.size()));

    // An application's channel change to the next service of the list (TWO, or ONE round the
    // list): asked for, begun and completed for the channel-change listeners (256, then 255), the
    // banner shown, and B autostarts there.
    from = receiver->mark();
    receiver->type("hbbtv select 2\n");
    EXPECT_TRUE(receiver->waitFor("#*hbbtv select: 1\n", 30, from)) << receiver->seen().substr(from);
    const std::string next = changedFrom("HBBTV SILENT");
    EXPECT_TRUE(next == "HBBTV TWO" || next == "HBBTV ONE") << next;
    const std::string sid = next == "HBBTV TWO" ? "4866" : "4865";
    const std::regex begunThenDone("ait_hub/aithub: channel (\\d+) \\(service " + sid + "\\) on tuner 0: status 256\n(.*\n)*?"
                                   ".*ait_hub/aithub: channel \\1 \\(service " + sid + "\\) on tuner 0: status 255\n");
    EXPECT_TRUE(receiver->waitFor("(service " + sid + ") on tuner 0: status 255\n", 60, from));
    const std::string tail = receiver->seen().substr(from);
    EXPECT_TRUE(std::regex_search(tail, begunThenDone)) << tail;
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from));
    EXPECT_TRUE(receiver->waitFor(std::string("app/demoapp: web application created: dvb://233a.4002.") +
                                      (next == "HBBTV TWO" ? "1302.32" : "1301.31") + "/b.html (type 0)\n",
                                  120, from))
        << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The page's video/broadcast object on the signalled application B (AIT version 2 on ONE): bound
// to the service it presents (play states 1 then 2, the current channel ONE with its handle as
// ccid), the channel list of the receiver's list in its order with the services' triplets, and a
// channel change through the UI to TWO (B, signalled there too, hears it); a page of a loopback
// origin that no AIT signals gets no video/broadcast object.
TEST_F(HbbTvOwnStreamsOnAir, TheVideoBroadcastObjectBindsListsAndChangesChannel) {
    writeStream(2);
    ASSERT_FALSE(HasFatalFailure());
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const std::string one = handleOf("HBBTV ONE"), two = handleOf("HBBTV TWO");
    ASSERT_FALSE(one.empty() || two.empty()) << receiver->seen();
    // The services DUMPSL lists (its last whole listing: the list's last service ends it), in the
    // order of their numbers, the order the channel keys and nextChannel() walk.
    size_t from = receiver->mark();
    receiver->type("DUMPSL\n");
    ASSERT_TRUE(receiver->waitFor("'HBBTV SILENT'", 30, from));
    const std::string seen = receiver->seen();
    const size_t last = seen.rfind("'HBBTV SILENT'");
    const std::string dump = seen.substr(0, seen.find('\n', last));
    const std::regex entry("\\d+: (-?\\d+)\\. '([^']+)' - sid\\(([0-9a-f]+)\\) tsid\\(([0-9a-f]+)\\) onid\\(([0-9a-f]+)\\)");
    std::vector<std::pair<int, std::string>> numbered;
    for (std::sregex_iterator it(dump.begin(), dump.end(), entry), end; it != end; ++it)
        numbered.emplace_back(std::stoi((*it)[1].str()), (*it)[2].str() + "/" + std::to_string(std::stoi((*it)[5].str(), nullptr, 16)) +
                                                            "." + std::to_string(std::stoi((*it)[4].str(), nullptr, 16)) + "." +
                                                            std::to_string(std::stoi((*it)[3].str(), nullptr, 16)));
    if (numbered.size() > 4) numbered.erase(numbered.begin(), numbered.end() - 4);
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> listed;
    for (const auto& n : numbered) listed.push_back(n.second);
    ASSERT_EQ(4u, listed.size()) << dump;

    from = receiver->mark();
    receiver->type("SERVICE " + one + "\n");
    ASSERT_TRUE(receiver->waitFor(kCreatedB, 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(": test application B: keyset 19\n", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    ASSERT_TRUE(script("var vb = document.createElement('object'); vb.type = 'video/broadcast'; "
                       "vb.style.cssText = 'position:absolute;left:320px;top:180px;width:640px;height:360px'; "
                       "document.body.appendChild(vb); window.vb = vb; "
                       "vb.onPlayStateChange = function (s) { console.log('vb state ' + s); }; "
                       "vb.onChannelChangeSucceeded = function (c) { console.log('vb succeeded ' + c.ccid + ' ' + c.name); }; "
                       "vb.onChannelChangeError = function (c, e) { console.log('vb error ' + e); }; "
                       "vb.bindToCurrentChannel(); var c = vb.currentChannel; "
                       "console.log('vb current ' + c.name + ' ' + c.ccid + ' type ' + c.channelType);"));
    EXPECT_TRUE(receiver->waitFor("log: vb current HBBTV ONE ccid:" + one + " type 0\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("log: vb state 2\n", 60, from)) << receiver->seen().substr(from);
    const std::string bound = receiver->seen().substr(from);
    EXPECT_LT(bound.find("log: vb state 1\n"), bound.find("log: vb state 2\n")) << bound;
    EXPECT_EQ(std::string::npos, bound.find("log: vb succeeded")) << "bound without a change: " << bound;

    from = receiver->mark();
    ASSERT_TRUE(script("var l = window.vb.getChannelConfig().channelList; console.log('vb list ' + l.length + ' ' + "
                       "l.map(function (c) { return c.name + '/' + c.onid + '.' + c.tsid + '.' + c.sid; }).join(','));"));
    std::string expected = "log: vb list 4 ";
    for (size_t i = 0; i < listed.size(); ++i) expected += (i ? "," : "") + listed[i];
    EXPECT_TRUE(receiver->waitFor(expected + "\n", 60, from)) << expected << "\n" << receiver->seen().substr(from);

    // The page's DRM agent: the first message of the run for a known system gets id 1 and code 2,
    // one for an unknown system 5; the capabilities object answers for the receiver.
    from = receiver->mark();
    ASSERT_TRUE(script("var d = document.createElement('object'); d.type = 'application/oipfDrmAgent'; document.body.appendChild(d); "
                       "d.onDRMMessageResult = function (id, m, code) { console.log('drm ' + id + ' ' + m + ' ' + code); }; "
                       "console.log('drm sent ' + d.sendDRMMessage('application/vnd.oipf.cspg-hexbinary', '00AF', "
                       "'urn:dvb:casystemid:6304')); d.sendDRMMessage('text/plain', 'x', 'urn:dvb:casystemid:1'); "
                       "var caps = document.createElement('object'); caps.type = 'application/oipfCapabilities'; "
                       "console.log('capabilities DVB_T ' + caps.hasCapability('+DVB_T'));"));
    EXPECT_TRUE(receiver->waitFor("log: drm sent 1\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: drm 1 DEFAULT MESSAGE 2\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: drm 2 DEFAULT MESSAGE 5\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: capabilities DVB_T true\n", 60, from)) << receiver->seen().substr(from);
    // Downloads and recordings are not offered to pages: nothing registered, nothing listed.
    from = receiver->mark();
    ASSERT_TRUE(script("var dm = document.createElement('object'); dm.type = 'application/oipfDownloadManager'; "
                       "var rs = document.createElement('object'); rs.type = 'application/oipfRecordingScheduler'; "
                       "console.log('downloads ' + dm.registerDownloadURL('http://127.0.0.1/a.mp4', 'video/mp4') + ' ' + "
                       "dm.getDownloads().length + ' ' + rs.record(null) + ' ' + rs.recordings.length);"));
    EXPECT_TRUE(receiver->waitFor("log: downloads null 0 null 0\n", 60, from)) << receiver->seen().substr(from);

    // The parental control manager: the "dvb-si" threshold named by its value; the receiver's PIN
    // (the viewer's, "0000" by default) unlocks, another does not, and no page changes it.
    from = receiver->mark();
    ASSERT_TRUE(script("var pc = document.createElement('object'); pc.type = 'application/oipfParentalControlManager'; "
                       "var t = pc.parentalRatingSchemes.getParentalRatingScheme('dvb-si').threshold; "
                       "console.log('parental ' + t.value + ' ' + t.name + ' ' + pc.unlockWithParentalControlPIN('0000') + ' ' + "
                       "pc.unlockWithParentalControlPIN('9999') + ' ' + pc.setParentalControlPIN('0000', '1111') + ' ' + "
                       "pc.verifyParentalControlPIN('0000'));"));
    ASSERT_TRUE(receiver->waitFor("log: parental ", 60, from)) << receiver->seen().substr(from);
    std::smatch parental;
    const std::string said = receiver->seen().substr(from);
    ASSERT_TRUE(std::regex_search(said, parental, std::regex("log: parental (-?\\d+) (\\S+) 0 1 1 0\n"))) << said;
    EXPECT_EQ(parental[1].str(), parental[2].str());

    // The next service through the UI by number (SILENT, whose AIT PID carries nothing, so B runs
    // on there), then TWO by its channel object (B is signalled there too): B hears both.
    const std::string silent = handleOf("HBBTV SILENT");
    from = receiver->mark();
    ASSERT_TRUE(script("window.vb.nextChannel();"));
    EXPECT_TRUE(receiver->waitFor("log: vb succeeded ccid:" + silent + " HBBTV SILENT\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_EQ("HBBTV SILENT", changedFrom("HBBTV ONE"));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from));
    from = receiver->mark();
    ASSERT_TRUE(script("window.vb.setChannel(window.vb.getChannelConfig().channelList.getChannel('ccid:" + two + "'));"));
    EXPECT_TRUE(receiver->waitFor("log: vb succeeded ccid:" + two + " HBBTV TWO\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_EQ("HBBTV TWO", changedFrom("HBBTV SILENT"));

    // Fifty objects made and dropped (every tenth bound first) while the page changes channel:
    // none of them hears anything, and the one kept hears the change.
    from = receiver->mark();
    ASSERT_TRUE(script("for (var i = 0; i < 50; ++i) { var o = document.createElement('object'); o.type = 'video/broadcast'; "
                       "document.body.appendChild(o); o.onPlayStateChange = function (s) { console.log('a dropped object heard ' + s); }; "
                       "o.onChannelChangeSucceeded = function () { console.log('a dropped object heard a change'); }; "
                       "if (i % 10 === 0) o.bindToCurrentChannel(); document.body.removeChild(o); } "
                       "window.vb.prevChannel(); console.log('fifty dropped');"));
    EXPECT_TRUE(receiver->waitFor("log: fifty dropped\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: vb succeeded ccid:" + silent + " HBBTV SILENT\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_EQ("HBBTV SILENT", changedFrom("HBBTV TWO"));
    EXPECT_EQ(std::string::npos, receiver->seen().find("a dropped object heard", from)) << receiver->seen().substr(from);

    // A page of a loopback origin no AIT signals gets the element without the object.
    std::string folder = root + "/web";
    mkdir(folder.c_str(), 0755);
    std::ofstream(folder + "/other.html")
        << "<!DOCTYPE html><html><body><object id='vb' type='video/broadcast'></object><script>"
           "document.addEventListener('DOMContentLoaded', function () { console.log('other page: video/broadcast ' + "
           "(typeof document.getElementById('vb').bindToCurrentChannel === 'function' ? 'given' : 'refused')); });"
           "</script></body></html>";
    testsupport::PageServer server(folder);
    ASSERT_NE(0, server.port());
    from = receiver->mark();
    receiver->type("browser url http://127.0.0.1:" + std::to_string(server.port()) + "/other.html\n");
    EXPECT_TRUE(receiver->waitFor("log: other page: video/broadcast refused\n", 120, from)) << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The page's A/V control object on application B plays a transport stream a minute long that
// python3 -m http.server serves on the loopback interface: connecting (3), then playing (1) with
// the broadcast stopped for it, the film's picture in the object's rectangle and the position rising; a seek moves the position on; stop()
// gives state 0 and the broadcast service back. An object without data ends in error (6); fifty
// objects made and dropped (every tenth playing the film first) hear nothing once dropped, and
// the broadcast comes back.
TEST_F(HbbTvOwnStreamsOnAir, TheAvControlObjectPlaysAnHttpStreamAndGivesTheBroadcastBack) {
    std::string url;
    watchOneWithTheFilmServed(url);
    ASSERT_FALSE(HasFatalFailure());

    // Without data, play() fails and the state is error.
    size_t from = receiver->mark();
    ASSERT_TRUE(script("var e = document.createElement('object'); e.setAttribute('type', 'video/mp4'); document.body.appendChild(e); "
                       "e.onPlayStateChange = function () { console.log('empty state ' + e.playState); }; "
                       "console.log('empty play ' + e.play(1)); document.body.removeChild(e);"));
    EXPECT_TRUE(receiver->waitFor("log: empty play false\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: empty state 6\n", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    ASSERT_TRUE(script("var av = document.createElement('object'); av.setAttribute('type', 'video/mp4'); "
                       "av.style.cssText = 'position:absolute;left:320px;top:180px;width:640px;height:360px'; "
                       "document.body.appendChild(av); window.av = av; "
                       "av.onPlayStateChange = function () { console.log('av state ' + av.playState); }; "
                       "av.data = '" + url + "'; console.log('av play ' + av.play(1));"));
    EXPECT_TRUE(receiver->waitFor("log: av play true\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("log: av state 1\n", 120, from)) << receiver->seen().substr(from);
    std::string heard = receiver->seen().substr(from);
    EXPECT_LT(heard.find("log: av state 3\n"), heard.find("log: av state 1\n")) << heard;
    EXPECT_EQ(std::string::npos, heard.find("log: av state 6\n")) << heard;
    // The broadcast is stopped while the film plays.
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "3"; }, 60)) << first("rt_gss");
    // The film's picture shows in the object's rectangle (the page's 640 x 360 at 320, 180 is
    // 960 x 540 at 480, 270 on the 1920 x 1080 set, the 4:3 film between bars at 600 to 1320),
    // through the page where the application's banner does not cover it; HDMI shows pictures
    // only with a set plugged in.
    from = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", from, 60));
    EXPECT_TRUE(displayPasses("hbbtv_av_object_film.png", 0, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/film_fills.py",
                              mediatest::longAvStreamsFolder() + "/colours.txt 1120,500,1300,790"))
        << "the A/V object's film in its rectangle";

    // The position rises as it plays; a seek to 30 s moves it there.
    from = receiver->mark();
    ASSERT_TRUE(script("var p0 = window.av.playPosition; var t = setInterval(function () { var p = window.av.playPosition; "
                       "if (p > p0) { clearInterval(t); console.log('av position rose ' + (p > p0)); } }, 200);"));
    EXPECT_TRUE(receiver->waitFor("log: av position rose true\n", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(script("console.log('av seek ' + window.av.seek(30000)); var s = setInterval(function () { "
                       "if (window.av.playPosition >= 30000) { clearInterval(s); console.log('av at 30 s'); } }, 200);"));
    EXPECT_TRUE(receiver->waitFor("log: av seek true\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: av at 30 s\n", 120, from)) << receiver->seen().substr(from);

    // The film's components: its video and its sound, the sound selected from the page.
    from = receiver->mark();
    ASSERT_TRUE(script("var c = window.av.getComponents(); console.log('av components ' + c.map(function (x) { return x.type; }).join(',') + "
                       "' ' + window.av.selectComponent(c.filter(function (x) { return x.type === 1; })[0]));"));
    EXPECT_TRUE(receiver->waitFor("log: av components 0,1 true\n", 60, from)) << receiver->seen().substr(from);

    // stop(): state 0, and the broadcast service comes back.
    from = receiver->mark();
    ASSERT_TRUE(script("console.log('av stop ' + window.av.stop() + ' ' + window.av.playState);"));
    EXPECT_TRUE(receiver->waitFor("log: av stop true 0\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: av state 0\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << first("rt_gss");
    EXPECT_EQ("HBBTV ONE", first("rt_gsn"));

    // Fifty objects made and dropped, every tenth given the film and played first: none of them
    // hears anything once dropped, and the broadcast comes back.
    from = receiver->mark();
    ASSERT_TRUE(script("window.av.onPlayStateChange = null; for (var i = 0; i < 50; ++i) { var o = document.createElement('object'); "
                       "o.setAttribute('type', 'video/mp4'); document.body.appendChild(o); "
                       "o.onPlayStateChange = (function (o) { return function () { if (!o.isConnected) "
                       "console.log('a dropped object heard ' + o.playState); }; })(o); "
                       "if (i % 10 === 0) { o.data = '" + url + "'; o.play(1); } document.body.removeChild(o); } "
                       "console.log('fifty dropped');"));
    EXPECT_TRUE(receiver->waitFor("log: fifty dropped\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 120)) << first("rt_gss");
    EXPECT_EQ("HBBTV ONE", first("rt_gsn"));
    from = receiver->mark();
    ASSERT_TRUE(script("console.log('after the drops');"));
    EXPECT_TRUE(receiver->waitFor("log: after the drops\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("a dropped object heard")) << receiver->seen();

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// A page's HTML5 <video> on application B plays the same minute-long transport stream through the
// receiver's media player: play() resolves once it plays, with the broadcast stopped for it; the
// time rises; a seek to 50 s is seeking until the player is there; pause and play again; the film
// ends ('ended', paused); the element taken out of the page gives the broadcast back. A second
// element whose source the server does not have reports an error and its play() is refused.
TEST_F(HbbTvOwnStreamsOnAir, TheVideoElementPlaysAnHttpStreamThroughTheMediaPlayer) {
    std::string url;
    watchOneWithTheFilmServed(url);
    ASSERT_FALSE(HasFatalFailure());

    size_t from = receiver->mark();
    ASSERT_TRUE(script("var v = document.createElement('video'); window.v = v; "
                       "v.style.cssText = 'position:absolute;left:320px;top:180px;width:640px;height:360px'; "
                       "['play', 'playing', 'pause', 'seeking', 'seeked', 'ended', 'error'].forEach(function (e) { "
                       "v.addEventListener(e, function () { console.log('video ' + e); }); }); "
                       "document.body.appendChild(v); v.src = '" + url + "'; "
                       "v.play().then(function () { console.log('video play resolved ' + v.paused); }, "
                       "function (e) { console.log('video play refused ' + e.name); });"));
    ASSERT_TRUE(receiver->waitFor("log: video play resolved false\n", 120, from)) << receiver->seen().substr(from);
    std::string heard = receiver->seen().substr(from);
    EXPECT_LT(heard.find("log: video play\n"), heard.find("log: video playing\n")) << heard;
    EXPECT_EQ(std::string::npos, heard.find("log: video error\n")) << heard;
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "3"; }, 60)) << first("rt_gss");

    from = receiver->mark();
    ASSERT_TRUE(script("var t0 = window.v.currentTime; var t = setInterval(function () { if (window.v.currentTime > t0) { "
                       "clearInterval(t); console.log('video time rose'); } }, 200);"));
    EXPECT_TRUE(receiver->waitFor("log: video time rose\n", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(script("window.v.currentTime = 50; console.log('video seeking ' + window.v.seeking);"));
    EXPECT_TRUE(receiver->waitFor("log: video seeking true\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: video seeked\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(script("var s = setInterval(function () { if (window.v.currentTime >= 50) { clearInterval(s); "
                       "window.v.pause(); console.log('video paused at 50 s ' + window.v.paused); } }, 200);"));
    EXPECT_TRUE(receiver->waitFor("log: video pause\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: video paused at 50 s true\n", 60, from)) << receiver->seen().substr(from);

    // Played on, it reaches its end.
    from = receiver->mark();
    ASSERT_TRUE(script("window.v.play(); window.v.onended = function () { console.log('video at its end ' + window.v.ended + ' ' + "
                       "window.v.paused); };"));
    EXPECT_TRUE(receiver->waitFor("log: video playing\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: video at its end true true\n", 120, from)) << receiver->seen().substr(from);

    // Out of the page, the element gives the media player and the broadcast back.
    from = receiver->mark();
    ASSERT_TRUE(script("document.body.removeChild(window.v); console.log('video removed');"));
    EXPECT_TRUE(receiver->waitFor("log: video removed\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << first("rt_gss");
    EXPECT_EQ("HBBTV ONE", first("rt_gsn"));

    // A source the server does not have: an error, play() refused.
    from = receiver->mark();
    ASSERT_TRUE(script("var w = document.createElement('video'); window.w = w; document.body.appendChild(w); "
                       "w.onerror = function () { console.log('video2 error ' + w.error.code); }; w.src = '" + url + ".missing'; "
                       "w.play().then(function () { console.log('video2 played'); }, function (e) { console.log('video2 refused ' + e.name); });"));
    EXPECT_TRUE(receiver->waitFor("log: video2 refused NotSupportedError\n", 120, from)) << receiver->seen().substr(from);
    heard = receiver->seen().substr(from);
    EXPECT_TRUE(std::regex_search(heard, std::regex("log: video2 error [24]\n"))) << heard;
    ASSERT_TRUE(script("document.body.removeChild(window.w);"));
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << first("rt_gss");

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvownstreamsonairtest
