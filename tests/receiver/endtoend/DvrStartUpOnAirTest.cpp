// The recording build's check of the recording drive at start-up, in the running receiver on the
// demo broadcast: without a stick the prompt 296 says recording is off. A stick plugged in
// before the start is found some seconds after it (the prompt has said so by then) and the drive
// is checked then as at start-up. A fresh stick (a FAT file system without the DVR's folders) is
// not taken over unasked: the question 844 comes, and "Yes" shows " FORMAT " on the front panel
// (its four places) and prompt 117 while the stick is formatted (the format's tools in
// standin-tools.log), after which the DVR's folders and its README.TXT are on the stick and its
// old files are gone. The format marker on a stick brings the same question (never a format
// unasked), and "No" (the focused button) formats nothing. A DVR module that the porting layer
// switched off (DVR_DISABLED) reports status 4, which asks the same question: "No" formats nothing,
// re-initialises nothing, and recording is off (296). A receiver whose software profile has no
// recording makes the application objects without it, the event actions DummyDvrEventActions
// among them, and checks no drive. Screens are saved and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

namespace dvrstartuptest {

using namespace pcremote;

const char kNoDrive[] = "app/automessageprompt: prompt shows at (";
const char kDriveFailedText[] = "Hard drive initialisation failed.";
const char kFormatQuestionText[] = "The hard drive requires formatting.";
const char kFormattingText[] = "Please wait while the hard disk is formatted.";

class DvrStartUpOnAir : public DemoAppOnAirTest {
protected:
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }
    // A fresh stick, a file on it and no DVR folder, plugged in before the receiver starts.
    void plugFreshStick() {
        run("mkdir -p '" + root + "/stick' && echo holiday > '" + root + "/stick/notes.txt'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    }
    // A stick folder with the format marker, plugged in before the receiver starts.
    void plugStickWithMarker() {
        run("mkdir -p '" + root + "/stick/quolt/storage' && touch '" + root + "/stick/quolt/storage/format_me'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    }
    // The text of the next prompt shown from `from` on (its lines joined by spaces).
    std::string promptAfter(size_t from, int seconds) {
        std::string line = lineAfter(kNoDrive, from, seconds);
        size_t text = line.find("): ");
        return text == std::string::npos ? std::string() : line.substr(text + 3);
    }
    // Whether a prompt with the text (at its start) is shown from `from` on.
    bool promptShown(const std::string& text, size_t from, int seconds) { return receiver->waitFor(std::string("): ") + text, seconds, from); }
    std::string toolsLog() {
        std::ifstream in(root + "/var/log/standin-tools.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    long sizeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }
    // The root's software profile with recording switched off.
    void profileWithoutRecording() {
        ASSERT_TRUE(receiverroot::editInstalledProfile(root, [](std::string& profile) {
            const std::string key = "PVRFeatures = 1";
            const size_t at = profile.find(key);
            if (at == std::string::npos) return false;
            profile.replace(at, key.size(), "PVRFeatures = 0");
            return true;
        }));
    }
    // The prompt's title band (22477a) on the 1920 x 1080 output, somewhere in the middle third.
    bool promptOnScreen(const std::string& name) { return screenShows(name, "640,300,1280,800~22477a*5000@8"); }
};

}  // namespace dvrstartuptest

using dvrstartuptest::DvrStartUpOnAir;
using namespace pcremote;

TEST_F(DvrStartUpOnAir, WithoutAStickRecordingIsOff) {
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string text = promptAfter(0, 60);
    EXPECT_EQ(0u, text.find(dvrstartuptest::kDriveFailedText)) << text;
    EXPECT_TRUE(promptOnScreen("dvr_startup_no_drive.png"));
}

TEST_F(DvrStartUpOnAir, TheFormatMarkerAsksAndNoKeepsTheStick) {
    plugStickWithMarker();
    start();
    ASSERT_FALSE(HasFatalFailure());
    // At once recording is off (the stick is found some seconds later; the start closed that
    // prompt); once it is up, the question.
    EXPECT_EQ(0u, promptAfter(0, 60).find(dvrstartuptest::kDriveFailedText));
    ASSERT_TRUE(promptShown(dvrstartuptest::kFormatQuestionText, 0, 120));
    EXPECT_TRUE(promptOnScreen("dvr_startup_format_question.png"));
    const size_t answered = receiver->mark();
    press(kSelect);  // "No" has the focus
    EXPECT_EQ("1", lineAfter("app/dvrhelper: format question answered ", answered, 60));
    EXPECT_EQ(std::string::npos, toolsLog().find("mkdosfs")) << "nothing formatted unasked: " << toolsLog();
    EXPECT_TRUE(exists(root + "/stick/quolt/storage/format_me")) << "the stick as it was";
    EXPECT_EQ(std::string::npos, receiver->seen().find("reinitialis", answered));
}

TEST_F(DvrStartUpOnAir, AFreshStickAsksAndYesFormatsIt) {
    plugFreshStick();
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(promptShown(dvrstartuptest::kFormatQuestionText, 0, 120));
    EXPECT_TRUE(promptOnScreen("dvr_startup_fresh_stick_question.png"));
    EXPECT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: DVR module status 3 at start-up")) << "the fresh stick is not formatted";
    EXPECT_FALSE(exists(root + "/stick/DVR")) << "nothing written on the stick before the answer";
    EXPECT_TRUE(exists(root + "/stick/notes.txt"));
    const size_t answered = receiver->mark();
    press(kLeft);  // to "Yes"
    press(kSelect);
    EXPECT_EQ("2", lineAfter("app/dvrhelper: format question answered ", answered, 60));
    // The console is heard while the UI formats: the front panel's four places show " FORMAT " as
    // far as they go (" F0r" as fp_show prints its segments).
    EXPECT_TRUE(panelShows(" F0r", 60)) << "the front panel while the stick is formatted";
    EXPECT_TRUE(promptShown(dvrstartuptest::kFormattingText, answered, 60));
    ASSERT_FALSE(lineAfter("app/dvrhelper: the recording drive ", answered, 120).empty());
    EXPECT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: the recording drive was formatted", answered));
    EXPECT_NE(std::string::npos, toolsLog().find("mkdosfs")) << toolsLog();
    EXPECT_FALSE(exists(root + "/stick/notes.txt")) << "the stick's old files went with the format";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!exists(root + "/stick/DVR/README.TXT") && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(exists(root + "/stick/DVR/RECS"));
    EXPECT_EQ(95, sizeOf(root + "/stick/DVR/README.TXT"));
}

TEST_F(DvrStartUpOnAir, ADisabledModuleAsksAndNoFormatsAndReinitialisesNothing) {
    // A stick the receiver has recorded to.
    run("mkdir -p '" + root + "/stick/DVR/RECS' && echo holiday > '" + root + "/stick/notes.txt'");
    run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    // The receiver takes the porting layer's switch from its environment, which is the test's.
    ASSERT_EQ(0, setenv("DVR_DISABLED", "yes", 1));
    start(false);
    unsetenv("DVR_DISABLED");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 4 at start-up\n", 60, 0)) << receiver->seen();
    ASSERT_TRUE(promptShown(dvrstartuptest::kFormatQuestionText, 0, 60));
    EXPECT_TRUE(promptOnScreen("dvr_startup_disabled_question.png"));
    const size_t answered = receiver->mark();
    press(kSelect);  // "No" has the focus
    EXPECT_EQ("1", lineAfter("app/dvrhelper: format question answered ", answered, 60));
    EXPECT_TRUE(promptShown(dvrstartuptest::kDriveFailedText, answered, 60)) << "recording is off";
    EXPECT_TRUE(receiver->waitFor("app/dvrhelper: the DVR module's check is done\n", 60, answered));
    EXPECT_EQ(std::string::npos, toolsLog().find("mkdosfs")) << "nothing formatted: " << toolsLog();
    EXPECT_TRUE(exists(root + "/stick/notes.txt")) << "the stick as it was";
    EXPECT_EQ(std::string::npos, receiver->seen().find("the system is reinitialised", answered));
    EXPECT_EQ(std::string::npos, receiver->seen().find("absent: DVR module status"));
}

TEST_F(DvrStartUpOnAir, WithoutRecordingTheEventActionsOfferNothing) {
    profileWithoutRecording();
    ASSERT_FALSE(HasFatalFailure());
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string& seen = receiver->seen();
    EXPECT_NE(std::string::npos, seen.find("app/demoapp: the objects of a receiver without recording: STBAppObjectFactory (tuner manager "
                                           "STBTunerManager, no DVR helper, presentation STBPresentationHelper, event actions "
                                           "DummyDvrEventActions)"))
        << seen;
    EXPECT_EQ(std::string::npos, seen.find("the recording build's objects"));
    EXPECT_EQ(std::string::npos, seen.find("app/dvrhelper: DVR module status "));
}
