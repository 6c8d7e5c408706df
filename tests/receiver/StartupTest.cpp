// The receiver's start-up as a whole, run as the program: the steps in order, each absent
// neighbour named once, the threads of what was built, and the places where start-up stops.
#include "tests/receiver/ReceiverProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the receiver program on a throwaway root folder and judges its start-up by the text it
// prints, its exit status and its threads. The fixture lays out the folder, then a test adds a
// compiled hardware profile and, for some cases, a file that makes the platform refuse a call. All
// of this has to be on disk before the ReceiverProcess is built, because the program starts in its
// constructor. The process object is local to the test body, so it is killed and reaped before
// TearDown removes the folder under it.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's in place.
        char folder[] = "/tmp/quolt-startup-root-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        root = folder;
        profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
        run("mkdir -p '" + profiles + "' '" + root + "/proc' && printf 'dev:    size   erasesize  name\\n' > '" + root + "/proc/mtd'");
        run("cp '" + std::string(QUOLT_PC_PROFILE_IMAGES) + "/swprofile.bin' '" + profiles + "/'");
    }
    void TearDown() override { run("rm -rf '" + root + "'"); }

    // A failed assertion here leaves run alone: the test is marked failed, but the caller goes on
    // with its next statement. In SetUp that is enough, as googletest skips the test body after a
    // fatal failure there.
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

    // The PC's hardware profile with another number of tuners.
    void installHardwareProfile(int tuners) {
        std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/hwprofile.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string profile = text.str();
        std::string key = "NumberOfTuners = 2";
        size_t at = profile.find(key);
        // The profile text must hold the key with exactly this spacing and the value 2; otherwise
        // the helper stops here and no profile is compiled.
        ASSERT_NE(std::string::npos, at);
        profile.replace(at, key.size(), "NumberOfTuners = " + std::to_string(tuners));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the compiler below reads it.
        std::ofstream(root + "/hwprofile.txt") << profile;
        run(std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/hwprofile.txt' '" + profiles + "/hwprofile.bin' > /dev/null");
    }

    void expectStopOnRefusal(const char* call, int argument, const std::string& reason, const std::string& later);

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::string root;
    std::string profiles;
};


// Polls up to 500 times, 10 ms apart, so about five seconds: a thread may appear, or take its
// name, after the console prompt. The name is compared whole with the kernel's 15 characters, so a
// longer one must be given cut, as "ServiceSupervis" is.
bool eventuallyThread(pid_t pid, const std::string& name) {
    for (int i = 0; i < 500; ++i) {
        if (hasThreadNamed(pid, name)) return true;
        usleep(10000);
    }
    return false;
}

}  // namespace

TEST_F(Startup, RunsItsStepsInOrderAndNamesEachAbsentNeighbourOnce) {
    installHardwareProfile(2);
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n")) << receiver.seen();
    // A reference to the receiver's growing buffer, not a copy: the later wait for the prompt
    // appends to it, while the checks before that wait cover what has been read by then.
    const std::string& seen = receiver.seen();
    // main's steps, then the drivers, then the middleware, in that order.
    const char* inOrder[] = {
        "profile swprofile attached",
        "ZAZ_PowerManagement_Init : ",
        "Production protocol initialization!!!",
        "slx/standardsettop: 2 tuners: filter banks and PMT hubs on sources 0, 1 and 8; control task running",
        "slx/startup: start-up complete",
    };
    // Recording management runs with the PC's profile, its module statuses all given.
    EXPECT_EQ(std::string::npos, seen.find("absent: DVR module status")) << seen;
    size_t at = 0;
    for (const char* line : inOrder) {
        size_t found = seen.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << "\n" << seen;
        // The next search begins at this match, so a line printed only before its predecessor is
        // not found and fails the test.
        at = found;
    }
    // Every absent neighbour is named once.
    std::istringstream lines(seen);
    std::string line;
    while (std::getline(lines, line)) {
        size_t mark = line.find(": absent: ");
        if (mark == std::string::npos) continue;
        // The text before the marker is dropped, so the same neighbour reported by two different
        // modules counts as 2 and fails.
        std::string named = line.substr(mark);
        EXPECT_EQ(1u, count(seen, named)) << named;
    }
    EXPECT_EQ(std::string::npos, seen.find("start-up stops"));
    EXPECT_EQ(std::string::npos, seen.find("main: absent"));
    // The control task registers its service-changed publisher with the MHEG host.
    EXPECT_EQ(std::string::npos, seen.find("absent: service-changed publisher registration"));
    ASSERT_TRUE(receiver.waitFor("testtool > "));
    for (const char* thread : {"IVRAControlTask", "ServicePreparer", "ServiceSupervis", "Timers_task", "console_task", "remote", "UIFrameworkTask",
                               "TSPlayerMonitor"}) {
        EXPECT_TRUE(eventuallyThread(receiver.pid(), thread)) << thread;
    }
}

TEST_F(Startup, ANumberOfTunersOtherThanOneOrTwoStopsAtTheSecondDriversStep) {
    for (int tuners : {0, 3}) {
        installHardwareProfile(tuners);
        ReceiverProcess receiver(root);
        ASSERT_TRUE(receiver.started());
        // The closing newline is part of the match, so a count of 3 is not satisfied by 30.
        std::string stop = "slx/standardsettop: start-up stops: the number of tuners is " + std::to_string(tuners) + "\n";
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up stopped\n")) << receiver.seen();
        // Besides the status, this reads what the program still writes on its way out, so the
        // absence check below covers later output too.
        EXPECT_EQ(0, receiver.waitForExit());
        const std::string& seen = receiver.seen();
        size_t first = seen.find("Production protocol initialization!!!");
        size_t stopped = seen.find(stop);
        ASSERT_NE(std::string::npos, stopped) << seen;
        // A missing first line fails here as well: npos is the largest size_t, so it is not less
        // than stopped.
        EXPECT_LT(first, stopped);
        // Nothing of the later steps ran.
        EXPECT_EQ(std::string::npos, seen.find("absent: VideoIF"));
    }
}

// Runs the receiver with the platform refusing a call for an argument until start-up stops, and
// checks that it stopped with the reason after main's steps and before the later one.
void Startup::expectStopOnRefusal(const char* call, int argument, const std::string& reason, const std::string& later) {
    installHardwareProfile(1);
    // The file is named after the call and holds the argument to refuse, e.g. 8 in
    // refuse/ZAZ_FilterBankInit.
    run("mkdir -p '" + root + "/sys/quolt/refuse' && echo " + std::to_string(argument) + " > '" + root + "/sys/quolt/refuse/" + call +
        "'");
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up stopped\n")) << receiver.seen();
    EXPECT_EQ(0, receiver.waitForExit()) << receiver.seen();
    const std::string& seen = receiver.seen();
    size_t drivers = seen.find("Production protocol initialization!!!");
    size_t stopped = seen.find("start-up stops: " + reason);
    ASSERT_NE(std::string::npos, stopped) << seen;
    EXPECT_LT(drivers, stopped);
    EXPECT_EQ(std::string::npos, seen.find(later));
}

TEST_F(Startup, ARefusedFilterBankStopsStartUpThereWithNothingTornDown) {
    expectStopOnRefusal("ZAZ_FilterBankInit", 8, "the file player's section filter bank did not initialise", "absent: VideoIF");
}

TEST_F(Startup, ARefusedAudioDescriptionDecoderStopsStartUpAtAudio) {
    expectStopOnRefusal("ZAZ_AudioInit", 1, "audio did not start", "absent: VideoIF");
}

TEST_F(Startup, ARefusedMemoryTransportStreamPlayerStopsStartUpBeforeTheUserInterface) {
    expectStopOnRefusal("ZAZ_TSPlayerInit", 0, "the memory transport-stream player did not initialise", "absent: ImageClient");
}

TEST_F(Startup, OneTunerBuildsOneFilterBankBesidesTheFilePlayers) {
    installHardwareProfile(1);
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("1 tuner: filter banks and PMT hubs on sources 0 and 8"));
}

TEST_F(Startup, APlatformThatDoesNotStartEndsTheProgramBeforeTheMiddleware) {
    installHardwareProfile(2);
    // Unlike the refusals above, this file is empty: it names no argument.
    run("mkdir -p '" + root + "/sys/quolt/refuse' && touch '" + root + "/sys/quolt/refuse/chip_platform_start'");
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("Unable to initialize nexus, err 6\n")) << receiver.seen();
    EXPECT_EQ(0, receiver.waitForExit());
    EXPECT_EQ(std::string::npos, receiver.seen().find("slx/standardsettop"));
}
