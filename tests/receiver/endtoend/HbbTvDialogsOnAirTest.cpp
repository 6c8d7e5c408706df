// Script dialogs of a broadcast HbbTV application in the running receiver with the PC profile (the
// open internet browser off): the developers' own multiplex starts test application A on service
// ONE, whose alert, confirm and prompt each open the browser theme's dialog page over it (the same
// page the open browser uses), answered from the remote; the prompt's field opens the HbbTV
// keyboard page. Once the dialogs are closed the application gets its keys again.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <gtest/gtest.h>

#include <string>

namespace hbbtvdialogsonairtest {

class HbbTvDialogsOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py", "'" + root + "/broadcast/hbbtv.ts'"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=2000000 clock=2026-12-14T06:00:00Z file=hbbtv.ts\n";
        // The browser's plug-ins and theme, installed as the run script installs them.
        const std::string daved = root + "/root/rootfs_frequent_rw/browser/daved_dir";
        shell("mkdir -p '" + daved + "/plugins' && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so '" + daved + "/plugins/'");
        shell(std::string(QUOLT_INSTALL_HTMLUI) + " " + QUOLT_BUILD_DIR + " '" + daved + "'");
    }
    // Presses the key; true once the browser took it (false when it was refused).
    bool pressTaken(int rc) {
        size_t from = receiver->mark();
        press(rc);
        if (!receiver->waitFor(" by the web browser\n", 60, from)) return false;
        const std::string seen = receiver->seen().substr(from);
        const size_t end = seen.find(" by the web browser\n");
        const size_t newline = seen.rfind('\n', end), start = newline == std::string::npos ? 0 : newline + 1;
        const std::string line = seen.substr(start, end - start);
        return line.find(" not taken") == std::string::npos;
    }

    receiverroot::TraceLevels levels{"app/demoapp=4,platform/browser/console=3,platform/browser/engine=3,daved/msg_processor=4,"
                                     "daved/operadialogwindow=3,daved/operadialogwindowmanager=3,daved/operakeyboarddialogwindow=3"};
};

// The application's panel (#1d3a6b at the plane's (120, 90)-(740, 330), on the 1920 x 1080 output
// (180, 135)-(1110, 495)) over the blue of the video plane. With a dialog page over it: the page's
// shade dims the application and the video, and the dialog's panel (#26344a, where it overlaps
// the application's panel opaque: none of the dimmed panel's #0d1a30 there) shows light text and
// its OK button. Without one: the application's own colours, undimmed.
const char* const kDialogOverTheApplication =
    "180,135,1110,495!1d3a6b@12 1200,300=000073 500,390,1420,690~26344a*150000@8 500,390,1100,490!0d1a30@6 "
    "520,420,1100,600~f0f0f0*400 1200,560,1420,690~3a4f6e*3000@8";
const char* const kNoDialog = "490,380,1430,700!26344a@8 1200,300=0000ff";

TEST_F(HbbTvDialogsOnAir, anApplicationsAlertConfirmAndPromptOpenTheDialogPageOverItAndItsKeysComeBack) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const std::string one = handleOf("HBBTV ONE");
    ASSERT_FALSE(one.empty()) << receiver->seen();
    size_t from = receiver->mark();
    receiver->type("SERVICE " + one + "\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: web application created: dvb://233a.4002.1301.31/a.html (type 0)\n", 120, from))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(": test application A: keyset 19\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvDialogsOnAir-application.png", std::string("180,135,1110,495~1d3a6b*200000@12 ") + kNoDialog));

    from = receiver->mark();
    ASSERT_TRUE(pageScript("setTimeout(function () { alert('one'); console.log('app: alert ended'); "
                           "console.log('app: confirm ' + confirm('two')); "
                           "console.log('app: prompt [' + prompt('three', '') + ']'); }, 0);"));
    ASSERT_TRUE(receiver->waitFor("dialog shows: one (1 buttons, 0 inputs)", 120, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvDialogsOnAir-alert.png", kDialogOverTheApplication)) << "the dialog page covers the application";

    // OK (select, not in the application's key set) ends the alert.
    size_t answered = receiver->mark();
    ASSERT_TRUE(pressTaken(pcremote::kSelect)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("app: alert ended", 120, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("dialog shows: two (2 buttons, 0 inputs)", 120, answered)) << receiver->seen().substr(answered);
    // Right (in the key set) goes to the dialog's Cancel, not to the application.
    answered = receiver->mark();
    ASSERT_TRUE(pressTaken(pcremote::kRight)) << receiver->seen().substr(answered);
    ASSERT_TRUE(pressTaken(pcremote::kSelect)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("app: confirm false", 120, answered)) << receiver->seen().substr(answered);
    EXPECT_EQ(std::string::npos, receiver->seen().find(": test application A: key ", from)) << receiver->seen().substr(from);

    // The prompt's field has the focus: the HbbTV keyboard page opens over the dialog, takes the
    // digits, and up (from its first key) reaches its OK, which commits them; select in the
    // prompt's field answers it.
    ASSERT_TRUE(receiver->waitFor("dialog shows: three (2 buttons, 1 inputs)", 120, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, answered)) << receiver->seen().substr(answered);
    EXPECT_NE(std::string::npos, receiver->seen().find("/htmlui/default/keyboard_hbbtv.html", answered)) << receiver->seen().substr(answered);
    for (int digit : {4, 2}) ASSERT_TRUE(pressTaken(digit)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("keyboard: 2 characters", 60, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(pressTaken(pcremote::kUp));
    size_t committed = receiver->mark();
    ASSERT_TRUE(pressTaken(pcremote::kSelect));
    ASSERT_TRUE(receiver->waitFor("daved/operakeyboarddialogwindow: answer 1 for field", 60, committed))
        << receiver->seen().substr(committed);
    ASSERT_TRUE(receiver->waitFor(" closed (1 open)", 60, committed)) << receiver->seen().substr(committed);
    ASSERT_TRUE(pressTaken(pcremote::kSelect));
    ASSERT_TRUE(receiver->waitFor("app: prompt [42]", 120, committed)) << receiver->seen().substr(committed);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, committed)) << receiver->seen().substr(committed);

    // The application goes on: red reaches its page again, which turns its panel red, with no
    // dialog left over it.
    from = receiver->mark();
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor(": test application A: key 403\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvDialogsOnAir-red.png", std::string("180,135,1110,495~d01010*200000 ") + kNoDialog));

    // An alert still open when the application ends (a service without an AIT selected) goes
    // with it: live TV shows no dialog.
    from = receiver->mark();
    ASSERT_TRUE(pageScript("setTimeout(function () { alert('four'); console.log('app: never'); }, 0);"));
    ASSERT_TRUE(receiver->waitFor("dialog shows: four (1 buttons, 0 inputs)", 120, from)) << receiver->seen().substr(from);
    const std::string none = handleOf("HBBTV NONE");
    ASSERT_FALSE(none.empty());
    from = receiver->mark();
    receiver->type("SERVICE " + none + "\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: web application terminated\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor(" closed (0 open)", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvDialogsOnAir-ended.png", "180,135,1110,495!1d3a6b@12 " + std::string(kNoDialog)));
    // The receiver ends cleanly (a sanitizer build would report here).
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvdialogsonairtest
