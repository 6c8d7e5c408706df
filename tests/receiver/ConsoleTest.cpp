// Drives the receiver's test-tool console through pipes, as an operator at the serial console
// would: type lines, read what comes back.
#include "porting/system/zaz_hardware_state.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST(Console, HelpPrintsTheBannerAndTheCommands) {
    // Start-up goes on after the console starts: the help is asked for once it has ended (the
    // first screen open too), so that its lines cannot fall inside the help text.
    ReceiverProcess receiver(testRootFolder());  // an empty root folder: no profiles
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("testtool > "));
    ASSERT_TRUE(receiver.waitFor("its settings take their defaults\n")) << receiver.seen();
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n")) << receiver.seen();
    // The program's last start-up line: the port its remote test server took.
    ASSERT_TRUE(receiver.waitFor("remote test server: TCP port ")) << receiver.seen();
    ASSERT_TRUE(receiver.waitFor("\n", 60, receiver.seen().rfind("remote test server: TCP port "))) << receiver.seen();
    // The menu application's first screen on an empty root, the installation's TV type step,
    // writes its line from the UI thread once it opens, which may be after the lines above.
    ASSERT_TRUE(receiver.waitFor("#*switching_to_on_mode")) << receiver.seen();
    receiver.type("help\n");
    ASSERT_TRUE(receiver.waitFor("Prints this help screen\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("Quolt testtool for VORI2VA\nhelp             Prints this help screen\n")) << receiver.seen();
    EXPECT_TRUE(hasThreadNamed(receiver.pid(), "console_task"));
}

TEST(Console, OtherLinesGoToTheShell) {
    ReceiverProcess receiver(testRootFolder());
    ASSERT_TRUE(receiver.started());
    receiver.type("echo shell-$((6*7))\n");
    ASSERT_TRUE(receiver.waitFor("shell-42\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("system command : 'echo shell-$((6*7))'\n"));

    // A leading blank leaves an empty command name: the line is the shell's.
    receiver.type("  echo leading-blank\n");
    ASSERT_TRUE(receiver.waitFor("leading-blank\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("system command : '  echo leading-blank'\n"));
}

TEST(Console, BackspaceAndOverlongLines) {
    ReceiverProcess receiver(testRootFolder());
    ASSERT_TRUE(receiver.started());
    receiver.type("echo abX\bc\n");
    ASSERT_TRUE(receiver.waitFor("system command : 'echo abc'\n")) << receiver.seen();
    // The shell's line: start-up's log shares the output and may have left a line unended just
    // before it, so only "abc" and its end are looked for (the echoed command holds "abc'").
    ASSERT_TRUE(receiver.waitFor("abc\n")) << receiver.seen();

    // 1500 characters typed: the first 1022 and the last one are kept.
    std::string line = "echo " + std::string(1494, 'a') + "Z";
    ASSERT_EQ(1500u, line.size());
    receiver.type(line + "\n");
    std::string kept = line.substr(0, 1022) + "Z";
    ASSERT_TRUE(receiver.waitFor("system command : '" + kept + "'\n")) << receiver.seen().substr(0, 200);
}

TEST(Console, RebootResetsTheBox) {
    ReceiverProcess receiver(testRootFolder());
    ASSERT_TRUE(receiver.started());
    receiver.type("reboot now\n");
    ASSERT_TRUE(receiver.waitFor("system command : 'reboot now'\n")) << receiver.seen();
    EXPECT_EQ(ZAZ_PC_RESET_EXIT_STATUS, receiver.waitForExit());
}

TEST(Console, EndOfInputStopsTheConsoleInsteadOfSpinning) {
    ReceiverProcess receiver(testRootFolder());
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("testtool > "));
    receiver.closeInput();
    bool gone = false;
    for (int i = 0; i < 6000 && !gone; ++i) {
        gone = !hasThreadNamed(receiver.pid(), "console_task");
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the console thread still runs after end of input";
    // The receiver itself stays up, as the box does.
    int status = 0;
    EXPECT_EQ(0, waitpid(receiver.pid(), &status, WNOHANG));
}
