// The console reader the receiver tests stand on, over a small shell program in place of the
// receiver: a line read in two parts is told whole.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// The program writes the start of an answer, then the rest once it is told to go on: a read that
// stopped inside the line (as one may when the program writes more than a read takes) used to
// give an empty answer, and an answer that never ends still gives none.
TEST(ReceiverProcessLines, ALineReadInTwoPartsIsToldWhole) {
    ReceiverProcess program(testRootFolder(), {"/bin/sh", "-c", "printf 'COUNT: x: programme '; read go; printf '12 series 3\\n'; read end", "sh"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitFor("programme ", 60, 0)) << program.seen();
    program.type("go\n");
    EXPECT_EQ("programme 12 series 3", program.lineAfter("COUNT: x: ", 0, 60)) << program.seen();

    ReceiverProcess unended(testRootFolder(), {"/bin/sh", "-c", "printf 'COUNT: y: programme 4'; read end", "sh"});
    ASSERT_TRUE(unended.started());
    ASSERT_TRUE(unended.waitFor("programme 4", 60, 0)) << unended.seen();
    EXPECT_EQ("", unended.lineAfter("COUNT: y: ", 0, 1)) << "no end of line: no answer";
}

// What the program started goes with it, whether the test ends a running program or one that
// has exited on its own: the program's child (a web process, a server) is left running nowhere.
TEST(ReceiverProcessLines, WhatTheProgramStartedEndsWithIt) {
    struct Case {
        const char* script;
        bool exits;  // the program ends before the test does
    };
    for (const Case& c : {Case{"sleep 600 & echo child $!; read end", false}, Case{"sleep 600 & echo child $!; exit 0", true}}) {
        pid_t child = 0;
        {
            ReceiverProcess program(testRootFolder(), {"/bin/sh", "-c", c.script, "sh"});
            ASSERT_TRUE(program.started());
            const std::string number = program.lineAfter("child ", 0, 60);
            child = pid_t(std::strtol(number.c_str(), nullptr, 10));
            ASSERT_GT(child, 0) << program.seen();
            const std::vector<pid_t> group = ReceiverProcess::groupMembers(program.pid());
            EXPECT_NE(group.end(), std::find(group.begin(), group.end(), child)) << "the child is in the program's group";
            if (c.exits) {
                EXPECT_EQ(0, program.waitForExit());
            }
        }
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        const bool gone = !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
        EXPECT_TRUE(gone) << (c.exits ? "after an exit: " : "while running: ") << line;
    }
}
